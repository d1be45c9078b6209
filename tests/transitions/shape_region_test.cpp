// Shape regions: the aspect fitting, the special cases, and the region of
// each outline against a reference that decides every pixel on its own by
// the winding number at the pixel's centre.
#include "transitions/shape_region.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/raster/geometry.h"
#include "transitions/shape_outline.h"

namespace lumivane::transitions {
namespace {

using platform::raster::IEIsPointArrayBreak;
using platform::raster::Rect;
using platform::raster::Region;
using B = TIEBooleanEx;
using S = TIEShape;

// Non-zero winding of the closed polygon `poly` at the centre of pixel
// (x, y). A centre exactly on an edge counts as right of it, so left and top
// edges are inside and right and bottom ones outside. Exact integer sums.
bool InsideByWinding(const std::vector<Point>& poly, int x, int y) {
  int winding = 0;
  const long long cx2 = 2LL * x + 1, cy2 = 2LL * y + 1;  // twice the centre
  for (size_t i = 0; i < poly.size(); ++i) {
    Point a = poly[i], b = poly[(i + 1) % poly.size()];
    int dir = 1;
    if (a.y > b.y) {
      std::swap(a, b);
      dir = -1;
    }
    if (!(2LL * a.y <= cy2 && cy2 < 2LL * b.y)) continue;
    // The edge's x at the centre's height is at or left of the centre:
    // a.x + (cy - a.y) (b.x - a.x) / (b.y - a.y) <= cx, times 2 (b.y - a.y).
    const long long dy = b.y - a.y;
    if (2LL * a.x * dy + (cy2 - 2LL * a.y) * (b.x - a.x) <= cx2 * dy) winding += dir;
  }
  return winding != 0;
}

// The reference region of an outline: its parts (split at break markers)
// decided pixel by pixel.
std::vector<std::vector<Point>> Parts(const std::vector<Point>& outline) {
  std::vector<std::vector<Point>> parts(1);
  for (const Point& p : outline) {
    if (IEIsPointArrayBreak(p)) {
      parts.emplace_back();
    } else {
      parts.back().push_back(p);
    }
  }
  return parts;
}

std::vector<Point> OutlineFor(S shape, int left, int top, int width, int height, B maintain, int ccw_angle) {
  const int angle = (360 - ccw_angle % 360) % 360;
  IEApplyAspectRatioForShape(left, top, width, height, shape, maintain, angle);
  std::array<Point, kMaxShapePoints + 1> buffer;
  int count = 0;
  IEGenerateShapePoints(buffer, count, shape, left, top, width, height, angle, false, 0, 1.0);
  return std::vector<Point>(buffer.begin(), buffer.begin() + count);
}

TEST(ShapeRegionTest, RegionsMatchAPixelByPixelReference) {
  const S shapes[] = {S::iesStar5,          S::iesStar6,    S::iesHeart, S::iesDoubleHeart,
                      S::iesCloud,          S::iesFlower2,  S::iesCross, S::iesExplosion,
                      S::iesLightningRight, S::iesBalloon,  S::iesLink,  S::iesCircularFrame,
                      S::iesTag2Left,       S::iesRectangle};
  const Rect boxes[] = {{3, 5, 83, 53}, {0, 0, 41, 77}, {-6, 2, 58, 66}};
  for (S shape : shapes) {
    for (const Rect& box : boxes) {
      for (int angle : {0, 90, 180, 270, 33}) {
        // (A rectangle at a multiple of 90 degrees is a plain rectangle: below.)
        if (shape == S::iesRectangle && angle % 90 == 0) continue;
        for (B maintain : {B::iebDefault, B::iebFalse}) {
          const Region region = IECreateShapeRegion(shape, box, maintain, angle);
          const auto parts =
              Parts(OutlineFor(shape, box.left, box.top, box.width(), box.height(), maintain, angle));
          long long pixels = 0;
          for (int y = box.top - 2; y < box.bottom + 2; ++y) {
            for (int x = box.left - 2; x < box.right + 2; ++x) {
              bool want = false;
              for (const auto& part : parts) want = want || (part.size() >= 3 && InsideByWinding(part, x, y));
              pixels += want;
              ASSERT_EQ(region.Contains(x, y), want)
                  << "shape " << int(shape) << " box " << box.width() << "x" << box.height() << " angle "
                  << angle << " at " << x << "," << y;
            }
          }
          EXPECT_EQ(region.Area(), pixels) << "shape " << int(shape);  // nothing outside the box
          EXPECT_GT(pixels, 0) << "shape " << int(shape);
        }
      }
    }
  }
}

TEST(ShapeRegionTest, PreferredAspectRatios) {
  const struct {
    S shape;
    double ratio;
  } cases[] = {{S::iesEllipse, 0},
               {S::iesExplosion, 0},
               {S::iesCloud, 0},
               {S::iesStar6, 1},
               {S::iesHeart, 1},
               {S::iesFlower2, 1},
               {S::iesDoubleHeart, 1.25},
               {S::iesMoon, 0.5},
               {S::iesSmile, 2},
               {S::iesCrown, 5.0 / 3},
               {S::iesMarker, 2.0 / 3},
               {S::iesFemale, 0.45},
               {S::iesMale, 0.375},
               {S::iesFlag, 0.8},
               {S::iesPineTree, 0.9},
               {S::iesGladiator, 20.0 / 21},
               {S::iesChevronUp, 2},
               {S::iesChevronDown, 2},
               {S::iesChevronLeft, 0.5},
               {S::iesSplat, 0},
               {S(119), 0},
               {S(200), 0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(IEShapePreferredAspectRatio(c.shape), c.ratio) << int(c.shape);
}

TEST(ShapeRegionTest, AspectFitting) {
  const struct {
    S shape;
    B maintain;
    int angle;  // clockwise
    Rect area, want;
  } cases[] = {
      {S::iesStar6, B::iebDefault, 0, {0, 0, 400, 200}, {100, 0, 300, 200}},
      {S::iesExplosion, B::iebDefault, 0, {0, 0, 400, 200}, {0, 0, 400, 200}},
      {S::iesStar6, B::iebFalse, 0, {0, 0, 400, 200}, {0, 0, 400, 200}},
      {S::iesDoubleHeart, B::iebDefault, 0, {0, 0, 100, 100}, {0, 10, 100, 90}},
      {S::iesDoubleHeart, B::iebDefault, 270, {0, 0, 100, 100}, {10, 0, 90, 100}},
      {S::iesEllipse, B::iebTrue, 0, {0, 0, 400, 200}, {100, 0, 300, 200}},
      {S::iesCrown, B::iebDefault, 0, {0, 0, 100, 100}, {0, 20, 100, 80}},
      {S::iesSmile, B::iebDefault, 30, {0, 0, 100, 100}, {0, 8, 100, 92}},  // a 2:1 box turned: 1.196:1
      {S::iesStar6, B::iebDefault, 0, {7, 9, 7, 60}, {7, 9, 7, 9}},         // no width: empty at the corner
  };
  for (const auto& c : cases) {
    int left = c.area.left, top = c.area.top, width = c.area.width(), height = c.area.height();
    IEApplyAspectRatioForShape(left, top, width, height, c.shape, c.maintain, c.angle);
    EXPECT_EQ((Rect{left, top, left + width, top + height}), c.want) << int(c.shape) << " at " << c.angle;
  }
}

TEST(ShapeRegionTest, EllipseAndRectangleAreExact) {
  for (int angle : {0, 37, 90, 180, 270, -90}) {
    EXPECT_EQ(IECreateShapeRegion(S::iesEllipse, 10, 20, 60, 40, B::iebFalse, angle),
              Region::Ellipse(10, 20, 70, 60));
  }
  EXPECT_EQ(IECreateShapeRegion(S::iesEllipse, 0, 0, 400, 200, B::iebTrue, 0),
            Region::Ellipse(100, 0, 300, 200));
  for (int angle : {0, 90, 180, 270, 360}) {
    EXPECT_EQ(IECreateShapeRegion(S::iesRectangle, 10, 20, 60, 40, B::iebDefault, angle),
              Region::FromRect(10, 20, 70, 60));
  }
  // At 45 degrees it is the turned rectangle, fitted back into the box.
  const Region turned = IECreateShapeRegion(S::iesRectangle, 0, 0, 60, 60, B::iebDefault, 45);
  EXPECT_GT(turned.box_count(), 10);
  EXPECT_TRUE(turned.Contains(30, 30));
  EXPECT_FALSE(turned.Contains(1, 1));
  EXPECT_EQ(turned.extents(), (Rect{0, 0, 59, 59}));  // the outline's box is 0 to 59
}

TEST(ShapeRegionTest, TurnsAreCounterClockwise) {
  // Star6 turned 90 degrees counter-clockwise: its top point faces left (and
  // its bottom point right), and the pairs of side points now stand at the
  // top and bottom.
  const Region star = IECreateShapeRegion(S::iesStar6, Rect{0, 0, 101, 101}, B::iebDefault, 90);
  const Rect e = star.extents();
  for (int y = 0; y < 101; ++y) {
    if (star.Contains(e.left, y)) {
      EXPECT_NEAR(y, 50, 3);
    }
    if (star.Contains(e.right - 1, y)) {
      EXPECT_NEAR(y, 50, 3);
    }
  }
  EXPECT_LE(e.left, 2);
  EXPECT_TRUE(star.Contains(26, e.top + 5) && star.Contains(73, e.top + 5));
  EXPECT_FALSE(star.Contains(50, e.top + 5));
  // The explosion half turned is the same set of pixels point-mirrored about
  // the middle of its outline's box (0 to 119 by 0 to 79), but for pixel
  // centres that lie exactly on an edge.
  const Region up = IECreateShapeRegion(S::iesExplosion, Rect{0, 0, 120, 80}, B::iebDefault, 0);
  const Region down = IECreateShapeRegion(S::iesExplosion, Rect{0, 0, 120, 80}, B::iebDefault, 180);
  long long differ = 0;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 120; ++x) differ += up.Contains(x, y) != down.Contains(118 - x, 78 - y);
  EXPECT_LT(differ, up.Area() / 50);
}

TEST(ShapeRegionTest, DegenerateBoxesGiveAtMostAFewPixels) {
  // A shape kept in its proportions shrinks a box without width or height
  // to nothing; any shape in an empty or one-pixel box is a few pixels at
  // the corner at most.
  const struct {
    S shape;
    Rect box;
  } cases[] = {{S::iesStar6, {5, 5, 5, 50}}, {S::iesHeart, {5, 5, 50, 5}},    {S::iesFlower2, {5, 5, 5, 50}},
               {S::iesStar6, {5, 5, 5, 5}},  {S::iesExplosion, {5, 5, 5, 5}}, {S::iesCloud, {5, 5, 5, 5}},
               {S::iesCloud, {5, 5, 6, 6}},  {S::iesExplosion, {5, 5, 6, 6}}, {S::iesCross, {5, 5, 6, 6}}};
  for (const auto& c : cases) {
    const Region r = IECreateShapeRegion(c.shape, c.box, B::iebDefault, 0);
    EXPECT_LE(r.Area(), 4) << int(c.shape);
    if (!r.empty()) {
      EXPECT_GE(r.extents().left, 3) << int(c.shape);
      EXPECT_LE(r.extents().right, 7) << int(c.shape);
    }
  }
}

TEST(ShapeRegionTest, ShapesOfSeveralPartsStayInTheirBox) {
  // The markers between the parts never act as far-away vertices.
  for (S shape : {S::iesBalloon, S::iesGladiator, S::iesLink}) {
    const Region r = IECreateShapeRegion(shape, Rect{10, 10, 210, 160}, B::iebFalse, 0);
    const Rect e = r.extents();
    EXPECT_TRUE(e.left >= 10 && e.top >= 10 && e.right <= 210 && e.bottom <= 160) << int(shape);
    EXPECT_GT(r.Area(), 1000) << int(shape);
  }
}

}  // namespace
}  // namespace lumivane::transitions
