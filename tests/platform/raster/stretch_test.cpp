#include <gtest/gtest.h>

#include "coded_picture.h"
#include "platform/raster/canvas.h"

namespace lumivane::platform::raster {
namespace {

using testing::Code;
using testing::CodedPicture;
using testing::CodeX;
using testing::CodeY;
using testing::Filled;

constexpr uint32_t kMark = testing::kUntouched;

Bitmap Gray(std::initializer_list<std::initializer_list<int>> rows) {
  Bitmap b(int(rows.begin()->size()), int(rows.size()));
  int y = 0;
  for (const auto& row : rows) {
    int x = 0;
    for (int v : row) b.SetPixel(x++, y, uint32_t(v) * 0x010101u);
    ++y;
  }
  return b;
}

int GrayAt(const Bitmap& b, int x, int y) { return int(b.Pixel(x, y) & 0xFF); }

TEST(StretchTest, OneToOneIsAnExactCopyInEveryMode) {
  const Bitmap src = CodedPicture(13, 9);
  for (StretchMode mode : {StretchMode::kHalftone, StretchMode::kColorOnColor, StretchMode::kBlackOnWhite}) {
    Bitmap a = Filled(20, 15, kMark), b = Filled(20, 15, kMark);
    Canvas ca(a), cb(b);
    ca.SetStretchBltMode(mode);
    EXPECT_TRUE(ca.StretchBlt(3, 2, 10, 7, src, 2, 1, 10, 7));
    cb.BitBlt(3, 2, 10, 7, src, 2, 1);
    for (int y = 0; y < 15; ++y)
      for (int x = 0; x < 20; ++x) ASSERT_EQ(a.Pixel(x, y), b.Pixel(x, y)) << x << "," << y;
  }
}

TEST(StretchTest, NegativeExtentsMirrorAndSpillOnePixelEachSide) {
  // Corners swapped one pixel outward, as a flipped draw of (0, 0, 100, 50)
  // does: x from 101 with width -102 covers columns -1 to 100.
  const Bitmap src = CodedPicture(102, 50);
  Bitmap dst = Filled(104, 52, kMark);
  Canvas canvas(dst);
  canvas.SetStretchBltMode(StretchMode::kHalftone);
  EXPECT_TRUE(canvas.StretchBlt(101, 0, -102, 50, src, 0, 0, 102, 50));
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x <= 100; ++x) ASSERT_EQ(dst.Pixel(x, y), Code(100 - x, y)) << x << "," << y;
    EXPECT_EQ(dst.Pixel(101, y), kMark);
  }
  EXPECT_EQ(dst.Pixel(5, 50), kMark);
  // Both axes, and a negative source extent mirrors back.
  Bitmap both = Filled(102, 50, kMark);
  Canvas c2(both);
  c2.StretchBlt(102, 50, -102, -50, src, 0, 0, 102, 50);
  EXPECT_EQ(both.Pixel(0, 0), Code(101, 49));
  EXPECT_EQ(both.Pixel(101, 49), Code(0, 0));
  Bitmap twice = Filled(102, 50, kMark);
  Canvas c3(twice);
  c3.StretchBlt(102, 0, -102, 50, src, 102, 0, -102, 50);
  EXPECT_EQ(twice.Pixel(7, 3), Code(7, 3));
}

TEST(StretchTest, ZeroExtentDrawsNothing) {
  const Bitmap src = CodedPicture(4, 4);
  for (const auto& e : {std::array<int, 4>{0, 4, 4, 4}, {4, 0, 4, 4}, {4, 4, 0, 4}, {4, 4, 4, 0}}) {
    Bitmap dst = Filled(4, 4, kMark);
    Canvas canvas(dst);
    EXPECT_FALSE(canvas.StretchBlt(0, 0, e[0], e[1], src, 0, 0, e[2], e[3]));
    EXPECT_EQ(dst.Pixel(1, 1), kMark);
  }
}

TEST(StretchTest, HalftoneShrinkAveragesTheFootprint) {
  const Bitmap src = Gray({{0, 100, 200, 40, 90}, {0, 100, 200, 40, 90}});
  Bitmap dst = Filled(2, 1, kMark);
  Canvas canvas(dst);
  canvas.SetStretchBltMode(StretchMode::kHalftone);
  canvas.StretchBlt(0, 0, 2, 1, src, 0, 0, 4, 2);
  EXPECT_EQ(GrayAt(dst, 0, 0), 50);
  EXPECT_EQ(GrayAt(dst, 1, 0), 120);
  // 5 columns into 2: the middle column counts half in each.
  canvas.StretchBlt(0, 0, 2, 1, src, 0, 0, 5, 2);
  EXPECT_EQ(GrayAt(dst, 0, 0), 80);  // (0 + 100 + 100) / 2.5
  EXPECT_EQ(GrayAt(dst, 1, 0), 92);  // (100 + 40 + 90) / 2.5
}

TEST(StretchTest, HalftoneShrinkKeepsTheChannelsApart) {
  // Three coloured columns (two rows) into one pixel: each channel is the
  // mean of its own values. Weights 1366, 1365, 1365 of 4096.
  Bitmap src(3, 2);
  for (int y = 0; y < 2; ++y) {
    src.SetPixel(0, y, 0x1E3C5A);  // red 30, green 60, blue 90
    src.SetPixel(1, y, 0x5A001E);  // red 90, green 0, blue 30
    src.SetPixel(2, y, 0x0078FF);  // red 0, green 120, blue 255
  }
  Bitmap dst = Filled(1, 1, kMark);
  Canvas canvas(dst);
  canvas.SetStretchBltMode(StretchMode::kHalftone);
  canvas.StretchBlt(0, 0, 1, 1, src, 0, 0, 3, 2);
  EXPECT_EQ(dst.Pixel(0, 0), 0xFF283C7Du);  // red 40, green 60, blue 125
}

TEST(StretchTest, HalftoneShrinkOfALongRowKeepsAFlatColour) {
  // 126 columns into one: the weights of 33 out of 4096 add up to more
  // than 4096, so one of them is trimmed below zero. Both orders of the
  // passes must still give a flat picture its own colour.
  Bitmap src(126, 3);
  src.Fill(240 * 0x010101u);
  Bitmap column = Filled(1, 3, kMark);
  Canvas tall(column);
  tall.SetStretchBltMode(StretchMode::kHalftone);
  tall.StretchBlt(0, 0, 1, 3, src, 0, 0, 126, 3);  // rows kept: columns first
  for (int y = 0; y < 3; ++y) EXPECT_EQ(GrayAt(column, 0, y), 240) << y;
  Bitmap dot = Filled(1, 1, kMark);
  Canvas small(dot);
  small.SetStretchBltMode(StretchMode::kHalftone);
  small.StretchBlt(0, 0, 1, 1, src, 0, 0, 126, 3);  // rows shrunk too: rows first
  EXPECT_EQ(GrayAt(dot, 0, 0), 240);
}

TEST(StretchTest, HalftoneEnlargeInterpolatesSmoothly) {
  const Bitmap src = Gray({{0, 200}});
  Bitmap dst = Filled(4, 3, kMark);
  Canvas canvas(dst);
  canvas.SetStretchBltMode(StretchMode::kHalftone);
  canvas.StretchBlt(0, 0, 4, 3, src, 0, 0, 2, 1);
  for (int y = 0; y < 3; ++y) {
    EXPECT_EQ(GrayAt(dst, 0, y), 0);
    EXPECT_EQ(GrayAt(dst, 1, y), 50);
    EXPECT_EQ(GrayAt(dst, 2, y), 150);
    EXPECT_EQ(GrayAt(dst, 3, y), 200);
  }
  // The nearest-pixel modes repeat pixels instead.
  canvas.SetStretchBltMode(StretchMode::kColorOnColor);
  canvas.StretchBlt(0, 0, 4, 3, src, 0, 0, 2, 1);
  EXPECT_EQ(GrayAt(dst, 1, 1), 0);
  EXPECT_EQ(GrayAt(dst, 2, 1), 200);
}

TEST(StretchTest, OnlyTheVisiblePartIsDrawnAndItMatchesTheWholeStretch) {
  const Bitmap src = CodedPicture(37, 23);
  const struct {
    int x, y, w, h, sx, sy, sw, sh;
  } cases[] = {
      {-41, -17, 120, 77, 0, 0, 37, 23},  // enlarged past every side of the frame
      {-5, 3, 31, 11, 2, 1, 33, 21},      // shrunk, partly off the left
      {70, 60, -95, -70, 0, 0, 37, 23},   // mirrored both ways
      {12, -30, 9, 90, 5, 0, 20, 23},     // shrink across, enlarge down
  };
  for (StretchMode mode : {StretchMode::kHalftone, StretchMode::kColorOnColor}) {
    for (const auto& c : cases) {
      // The reference draws the whole destination into a bitmap big enough to
      // hold it, then looks at the frame's part.
      const int margin = 200;
      Bitmap big = Filled(50 + 2 * margin, 40 + 2 * margin, kMark);
      Canvas cb(big);
      cb.SetStretchBltMode(mode);
      cb.StretchBlt(c.x + margin, c.y + margin, c.w, c.h, src, c.sx, c.sy, c.sw, c.sh);
      Bitmap frame = Filled(50, 40, kMark);
      Canvas cf(frame);
      cf.SetStretchBltMode(mode);
      cf.StretchBlt(c.x, c.y, c.w, c.h, src, c.sx, c.sy, c.sw, c.sh);
      for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50; ++x)
          ASSERT_EQ(frame.Pixel(x, y), big.Pixel(x + margin, y + margin)) << x << "," << y;
    }
  }
}

TEST(StretchTest, SourceOutsideItsBitmapLeavesThoseDestinationPixels) {
  const Bitmap src = CodedPicture(10, 10);
  Bitmap dst = Filled(20, 10, kMark);
  Canvas canvas(dst);
  canvas.SetStretchBltMode(StretchMode::kHalftone);
  // Source columns 5 to 14 at double size: only 5 to 9 exist.
  canvas.StretchBlt(0, 0, 20, 10, src, 5, 0, 10, 10);
  for (int x = 0; x < 20; ++x) EXPECT_EQ(dst.Pixel(x, 4) == kMark, x >= 10) << x;
  EXPECT_EQ(CodeX(dst.Pixel(0, 4)), 5);
}

TEST(StretchTest, ClipRegionLimitsTheStretch) {
  const Bitmap src = CodedPicture(8, 8);
  Bitmap dst = Filled(16, 16, kMark);
  Canvas canvas(dst);
  const Region clip = Region::Ellipse(0, 0, 16, 16);
  canvas.SelectClipRgn(&clip);
  canvas.SetStretchBltMode(StretchMode::kColorOnColor);
  canvas.StretchBlt(0, 0, 16, 16, src, 0, 0, 8, 8);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      if (clip.Contains(x, y)) {
        EXPECT_EQ(dst.Pixel(x, y), Code(x / 2, y / 2));
      } else {
        EXPECT_EQ(dst.Pixel(x, y), kMark);
      }
    }
  }
  EXPECT_EQ(CodeY(dst.Pixel(8, 15)), 7);
}

}  // namespace
}  // namespace lumivane::platform::raster
