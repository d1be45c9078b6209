// The shape outlines: points worked out by hand for a few shapes, the frame's
// turns and fits, the point counts and errors of the families, and a seeded
// checksum over thousands of outlines of the whole catalogue.
#include "transitions/shape_outline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "platform/raster/ie_exception.h"
#include "transitions/shape_builder.h"

namespace lumivane::transitions {
namespace {

using platform::raster::EIEException;
using platform::raster::IEIsPointArrayBreak;
using platform::raster::kPointBreak;
using platform::raster::kPointBreakKeep;
using S = TIEShape;

std::vector<Point> Outline(S shape, int left, int top, int width, int height, int angle = 0,
                           bool keep = false, int modifier = 0, double aspect = 1.0, int quality = 4) {
  std::array<Point, kMaxShapePoints + 1> buffer;
  int count = -1;
  IEGenerateShapePoints(buffer, count, shape, left, top, width, height, angle, keep, modifier, aspect,
                        quality);
  return std::vector<Point>(buffer.begin(), buffer.begin() + count);
}

struct Extent {
  int min_x = INT_MAX, max_x = INT_MIN, min_y = INT_MAX, max_y = INT_MIN;
};
Extent ExtentOf(const std::vector<Point>& pts) {
  Extent e;
  for (const Point& p : pts) {
    if (IEIsPointArrayBreak(p)) continue;
    e.min_x = std::min(e.min_x, p.x);
    e.max_x = std::max(e.max_x, p.x);
    e.min_y = std::min(e.min_y, p.y);
    e.max_y = std::max(e.max_y, p.y);
  }
  return e;
}

std::string ErrorOf(auto&& f) {
  try {
    f();
  } catch (const EIEException& e) {
    return e.what();
  }
  return "";
}

TEST(ShapeOutlineTest, TableShapesPointByPoint) {
  // Star6 in 101 x 101: the unit points go to Round(99 x) (49.5 -> 50), and
  // the star's own extent, 10 to 89 across and 0 to 99 down, is stretched to
  // 0 to 100. Cross in 102 x 102: 0.33 and 0.67 go to 33 and 67, then 0 to
  // 100 is stretched to 0 to 101.
  const struct {
    S shape;
    int size;
    std::vector<Point> want;
  } cases[] = {
      {S::iesStar6,
       101,
       {{51, 0},
        {66, 25},
        {100, 25},
        {81, 51},
        {100, 75},
        {66, 75},
        {51, 100},
        {34, 75},
        {0, 75},
        {19, 51},
        {0, 25},
        {34, 25},
        {51, 0}}},
      {S::iesCross,
       102,
       {{33, 0},
        {68, 0},
        {68, 33},
        {101, 33},
        {101, 68},
        {68, 68},
        {68, 101},
        {33, 101},
        {33, 68},
        {0, 68},
        {0, 33},
        {33, 33},
        {33, 0}}},
  };
  for (const auto& c : cases) EXPECT_EQ(Outline(c.shape, 0, 0, c.size, c.size), c.want) << int(c.shape);
}

TEST(ShapeOutlineTest, MultiplesOfNinetyTurnExactly) {
  // Star6's top point and its bottom point (the seventh) at each angle,
  // clockwise; Left and Top move everything.
  const struct {
    int angle;
    Point first, seventh;
  } cases[] = {{0, {51, 0}, {51, 100}},
               {90, {100, 51}, {0, 51}},
               {180, {51, 100}, {51, 0}},
               {270, {0, 51}, {100, 51}}};
  for (const auto& c : cases) {
    const std::vector<Point> pts = Outline(S::iesStar6, 0, 0, 101, 101, c.angle);
    ASSERT_EQ(pts.size(), 13u);
    EXPECT_EQ(pts[0], c.first) << c.angle;
    EXPECT_EQ(pts[6], c.seventh) << c.angle;
    const std::vector<Point> moved = Outline(S::iesStar6, -7, 30, 101, 101, c.angle);
    EXPECT_EQ(moved[0], (Point{c.first.x - 7, c.first.y + 30})) << c.angle;
  }
}

TEST(ShapeOutlineTest, TheOutlineFillsItsBox) {
  for (S shape : {S::iesStar5, S::iesStar6, S::iesExplosion, S::iesCross, S::iesHeart, S::iesDoubleHeart,
                  S::iesCloud, S::iesFlower2}) {
    for (int angle : {0, 90, 180, 270, 30}) {
      const Extent e = ExtentOf(Outline(shape, 10, 20, 150, 90, angle));
      EXPECT_EQ(e.min_x, 10) << int(shape) << " at " << angle;
      EXPECT_EQ(e.max_x, 10 + 149) << int(shape) << " at " << angle;
      EXPECT_EQ(e.min_y, 20) << int(shape) << " at " << angle;
      EXPECT_EQ(e.max_y, 20 + 89) << int(shape) << " at " << angle;
    }
  }
}

TEST(ShapeOutlineTest, ExplosionIsNotClosedOnItself) {
  const std::vector<Point> pts = Outline(S::iesExplosion, 0, 0, 201, 201);
  ASSERT_EQ(pts.size(), 25u);
  EXPECT_EQ(pts.back().x, pts.front().x);
  EXPECT_GT(pts.back().y, pts.front().y);
}

TEST(ShapeOutlineTest, LightningIsDrawnInACentredSquare) {
  const Extent wide = ExtentOf(Outline(S::iesLightningLeft, 0, 0, 200, 100));
  EXPECT_EQ(wide.min_x, 50);
  EXPECT_EQ(wide.max_x, 149);
  EXPECT_EQ(wide.max_y, 99);
  const Extent tall = ExtentOf(Outline(S::iesLightningLeft, 0, 0, 100, 200));
  EXPECT_EQ(tall.max_x, 99);
  EXPECT_EQ(tall.max_y, 199);
  // The right-hand bolt mirrors the left one across the vertical axis.
  const std::vector<Point> left = Outline(S::iesLightningLeft, 0, 0, 102, 102);
  const std::vector<Point> right = Outline(S::iesLightningRight, 0, 0, 102, 102);
  ASSERT_EQ(left.size(), right.size());
  for (size_t i = 0; i < left.size(); ++i) {
    EXPECT_EQ(right[i].y, left[i].y) << i;
    EXPECT_EQ(right[i].x, 101 - left[i].x) << i;
  }
  // The bolt strikes down to the bottom-left corner.
  EXPECT_EQ(left[6], (Point{0, 101}));
}

TEST(ShapeOutlineTest, WidthTwoPutsEveryPointOnTheLeftEdge) {
  for (const Point& p : Outline(S::iesStar5, 5, 0, 2, 50)) EXPECT_EQ(p.x, 5);
}

TEST(ShapeOutlineTest, NamePlateCornersKeepTheirSize) {
  // The top notch starts 0.24 of the plate's height in from the left edge.
  EXPECT_EQ(Outline(S::iesNamePlate, 0, 0, 300, 100)[1], (Point{24, 0}));
  EXPECT_EQ(Outline(S::iesNamePlate, 0, 0, 100, 100)[1], (Point{24, 0}));
  // A tall plate measures its notches in widths: 0.12 of 100 down.
  EXPECT_EQ(Outline(S::iesNamePlate, 0, 0, 100, 300)[2], (Point{24, 12}));
}

TEST(ShapeOutlineTest, ArrowsPointTheirWay) {
  // The tip is the one point on the far edge, halfway along it.
  const struct {
    S shape;
    Point tip;
  } cases[] = {
      {S::iesArrowUp, {50, 0}},     {S::iesArrowDown, {50, 99}},      {S::iesArrowLeft, {0, 50}},
      {S::iesArrowRight, {99, 50}}, {S::iesFatArrowLeft, {0, 50}},    {S::iesSimpleArrowDown, {50, 99}},
      {S::iesArrowNE, {99, 0}},     {S::iesShootingArrowSW, {0, 99}}, {S::iesSimpleArrowSE, {99, 99}}};
  for (const auto& c : cases) {
    const std::vector<Point> pts = Outline(c.shape, 0, 0, 100, 100);
    EXPECT_NE(std::find(pts.begin(), pts.end(), c.tip), pts.end()) << int(c.shape);
  }
}

TEST(ShapeOutlineTest, TurningByOtherAnglesFitsAgain) {
  const Extent loose = ExtentOf(Outline(S::iesStar6, 0, 0, 200, 100, 45, false));
  EXPECT_EQ(loose.min_x, 0);
  EXPECT_EQ(loose.max_x, 199);
  const Extent kept = ExtentOf(Outline(S::iesStar6, 0, 0, 200, 100, 45, true));
  EXPECT_EQ(kept.min_y, 0);
  EXPECT_EQ(kept.max_y, 99);
  EXPECT_GT(kept.min_x, 30);  // the turned star is about as wide as high
  EXPECT_NEAR(kept.min_x + kept.max_x, 199, 1);
}

TEST(ShapeOutlineTest, BreakMarkersPassThroughUnscaled) {
  const struct {
    S shape;
    int markers;
    int value;
  } cases[] = {{S::iesBalloon, 2, kPointBreakKeep},
               {S::iesGladiator, 2, kPointBreakKeep},
               {S::iesLink, 1, kPointBreak}};
  for (const auto& c : cases) {
    for (int angle : {0, 180, 270}) {
      const std::vector<Point> pts = Outline(c.shape, 10, 10, 300, 300, angle);
      int markers = 0;
      for (const Point& p : pts) {
        if (IEIsPointArrayBreak(p)) {
          ++markers;
          EXPECT_EQ(p, (Point{c.value, c.value}));
        } else {
          EXPECT_TRUE(p.x >= 10 && p.x <= 309 && p.y >= 10 && p.y <= 309) << int(c.shape);
        }
      }
      EXPECT_EQ(markers, c.markers) << int(c.shape) << " at " << angle;
    }
  }
}

TEST(ShapeOutlineTest, PointCountsOfTheFamilies) {
  const struct {
    S shape;
    int modifier;
    int quality;
    int count;
  } cases[] = {
      {S::iesHeart, 0, 4, 92},
      {S::iesDoubleHeart, 0, 4, 185},
      {S::iesCloud, 0, 4, 361},
      {S::iesFlower2, 0, 4, 289},
      {S::iesCloud, 0, 1, 993},  // 8 x 180 is above 999: 124 steps a curve
      {S::iesHeart, 0, 1, 362},
      {S::iesEllipse, 0, 4, 91},
      {S::iesHalfEllipse, 0, 4, 47},
      {S::iesQuarterEllipse, 0, 4, 24},
      {S::iesEllipseSegment, 0, 4, 13},
      {S::iesEllipseSegment, 45, 4, 13},
      {S::iesEllipseSegment, -90, 4, 24},  // as many steps as +90
      {S::iesEllipseSegment, 500, 4, 91},  // a whole ellipse
      {S::iesCog, 0, 4, 64},
      {S::iesSun, 0, 4, 120},
      {S::iesCog2, 0, 4, 736},
      {S::iesRadiance, 0, 4, 721},
      {S::iesCustomCog, 0, 4, 72},
      {S::iesCustomAsterisk, 0, 4, 48},
      {S::iesCustomFlower, 0, 4, 577},
      {S::iesCustomRadiance, 0, 4, 577},
      {S::iesCustomRadiance2, 0, 4, 577},
      {S::iesCustomFlower, 20, 4, 961},
      {S::iesCustomShape, 3, 4, 10},
      {S::iesCustomShape, 4, 4, 4},
      {S::iesCustomShape, 99, 4, 50},
      {S::iesCustomStar, 0, 4, 20},
      {S::iesCustomExplosion, 0, 4, 25},
      {S::iesCustomCog, 7, 4, 64},  // 8 teeth
      {S::iesCustomCog, 2, 4, 54},  // 3 teeth
      {S::iesStar5, 0, 4, 11},
      {S::iesThoughtBubbleRight, 0, 4, 676},
      {S::iesCircularFrame, 0, 4, 184},
      {S::iesFrame, 0, 4, 16},
      {S::iesCrown, 0, 4, 496},
      {S::iesMusic, 0, 4, 146},
      {S::iesFemale, 0, 4, 156},
      {S::iesMale, 0, 4, 152},
      {S::iesTag2Up, 0, 4, 137},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(int(Outline(c.shape, 0, 0, 300, 200, 0, false, c.modifier, 1.0, c.quality).size()), c.count)
        << int(c.shape) << " modifier " << c.modifier << " quality " << c.quality;
  }
}

TEST(ShapeOutlineTest, CustomShapesTakeTheirModifier) {
  // A square standing on a corner, its first vertex at the top.
  const std::vector<Point> square = Outline(S::iesCustomShape, 0, 0, 101, 101, 0, false, 4);
  EXPECT_EQ(square, (std::vector<Point>{{51, 0}, {0, 51}, {51, 100}, {100, 51}}));
  // A star's first point is the inner one straight below the centre.
  const std::vector<Point> star = Outline(S::iesCustomStar, 0, 0, 101, 101);
  EXPECT_EQ(star[0].x, 51);  // 49.5 rounds to 50, then the fit stretches 0..99 to 0..100
  EXPECT_GT(star[0].y, 55);
  const struct {
    int n, want;
  } divisors[] = {{7, 8}, {31, 12}, {2, 3}, {1, 12}, {0, 12}, {12, 12}, {13, 15}, {25, 30}, {30, 30}};
  for (const auto& d : divisors) EXPECT_EQ(ValidDivisor(d.n), d.want) << d.n;
  // A negative segment runs counter-clockwise from the top: from the box's
  // top-right corner (the top of the ellipse) round to the left and back to
  // the centre at the bottom-right.
  const std::vector<Point> quarter = Outline(S::iesEllipseSegment, 0, 0, 100, 100, 0, false, -90);
  EXPECT_EQ(quarter.front(), (Point{99, 0}));
  EXPECT_EQ(quarter.back(), (Point{99, 99}));
  EXPECT_EQ(quarter[quarter.size() - 2], (Point{0, 99}));
  for (const Point& p : quarter) EXPECT_LE(p.x + p.y, 99 + 99) << "no point right of the arc";
}

TEST(ShapeOutlineTest, Errors) {
  std::array<Point, 1001> buffer;
  buffer.fill(Point{-9, -9});
  int count = -1;
  auto generate = [&](int shape, int modifier, size_t room = 1001) {
    return ErrorOf([&] {
      IEGenerateShapePoints(std::span(buffer.data(), room), count, S(shape), 0, 0, 100, 100, 0, false,
                            modifier, 1.0);
    });
  };
  EXPECT_EQ(generate(119, 0), "Unexpected Shape:119");
  EXPECT_EQ(generate(255, 0), "Unexpected Shape:255");
  EXPECT_EQ(generate(int(S::iesCustomFlower), 21), "Too many points to generate shape array (1153)");
  EXPECT_EQ(generate(int(S::iesCustomRadiance), 30), "Too many points to generate shape array (1441)");
  EXPECT_EQ(generate(int(S::iesEllipseSegment), -400), "Unexpected SweepAngle");
  EXPECT_EQ(generate(int(S::iesStar6), 0, 12), "Too many points to generate shape array (13)");
  // Nothing was written by any of them.
  EXPECT_EQ(count, -1);
  for (const Point& p : buffer) ASSERT_EQ(p, (Point{-9, -9}));
}

TEST(ShapeBuilderTest, CurveAndArcPointsByHand) {
  // The heart's left lobe with four steps: the half circle on the chord from
  // (0.1, 0.5) to (0.5, 0.2), round (0.3, 0.35) with radius 0.25, clockwise
  // on the screen in quarters of 45 degrees from 216.87 degrees.
  ShapeBuilder b(4, 1.0);
  b.AddPoint(0.1, 0.5);
  b.AddCurve(-1, DPoint{0.5, 0.2}, 4);
  const DPoint want[] = {{0.1, 0.5}, {0.052513, 0.314645}, {0.15, 0.15}, {0.335355, 0.102513}, {0.5, 0.2}};
  ASSERT_EQ(b.points().size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_NEAR(b.points()[i].x, want[i].x, 1e-6) << i;
    EXPECT_NEAR(b.points()[i].y, want[i].y, 1e-6) << i;
  }
  // A curve to the point it starts from adds nothing.
  b.AddCurve(-1, b.last(), 4);
  EXPECT_EQ(b.points().size(), 5u);
  // An arc continues from the last point without repeating it: a quarter of
  // an ellipse 0.4 x 0.2 clockwise from the top ends at its right end.
  b.AddArc(90, -90, 0.4, 0.2, 3);
  ASSERT_EQ(b.points().size(), 8u);
  EXPECT_NEAR(b.points().back().x, 0.7, 1e-12);
  EXPECT_NEAR(b.points().back().y, 0.3, 1e-12);
  EXPECT_EQ(ErrorOf([&] { b.AddArc(0, 0, 1, 1, 4); }), "Unexpected SweepAngle");
  EXPECT_EQ(ErrorOf([&] { b.AddArc(0, 360.5, 1, 1, 4); }), "Unexpected SweepAngle");
  EXPECT_EQ(b.points().size(), 8u);
  EXPECT_EQ(ErrorOf([&] { b.SetPointCount(1001); }), "Too many points to generate shape array (1001)");
  b.SetPointCount(7);
  EXPECT_EQ(ErrorOf([&] { b.CheckPointCount(); }), "Unexpected point count (8<>7)");
}

TEST(ShapeBuilderTest, EveryShapeKeepsItsCountAndItsSquare) {
  // Outlines that the families draw reach a little outside the square by
  // design (round petals and teeth, the cloud's bulges, the name plate's
  // measured corners); every other outline stays inside it.
  auto may_overflow = [](S s) {
    const int v = int(s);
    return s == S::iesCloud || s == S::iesThoughtBubbleLeft || s == S::iesThoughtBubbleRight ||
           s == S::iesNamePlate || (v >= int(S::iesCandy) && v <= int(S::iesSplat));
  };
  for (double aspect : {0.375, 0.5, 1.0, 5.0 / 3, 2.0}) {
    for (int quality : {4, 45}) {
      for (int v = 0; v < kShapeCount; ++v) {
        ShapeBuilder b(quality, aspect);
        ASSERT_NO_THROW(BuildShapeOutline(S(v), b, 0)) << v;
        if (may_overflow(S(v))) continue;
        for (const DPoint& p : b.points()) {
          if (p.x == kPointBreak || p.x == kPointBreakKeep) continue;
          ASSERT_TRUE(p.x > -1e-3 && p.x < 1 + 1e-3 && p.y > -1e-3 && p.y < 1 + 1e-3)
              << "shape " << v << " aspect " << aspect << " at " << p.x << ", " << p.y;
        }
      }
    }
  }
}

// A hash of the outlines of thousands of seeded cases over the whole
// catalogue: shapes, boxes (tiny ones too), angles, fits, modifiers, aspect
// ratios and curve qualities, errors included.
uint64_t CatalogueChecksum(int cases) {
  std::mt19937 rng(20240611);
  uint64_t hash = 0xCBF29CE484222325ull;
  auto mix = [&](int64_t v) {
    for (int i = 0; i < 8; ++i) hash = (hash ^ uint8_t(v >> (8 * i))) * 0x100000001B3ull;
  };
  std::array<Point, kMaxShapePoints + 1> buffer;
  for (int i = 0; i < cases; ++i) {
    const int shape = int(rng() % 119);
    const int size_class = int(rng() % 4);
    const int width = size_class == 0 ? 1 + int(rng() % 4) : 1 + int(rng() % 600);
    const int height = size_class == 1 ? 1 + int(rng() % 4) : 1 + int(rng() % 600);
    const int left = int(rng() % 400) - 200, top = int(rng() % 400) - 200;
    const int angle_class = int(rng() % 3);
    const int angle = angle_class == 0 ? 90 * int(rng() % 4) : int(rng() % 360);
    const bool keep = rng() % 2;
    const int modifier = int(rng() % 50) - 10;
    const double aspect = rng() % 2 ? 1.0 : 0.25 + int(rng() % 400) / 100.0;
    const int quality = rng() % 4 == 0 ? 1 + int(rng() % 60) : 4;
    int count = 0;
    try {
      IEGenerateShapePoints(buffer, count, S(shape), left, top, width, height, angle, keep, modifier, aspect,
                            quality);
      mix(count);
      for (int k = 0; k < count; ++k) {
        mix(buffer[size_t(k)].x);
        mix(buffer[size_t(k)].y);
      }
    } catch (const EIEException& e) {
      for (char ch : std::string(e.what())) mix(ch);
    }
  }
  return hash;
}

TEST(ShapeOutlineTest, SeededChecksumOfTheCatalogue) {
  // Recorded from outlines checked by hand and on contact sheets; an
  // intended change of an outline records its new value here.
  constexpr uint64_t kRecorded = 0x990D50F1DF120818ull;
  const uint64_t got = CatalogueChecksum(6000);
  EXPECT_EQ(got, kRecorded) << std::hex << "record 0x" << got;
}

}  // namespace
}  // namespace lumivane::transitions
