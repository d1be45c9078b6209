#include "platform/raster/warp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "coded_picture.h"

namespace lumivane::platform::raster {
namespace {

using testing::Code;
using testing::CodedPicture;
using testing::CodeX;
using testing::CodeY;
using testing::Filled;

constexpr uint32_t kMark = testing::kUntouched;

TEST(PlgBltTest, IdentityParallelogramCopiesExactly) {
  const Bitmap src = CodedPicture(17, 11);
  Bitmap dst = Filled(20, 14, kMark);
  Canvas canvas(dst);
  EXPECT_TRUE(canvas.PlgBlt({Point{2, 1}, Point{19, 1}, Point{2, 12}}, src, 0, 0, 17, 11));
  for (int y = 0; y < 14; ++y) {
    for (int x = 0; x < 20; ++x) {
      const bool inside = x >= 2 && x < 19 && y >= 1 && y < 12;
      EXPECT_EQ(dst.Pixel(x, y), inside ? Code(x - 2, y - 1) : kMark) << x << "," << y;
    }
  }
}

TEST(PlgBltTest, QuarterTurnMapsEveryPixel) {
  // Upper-left corner to the top-right, upper-right to the bottom-right:
  // the picture turns a quarter clockwise.
  const int w = 9, h = 6;
  const Bitmap src = CodedPicture(w, h);
  Bitmap dst = Filled(h, w, kMark);
  Canvas canvas(dst);
  EXPECT_TRUE(canvas.PlgBlt({Point{h, 0}, Point{h, w}, Point{0, 0}}, src, 0, 0, w, h));
  for (int y = 0; y < w; ++y)
    for (int x = 0; x < h; ++x) EXPECT_EQ(dst.Pixel(x, y), Code(y, h - 1 - x)) << x << "," << y;
}

TEST(PlgBltTest, SubRectangleAndShearStayInsideTheParallelogram) {
  const Bitmap src = CodedPicture(40, 30);
  Bitmap dst = Filled(60, 50, kMark);
  Canvas canvas(dst);
  const std::array<Point, 3> c{Point{10, 5}, Point{50, 15}, Point{4, 45}};
  EXPECT_TRUE(canvas.PlgBlt(c, src, 10, 5, 20, 20));
  const Point p3{c[1].x + c[2].x - c[0].x, c[1].y + c[2].y - c[0].y};
  const std::vector<Point> shape{c[0], c[1], p3, c[2]};
  const Region inside = Region::Polygon(shape);
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 60; ++x) {
      const uint32_t p = dst.Pixel(x, y);
      if (!inside.Contains(x, y)) {
        EXPECT_EQ(p, kMark);
        continue;
      }
      EXPECT_GE(CodeX(p), 10);
      EXPECT_LT(CodeX(p), 30);
      EXPECT_GE(CodeY(p), 5);
      EXPECT_LT(CodeY(p), 25);
    }
  }
  EXPECT_EQ(dst.Pixel(10, 5), Code(10, 5));  // the upper-left corner pixel
}

TEST(PlgBltTest, DegenerateParallelogramDrawsNothing) {
  const Bitmap src = CodedPicture(8, 8);
  Bitmap dst = Filled(8, 8, kMark);
  Canvas canvas(dst);
  EXPECT_FALSE(canvas.PlgBlt({Point{8, 0}, Point{8, 0}, Point{0, 8}}, src, 0, 0, 8, 8));
  EXPECT_FALSE(canvas.PlgBlt({Point{0, 0}, Point{4, 4}, Point{8, 8}}, src, 0, 0, 8, 8));
  EXPECT_FALSE(canvas.PlgBlt({Point{0, 0}, Point{8, 0}, Point{0, 8}}, src, 0, 0, 0, 8));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(dst.Pixel(x, y), kMark);
}

TEST(PerspectiveTest, SourceSizedQuadCopiesExactly) {
  const Bitmap src = CodedPicture(31, 17);
  Bitmap dst = Filled(31, 17, kMark);
  Canvas canvas(dst);
  EXPECT_TRUE(IEPerspectiveTransform(src, canvas, 0, 0, 31, 0, 31, 17, 0, 17));
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 31; ++x) ASSERT_EQ(dst.Pixel(x, y), Code(x, y)) << x << "," << y;
}

TEST(PerspectiveTest, PartOfTheSourceMapsLikeABitmapOfItsOwn) {
  const Bitmap src = CodedPicture(30, 20);
  // The right half (cut to the bitmap where it reaches past it) at its own
  // size copies exactly; at double width each of its columns shows twice.
  for (const Rect part : {Rect{15, 0, 30, 20}, Rect{15, -5, 45, 20}}) {
    Bitmap dst = Filled(32, 20, kMark);
    Canvas canvas(dst);
    EXPECT_TRUE(
        PerspectiveTransform(canvas, src, part, {Point{1, 0}, Point{16, 0}, Point{16, 20}, Point{1, 20}}));
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 32; ++x)
        ASSERT_EQ(dst.Pixel(x, y), x >= 1 && x < 16 ? Code(x - 1 + 15, y) : kMark) << x << "," << y;
  }
  Bitmap dst = Filled(30, 20, kMark);
  Canvas canvas(dst);
  EXPECT_TRUE(PerspectiveTransform(canvas, src, Rect{15, 0, 30, 20},
                                   {Point{0, 0}, Point{30, 0}, Point{30, 20}, Point{0, 20}}));
  for (int x = 0; x < 30; ++x) EXPECT_EQ(dst.Pixel(x, 7), Code(15 + x / 2, 7)) << x;
  // No part: nothing drawn.
  Bitmap untouched = Filled(8, 8, kMark);
  Canvas none(untouched);
  EXPECT_FALSE(PerspectiveTransform(none, src, Rect{30, 0, 40, 20},
                                    {Point{0, 0}, Point{8, 0}, Point{8, 8}, Point{0, 8}}));
  EXPECT_FALSE(PerspectiveTransform(none, src, Rect{5, 5, 5, 9},
                                    {Point{0, 0}, Point{8, 0}, Point{8, 8}, Point{0, 8}}));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(untouched.Pixel(x, y), kMark);
}

TEST(PerspectiveTest, ClipRegionKeepsWhatLiesOutsideIt) {
  // The same trapezoid drawn freely and through a clip: inside the clip the
  // pixels agree, outside it the destination is untouched.
  const Bitmap src = CodedPicture(60, 40);
  const std::array<Point, 4> quad{Point{5, 5}, Point{70, 15}, Point{70, 35}, Point{5, 45}};
  Bitmap free_dst = Filled(80, 50, kMark), clipped_dst = Filled(80, 50, kMark);
  Canvas free_canvas(free_dst), clipped_canvas(clipped_dst);
  const Region clip = Region::FromRect(20, 0, 50, 30);
  clipped_canvas.SelectClipRgn(&clip);
  EXPECT_TRUE(PerspectiveTransform(free_canvas, src, quad));
  EXPECT_TRUE(PerspectiveTransform(clipped_canvas, src, quad));
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 80; ++x)
      ASSERT_EQ(clipped_dst.Pixel(x, y), clip.Contains(x, y) ? free_dst.Pixel(x, y) : kMark) << x << "," << y;
}

TEST(PerspectiveTest, DoubledQuadRepeatsEachPixelTwice) {
  const Bitmap src = CodedPicture(10, 8);
  Bitmap dst = Filled(24, 20, kMark);
  Canvas canvas(dst);
  EXPECT_TRUE(PerspectiveTransform(canvas, src, {Point{2, 2}, Point{22, 2}, Point{22, 18}, Point{2, 18}}));
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 24; ++x) {
      const bool inside = x >= 2 && x < 22 && y >= 2 && y < 18;
      EXPECT_EQ(dst.Pixel(x, y), inside ? Code((x - 2) / 2, (y - 2) / 2) : kMark) << x << "," << y;
    }
  }
}

TEST(PerspectiveTest, TrapezoidCoversTheQuadAndKeepsOrder) {
  // A page receding to the right, as a cube face: the right edge shortened.
  const Bitmap src = CodedPicture(60, 40);
  Bitmap dst = Filled(80, 50, kMark);
  Canvas canvas(dst);
  const std::array<Point, 4> quad{Point{5, 5}, Point{70, 15}, Point{70, 35}, Point{5, 45}};
  EXPECT_TRUE(PerspectiveTransform(canvas, src, quad));
  const Region inside = Region::Polygon(quad);
  for (int y = 0; y < 50; ++y) {
    int last_x = -1;
    for (int x = 0; x < 80; ++x) {
      const uint32_t p = dst.Pixel(x, y);
      EXPECT_EQ(p != kMark, inside.Contains(x, y)) << x << "," << y;
      if (p == kMark) continue;
      EXPECT_GE(CodeX(p), last_x);  // source columns never run backwards along a row
      last_x = CodeX(p);
    }
  }
  // The corners come from the source's corners.
  EXPECT_EQ(dst.Pixel(5, 5), Code(0, 0));
  EXPECT_EQ(CodeX(dst.Pixel(69, 34)), 59);
  EXPECT_NEAR(CodeY(dst.Pixel(69, 34)), 39, 1);  // the far side squeezes two rows into one
  // The shortened side squeezes: the middle of the far column is the source's middle row.
  EXPECT_NEAR(CodeY(dst.Pixel(69, 25)), 20, 1);
}

// The projective map that takes the corners of a sw x sh picture to the
// quadrilateral, worked out from scratch: the eight unknowns of
// x = (p0 u + p1 v + p2) / (p6 u + p7 v + 1), y = (p3 u + p4 v + p5) / (...)
// from the four corner pairs by Gaussian elimination, in long double.
struct Homography {
  long double m[3][3];

  static Homography Of(int sw, int sh, const std::array<Point, 4>& quad) {
    const long double us[4] = {0, (long double)sw, (long double)sw, 0},
                      vs[4] = {0, 0, (long double)sh, (long double)sh};
    long double a[8][9] = {};
    for (int i = 0; i < 4; ++i) {
      const long double u = us[i], v = vs[i], x = quad[size_t(i)].x, y = quad[size_t(i)].y;
      long double* rx = a[2 * i];
      long double* ry = a[2 * i + 1];
      rx[0] = u, rx[1] = v, rx[2] = 1, rx[6] = -u * x, rx[7] = -v * x, rx[8] = x;
      ry[3] = u, ry[4] = v, ry[5] = 1, ry[6] = -u * y, ry[7] = -v * y, ry[8] = y;
    }
    for (int c = 0; c < 8; ++c) {
      int pivot = c;
      for (int r = c + 1; r < 8; ++r)
        if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
      std::swap(a[c], a[pivot]);
      for (int r = 0; r < 8; ++r) {
        if (r == c) continue;
        const long double f = a[r][c] / a[c][c];
        for (int k = c; k < 9; ++k) a[r][k] -= f * a[c][k];
      }
    }
    long double p[8];
    for (int i = 0; i < 8; ++i) p[i] = a[i][8] / a[i][i];
    return Homography{{{p[0], p[1], p[2]}, {p[3], p[4], p[5]}, {p[6], p[7], 1}}};
  }

  // The source position (u, v) whose image is the destination point (x, y).
  std::pair<long double, long double> Inverse(long double x, long double y) const {
    // Solve m (u, v, 1)^T ~ (x, y, 1)^T: two linear equations in u and v.
    const long double a1 = m[0][0] - x * m[2][0], b1 = m[0][1] - x * m[2][1], c1 = x * m[2][2] - m[0][2];
    const long double a2 = m[1][0] - y * m[2][0], b2 = m[1][1] - y * m[2][1], c2 = y * m[2][2] - m[1][2];
    const long double det = a1 * b2 - a2 * b1;
    return {(c1 * b2 - c2 * b1) / det, (a1 * c2 - a2 * c1) / det};
  }
};

// How far the source pixel drawn at each destination pixel lies from the
// exact projective image of that pixel's centre, in source pixels (0 when the
// image falls inside the pixel drawn), over the pixels whose centre lies
// inside the quadrilateral; the largest and the number of pixels seen.
std::pair<long double, int> LargestWarpError(const Bitmap& dst, const Bitmap& src,
                                             const std::array<Point, 4>& quad) {
  const Homography h = Homography::Of(src.width(), src.height(), quad);
  const Region inside = Region::Polygon(quad);
  long double worst = 0;
  int seen = 0;
  for (int y = 0; y < dst.height(); ++y) {
    for (int x = 0; x < dst.width(); ++x) {
      if (!inside.Contains(x, y)) continue;
      const auto [u, v] = h.Inverse(x + 0.5L, y + 0.5L);
      const uint32_t p = dst.Pixel(x, y);
      // The picture's own edge is the limit: a centre that falls a hair
      // outside takes the edge pixel.
      const long double cu = std::clamp<long double>(u, 0, src.width()),
                        cv = std::clamp<long double>(v, 0, src.height());
      const long double du = std::max({0.0L, CodeX(p) - cu, cu - (CodeX(p) + 1)});
      const long double dv = std::max({0.0L, CodeY(p) - cv, cv - (CodeY(p) + 1)});
      worst = std::max({worst, du, dv, std::fabs(u - cu), std::fabs(v - cv)});
      ++seen;
    }
  }
  return {worst, seen};
}

TEST(PerspectiveTest, EveryInteriorPixelTakesTheSourcePixelUnderItsProjectiveImage) {
  // A whole 1920x1080 picture onto faces as the 3D cube and page effects
  // draw them in a 1920x1080 frame, the first few strongly foreshortened.
  const Bitmap src = CodedPicture(1920, 1080);
  const std::array<Point, 4> quads[] = {
      // The new face early in a turn: 188 columns wide, its far edge cut by 244 at both ends.
      {Point{1732, 0}, Point{1920, 244}, Point{1920, 836}, Point{1732, 1080}},
      // The old face late in a turn, 40 columns wide.
      {Point{0, 263}, Point{40, 0}, Point{40, 1080}, Point{0, 817}},
      // A page half near the end of a turn.
      {Point{960, 90}, Point{1400, 0}, Point{1400, 1080}, Point{960, 990}},
      // Vanishing points on both axes.
      {Point{100, 50}, Point{1800, 200}, Point{1500, 1000}, Point{300, 900}},
  };
  for (const auto& quad : quads) {
    Bitmap dst = Filled(1920, 1080, kMark);
    Canvas canvas(dst);
    ASSERT_TRUE(PerspectiveTransform(canvas, src, quad));
    const auto [worst, seen] = LargestWarpError(dst, src, quad);
    EXPECT_GT(seen, 30 * 1000);
    EXPECT_LT(worst, 0.01L) << "quad starting " << quad[0].x << "," << quad[0].y;
  }
}

TEST(PerspectiveTest, CrossedAndDegenerateQuadsDoNotCrash) {
  const Bitmap src = CodedPicture(20, 20);
  Bitmap dst = Filled(30, 30, kMark);
  Canvas canvas(dst);
  // Collinear corners: nothing.
  EXPECT_FALSE(PerspectiveTransform(canvas, src, {Point{0, 0}, Point{10, 10}, Point{20, 20}, Point{30, 30}}));
  EXPECT_FALSE(PerspectiveTransform(canvas, src, {Point{5, 5}, Point{5, 5}, Point{5, 5}, Point{5, 5}}));
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) ASSERT_EQ(dst.Pixel(x, y), kMark);
  // A bow tie: whatever it draws lies inside its own outline and comes from the source.
  const std::array<Point, 4> bow{Point{0, 0}, Point{30, 30}, Point{30, 0}, Point{0, 30}};
  PerspectiveTransform(canvas, src, bow);
  const Region inside = Region::Polygon(bow);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 30; ++x) {
      const uint32_t p = dst.Pixel(x, y);
      if (p == kMark) continue;
      EXPECT_TRUE(inside.Contains(x, y));
      EXPECT_LT(CodeX(p), 20);
      EXPECT_LT(CodeY(p), 20);
    }
  }
}

}  // namespace
}  // namespace lumivane::platform::raster
