// The expands out from a side or a corner, the expands in, and the expands
// out from the horizon and the vertical centre.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "effect_fixture.h"

namespace lumivane::transitions {
namespace {

using platform::raster::PixelFromColor;
using namespace testing;
using T = TIETransitionType;

constexpr bool kColumns = true, kRows = false;

void ExpectLayouts(std::initializer_list<LayoutCase> cases, bool alternative) {
  for (const LayoutCase& c : cases)
    EXPECT_EQ(CaseFault(c, alternative), "")
        << "effect " << int(c.type) << " " << c.w << "x" << c.h << " at " << c.P;
}

TEST(ExpandOutTest, TheWholeTargetShrunkIntoItsSideOrCorner) {
  struct Case {
    T type;
    Span xs, ys;  // the rectangle the target fills at step 512 on 20 x 10
  };
  const Case cases[] = {
      {T::iettExpandFromLeft, {0, 10}, {0, 10}},       {T::iettExpandFromRight, {10, 20}, {0, 10}},
      {T::iettExpandFromTop, {0, 20}, {0, 5}},         {T::iettExpandFromBottom, {0, 20}, {5, 10}},
      {T::iettExpandFromTopLeft, {0, 10}, {0, 5}},     {T::iettExpandFromTopRight, {10, 20}, {0, 5}},
      {T::iettExpandFromBottomLeft, {0, 10}, {5, 10}}, {T::iettExpandFromBottomRight, {10, 20}, {5, 10}},
  };
  for (const Case& c : cases) {
    EffectRig rig(c.type, CodedSource(20, 10), CodedTarget(20, 10));
    rig.Frame(0);
    const Bitmap& frame = rig.Frame(512);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 20; ++x) {
        const uint32_t p = frame.Pixel(x, y);
        if (!c.xs.Has(x) || !c.ys.Has(y)) {
          ASSERT_EQ(Decode(p), (Origin{'S', x, y})) << int(c.type) << " at " << x << "," << y;
          continue;
        }
        const Sample s = SampleOf(p);
        ASSERT_TRUE(s.target) << int(c.type) << " at " << x << "," << y;
        EXPECT_NEAR(s.x, StretchedFrom(x, c.xs, {0, 20}, false), kSampleToleranceX)
            << int(c.type) << " at " << x << "," << y;
        EXPECT_NEAR(s.y, StretchedFrom(y, c.ys, {0, 10}, false), kSampleToleranceY)
            << int(c.type) << " at " << x << "," << y;
      }
  }
}

TEST(ExpandOutTest, AlternativeRedrawsTheSourceDarkenedByTheStep) {
  const TColor source = 0x00C8C8C8, target = 0x00FF0000;
  EffectRig rig(T::iettExpandFromTopLeft, Plain(20, 10, source), Plain(20, 10, target), /*alternative=*/true);
  rig.Frame(0);
  rig.Frame(256);
  const Bitmap& frame = rig.Frame(512);
  // Alpha 512 div 10 = 51 over the source drawn anew, not over the frame of
  // step 256: 200 * 204 / 255 = 160.
  EXPECT_EQ(frame.Pixel(19, 9), PixelFromColor(0x00A0A0A0));
  EXPECT_EQ(frame.Pixel(10, 0), PixelFromColor(0x00A0A0A0));
  EXPECT_EQ(frame.Pixel(9, 4), PixelFromColor(target));
  EffectRig plain(T::iettExpandFromTopLeft, Plain(20, 10, source), Plain(20, 10, target));
  plain.Frame(0);
  EXPECT_EQ(plain.Frame(512).Pixel(19, 9), PixelFromColor(source));
}

TEST(ExpandInTest, AMagnifiedPartShrinksToItsOwnSize) {
  // 20 x 10 at 512: X = 10, Y = 5, X2 = 5, Y2 = 2, W2 = 10, H2 = 5.
  ExpectLayouts(
      {
          {T::iettExpandInFromLeft, 20, 10, 512, {kColumns, {}, {{{-10, 20}, {10, 20}}}}},
          {T::iettExpandInFromRight, 20, 10, 512, {kColumns, {}, {{{0, 30}, {0, 10}}}}},
          {T::iettExpandInFromTop, 20, 10, 512, {kRows, {}, {{{-5, 10}, {5, 10}}}}},
          {T::iettExpandInFromBottom, 20, 10, 512, {kRows, {}, {{{0, 15}, {0, 5}}}}},
          {T::iettExpandInToVerticalCenter, 20, 10, 512, {kColumns, {}, {{{-10, 30}, {5, 15}}}}},
          {T::iettExpandInToHorizon, 20, 10, 512, {kRows, {}, {{{-5, 15}, {2, 7}}}}},
          // Portrait 10 x 30: X = 5 follows from Y = 15.
          {T::iettExpandInToVerticalCenter, 10, 30, 512, {kColumns, {}, {{{-5, 15}, {2, 7}}}}},
          // The halves squeezed in from the edges; the middle keeps the old
          // picture.
          {T::iettExpandInFromSides, 20, 10, 512, {kColumns, {}, {{{0, 5}, {0, 10}}, {{15, 20}, {10, 20}}}}},
          {T::iettExpandInFromTopAndBottom, 20, 10, 512, {kRows, {}, {{{0, 2}, {0, 5}}, {{8, 10}, {5, 10}}}}},
          // An odd size at the last step: the halves are a line short, the
          // middle line keeps the old picture and the far half sits one line
          // beyond its place (the run's end shows the whole target).
          {T::iettExpandInFromSides, 7, 3, 1024, {kColumns, {}, {{{0, 3}, {0, 3}}, {{4, 7}, {3, 6}}}}},
          {T::iettExpandInFromTopAndBottom, 5, 7, 1024, {kRows, {}, {{{0, 3}, {0, 3}}, {{4, 7}, {3, 6}}}}},
      },
      false);
}

TEST(ExpandOutFromMiddleTest, TheWholeTargetSqueezedIntoTheMiddle) {
  // 20 x 10 at 512: Y = 5 from row (10 - 5) div 2; X = 10 from column 5.
  ExpectLayouts(
      {
          {T::iettExpandOutFromHorizon, 20, 10, 512, {kRows, {}, {{{2, 7}, {0, 10}}}}},
          {T::iettExpandOutFromVerticalCenter, 20, 10, 512, {kColumns, {}, {{{5, 15}, {0, 20}}}}},
          {T::iettExpandOutFromHorizon, 20, 10, 256, {kRows, {}, {{{3, 6}, {0, 10}}}}},
      },
      false);
}

TEST(ExpandAlternativeTest, DividingLinesOfTheTwoSidedAndMiddleForms) {
  struct Case {
    T type;
    int P;
    bool vertical_lines;
    std::set<int> at;  // a 2-pixel pen covers each line's position and the one before
  };
  // 20 x 10 at 512: X2 = 5 and 15; Y2 = 2 and 8; (H -+ Y) div 2 = 2 and 7;
  // (W -+ X) div 2 = 5 and 15. At 256 (X = 5, Y = 3) the halves round down:
  // (H -+ Y) div 2 = 3 and 6, (W -+ X) div 2 = 7 and 12. The one-sided
  // expands in draw no line.
  const Case cases[] = {
      {T::iettExpandInFromSides, 512, true, {4, 5, 14, 15}},
      {T::iettExpandInFromTopAndBottom, 512, false, {1, 2, 7, 8}},
      {T::iettExpandOutFromHorizon, 512, false, {1, 2, 6, 7}},
      {T::iettExpandOutFromHorizon, 256, false, {2, 3, 5, 6}},
      {T::iettExpandOutFromVerticalCenter, 512, true, {4, 5, 14, 15}},
      {T::iettExpandOutFromVerticalCenter, 256, true, {6, 7, 11, 12}},
      {T::iettExpandInFromLeft, 512, true, {}},
      {T::iettExpandInToHorizon, 512, false, {}},
  };
  for (const Case& c : cases) {
    EffectRig plain(c.type, CodedSource(20, 10), CodedTarget(20, 10));
    EffectRig lined(c.type, CodedSource(20, 10), CodedTarget(20, 10), /*alternative=*/true);
    plain.Frame(0);
    lined.Frame(0);
    const Bitmap& frame = lined.Frame(c.P);
    EXPECT_EQ(c.vertical_lines ? LineColumns(frame) : LineRows(frame), c.at) << int(c.type) << " at " << c.P;
    EXPECT_EQ(FrameDifference(plain.Frame(c.P), frame, /*line_ok=*/true), "") << int(c.type) << " at " << c.P;
  }
}

TEST(ExpandFamilyRunTest, EndsOnTheTargetAndLeavesNothingOfEarlierFrames) {
  for (int n = 31; n <= 48; ++n) {
    for (auto [w, h] : {std::pair{20, 10}, std::pair{10, 30}, std::pair{13, 7}}) {
      // The two-sided expands in leave the middle line of an odd size alone.
      const bool odd_middle =
          (T(n) == T::iettExpandInFromSides && w % 2) || (T(n) == T::iettExpandInFromTopAndBottom && h % 2);
      EXPECT_EQ(RunFault(T(n), w, h, !odd_middle), "") << n << " " << w << "x" << h;
    }
  }
}

}  // namespace
}  // namespace lumivane::transitions
