/*
 * Checks how a FontSpec becomes a Qt font and a drawing: MakeFont resolves family, height and
 * style into a QFont, TextExtent measures the text's cell, and DrawTextMask renders it into a mask
 * of exactly that size holding only 0 and 1. The mask is then read row by row, turned into a
 * Region, and compared against the shape of a letter.
 */
#include "platform/raster/text.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>

#include "platform/raster/region.h"

namespace lumivane::platform::raster {
namespace {

// Bold is the default style, so a caller that wants regular weight must pass an empty style {}, as
// StylesChangeTheDrawing does.
FontSpec Arial(int height, FontStyles style = {.bold = true}) { return FontSpec{"Arial", height, style}; }

TEST(TextTest, ArialResolvesToItsMetricTwin) {
  // QFontInfo reports the font actually matched by the font system, not the family that was
  // requested.
  const QFontInfo info(MakeFont(Arial(40)));
  EXPECT_EQ(info.family(), QStringLiteral("Liberation Sans"));
  EXPECT_TRUE(info.bold());
}

TEST(TextTest, CellHeightAndCharacterHeight) {
  // A positive height is the whole cell, a negative one the em.
  for (int h : {10, 40, 100, 200}) {
    const QSize cell = TextExtent(Arial(h), "A");
    // The cell may fall up to two pixels short of the requested height, so for h = 40 the height
    // must lie between 38 and 40.
    EXPECT_LE(cell.height(), h);
    EXPECT_GE(cell.height(), h - 2) << h;
    const QFontMetrics fm(MakeFont(Arial(-h)));
    // A negative height is stored as a positive pixel size, so Arial(-40) yields pixelSize 40.
    EXPECT_EQ(MakeFont(Arial(-h)).pixelSize(), h);
    EXPECT_GT(fm.ascent() + fm.descent(), h);  // the cell is taller than the em
  }
  // Character height draws larger glyphs than the same cell height.
  EXPECT_GT(DrawTextMask(Arial(-60), "H").Count(), DrawTextMask(Arial(60), "H").Count());
}

TEST(TextTest, MaskHasTheExtentsSizeAndOnlyBilevelPixels) {
  for (const QString& text : {QStringLiteral("A"), QStringLiteral("HELLO"), QStringLiteral("Wg")}) {
    // The same spec and text go to both DrawTextMask and TextExtent, so the two sizes can be
    // compared.
    const TextMask mask = DrawTextMask(Arial(100), text);
    const QSize extent = TextExtent(Arial(100), text);
    EXPECT_EQ(mask.width(), extent.width());
    EXPECT_EQ(mask.height(), extent.height());
    // Mask values stay at 1 or below, and Count is later matched against a region's area, so it
    // counts the set pixels.
    EXPECT_GT(mask.Count(), 0);
    for (int y = 0; y < mask.height(); ++y)
      for (int x = 0; x < mask.width(); ++x) ASSERT_LE(mask.Row(y)[x], 1);
  }
  // HELLO must be wider than four copies of I, which shows the width grows with each glyph's
  // advance.
  EXPECT_GT(TextExtent(Arial(100), "HELLO").width(), 4 * TextExtent(Arial(100), "I").width());
}

TEST(TextTest, LetterRegionLiesInsideItsBoxAndShowsTheLetter) {
  const TextMask mask = DrawTextMask(Arial(120), "A");
  std::vector<Rect> runs;
  // Each row is cut into maximal runs of set pixels, each stored as a half-open rectangle one row
  // tall, so every set pixel lies in exactly one run.
  for (int y = 0; y < mask.height(); ++y) {
    for (int x = 0; x < mask.width();) {
      if (!mask.At(x, y)) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < mask.width() && mask.At(x, y)) ++x;
      runs.push_back(Rect{start, y, x, y + 1});
    }
  }
  const Region letter = Region::FromRects(runs);
  // Because the runs never overlap, the area of their union must equal the number of set pixels.
  EXPECT_EQ(letter.Area(), mask.Count());
  const Rect box = letter.extents();
  EXPECT_GE(box.left, 0);
  EXPECT_GE(box.top, 0);
  EXPECT_LE(box.right, mask.width());
  EXPECT_LE(box.bottom, mask.height());
  // An "A": its apex row is narrow, its legs wide apart near the baseline,
  // and the space between the legs is empty below the bar.
  EXPECT_LT(box.height(), mask.height());
  const int mid = (box.left + box.right) / 2;
  // With an even box width the apex may be centred between two columns, so either of them counts.
  EXPECT_TRUE(letter.Contains(mid, box.top + 2) || letter.Contains(mid - 1, box.top + 2));
  EXPECT_FALSE(letter.Contains(mid, box.bottom - 3));
  EXPECT_TRUE(letter.Contains(box.left + 2, box.bottom - 1));
}

TEST(TextTest, StylesChangeTheDrawing) {
  const long long regular = DrawTextMask(Arial(80, {}), "M").Count();
  EXPECT_GT(DrawTextMask(Arial(80, {.bold = true}), "M").Count(), regular);
  const TextMask underlined = DrawTextMask(Arial(80, {.underline = true}), "M");
  const TextMask plain = DrawTextMask(Arial(80, {}), "M");
  EXPECT_GT(underlined.Count(), plain.Count());
  EXPECT_NE(DrawTextMask(Arial(80, {.strike_out = true}), "M").Count(), regular);
  EXPECT_NE(DrawTextMask(Arial(80, {.italic = true}), "M").Count(), 0);
}

// Empty text gives a mask with no size, while a space gives a sized mask with no set pixels.
TEST(TextTest, NothingToDrawGivesAnEmptyOrBlankMask) {
  EXPECT_TRUE(DrawTextMask(Arial(50), "").empty());
  const TextMask space = DrawTextMask(Arial(50), " ");
  EXPECT_EQ(space.Count(), 0);
}

}  // namespace
}  // namespace lumivane::platform::raster
