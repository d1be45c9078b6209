/*
 * Exercises Canvas drawing on Bitmap targets pixel by pixel. It covers BitBlt clipping and
 * overlapping copies, clip-region selection, FillRect and BlendColor rectangle rules, thin and
 * wide pen lines, and IEColorBlend with alpha wrap and system colours. Targets start filled with
 * kMark so that any untouched pixel can be told apart. Copied pictures come from CodedPicture,
 * whose pixel at x,y the tests expect to equal Code(x, y). Rectangles are left, top, right and
 * bottom, with right and bottom excluded, and a Canvas draws straight into the Bitmap it is built
 * on.
 */
#include "platform/raster/canvas.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPalette>

#include "coded_picture.h"

namespace lumivane::platform::raster {
namespace {

using testing::Code;
using testing::CodedPicture;
using testing::Filled;

constexpr uint32_t kMark = testing::kUntouched;

TEST(CanvasTest, BitBltClipsToBothBitmapsWithNegativeOffsets) {
  const Bitmap src = CodedPicture(6, 5);
  const struct {
    int x, y, w, h, sx, sy;
  } cases[] = {
      {0, 0, 6, 5, 0, 0},    // whole picture
      {-2, -1, 6, 5, 0, 0},  // destination hangs off the top-left
      {5, 4, 6, 5, 0, 0},    // and off the bottom-right
      {1, 1, 4, 3, -2, -1},  // source rectangle starts outside the source
      {3, 0, 10, 10, 4, 2},  // source rectangle reaches past the source
      {0, 0, 0, 3, 0, 0},    // no width
      {2, 2, -3, 3, 0, 0},   // negative width draws nothing
  };
  for (const auto& c : cases) {
    Bitmap dst = Filled(8, 7, kMark);
    Canvas canvas(dst);
    canvas.BitBlt(c.x, c.y, c.w, c.h, src, c.sx, c.sy);
    for (int y = 0; y < 7; ++y) {
      for (int x = 0; x < 8; ++x) {
        // Maps a destination pixel back into the source. It is drawn only when it lies inside both
        // the destination rectangle and the 6 by 5 source: with x,y = -2,-1, destination 0,0 shows
        // source 2,1.
        const int sx = x - c.x + c.sx, sy = y - c.y + c.sy;
        const bool drawn =
            x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h && sx >= 0 && sx < 6 && sy >= 0 && sy < 5;
        EXPECT_EQ(dst.Pixel(x, y), drawn ? Code(sx, sy) : kMark)
            << c.x << "," << c.y << " at " << x << "," << y;
      }
    }
  }
}

TEST(CanvasTest, BitBltWithinOneBitmapCopiesThePictureAsItWas) {
  Bitmap b = CodedPicture(8, 8);
  Canvas canvas(b);
  // Source and target overlap, so a copy that read already-written pixels would smear the picture.
  // Every pixel must still come from the original, as pixel 7,7 holding Code(5, 6) shows.
  canvas.BitBlt(2, 1, 6, 7, b, 0, 0);  // overlapping, moving down and right
  for (int y = 1; y < 8; ++y)
    for (int x = 2; x < 8; ++x) EXPECT_EQ(b.Pixel(x, y), Code(x - 2, y - 1));
  // Column 1 lies left of the target rectangle and keeps its own code.
  EXPECT_EQ(b.Pixel(1, 5), Code(1, 5));
}

TEST(CanvasTest, ClipRegionLimitsDrawingUntilRemoved) {
  const Bitmap src = Filled(10, 10, 0xFF0000FF);
  Bitmap dst = Filled(10, 10, kMark);
  Canvas canvas(dst);
  const std::vector<Point> tri{{0, 0}, {10, 0}, {0, 10}};
  const Region clip = Region::Polygon(tri);
  canvas.SelectClipRgn(&clip);
  canvas.Draw(0, 0, src);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) EXPECT_EQ(dst.Pixel(x, y), clip.Contains(x, y) ? 0xFF0000FF : kMark);
  canvas.SelectClipRgn(nullptr);
  EXPECT_EQ(canvas.clip(), nullptr);
  // With the clip removed, FillRect reaches 9,9, which lies outside the triangle.
  canvas.FillRect(Rect{0, 0, 10, 10}, 0x00FF00);
  EXPECT_EQ(dst.Pixel(9, 9), PixelFromColor(0x00FF00));
}

TEST(CanvasTest, SelectClipRgnKeepsACopy) {
  Bitmap dst = Filled(4, 4, kMark);
  Canvas canvas(dst);
  Region clip = Region::FromRect(0, 0, 2, 2);
  canvas.SelectClipRgn(&clip);
  clip = Region::FromRect(0, 0, 4, 4);  // changing the caller's region changes nothing
  canvas.FillRect(Rect{0, 0, 4, 4}, kColorBlack);
  EXPECT_EQ(dst.Pixel(1, 1), PixelFromColor(kColorBlack));
  EXPECT_EQ(dst.Pixel(3, 3), kMark);
}

TEST(CanvasTest, FillRectExcludesRightAndBottomAndIgnoresInverted) {
  Bitmap dst = Filled(6, 6, kMark);
  Canvas canvas(dst);
  canvas.set_brush_color(0x0000FF);  // red
  // Right and bottom are excluded, so this fills columns 1 to 3 of rows 2 to 4: nine pixels.
  canvas.FillRect(Rect{1, 2, 4, 5});
  canvas.FillRect(Rect{5, 5, 0, 0});
  int filled = 0;
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) filled += dst.Pixel(x, y) == 0xFFFF0000;
  EXPECT_EQ(filled, 9);
  // The colour keeps red in its low byte, while the pixel carries it in bits 16 to 23 under a full
  // alpha byte.
  EXPECT_EQ(dst.Pixel(1, 2), 0xFFFF0000u);
  EXPECT_EQ(dst.Pixel(4, 4), kMark);
}

TEST(CanvasTest, ThinLinesLeaveOutTheEndPoint) {
  const struct {
    Point from, to;
    std::vector<Point> pixels;
  } cases[] = {
      {{1, 1}, {5, 1}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
      {{3, 5}, {3, 2}, {{3, 5}, {3, 4}, {3, 3}}},
      {{0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
      {{2, 2}, {2, 2}, {}},
  };
  for (const auto& c : cases) {
    Bitmap dst = Filled(8, 8, kMark);
    Canvas canvas(dst);
    canvas.pen() = Pen{0xFFFFFF, 1};
    canvas.MoveTo(c.from.x, c.from.y);
    canvas.LineTo(c.to.x, c.to.y);
    // The pen position moves to the end point even though that pixel is left unpainted.
    EXPECT_EQ(canvas.position(), c.to);
    int drawn = 0;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) drawn += dst.Pixel(x, y) != kMark;
    EXPECT_EQ(drawn, int(c.pixels.size()));
    for (const Point& p : c.pixels) EXPECT_EQ(dst.Pixel(p.x, p.y), 0xFFFFFFFFu) << p.x << "," << p.y;
  }
}

TEST(CanvasTest, ThinDiagonalLineHasOnePixelPerColumn) {
  Bitmap dst = Filled(40, 20, kMark);
  Canvas canvas(dst);
  canvas.MoveTo(0, 0);
  canvas.LineTo(37, 13);
  for (int x = 0; x < 40; ++x) {
    int in_column = 0;
    for (int y = 0; y < 20; ++y) in_column += dst.Pixel(x, y) != kMark;
    // Columns 0 to 36 get exactly one pixel each, and column 37, the end point's column, gets
    // none.
    EXPECT_EQ(in_column, x < 37 ? 1 : 0) << x;
  }
}

TEST(CanvasTest, WidePenDrawsARoundEndedBandOfItsWidth) {
  Bitmap dst = Filled(20, 20, kMark);
  Canvas canvas(dst);
  canvas.pen() = Pen{0x0000FF, 2};
  canvas.MoveTo(10, 4);
  canvas.LineTo(10, 15);
  // Two columns wide along the segment, nothing wider, and the round ends
  // reach at most one row past each end.
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      const bool drawn = dst.Pixel(x, y) != kMark;
      if (y >= 4 && y < 15) {
        // Width 2 covers columns 9 and 10 along the segment's rows 4 to 14.
        EXPECT_EQ(drawn, x == 9 || x == 10) << x << "," << y;
      }
      if (x < 9 || x > 10 || y < 3 || y > 16) {
        EXPECT_FALSE(drawn) << x << "," << y;
      }
    }
  }
  // A width of 5 makes a disc-capped band 5 pixels across.
  Bitmap wide = Filled(30, 30, kMark);
  Canvas c2(wide);
  c2.pen() = Pen{0x0000FF, 5};
  c2.MoveTo(5, 15);
  c2.LineTo(25, 15);
  int across = 0;
  for (int y = 0; y < 30; ++y) across += wide.Pixel(15, y) != kMark;
  // Column 15, in the middle of the segment, must cross exactly five drawn rows.
  EXPECT_EQ(across, 5);
  EXPECT_NE(wide.Pixel(3, 15), kMark);  // the round end before the start
  EXPECT_EQ(wide.Pixel(3, 13), kMark);  // but not its corner
}

TEST(CanvasTest, BlendColorAtFullZeroAndWrappedAlpha) {
  const Bitmap src = CodedPicture(5, 4);
  // Results follow alpha's low byte: 256 acts as 0 and leaves the picture alone, while 511 and -1
  // act as 255 and paint the colour solid.
  const struct {
    int alpha;
    bool unchanged, solid;
  } cases[] = {
      {0, true, false}, {256, true, false}, {255, false, true}, {511, false, true}, {-1, false, true}};
  for (const auto& c : cases) {
    Bitmap dst = src;
    Canvas canvas(dst);
    // The rectangle 1,1,4,3 covers columns 1 to 3 of rows 1 and 2.
    IEColorBlend(canvas, Rect{1, 1, 4, 3}, 0x204080, c.alpha);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 5; ++x) {
        const bool inside = x >= 1 && x < 4 && y >= 1 && y < 3;
        if (!inside || c.unchanged) {
          EXPECT_EQ(dst.Pixel(x, y), src.Pixel(x, y)) << c.alpha;
        } else {
          EXPECT_EQ(dst.Pixel(x, y), PixelFromColor(0x204080)) << c.alpha;
        }
      }
    }
  }
}

TEST(CanvasTest, BlendColorRoundsEveryByteAlikeAlongWideRows) {
  // Rows long enough for the four-pixel path and a tail, starting at an odd
  // column: pixel x holds x in blue, 255 - x in green and x * 7 in red.
  for (const TColor color : {kColorBlack, kColorWhite, TColor(0x10C0FF)}) {
    for (const int alpha : {1, 16, 77, 128, 200, 254}) {
      Bitmap dst(261, 2);
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 261; ++x)
          dst.SetPixel(x, y, uint32_t((x * 7 & 0xFF) << 16 | (255 - x % 256) << 8 | x % 256));
      const Bitmap before = dst;
      Canvas canvas(dst);
      // The rectangle spans columns 1 to 260, ending at the bitmap's right edge, and column 0 must
      // stay untouched.
      canvas.BlendColor(Rect{1, 0, 261, 2}, color, alpha);
      auto mix = [alpha](int c, uint32_t v) {
        // Adding 127 before dividing by 255 rounds to nearest: white at alpha 128 over 0 gives
        // (32640 + 127) / 255 = 128.
        return uint32_t((c * alpha + int(v) * (255 - alpha) + 127) / 255);
      };
      for (int y = 0; y < 2; ++y) {
        ASSERT_EQ(dst.Pixel(0, y), before.Pixel(0, y));
        for (int x = 1; x < 261; ++x) {
          const uint32_t p = before.Pixel(x, y);
          const uint32_t want = 0xFF000000u | mix(RedOf(color), p >> 16 & 0xFF) << 16 |
                                mix(GreenOf(color), p >> 8 & 0xFF) << 8 | mix(BlueOf(color), p & 0xFF);
          ASSERT_EQ(dst.Pixel(x, y), want) << color << " " << alpha << " at " << x;
        }
      }
    }
  }
}

TEST(CanvasTest, BlendColorRoundsEachChannel) {
  Bitmap dst = Filled(2, 2, 0xFF00FF80);  // blue 0x80, green 0xFF, red 0
  Canvas canvas(dst);
  // Blue 0x80 gives (128 * 178 + 127) / 255 = 89, which is 0x59; green 0xFF gives 178, which is
  // 0xB2; red stays 0.
  canvas.BlendColor(Rect{0, 0, 2, 2}, kColorBlack, 77);
  // (0 * 77 + v * 178 + 127) / 255 per channel.
  EXPECT_EQ(dst.Pixel(1, 1), 0xFF00B259u);
  canvas.BlendColor(Rect{2, 2, 0, 0}, kColorWhite, 255);  // inverted: nothing
  EXPECT_EQ(dst.Pixel(0, 0), 0xFF00B259u);
}

TEST(CanvasTest, ColorBlendResolvesSystemColours) {
  // A system colour (0xFF0000nn) is the desktop palette's colour in its role:
  // button face (15) is the button colour.
  const QPalette saved = QGuiApplication::palette();
  QPalette palette = saved;
  palette.setColor(QPalette::Active, QPalette::Button, QColor(0x12, 0x34, 0x56));
  // The palette is saved before it changes and restored at the end. The checks use EXPECT, which
  // does not return early, so the restore always runs.
  QGuiApplication::setPalette(palette);
  constexpr TColor kButtonFace = TColor(0xFF00000F);
  // QColor(0x12, 0x34, 0x56) comes back as 0x563412, with red in the low byte as TColor keeps it.
  EXPECT_EQ(ColorToRGB(kButtonFace), 0x563412);
  EXPECT_EQ(ColorToRGB(TColor(0xFF0000C8)), kColorBlack);  // no such system colour
  EXPECT_EQ(ColorToRGB(0x00ABCDEF), 0x00ABCDEF);
  Bitmap dst = Filled(3, 3, kMark);
  Canvas canvas(dst);
  IEColorBlend(canvas, Rect{0, 0, 3, 3}, kButtonFace, 255);
  EXPECT_EQ(dst.Pixel(1, 1), PixelFromColor(0x563412));
  QGuiApplication::setPalette(saved);
}

TEST(CanvasTest, ColorBlendStaysInsideTheBitmapAndTheClip) {
  // A rectangle hanging off the bitmap blends only its part inside, and only
  // through the clip region.
  const Bitmap src = CodedPicture(6, 5);
  Bitmap dst = src;
  Canvas canvas(dst);
  // The clip is the whole bitmap less column 4.
  const Region clip = Region::FromRect(0, 0, 6, 5).Subtract(Region::FromRect(4, 0, 5, 5));
  canvas.SelectClipRgn(&clip);
  IEColorBlend(canvas, Rect{3, -4, 40, 3}, kColorWhite, 255);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 6; ++x) {
      // The rectangle clamps to columns 3 to 5 and rows 0 to 2, and the clip removes column 4,
      // leaving columns 3 and 5.
      const bool blended = x >= 3 && y < 3 && x != 4;
      EXPECT_EQ(dst.Pixel(x, y), blended ? PixelFromColor(kColorWhite) : src.Pixel(x, y)) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace lumivane::platform::raster
