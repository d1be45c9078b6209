#include "platform/raster/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace lumivane::platform::raster {
namespace {

TEST(GeometryTest, OffsetPointTurnsCounterClockwiseOnScreen) {
  const DPoint c{0.5, 0.5};
  const struct {
    double angle;
    DPoint want;
  } cases[] = {{0, {1.0, 0.5}}, {90, {0.5, 0.0}}, {180, {0.0, 0.5}}, {270, {0.5, 1.0}}};
  for (const auto& k : cases) {
    const DPoint p = OffsetPoint(c, k.angle, 0.5, 0.5);
    EXPECT_NEAR(p.x, k.want.x, 1e-12) << k.angle;
    EXPECT_NEAR(p.y, k.want.y, 1e-12) << k.angle;
  }
  const DPoint e = OffsetPoint(DPoint{10, 10}, 90, 4, 2);
  EXPECT_NEAR(e.y, 8, 1e-12);
}

TEST(GeometryTest, CurveAnglesGiveHalfCirclesAndTheirSense) {
  // Chord from (0.1, 0.5) to (0.5, 0.1), curve -1: a clockwise half circle
  // round the chord's middle, as the heart's left lobe.
  const CurveArc cw = IEConvertPointsToCurveAngles(DPoint{0.1, 0.5}, DPoint{0.5, 0.1}, -1);
  ASSERT_TRUE(cw.valid);
  EXPECT_NEAR(cw.centre.x, 0.3, 1e-12);
  EXPECT_NEAR(cw.centre.y, 0.3, 1e-12);
  EXPECT_NEAR(cw.radius, std::hypot(0.2, 0.2), 1e-12);
  EXPECT_NEAR(cw.start_angle, -135, 1e-9);  // from the centre down-left to p
  EXPECT_NEAR(cw.sweep, -180, 1e-9);
  const CurveArc ccw = IEConvertPointsToCurveAngles(DPoint{0.1, 0.5}, DPoint{0.5, 0.1}, 1);
  EXPECT_NEAR(ccw.sweep, 180, 1e-9);
  EXPECT_FALSE(IEConvertPointsToCurveAngles(DPoint{1, 1}, DPoint{1, 1}, 1).valid);
  EXPECT_FALSE(IEConvertPointsToCurveAngles(DPoint{0, 0}, DPoint{1, 0}, 0).valid);
}

TEST(GeometryTest, CurveAboveOneFlattensAndBelowOneDeepens) {
  const DPoint p{0, 0}, q{1, 0};
  const CurveArc half = IEConvertPointsToCurveAngles(p, q, -1);
  const CurveArc flat = IEConvertPointsToCurveAngles(p, q, -2);
  const CurveArc deep = IEConvertPointsToCurveAngles(p, q, -0.5);
  EXPECT_GT(flat.radius, half.radius);
  EXPECT_LT(std::fabs(flat.sweep), 180);
  EXPECT_GT(std::fabs(deep.sweep), 180);
  // The arc's end lies on q: start + sweep points from the centre at q.
  for (const CurveArc& a : {half, flat, deep}) {
    const DPoint end = OffsetPoint(a.centre, a.start_angle + a.sweep, a.radius, a.radius);
    EXPECT_NEAR(end.x, q.x, 1e-3);
    EXPECT_NEAR(end.y, q.y, 1e-3);
  }
}

TEST(GeometryTest, ScalePointsFitsTheOutlinesOwnBox) {
  std::vector<Point> pts{{10, 0}, {89, 50}, {50, 100}, {kPointBreakKeep, kPointBreakKeep}, {10, 100}};
  IEScalePoints(pts, 0, 0, 100, 100, false);
  EXPECT_EQ(pts[0], (Point{0, 0}));
  EXPECT_EQ(pts[1], (Point{100, 50}));
  EXPECT_EQ(pts[2], (Point{51, 100}));  // 40 * 100 / 79 = 50.6
  EXPECT_EQ(pts[3], (Point{kPointBreakKeep, kPointBreakKeep}));
  // One value on an axis: scaled by 1, moved to the box.
  std::vector<Point> flat{{5, 7}, {9, 7}};
  IEScalePoints(flat, 0, 20, 8, 30, false);
  EXPECT_EQ(flat[0], (Point{0, 20}));
  EXPECT_EQ(flat[1], (Point{8, 20}));
  // Keeping the aspect: the smaller scale on both axes, centred.
  std::vector<Point> sq{{0, 0}, {10, 10}};
  IEScalePoints(sq, 0, 0, 40, 20, true);
  EXPECT_EQ(sq[0], (Point{10, 0}));
  EXPECT_EQ(sq[1], (Point{30, 20}));
}

TEST(GeometryTest, RotatePointsTurnsClockwiseAndSkipsBreaks) {
  std::vector<Point> pts{{10, 0}, {kPointBreak, kPointBreak}, {3, 4}};
  IERotatePoints(pts, 90, Point{0, 0});
  EXPECT_EQ(pts[0], (Point{0, 10}));  // right turns to down: clockwise on screen
  EXPECT_EQ(pts[1], (Point{kPointBreak, kPointBreak}));
  EXPECT_EQ(pts[2], (Point{-4, 3}));
  std::vector<Point> half{{1, 0}};
  IERotatePoints(half, 45, Point{0, 0});  // 0.7071 each way
  EXPECT_EQ(half[0], (Point{1, 1}));
}

TEST(GeometryTest, BreakMarkersNeedBothCoordinates) {
  EXPECT_TRUE(IEIsPointArrayBreak(Point{kPointBreak, kPointBreakKeep}));
  EXPECT_TRUE(IEIsPointArrayBreak(Point{kPointBreakKeep, kPointBreakKeep}));
  EXPECT_FALSE(IEIsPointArrayBreak(Point{kPointBreak, 0}));
}

TEST(GeometryTest, FixAngleAndRotatedAspect) {
  EXPECT_EQ(IEFixAngle360(360 - 90), 270);
  EXPECT_EQ(IEFixAngle360(360), 0);
  EXPECT_EQ(IEFixAngle360(-450), 270);
  EXPECT_EQ(IEFixAngle360(725), 5);
  EXPECT_DOUBLE_EQ(IEFixAngle360(-0.5), 359.5);
  EXPECT_DOUBLE_EQ(IECalcRotatedAR(1.25, 270), 0.8);
  EXPECT_DOUBLE_EQ(IECalcRotatedAR(1.25, 180), 1.25);
  EXPECT_DOUBLE_EQ(IECalcRotatedAR(0, 45), 0);
  EXPECT_NEAR(IECalcRotatedAR(2, 45), 1.0, 1e-12);  // a turned 2:1 box at 45 degrees is square
}

TEST(GeometryTest, ImageRectWithinAreaFitsCentresAndRounds) {
  const struct {
    double iw, ih;
    Rect area, want;
  } cases[] = {
      {1000, 1000, {0, 0, 400, 200}, {100, 0, 300, 200}},  // a square in a wide area
      {1250, 1000, {0, 0, 100, 100}, {0, 10, 100, 90}},    // 1.25 : 1 in a square
      {800, 1000, {0, 0, 100, 100}, {10, 0, 90, 100}},
      {3, 2, {10, 20, 70, 21}, {39, 20, 41, 21}},  // tiny height: 1.5 rounds to 2 (even), centred
      {5, 5, {4, 6, 4, 50}, {4, 6, 4, 6}},         // no width: empty at the corner
      {0, 5, {0, 0, 10, 10}, {0, 0, 0, 0}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GetImageRectWithinArea(c.iw, c.ih, c.area), c.want) << c.iw << "x" << c.ih;
}

}  // namespace
}  // namespace lumivane::platform::raster
