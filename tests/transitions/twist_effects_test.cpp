// The twists: where the parallelogram lies at chosen steps and which way the
// picture is mapped into it, the first and last frames, the darkening of the
// alternative style, the grid of the multiple twists and its odd widths.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "effect_fixture.h"

namespace lumivane::transitions {
namespace {

using namespace testing;
using platform::raster::FillMode;
using T = TIETransitionType;

// A picture's rectangle (sx, sy, sw, sh) drawn into the parallelogram with
// upper-left, upper-right and lower-left corners c.
struct Quad {
  std::array<Point, 3> c;
  char picture;  // 'T' or 'S'
  int sx, sy, sw, sh;
};

// The first pixel of `frame` that does not show the quads (the later one
// where they overlap) or, outside them all, `outside` in place; described,
// empty when none. A pixel inside a quad must hold a pixel of its picture's
// rectangle within one pixel of where the pixel's centre maps.
std::string QuadFault(const Bitmap& frame, const std::vector<Quad>& quads, char outside) {
  for (int y = 0; y < frame.height(); ++y) {
    for (int x = 0; x < frame.width(); ++x) {
      const Origin o = Decode(frame.Pixel(x, y));
      const std::string at = " at " + std::to_string(x) + "," + std::to_string(y);
      const Quad* hit = nullptr;
      for (const Quad& q : quads) {
        const Point p3{q.c[1].x + q.c[2].x - q.c[0].x, q.c[1].y + q.c[2].y - q.c[0].y};
        const std::array<Point, 4> shape{q.c[0], q.c[1], p3, q.c[2]};
        if (Region::Polygon(shape, FillMode::kWinding).Contains(x, y)) hit = &q;
      }
      if (!hit) {
        if (o != Origin{outside, x, y}) return std::string("not ") + outside + " in place" + at;
        continue;
      }
      // Solve centre - c0 = u e1 + v e2.
      const double e1x = hit->c[1].x - hit->c[0].x, e1y = hit->c[1].y - hit->c[0].y;
      const double e2x = hit->c[2].x - hit->c[0].x, e2y = hit->c[2].y - hit->c[0].y;
      const double dx = x + 0.5 - hit->c[0].x, dy = y + 0.5 - hit->c[0].y;
      const double det = e1x * e2y - e2x * e1y;
      const double u = (dx * e2y - dy * e2x) / det, v = (e1x * dy - e1y * dx) / det;
      const double wx = hit->sx + u * hit->sw, wy = hit->sy + v * hit->sh;
      if (o.picture != hit->picture || o.x < hit->sx || o.x >= hit->sx + hit->sw || o.y < hit->sy ||
          o.y >= hit->sy + hit->sh || std::abs(o.x + 0.5 - wx) > 1.01 || std::abs(o.y + 0.5 - wy) > 1.01)
        return std::string("shows ") + o.picture + std::to_string(o.x) + "," + std::to_string(o.y) + " for " +
               hit->picture + std::to_string(wx) + "," + std::to_string(wy) + at;
    }
  }
  return {};
}

// The frame drawn at `step` first thing in a run, so it starts from the source.
const Bitmap& FirstFrame(EffectRig& rig, int step) {
  rig.Frame(0);
  return rig.Frame(step);
}

TEST(AngledTwistTest, ParallelogramOpensFromAndClosesOntoTheDiagonal) {
  // 40 x 30: at step 512 X = 20 and Y = 15; at 256 X = 10 and Y = 7.5,
  // rounded to 8; at 900 X = 35 and Y = 26. The opening corner starts at the
  // centre and goes to (0, 0); the closing one goes from (0, 0) to the
  // centre. The other corners stay on the frame's corners.
  struct Case {
    T type;
    int step;
    Point corner;
  } cases[] = {
      {T::iettAngledTwistIn, 256, {15, 11}}, {T::iettAngledTwistIn, 512, {10, 7}},
      {T::iettAngledTwistIn, 900, {2, 2}},   {T::iettAngledTwistOut, 256, {5, 4}},
      {T::iettAngledTwistOut, 512, {10, 7}}, {T::iettAngledTwistOut, 900, {17, 13}},
  };
  for (const Case& c : cases) {
    EffectRig rig(c.type, CodedSource(40, 30), CodedTarget(40, 30));
    const bool in = c.type == T::iettAngledTwistIn;
    const Quad quad{{c.corner, Point{40, 0}, Point{0, 30}}, in ? 'T' : 'S', 0, 0, 40, 30};
    EXPECT_EQ(QuadFault(FirstFrame(rig, c.step), {quad}, in ? 'S' : 'T'), "") << int(c.type) << " " << c.step;
  }
}

TEST(AngledTwistTest, FirstAndLastFrames) {
  // At step 1 the opening parallelogram has no area and the closing one is
  // the frame itself: both show the source. At 1024 both show the target.
  for (T type : {T::iettAngledTwistIn, T::iettAngledTwistOut}) {
    for (bool alternative : {false, true}) {
      if (alternative && type == T::iettAngledTwistIn) continue;  // darkened, below
      EffectRig rig(type, CodedSource(40, 30), CodedTarget(40, 30), alternative);
      EXPECT_EQ(Picture(FirstFrame(rig, 1)), std::vector<std::string>(30, std::string(40, 'S'))) << int(type);
      EXPECT_TRUE(AllTarget(Picture(rig.Frame(1024)))) << int(type);
    }
  }
}

TEST(AngledTwistTest, AlternativeStyleDarkensTheSourceAroundTheOpeningOnly) {
  // Twist in: the source drawn anew and darkened by Step * 150 / 1024 (75 at
  // 512) around the parallelogram, even after frames that showed more of the
  // target. Twist out looks the same with the style on or off.
  const Bitmap source = Plain(40, 30, 0x00C08040);
  EffectRig rig(T::iettAngledTwistIn, source, CodedTarget(40, 30), true);
  rig.Walk({0, 1000, 512});
  const Bitmap darkened = Darkened(source, 75);
  const Bitmap& frame = rig.engine.CurrentView();
  EXPECT_EQ(frame.Pixel(0, 0), darkened.Pixel(0, 0));
  EXPECT_EQ(frame.Pixel(39, 29), darkened.Pixel(39, 29));
  EXPECT_NE(darkened.Pixel(0, 0), source.Pixel(0, 0));
  EXPECT_EQ(Decode(frame.Pixel(20, 15)).picture, 'T');

  for (int step : {100, 512, 1000}) {
    EffectRig plain(T::iettAngledTwistOut, CodedSource(40, 30), CodedTarget(40, 30), false);
    EffectRig alternative(T::iettAngledTwistOut, CodedSource(40, 30), CodedTarget(40, 30), true);
    EXPECT_EQ(FrameDifference(FirstFrame(plain, step), FirstFrame(alternative, step)), "") << step;
  }
}

TEST(AngledTwistTest, RunsShowWhatEachFrameDrawsAtOnce) {
  for (T type : {T::iettAngledTwistIn, T::iettMultipleAngledTwistOut})
    EXPECT_EQ(RunFault(type, 37, 23, true), "") << int(type);
  // With odd sides the closing corner stops half a pixel short of the
  // diagonal's middle: the last frame keeps a sliver of the source along it,
  // which the run's final copy of the target covers.
  EXPECT_EQ(RunFault(T::iettAngledTwistOut, 37, 23, false), "");
  EffectRig rig(T::iettAngledTwistOut, CodedSource(37, 23), CodedTarget(37, 23));
  const Quad sliver{{Point{18, 11}, Point{37, 0}, Point{0, 23}}, 'S', 0, 0, 37, 23};
  EXPECT_EQ(QuadFault(rig.RunTo(1024), {sliver}, 'T'), "");
}

// The multiple twist's cells: `columns` x `rows` cells of CW x CH, each
// drawn with the corner offset (ox, oy).
std::vector<Quad> Cells(bool in, int columns, int rows, int CW, int CH, int ox, int oy) {
  std::vector<Quad> quads;
  const int reach = in ? 1 : 0;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const int x0 = c * CW, y0 = r * CH;
      quads.push_back({{Point{x0 + ox, y0 + oy}, Point{x0 + CW, y0 - reach}, Point{x0 - reach, y0 + CH}},
                       in ? 'T' : 'S',
                       x0,
                       y0,
                       CW,
                       CH});
    }
  return quads;
}

TEST(MultipleAngledTwistTest, EveryCellTwistsAlike) {
  // Cells of 8 x 6 on 48 x 24 (6 x 4) and 96 x 48 (12 x 8 in the
  // alternative style). The offsets: opening (CW - CW * Step / 1024) div 2,
  // closing (CW * Step / 1024) div 2. The opening cells reach one pixel up
  // and left, so a cell's top and left show its own picture slanted over its
  // neighbours'.
  struct Case {
    bool in, alternative;
    int w, h, step, ox, oy;
  } cases[] = {
      {true, false, 48, 24, 256, 3, 2},  {true, false, 48, 24, 768, 1, 0},  {true, false, 48, 24, 1024, 0, 0},
      {false, false, 48, 24, 256, 1, 1}, {false, false, 48, 24, 768, 3, 2}, {true, true, 96, 48, 512, 2, 1},
      {false, true, 96, 48, 512, 2, 1},
  };
  for (const Case& c : cases) {
    const T type = c.in ? T::iettMultipleAngledTwistIn : T::iettMultipleAngledTwistOut;
    EffectRig rig(type, CodedSource(c.w, c.h), CodedTarget(c.w, c.h), c.alternative);
    const std::vector<Quad> cells =
        Cells(c.in, c.alternative ? 12 : 6, c.alternative ? 8 : 4, 8, 6, c.ox, c.oy);
    EXPECT_EQ(QuadFault(FirstFrame(rig, c.step), cells, c.in ? 'S' : 'T'), "")
        << c.in << " " << c.alternative << " " << c.step;
  }
}

TEST(MultipleAngledTwistTest, OddWidthsRoundTheCellsTiesToEven) {
  // 27 / 6 = 4.5 rounds to 4: the opening twist never reaches the three
  // rightmost columns, which keep the source. 33 / 6 = 5.5 rounds to 6: the
  // last cells reach past the frame. 18 / 4 = 4.5 rounds to 4 as well, so
  // the two bottom rows keep the source too.
  struct Case {
    int w, CW;
  } cases[] = {{27, 4}, {33, 6}};
  for (const Case& c : cases) {
    EffectRig rig(T::iettMultipleAngledTwistIn, CodedSource(c.w, 18), CodedTarget(c.w, 18));
    const Bitmap& frame = FirstFrame(rig, 1024);
    EXPECT_EQ(QuadFault(frame, Cells(true, 6, 4, c.CW, 4, 0, 0), 'S'), "") << c.w;
  }
  // No frame of a run draws them.
  EffectRig rig(T::iettMultipleAngledTwistIn, CodedSource(27, 18), CodedTarget(27, 18));
  for (const std::string& row : Picture(rig.RunTo(1024))) EXPECT_EQ(row.substr(24), "SSS");
}

TEST(MultipleAngledTwistTest, TinyFramesDrawNothingOrStayInside) {
  // Frames narrower than half the columns have cells of no width: the
  // opening twist draws nothing, the closing one shows the target.
  EffectRig in(T::iettMultipleAngledTwistIn, CodedSource(2, 1), CodedTarget(2, 1));
  EXPECT_EQ(Picture(FirstFrame(in, 512)), std::vector<std::string>{"SS"});
  EffectRig out(T::iettMultipleAngledTwistOut, CodedSource(2, 1), CodedTarget(2, 1));
  EXPECT_EQ(Picture(FirstFrame(out, 512)), std::vector<std::string>{"TT"});
}

}  // namespace
}  // namespace lumivane::transitions
