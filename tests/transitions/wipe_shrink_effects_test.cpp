// The corner, middle and two-sided wipes: which part of the new picture a
// frame uncovers in place, where their dividing lines run, and how a run ends.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace lumivane::transitions
