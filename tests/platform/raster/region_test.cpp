/*
 * Tests Region against per-pixel rules for rectangles, rectangle lists, set combinations, polygons
 * under the winding and alternate fills, ellipses and rounded rectangles. The rules are checked
 * over a window from -12 to 75 on both axes. ExpectRegionIs runs SelfCheck, compares Contains with
 * the wanted mask at every window pixel, and compares the area of the region cut to the window
 * with the mask's count, so the point query and the box list must both agree with the rule. Fixed
 * mt19937 seeds make the random cases repeatable, and a hash over the boxes of seeded shapes pins
 * the exact output.
 */
#include "platform/raster/region.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace lumivane::platform::raster {
namespace {

// The pixels of a window, for comparing a region against a per-pixel rule.
constexpr int kLo = -12;
constexpr int kHi = 76;
// The window is 88 pixels a side; pixel (x, y) sits at index (y - kLo) * kSide + (x - kLo), so
// (-12, -12) is 0 and (75, 75) is 87 * 88 + 87 = 7743.
constexpr int kSide = kHi - kLo;

using Mask = std::vector<bool>;

// Pred is any callable taking pixel (x, y) and returning whether the pixel is inside.
template <class Pred>
Mask MaskOf(Pred inside) {
  Mask m(size_t(kSide * kSide));
  for (int y = kLo; y < kHi; ++y)
    for (int x = kLo; x < kHi; ++x) m[size_t((y - kLo) * kSide + (x - kLo))] = inside(x, y);
  return m;
}

Mask MaskOf(const Region& r) {
  return MaskOf([&](int x, int y) { return r.Contains(x, y); });
}

// Checks Contains against the boxes too, so both views of the region agree.
void ExpectRegionIs(const Region& r, const Mask& want, const char* what) {
  ASSERT_TRUE(r.SelfCheck()) << what;
  long long in_window = 0;
  for (int y = kLo; y < kHi; ++y) {
    for (int x = kLo; x < kHi; ++x) {
      const bool w = want[size_t((y - kLo) * kSide + (x - kLo))];
      ASSERT_EQ(r.Contains(x, y), w) << what << " at " << x << "," << y;
      in_window += w;
    }
  }
  // The area of the region cut to the window must equal the mask's count of true pixels, which
  // catches a box list that disagrees with Contains or holds overlapping boxes.
  EXPECT_EQ(r.Intersect(Region::FromRect(kLo, kLo, kHi, kHi)).Area(), in_window) << what;
}

// Winding number of pixel centre (x + 0.5, y + 0.5), evaluated per pixel:
// every edge crossing the centre's row at or left of the centre counts with
// its direction.
int Winding(const std::vector<Point>& pts, int px, int py) {
  int wind = 0;
  // Doubling every coordinate turns the pixel centre y + 0.5 into the odd integer 2y + 1, so every
  // test below is exact integer arithmetic.
  const long long Y2 = 2LL * py + 1, X2 = 2LL * px + 1;
  for (size_t i = 0; i < pts.size(); ++i) {
    Point a = pts[i], b = pts[(i + 1) % pts.size()];
    int dir = 1;
    // Each edge is turned to run downward, and dir keeps its first direction: +1 for a downward
    // edge and -1 for an upward one.
    if (a.y > b.y) {
      std::swap(a, b);
      dir = -1;
    }
    // Horizontal edges and edges whose span misses the centre row are skipped. Y2 is odd and a
    // vertex's doubled y is even, so a vertex never lies on the centre row and no crossing is
    // counted twice.
    if (a.y == b.y || Y2 < 2LL * a.y || Y2 > 2LL * b.y) continue;
    const long long dy = b.y - a.y;
    // The edge's x at the centre row, a.x + (Y2 / 2 - a.y) * (b.x - a.x) / dy, is compared with X2
    // / 2 after both sides are multiplied by 2 * dy; dy > 0 keeps the sense. Example: for edge (0,
    // 0) to (0, 10) and pixel (0, 3), 0 <= 1 * 10, so the edge counts.
    if (2LL * a.x * dy + (Y2 - 2LL * a.y) * (b.x - a.x) <= X2 * dy) wind += dir;
  }
  return wind;
}

// Whether pixel centre (x + 0.5, y + 0.5) lies in the box [l, r) x [t, b) with corner ellipses of
// full width w and height h, worked in doubled coordinates.
bool InRoundRect(int l, int t, int r, int b, long long w, long long h, int x, int y) {
  if (x < l || x >= r || y < t || y >= b) return false;
  const long long X2 = 2LL * x + 1, Y2 = 2LL * y + 1;
  // In doubled units, cxl and cxr are the x of the left and right corner ellipse centres, and cyt
  // and cyb are their y.
  const long long cxl = 2LL * l + w, cxr = 2LL * r - w, cyt = 2LL * t + h, cyb = 2LL * b - h;
  // dx and dy are the distances past the nearest corner centre, and are 0 inside the straight
  // middle band.
  const long long dx = X2 < cxl ? cxl - X2 : X2 > cxr ? X2 - cxr : 0;
  const long long dy = Y2 < cyt ? cyt - Y2 : Y2 > cyb ? Y2 - cyb : 0;
  if (dx == 0 || dy == 0) return true;
  // The ellipse test (dx / w)^2 + (dy / h)^2 <= 1, multiplied out. For Ellipse(0, 0, 10, 10) at
  // (3, 0): dx = 3 and dy = 9, so 9 + 81 = 90 <= 100 is inside; at (2, 0), 25 + 81 = 106 is
  // outside.
  return dx * dx * h * h + dy * dy * w * w <= w * w * h * h;
}

TEST(RegionTest, EmptyAndOneBoxNeedNoBoxList) {
  const Region empty;
  EXPECT_TRUE(empty.empty());
  EXPECT_EQ(empty.kind(), RegionKind::kNull);
  EXPECT_EQ(empty.extents(), Rect{});
  const Region box = Region::FromRect(5, 7, 2, 3);  // corners put in order
  EXPECT_EQ(box.kind(), RegionKind::kSimple);
  EXPECT_EQ(box.extents(), (Rect{2, 3, 5, 7}));
  EXPECT_TRUE(Region::FromRect(4, 1, 4, 9).empty());
  EXPECT_TRUE(box.SelfCheck());
}

TEST(RegionTest, RectanglesCoverLeftAndTopButNotRightAndBottom) {
  const Region r = Region::FromRect(2, 3, 5, 7);
  EXPECT_TRUE(r.Contains(2, 3));
  EXPECT_TRUE(r.Contains(4, 6));
  EXPECT_FALSE(r.Contains(5, 6));
  EXPECT_FALSE(r.Contains(4, 7));
  EXPECT_EQ(r.Area(), 12);
  // The same square as a polygon is the same region.
  const std::vector<Point> square{{2, 3}, {5, 3}, {5, 7}, {2, 7}};
  EXPECT_EQ(Region::Polygon(square), r);
}

TEST(RegionTest, ExtCreateRegionSkipsEmptyAndInvertedRectangles) {
  // (10, 10, 5, 12) and (8, 1, 2, 0) are inverted and (3, 3, 3, 9) has no width, so only the two
  // ordered rectangles remain.
  const std::vector<Rect> rects{{0, 0, 4, 4}, {10, 10, 5, 12}, {3, 3, 3, 9}, {2, 2, 6, 6}, {8, 1, 2, 0}};
  const Region r = Region::FromRects(rects);
  EXPECT_EQ(r, Region::FromRect(0, 0, 4, 4).Union(Region::FromRect(2, 2, 6, 6)));
  EXPECT_TRUE(Region::FromRects(std::vector<Rect>{{5, 5, 1, 1}}).empty());
  EXPECT_TRUE(Region::FromRects({}).empty());
}

TEST(RegionTest, SeededRectangleListsMatchThePixelUnion) {
  std::mt19937 rng(7);
  // A count of 0 is allowed, so the empty list is covered. The pixel rule gives inverted
  // rectangles no pixels, which matches how FromRects skips them.
  std::uniform_int_distribution<int> coord(-8, 70), count(0, 40);
  for (int round = 0; round < 400; ++round) {
    std::vector<Rect> rects(size_t(count(rng)));
    for (Rect& rc : rects) rc = Rect{coord(rng), coord(rng), coord(rng), coord(rng)};
    const Region r = Region::FromRects(rects);
    const Mask want = MaskOf([&](int x, int y) {
      for (const Rect& rc : rects)
        if (x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom) return true;
      return false;
    });
    ExpectRegionIs(r, want, "rect list");
  }
}

TEST(RegionTest, SeededSetOperationsMatchPerPixelLogic) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> coord(-8, 70), count(0, 12);
  auto random_region = [&] {
    std::vector<Rect> rects(size_t(count(rng)));
    for (Rect& rc : rects) rc = Rect{coord(rng), coord(rng), coord(rng), coord(rng)};
    return Region::FromRects(rects);
  };
  const struct {
    CombineMode mode;
    bool (*op)(bool, bool);
  } modes[] = {{CombineMode::kAnd, [](bool a, bool b) { return a && b; }},
               {CombineMode::kOr, [](bool a, bool b) { return a || b; }},
               {CombineMode::kXor, [](bool a, bool b) { return a != b; }},
               {CombineMode::kDiff, [](bool a, bool b) { return a && !b; }},
               {CombineMode::kCopy, [](bool a, bool) { return a; }}};
  for (int round = 0; round < 300; ++round) {
    const Region a = random_region(), b = random_region();
    const Mask ma = MaskOf(a), mb = MaskOf(b);
    for (const auto& m : modes) {
      // dest is both the output and the first source, so CombineRgn must handle aliased arguments.
      Region dest = a;  // dest may also be a source
      const RegionKind kind = CombineRgn(dest, dest, b, m.mode);
      Mask want(ma.size());
      for (size_t i = 0; i < want.size(); ++i) want[i] = m.op(ma[i], mb[i]);
      ExpectRegionIs(dest, want, "combine");
      // The returned kind must match the kind of the result.
      EXPECT_EQ(kind, dest.kind());
    }
  }
}

TEST(RegionTest, SeededPolygonsMatchTheWindingRule) {
  std::mt19937 rng(3);
  // Every vertex falls inside the checked window, so the whole polygon is compared.
  std::uniform_int_distribution<int> coord(-10, 74), count(3, 9);
  for (int round = 0; round < 400; ++round) {
    std::vector<Point> pts(size_t(count(rng)));
    for (Point& p : pts) p = Point{coord(rng), coord(rng)};
    ExpectRegionIs(Region::Polygon(pts, FillMode::kWinding),
                   MaskOf([&](int x, int y) { return Winding(pts, x, y) != 0; }), "winding");
    ExpectRegionIs(Region::Polygon(pts, FillMode::kAlternate),
                   MaskOf([&](int x, int y) { return (Winding(pts, x, y) & 1) != 0; }), "alternate");
  }
}

TEST(RegionTest, SelfIntersectingStarKeepsItsCentreUnderWinding) {
  // A pentagram drawn in one stroke: its centre pentagon has winding 2.
  const std::vector<Point> star{{32, 2}, {50, 60}, {2, 24}, {62, 24}, {14, 60}};
  const Region winding = Region::Polygon(star, FillMode::kWinding);
  const Region alternate = Region::Polygon(star, FillMode::kAlternate);
  EXPECT_TRUE(winding.Contains(32, 34));
  EXPECT_FALSE(alternate.Contains(32, 34));
  // (32, 10) lies in the top point, where winding is 1, so both fills keep it.
  EXPECT_TRUE(alternate.Contains(32, 10));  // a point of the star
  EXPECT_EQ(std::abs(Winding(star, 32, 34)), 2);
  ExpectRegionIs(winding, MaskOf([&](int x, int y) { return Winding(star, x, y) != 0; }), "star");
}

TEST(RegionTest, TrianglesSharingEdgesTileWithoutGapOrOverlap) {
  // A square cut into triangles through its centre and along slanted lines.
  const Point c{37, 23};
  const std::vector<Point> corners{{0, 0}, {61, 0}, {61, 50}, {0, 50}};
  Region all;
  long long sum = 0;
  for (size_t i = 0; i < 4; ++i) {
    // Each triangle is drawn in its own direction, so shared edges run
    // opposite ways in the two triangles that share them.
    std::vector<Point> tri{corners[i], corners[(i + 1) % 4], c};
    // Swapping the first and last corners reverses the odd triangles, so each shared edge runs in
    // opposite directions in its two triangles.
    if (i % 2) std::swap(tri[0], tri[2]);
    const Region t = Region::Polygon(tri);
    EXPECT_TRUE(all.Intersect(t).empty()) << "triangle " << i << " overlaps";
    all = all.Union(t);
    sum += t.Area();
  }
  EXPECT_EQ(all, Region::FromRect(0, 0, 61, 50));
  // Areas summing to 61 * 50 = 3050 with no overlaps means every pixel of the square is in exactly
  // one triangle.
  EXPECT_EQ(sum, 61 * 50);
}

TEST(RegionTest, EllipsesAndRoundRectsMatchTheirPixelRule) {
  const struct {
    int l, t, r, b, w, h;
  } cases[] = {{0, 0, 10, 10, 10, 10}, {3, 5, 40, 22, 37, 17},  {0, 0, 1, 1, 1, 1},
               {0, 0, 2, 7, 2, 7},     {-5, 4, 60, 50, 20, 12}, {2, 2, 30, 30, 90, 6},
               {10, 0, 60, 9, 0, 0},   {60, 40, 0, 0, 11, 13},  {-100, -3, 30, 70, 80, 80},
               {0, 0, 64, 64, 63, 1}};
  for (const auto& c : cases) {
    const int l = std::min(c.l, c.r), r = std::max(c.l, c.r), t = std::min(c.t, c.b), b = std::max(c.t, c.b);
    // The rule caps the corner size at the normalized box size; the case with w = 90 in a box 28
    // wide relies on this cap.
    const long long w = std::min(std::abs(c.w), r - l), h = std::min(std::abs(c.h), b - t);
    ExpectRegionIs(Region::RoundRect(c.l, c.t, c.r, c.b, c.w, c.h), MaskOf([&](int x, int y) {
                     // A corner of zero width or height gives a plain rectangle.
                     if (w == 0 || h == 0) return x >= l && x < r && y >= t && y < b;
                     return InRoundRect(l, t, r, b, w, h, x, y);
                   }),
                   "round rect");
    ExpectRegionIs(Region::Ellipse(c.l, c.t, c.r, c.b),
                   MaskOf([&](int x, int y) { return InRoundRect(l, t, r, b, r - l, b - t, x, y); }),
                   "ellipse");
  }
}

TEST(RegionTest, EllipseIsSymmetricAndInsideItsBox) {
  const Region e = Region::Ellipse(0, 0, 10, 10);
  // Row 0's centre is 0.9 of the radius from the middle: four pixels.
  EXPECT_FALSE(e.Contains(2, 0));
  EXPECT_TRUE(e.Contains(3, 0));
  EXPECT_TRUE(e.Contains(6, 0));
  EXPECT_FALSE(e.Contains(7, 0));
  EXPECT_EQ(e.extents(), (Rect{0, 0, 10, 10}));
  // The ellipse is symmetric about its centre (4.5, 4.5), which maps pixel (x, y) to (9 - x, 9 -
  // y).
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) EXPECT_EQ(e.Contains(x, y), e.Contains(9 - x, 9 - y)) << x << "," << y;
}

TEST(RegionTest, TranslateMovesEveryBox) {
  const std::vector<Point> tri{{0, 0}, {20, 3}, {5, 17}};
  Region r = Region::Polygon(tri);
  const Region before = r;
  r.Translate(-7, 30);
  EXPECT_TRUE(r.SelfCheck());
  for (int y = -2; y < 20; ++y)
    for (int x = -2; x < 22; ++x) EXPECT_EQ(before.Contains(x, y), r.Contains(x - 7, y + 30));
}

TEST(RegionTest, ContainsRectTellsInPartAndOut) {
  const Region r = Region::FromRect(0, 0, 10, 10).Union(Region::FromRect(20, 0, 30, 10));
  EXPECT_EQ(r.ContainsRect(Rect{2, 2, 8, 8}), Overlap::kIn);
  EXPECT_EQ(r.ContainsRect(Rect{5, 5, 25, 8}), Overlap::kPart);
  EXPECT_EQ(r.ContainsRect(Rect{11, 0, 19, 10}), Overlap::kOut);
  // A rectangle with no width overlaps nothing, even inside the region.
  EXPECT_EQ(r.ContainsRect(Rect{5, 5, 5, 8}), Overlap::kOut);
}

TEST(RegionTest, ForEachBoxInCutsToTheClip) {
  const Region r = Region::Ellipse(0, 0, 40, 30);
  const Rect clip{5, 8, 33, 21};
  long long area = 0;
  r.ForEachBoxIn(clip, [&](const Box& b) {
    EXPECT_GE(b.x1, clip.left);
    EXPECT_LE(b.x2, clip.right);
    EXPECT_GE(b.y1, clip.top);
    EXPECT_LE(b.y2, clip.bottom);
    area += (long long)(b.x2 - b.x1) * (b.y2 - b.y1);
  });
  // The box areas add up to the clipped area, so no box inside the clip is dropped or given twice.
  EXPECT_EQ(area, r.Intersect(Region::FromRect(clip)).Area());
}

// The boxes of a fixed set of seeded cases, hashed: any change to the
// canonical form or to a pixel shows up here.
TEST(RegionTest, SeededChecksumIsStable) {
  std::mt19937 rng(2024);
  std::uniform_int_distribution<int> coord(-40, 300), count(3, 12);
  // The 64-bit FNV-1a offset basis and prime mix each box coordinate in order, so a change in any
  // box or in the box order changes the hash.
  uint64_t hash = 1469598103934665603ULL;
  auto mix = [&](const Region& r) {
    for (const Box& b : r.boxes())
      for (int v : {b.x1, b.y1, b.x2, b.y2}) hash = (hash ^ uint32_t(v)) * 1099511628211ULL;
  };
  for (int round = 0; round < 200; ++round) {
    std::vector<Point> pts(size_t(count(rng)));
    for (Point& p : pts) p = Point{coord(rng), coord(rng)};
    const Region poly = Region::Polygon(pts);
    const Region ell = Region::Ellipse(coord(rng), coord(rng), coord(rng), coord(rng));
    const Region rr =
        Region::RoundRect(coord(rng), coord(rng), coord(rng), coord(rng), coord(rng), coord(rng));
    mix(poly.Xor(ell).Union(rr.Subtract(poly)));
  }
  EXPECT_EQ(hash, 12631472014038111416ULL);
}

}  // namespace
}  // namespace lumivane::platform::raster
