#include "platform/raster/warp.h"

#include <gtest/gtest.h>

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
