// The corner, middle and two-sided wipes, the quarters and the shrinks: which
// part of the new picture a frame shows and from where, where the dividing
// lines run, what the alternative style darkens, and how a run ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "effect_fixture.h"

namespace lumivane::transitions {
namespace {

using platform::raster::PixelFromColor;
using namespace testing;
using T = TIETransitionType;
using Rows = std::vector<std::string>;

// One frame drawn on a fresh run straight after the first: the source, then P.
struct PictureCase {
  T type;
  int w, h, P;
  Rows picture;
};

// Picture, with '|' for a pixel in the dividing line's colour.
Rows LinedPicture(const Bitmap& frame) {
  Rows rows = Picture(frame);
  for (int y = 0; y < frame.height(); ++y)
    for (int x = 0; x < frame.width(); ++x)
      if (frame.Pixel(x, y) == PixelFromColor(kLine)) rows[size_t(y)][size_t(x)] = '|';
  return rows;
}

// Draws each case with the alternative style on or off and a pen `line_width`
// wide, and compares what it shows.
void ExpectPictures(std::initializer_list<PictureCase> cases, bool alternative, int line_width = 2) {
  for (const PictureCase& c : cases) {
    EffectRig rig(c.type, CodedSource(c.w, c.h), CodedTarget(c.w, c.h), alternative);
    rig.engine.Params().WipeLineWidth = line_width;
    rig.Frame(0);
    EXPECT_EQ(LinedPicture(rig.Frame(c.P)), c.picture) << int(c.type) << " " << c.w << "x" << c.h << " at " << c.P;
  }
}

TEST(WipeTest, TheTargetUncoveredInPlace) {
  // 8 x 4 at 512: X = 4, Y = 2. 4 x 8 at 512: Y = 4, X = 2. 7 x 5 at 700:
  // X = MulDiv(7, 700, 1024) = 5, Y = MulDiv(5, 5, 7) = 4. 8 x 5 at 512:
  // X = 4, Y = MulDiv(4, 5, 8) = 3 (halves away from zero).
  ExpectPictures(
      {
          {T::iettWipeFromTopLeft, 8, 4, 512, {"TTTTSSSS", "TTTTSSSS", "SSSSSSSS", "SSSSSSSS"}},
          {T::iettWipeFromTopRight, 8, 4, 512, {"SSSSTTTT", "SSSSTTTT", "SSSSSSSS", "SSSSSSSS"}},
          {T::iettWipeFromBottomLeft, 8, 4, 512, {"SSSSSSSS", "SSSSSSSS", "TTTTSSSS", "TTTTSSSS"}},
          {T::iettWipeFromBottomRight, 8, 4, 512, {"SSSSSSSS", "SSSSSSSS", "SSSSTTTT", "SSSSTTTT"}},
          {T::iettWipeFromTopLeft, 4, 8, 512, {"TTSS", "TTSS", "TTSS", "TTSS", "SSSS", "SSSS", "SSSS", "SSSS"}},
          {T::iettWipeFromBottomRight, 7, 5, 700, {"SSSSSSS", "SSTTTTT", "SSTTTTT", "SSTTTTT", "SSTTTTT"}},
          {T::iettWipeFromHorizon, 8, 4, 512, {"SSSSSSSS", "TTTTTTTT", "TTTTTTTT", "SSSSSSSS"}},
          {T::iettWipeFromHorizon, 8, 5, 512, {"SSSSSSSS", "TTTTTTTT", "TTTTTTTT", "TTTTTTTT", "SSSSSSSS"}},
          // X = MulDiv(8, 1, 1024) = 0: nothing yet.
          {T::iettWipeFromHorizon, 8, 2, 1, {"SSSSSSSS", "SSSSSSSS"}},
          {T::iettWipeOutFromVerticalCenter, 8, 2, 512, {"SSTTTTSS", "SSTTTTSS"}},
          {T::iettWipeOutFromVerticalCenter, 7, 5, 700, Rows(5, "STTTTTS")},
          {T::iettWipeInFromTopAndBottom, 8, 4, 512, {"TTTTTTTT", "SSSSSSSS", "SSSSSSSS", "TTTTTTTT"}},
          {T::iettWipeInFromSides, 8, 2, 512, {"TTSSSSTT", "TTSSSSTT"}},
          // Each band is half the progressed size, rounded down: with an odd
          // size the middle line keeps the old picture even at the last step.
          {T::iettWipeInFromSides, 7, 3, 1024, Rows(3, "TTTSTTT")},
          {T::iettWipeInFromTopAndBottom, 3, 7, 1024, {"TTT", "TTT", "TTT", "SSS", "TTT", "TTT", "TTT"}},
      },
      false);
}

TEST(WipeTest, AlternativeDrawsLinesOnTheInnerEdges) {
  // With a 1-pixel pen each line covers its start and stops before its end.
  // 8 x 4 at 512: X = 4, Y = 2. The lines along the far sides sit at W - X
  // and H - Y, inside the uncovered rectangle; those of the near sides at X
  // and Y, just outside it.
  ExpectPictures(
      {
          {T::iettWipeFromTopLeft, 8, 4, 512, {"TTTT|SSS", "TTTT|SSS", "||||SSSS", "SSSSSSSS"}},
          {T::iettWipeFromTopRight, 8, 4, 512, {"SSSS|TTT", "SSSS|TTT", "SSSS||||", "SSSSSSSS"}},
          {T::iettWipeFromBottomLeft, 8, 4, 512, {"SSSSSSSS", "SSSSSSSS", "|||||SSS", "TTTT|SSS"}},
          {T::iettWipeFromBottomRight, 8, 4, 512, {"SSSSSSSS", "SSSSSSSS", "SSSS||||", "SSSS|TTT"}},
          // 10 x 5 at 410: X = 4, Y = 2, m = 1; the band is rows 1 and 2 and
          // the second line is measured from the bottom (H - m = 4), a row
          // past the band's edge.
          {T::iettWipeFromHorizon, 10, 5, 410, {"SSSSSSSSSS", "||||||||||", "TTTTTTTTTT", "SSSSSSSSSS", "||||||||||"}},
          // 10 x 2 at 512: X = 5, m = 2; the band is columns 2 to 6, the lines
          // at 2 and W - m = 8.
          {T::iettWipeOutFromVerticalCenter, 10, 2, 512, Rows(2, "SS|TTTTS|S")},
          {T::iettWipeInFromTopAndBottom, 8, 4, 512, {"TTTTTTTT", "||||||||", "SSSSSSSS", "||||||||"}},
          {T::iettWipeInFromSides, 8, 2, 512, Rows(2, "TT|SSS|T")},
      },
      true, /*line_width=*/1);
}

TEST(WipeTest, AlternativeLinesTakeTheParametersPen) {
  // The default pen is 2 wide: a line at x covers columns x - 1 and x.
  // 12 x 4 at 512: X = 6, bands of 3; lines at 3 and 9.
  EffectRig rig(T::iettWipeInFromSides, CodedSource(12, 4), CodedTarget(12, 4), /*alternative=*/true);
  rig.Frame(0);
  EXPECT_EQ(LineColumns(rig.Frame(512)), (std::set<int>{2, 3, 8, 9}));
  EffectRig plain(T::iettWipeInFromSides, CodedSource(12, 4), CodedTarget(12, 4));
  plain.Frame(0);
  EXPECT_EQ(FrameDifference(plain.Frame(512), rig.engine.CurrentView(), /*line_ok=*/true), "");
}

TEST(WipeTest, RunsEndOnTheTargetAndMatchFramesDrawnAtOnce) {
  for (int n = int(T::iettWipeFromTopLeft); n <= int(T::iettWipeOutFromVerticalCenter); ++n) {
    for (auto [w, h] : {std::pair{20, 10}, std::pair{10, 30}, std::pair{13, 7}}) {
      const bool odd_middle =
          (T(n) == T::iettWipeInFromSides && w % 2) || (T(n) == T::iettWipeInFromTopAndBottom && h % 2);
      EXPECT_EQ(RunFault(T(n), w, h, !odd_middle), "") << n << " " << w << "x" << h;
    }
  }
}

// Frame pixels in `area` show the target's pixel (x + dx, y + dy).
struct Moved {
  Rect area;
  int dx = 0, dy = 0;
};

// The first pixel of `frame` that shows neither its part of the target
// (moved as `parts` say) nor, outside them, the source in place; empty when
// there is none.
std::string PlacementFault(const Bitmap& frame, const std::vector<Moved>& parts) {
  for (int y = 0; y < frame.height(); ++y)
    for (int x = 0; x < frame.width(); ++x) {
      Origin want{'S', x, y};
      for (const Moved& m : parts)
        if (x >= m.area.left && x < m.area.right && y >= m.area.top && y < m.area.bottom) {
          want = {'T', x + m.dx, y + m.dy};
          break;
        }
      const Origin got = Decode(frame.Pixel(x, y));
      if (got != want)
        return "at " + std::to_string(x) + "," + std::to_string(y) + " " + got.picture + std::to_string(got.x) +
               "," + std::to_string(got.y) + " for " + want.picture + std::to_string(want.x) + "," +
               std::to_string(want.y);
    }
  return {};
}

// The target's columns from_x and rows from_y stretched over the frame's
// columns xs and rows ys (which may reach past the frame).
struct Stretched {
  Span xs, ys, from_x, from_y;
};

// The first pixel of `frame` that does not show its stretched part of the
// target or, outside every part, the source in place; empty when there is none.
std::string StretchFault(const Bitmap& frame, const std::vector<Stretched>& parts) {
  for (int y = 0; y < frame.height(); ++y)
    for (int x = 0; x < frame.width(); ++x) {
      const std::string at = " at " + std::to_string(x) + "," + std::to_string(y);
      const auto part = std::find_if(parts.begin(), parts.end(),
                                     [x, y](const Stretched& p) { return p.xs.Has(x) && p.ys.Has(y); });
      const uint32_t p = frame.Pixel(x, y);
      if (part == parts.end()) {
        if (Decode(p) != Origin{'S', x, y}) return "not the source in place" + at;
        continue;
      }
      const Sample s = SampleOf(p);
      const double want_x = StretchedFrom(x, part->xs, part->from_x, false);
      const double want_y = StretchedFrom(y, part->ys, part->from_y, false);
      if (!s.target || std::abs(s.x - want_x) > kSampleToleranceX || std::abs(s.y - want_y) > kSampleToleranceY)
        return "shows target " + std::to_string(s.x) + "," + std::to_string(s.y) + " for " +
               std::to_string(want_x) + "," + std::to_string(want_y) + at;
    }
  return {};
}

// A frame drawn on a fresh run straight after the first.
const Bitmap& FrameAt(EffectRig& rig, int P) {
  rig.Frame(0);
  return rig.Frame(P);
}

TEST(QuartersTest, WipeInUncoversFourCornersInPlace) {
  // 8 x 4 at 512: X2 = 2, Y2 = 1. 20 x 10 at 700: X = 14, Y = 7, X2 = 7,
  // Y2 = 3. An odd size at the last step leaves the middle column and row.
  ExpectPictures(
      {
          {T::iettQuartersWipeInToCenter, 8, 4, 512, {"TTSSSSTT", "SSSSSSSS", "SSSSSSSS", "TTSSSSTT"}},
          {T::iettQuartersWipeInToCenter, 4, 8, 512,
           {"TSST", "TSST", "SSSS", "SSSS", "SSSS", "SSSS", "TSST", "TSST"}},
          {T::iettQuartersWipeInToCenter, 5, 3, 1024, {"TTSTT", "SSSSS", "TTSTT"}},
      },
      false);
}

TEST(QuartersTest, ExpandSqueezesEachQuarterIntoItsCorner) {
  struct Case {
    int w, h, P;
    std::vector<Stretched> parts;
  };
  const Case cases[] = {
      // 20 x 10 at 512: X2 = 5, Y2 = 2 from quarters of 10 x 5.
      {20, 10, 512,
       {{{0, 5}, {0, 2}, {0, 10}, {0, 5}},
        {{0, 5}, {8, 10}, {0, 10}, {5, 10}},
        {{15, 20}, {8, 10}, {10, 20}, {5, 10}},
        {{15, 20}, {0, 2}, {10, 20}, {0, 5}}}},
      // 10 x 30 at 512: Y = 15, X = 5, so X2 = 2, Y2 = 7 from 5 x 15.
      {10, 30, 512,
       {{{0, 2}, {0, 7}, {0, 5}, {0, 15}},
        {{0, 2}, {23, 30}, {0, 5}, {15, 30}},
        {{8, 10}, {23, 30}, {5, 10}, {15, 30}},
        {{8, 10}, {0, 7}, {5, 10}, {0, 15}}}},
      // 13 x 7 at the last step: 6 x 3 quarters at their own size, the right
      // and bottom ones a line beyond their place; the middle column and row
      // keep the old picture, and so does the target's last column and row.
      {13, 7, 1024,
       {{{0, 6}, {0, 3}, {0, 6}, {0, 3}},
        {{0, 6}, {4, 7}, {0, 6}, {3, 6}},
        {{7, 13}, {4, 7}, {6, 12}, {3, 6}},
        {{7, 13}, {0, 3}, {6, 12}, {0, 3}}}},
  };
  for (const Case& c : cases) {
    EffectRig rig(T::iettQuartersExpandToCenter, CodedSource(c.w, c.h), CodedTarget(c.w, c.h));
    EXPECT_EQ(StretchFault(FrameAt(rig, c.P), c.parts), "") << c.w << "x" << c.h << " at " << c.P;
  }
}

TEST(QuartersTest, SlideBringsEachWholeQuarterInFromItsSide) {
  struct Case {
    int w, h, P;
    std::vector<Moved> parts;
  };
  const Case cases[] = {
      // 8 x 6 at 512: X2 = 2, Y2 = 1 with quarters of 4 x 3. The top-left
      // comes from the left, the top-right down from the top, the
      // bottom-right from the right and the bottom-left up from the bottom.
      {8, 6, 512, {{{0, 0, 2, 3}, 2, 0}, {{4, 0, 8, 1}, 0, 2}, {{6, 3, 8, 6}, -2, 0}, {{0, 5, 4, 6}, 0, -2}}},
      // The last step of an even size puts every quarter in its place.
      {8, 6, 1024, {{{0, 0, 8, 6}, 0, 0}}},
      // An odd size: 3 x 2 quarters; the right one lands a column late, the
      // bottom one a row late (the run's final copy of the target mends it).
      {7, 5, 1024, {{{0, 0, 6, 2}, 0, 0}, {{4, 2, 7, 4}, -1, 0}, {{0, 3, 3, 5}, 0, -1}}},
  };
  for (const Case& c : cases) {
    EffectRig rig(T::iettQuartersSlideInToCenter, CodedSource(c.w, c.h), CodedTarget(c.w, c.h));
    EXPECT_EQ(PlacementFault(FrameAt(rig, c.P), c.parts), "") << c.w << "x" << c.h << " at " << c.P;
  }
}

TEST(QuartersTest, AlternativeRedrawsTheSourceDarkenedByTheStep) {
  const TColor source = 0x00C8C8C8, target = 0x00FF0000;
  for (T t : {T::iettQuartersWipeInToCenter, T::iettQuartersExpandToCenter, T::iettQuartersSlideInToCenter}) {
    for (bool alternative : {false, true}) {
      EffectRig rig(t, Plain(20, 10, source), Plain(20, 10, target), alternative);
      rig.Frame(0);
      rig.Frame(256);
      const Bitmap& frame = rig.Frame(512);
      // Alpha 512 div 10 = 51 over the source drawn anew, not over the frame
      // of step 256: 200 * 204 / 255 = 160.
      EXPECT_EQ(frame.Pixel(10, 5), PixelFromColor(alternative ? 0x00A0A0A0 : source)) << int(t);
      EXPECT_EQ(frame.Pixel(0, 0), PixelFromColor(target)) << int(t);
    }
  }
}

TEST(QuartersTest, RunsMatchFramesDrawnAtOnceAndEvenSizesEndOnTheTarget) {
  for (T t : {T::iettQuartersWipeInToCenter, T::iettQuartersExpandToCenter, T::iettQuartersSlideInToCenter})
    for (auto [w, h] : {std::pair{20, 10}, std::pair{10, 30}, std::pair{13, 7}})
      EXPECT_EQ(RunFault(t, w, h, w % 2 == 0 && h % 2 == 0), "") << int(t) << " " << w << "x" << h;
}

TEST(ShrinkTest, AMagnifiedPartShrinksToItsCornerOrTheCentre) {
  struct Case {
    T type;
    int w, h, P;
    Stretched part;
  };
  // 20 x 10 at 512: X = 10, Y = 5; the corner's 10 x 5 fills 30 x 15 of the
  // frame. 10 x 30 at 256: Y = 8, X = 3; the centre's 3 x 8 from (3, 11)
  // fills 3W - 2X = 24 by 3H - 2Y = 74 from (X - W, Y - H) = (-7, -22).
  const Case cases[] = {
      {T::iettShrinkToTopLeft, 20, 10, 512, {{0, 30}, {0, 15}, {0, 10}, {0, 5}}},
      {T::iettShrinkToTopRight, 20, 10, 512, {{-10, 20}, {0, 15}, {10, 20}, {0, 5}}},
      {T::iettShrinkToBottomLeft, 20, 10, 512, {{0, 30}, {-5, 10}, {0, 10}, {5, 10}}},
      {T::iettShrinkToBottomRight, 20, 10, 512, {{-10, 20}, {-5, 10}, {10, 20}, {5, 10}}},
      {T::iettShrinkToCenter, 20, 10, 512, {{-10, 30}, {-5, 15}, {5, 15}, {2, 7}}},
      {T::iettShrinkToCenter, 10, 30, 256, {{-7, 17}, {-22, 52}, {3, 6}, {11, 19}}},
      {T::iettShrinkToBottomLeft, 10, 30, 256, {{0, 17}, {-22, 30}, {0, 3}, {22, 30}}},
  };
  for (const Case& c : cases) {
    for (bool alternative : {false, true}) {
      // The alternative style changes only the run's progress curve.
      EffectRig rig(c.type, CodedSource(c.w, c.h), CodedTarget(c.w, c.h), alternative);
      EXPECT_EQ(StretchFault(FrameAt(rig, c.P), {c.part}), "")
          << int(c.type) << " " << c.w << "x" << c.h << " at " << c.P << " alternative " << alternative;
    }
  }
}

TEST(ShrinkTest, RunsEndOnTheTargetAtAnySize) {
  for (int n = int(T::iettShrinkToTopLeft); n <= int(T::iettShrinkToCenter); ++n)
    for (auto [w, h] : {std::pair{20, 10}, std::pair{10, 30}, std::pair{13, 7}})
      EXPECT_EQ(RunFault(T(n), w, h, true), "") << n << " " << w << "x" << h;
}

}  // namespace
}  // namespace lumivane::transitions
