// The slides in from an edge, the unrolls and the build-ups.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "effect_fixture.h"

namespace lumivane::transitions {
namespace {

using platform::raster::PixelFromColor;
using namespace testing;
using T = TIETransitionType;

void ExpectLayouts(std::initializer_list<LayoutCase> cases, bool alternative) {
  for (const LayoutCase& c : cases)
    EXPECT_EQ(CaseFault(c, alternative), "")
        << "effect " << int(c.type) << " " << c.w << "x" << c.h << " at " << c.P;
}

constexpr bool kColumns = true, kRows = false;

TEST(SlideInTest, TheWholeTargetMovesInUnscaled) {
  // 20 x 10 at 512: X = 10, Y = 5; at 256: X = 5, Y = 3. A portrait 10 x 20
  // at 256 takes Y = 5 from its height and X = 3 from Y.
  ExpectLayouts(
      {
          {T::iettSlideInFromLeft, 20, 10, 512, {kColumns, {}, {{{0, 10}, {10, 20}}}}},
          {T::iettSlideInFromRight, 20, 10, 512, {kColumns, {}, {{{10, 20}, {0, 10}}}}},
          {T::iettSlideInFromTop, 20, 10, 512, {kRows, {}, {{{0, 5}, {5, 10}}}}},
          {T::iettSlideInFromBottom, 20, 10, 512, {kRows, {}, {{{5, 10}, {0, 5}}}}},
          {T::iettSlideInFromBottom, 20, 10, 256, {kRows, {}, {{{7, 10}, {0, 3}}}}},
          {T::iettSlideInFromTop, 10, 20, 256, {kRows, {}, {{{0, 5}, {15, 20}}}}},
          {T::iettSlideInFromLeft, 10, 20, 256, {kColumns, {}, {{{0, 3}, {7, 10}}}}},
          {T::iettSlideInFromRight, 20, 10, 1024, {kColumns, {0, 20}, {}}},
      },
      false);
}

TEST(SlideInTest, AlternativeAddsALineAtTheTargetsInnerEdge) {
  struct Case {
    T type;
    bool vertical_line;
    std::set<int> at;  // a 2-pixel pen covers the line's position and the one before
  };
  // 20 x 10 at 256: X = 5, Y = 3.
  const Case cases[] = {
      {T::iettSlideInFromLeft, true, {4, 5}},
      {T::iettSlideInFromRight, true, {14, 15}},
      {T::iettSlideInFromTop, false, {2, 3}},
      {T::iettSlideInFromBottom, false, {6, 7}},
  };
  for (const Case& c : cases) {
    EffectRig plain(c.type, CodedSource(20, 10), CodedTarget(20, 10));
    EffectRig lined(c.type, CodedSource(20, 10), CodedTarget(20, 10), /*alternative=*/true);
    plain.Frame(0);
    lined.Frame(0);
    const Bitmap& frame = lined.Frame(256);
    EXPECT_EQ(c.vertical_line ? LineColumns(frame) : LineRows(frame), c.at) << int(c.type);
    EXPECT_EQ(FrameDifference(plain.Frame(256), frame, /*line_ok=*/true), "") << int(c.type);
  }
}

TEST(UnrollTest, FlatPartThenTheMirroredCurl) {
  // Without the darkening, on 20 x 10 (a fifth is 4 columns or 2 rows, a
  // tenth 2 columns or 1 row). The curl shows the strip beyond it mirrored,
  // over one line more on each side; the flat part covers the near one.
  ExpectLayouts(
      {
          // X = 3 is below a fifth: R = 3 + 1.
          {T::iettUnrollFromLeft, 20, 10, 154, {kColumns, {0, 3}, {{{2, 5}, {4, 5}, true}}}},
          // X = 10 in the middle: R = 10 + 2.
          {T::iettUnrollFromLeft, 20, 10, 512, {kColumns, {0, 10}, {{{9, 13}, {12, 14}, true}}}},
          // X = 17 near the end: R = 17 + 3 div 2.
          {T::iettUnrollFromLeft, 20, 10, 870, {kColumns, {0, 17}, {{{16, 19}, {18, 19}, true}}}},
          // D = 17, L = 16; D = 10, L = 8; D = 3, L = 2.
          {T::iettUnrollFromRight, 20, 10, 154, {kColumns, {17, 20}, {{{15, 18}, {15, 16}, true}}}},
          {T::iettUnrollFromRight, 20, 10, 512, {kColumns, {10, 20}, {{{7, 11}, {6, 8}, true}}}},
          {T::iettUnrollFromRight, 20, 10, 870, {kColumns, {3, 20}, {{{1, 4}, {1, 2}, true}}}},
          // Y = 5, B = 6; D = 5, T = 4.
          {T::iettUnrollFromTop, 20, 10, 512, {kRows, {0, 5}, {{{4, 7}, {6, 7}, true}}}},
          {T::iettUnrollFromBottom, 20, 10, 512, {kRows, {5, 10}, {{{3, 6}, {3, 4}, true}}}},
          // A portrait 10 x 30 at 512: Y = 15, a tenth is 3 rows: B = 18.
          {T::iettUnrollFromTop, 10, 30, 512, {kRows, {0, 15}, {{{14, 19}, {18, 21}, true}}}},
          // X = 0 at the first step: an empty curl and an empty flat part.
          {T::iettUnrollFromLeft, 20, 10, 1, {kColumns, {}, {}}},
          {T::iettUnrollFromBottom, 20, 10, 1, {kRows, {}, {}}},
      },
      true);
}

TEST(UnrollTest, TheCurlIsDarkenedUnlessAlternative) {
  struct Case {
    T type;
    bool columns;
    Span flat, curl;  // at step 512 on 20 x 10
    int spill;        // the mirrored curl's outer line, drawn but not darkened
  };
  const Case cases[] = {
      {T::iettUnrollFromLeft, true, {0, 10}, {10, 12}, 12},
      {T::iettUnrollFromRight, true, {10, 20}, {8, 10}, 7},
      {T::iettUnrollFromTop, false, {0, 5}, {5, 6}, 6},
      {T::iettUnrollFromBottom, false, {5, 10}, {4, 5}, 3},
  };
  const TColor source = 0x00323232, target = 0x00C8C8C8;
  const uint32_t darkened = PixelFromColor(0x008C8C8C);  // 200 * 178 / 255 = 139.6
  for (const Case& c : cases) {
    for (bool alternative : {false, true}) {
      EffectRig rig(c.type, Plain(20, 10, source), Plain(20, 10, target), alternative);
      rig.Frame(0);
      const Bitmap& frame = rig.Frame(512);
      for (int i = 0; i < (c.columns ? 20 : 10); ++i) {
        uint32_t want = PixelFromColor(source);
        if (c.flat.Has(i) || i == c.spill) want = PixelFromColor(target);
        if (c.curl.Has(i)) want = alternative ? PixelFromColor(target) : darkened;
        const uint32_t got = c.columns ? frame.Pixel(i, 3) : frame.Pixel(7, i);
        EXPECT_EQ(got, want) << int(c.type) << " alternative " << alternative << " line " << i;
      }
    }
  }
}

TEST(BuildUpTest, RevealedPartAndTheStripBeyondStretchedOverTheRest) {
  // 20 x 10: a tenth is 2 columns or 1 row. X = 10, Y = 5 at 512; X = 17 at
  // 870; X = Y = 0 at step 1.
  const std::initializer_list<LayoutCase> cases = {
      {T::iettBuildUpFromLeft, 20, 10, 512, {kColumns, {10, 20}, {{{0, 10}, {8, 10}}}}},
      {T::iettBuildUpFromLeft, 20, 10, 870, {kColumns, {3, 20}, {{{0, 3}, {1, 3}}}}},
      // The last tenth over the whole frame.
      {T::iettBuildUpFromLeft, 20, 10, 1, {kColumns, {}, {{{0, 20}, {18, 20}}}}},
      {T::iettBuildUpFromRight, 20, 10, 512, {kColumns, {0, 10}, {{{10, 20}, {10, 12}}}}},
      {T::iettBuildUpFromRight, 20, 10, 870, {kColumns, {0, 17}, {{{17, 20}, {17, 19}}}}},
      {T::iettBuildUpFromRight, 20, 10, 1, {kColumns, {}, {{{0, 20}, {0, 2}}}}},
      // X = 19: less than a tenth is left, and only that is stretched.
      {T::iettBuildUpFromLeft, 20, 10, 973, {kColumns, {1, 20}, {{{0, 1}, {0, 1}}}}},
      {T::iettBuildUpFromRight, 20, 10, 973, {kColumns, {0, 19}, {{{19, 20}, {19, 20}}}}},
      {T::iettBuildUpFromTop, 20, 10, 512, {kRows, {5, 10}, {{{0, 5}, {4, 5}}}}},
      {T::iettBuildUpFromBottom, 20, 10, 512, {kRows, {0, 5}, {{{5, 10}, {5, 6}}}}},
      // Portrait 10 x 30 at 512: Y = 15, a tenth is 3 rows.
      {T::iettBuildUpFromTop, 10, 30, 512, {kRows, {15, 30}, {{{0, 15}, {12, 15}}}}},
  };
  // The alternative style changes only the progress curve of these.
  ExpectLayouts(cases, false);
  ExpectLayouts(cases, true);
}

TEST(SlideFamilyRunTest, EndsOnTheTargetAndLeavesNothingOfEarlierFrames) {
  for (int n = 57; n <= 68; ++n)
    for (auto [w, h] : {std::pair{20, 10}, std::pair{10, 30}, std::pair{13, 7}})
      EXPECT_EQ(RunFault(T(n), w, h, true), "") << n << " " << w << "x" << h;
}

}  // namespace
}  // namespace lumivane::transitions
