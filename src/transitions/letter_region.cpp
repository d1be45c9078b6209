/*
 * Turns text into clip regions for the word effects. CreateTextBitmap draws the text in two
 * colours, and CreateRegionFromBitmap turns each pixel row's runs of non-key pixels into
 * rectangles scaled to a requested size. WordEffectText picks what part of the word a step shows.
 * CreateRegionFromLetter ties these together: it repairs the settings, picks the text, and draws
 * it through a one-entry cache keyed on text, font, style, size mode and height. It then fits the
 * drawing into the rectangle and converts it with white as the key.
 */
#include "transitions/letter_region.h"

#include <algorithm>

#include "platform/raster/arith.h"
#include "platform/raster/geometry.h"
#include "transitions/toolkit.h"

namespace lumivane::transitions {

using platform::raster::PixelFromColor;
using platform::raster::TruncInt;

Bitmap CreateTextBitmap(const QString& Text, int Height, const QString& FontName, bool CellHeight,
                        TColor BackColor, const FontStyles& FontStyle, TColor TextColor) {
  // The sign of the height carries the choice between cell height and character height.
  const platform::raster::FontSpec spec{FontName, CellHeight ? Height : -Height, FontStyle};
  const platform::raster::TextMask mask = platform::raster::DrawTextMask(spec, Text);
  Bitmap bitmap(mask.width(), mask.height());
  const uint32_t back = PixelFromColor(BackColor), text = PixelFromColor(TextColor);
  for (int y = 0; y < mask.height(); ++y) {
    const uint8_t* bits = mask.Row(y);
    uint32_t* row = bitmap.Row(y);
    // Any nonzero mask value counts as text, so the bitmap holds only the two colours.
    for (int x = 0; x < mask.width(); ++x) row[x] = bits[x] ? text : back;
  }
  return bitmap;
}

std::optional<Region> CreateRegionFromBitmap(const Bitmap& bitmap, int Left, int Top, TColor KeyColor,
                                             int Height, int Width) {
  const int bw = bitmap.width(), bh = bitmap.height();
  if (bw <= 0 || bh <= 0) return std::nullopt;
  // Example: a 100-pixel-wide bitmap drawn 250 wide scales by 2.5, so a run over columns 3 to 7
  // covers Left + 7 to Left + 17.
  const long double x_scale = (long double)Width / bw, y_scale = (long double)Height / bh;
  // Only the low 24 bits are compared, here and for each pixel, so the top byte never matters.
  const uint32_t key = PixelFromColor(KeyColor) & 0xFFFFFFu;
  TComplexRegion runs;
  for (int y = 0; y < bh; ++y) {
    const uint32_t* row = bitmap.Row(y);
    // Each row's bottom is the next row's top, so the scaled rows tile without gaps.
    const int top = Top + TruncInt(y * y_scale), bottom = Top + TruncInt((y + 1) * y_scale);
    int run_start = -1;
    auto add_run = [&](int end) {
      runs.AddRect(Left + TruncInt(run_start * x_scale), top, Left + TruncInt(end * x_scale), bottom);
      run_start = -1;
    };
    for (int x = 0; x < bw; ++x) {
      if ((row[x] & 0xFFFFFFu) == key) {
        if (run_start >= 0) add_run(x);
      } else {
        if (run_start < 0) run_start = x;
        // A run reaching the last column is closed at the bitmap's width.
        if (x == bw - 1) add_run(x + 1);
      }
    }
  }
  return runs.CreateRegion();
}

QString WordEffectText(const QString& word, int Step, int FirstStep, int LastStep, bool WholeWord) {
  const QList<uint> letters = word.toUcs4();
  const qsizetype n = letters.size();
  // The quotes are single UTF-16 units, so mid's UTF-16 indices strip exactly them; a word of two
  // quotes gives "X".
  if (n > 1 && letters.front() == '"' && letters.back() == '"') {
    const QString inner = word.mid(1, word.size() - 2);
    return inner.isEmpty() ? QStringLiteral("X") : inner;
  }
  if (WholeWord || n <= 1) return word;
  qsizetype index;
  if (Step <= FirstStep) {
    index = 0;
  } else if (Step >= LastStep) {
    index = n - 1;
  } else {
    // Example: "ABCD" over steps 0 to 1000 at step 600 gives 0.6 * 4 = 2.4, so letter 2, "C".
    const long double share = (long double)(Step - FirstStep) / (long double)(LastStep - FirstStep);
    index = std::clamp<qsizetype>(platform::raster::Trunc(share * n), 0, n - 1);
  }
  const char32_t letter = letters[index];
  return QString::fromUcs4(&letter, 1);
}

std::optional<Region> CreateRegionFromLetter(TIETransitionParams& params, const Rect& rect, int Step,
                                             int FirstStep, int LastStep, bool WholeWord, bool CellHeight,
                                             LetterBitmapCache* cache) {
  if (params.WordTransWord.isEmpty()) params.WordTransWord = QStringLiteral("A");
  if (params.WordTransFontName.isEmpty()) params.WordTransFontName = QStringLiteral("Arial");
  if (params.WordTransQuality < 10) params.WordTransQuality = 200;
  const QString text = WordEffectText(params.WordTransWord, Step, FirstStep, LastStep, WholeWord);
  // The drawing height is the rectangle's height, at most the quality and at least 0: 600 pixels
  // at quality 200 gives 200.
  const int height = std::clamp(rect.bottom - rect.top, 0, int(params.WordTransQuality));

  LetterBitmapCache local;
  // Without a cache the local entry starts empty, so every call draws afresh.
  LetterBitmapCache& memo = cache ? *cache : local;
  if (memo.height != height || memo.cell_height != CellHeight || memo.text != text ||
      memo.font != params.WordTransFontName || !(memo.style == params.WordTransFontStyle)) {
    // Forget the old entry first: a failed drawing must not leave it paired
    // with the new key.
    memo.height = -1;
    // Black text on white, so converting with white as the key keeps exactly the glyphs.
    memo.bitmap =
        CreateTextBitmap(text, height, params.WordTransFontName, CellHeight, platform::raster::kColorWhite,
                         params.WordTransFontStyle, platform::raster::kColorBlack);
    memo.text = text;
    memo.font = params.WordTransFontName;
    memo.style = params.WordTransFontStyle;
    memo.cell_height = CellHeight;
    memo.height = height;
  }
  const Bitmap& bitmap = memo.bitmap;
  if (bitmap.empty()) return std::nullopt;
  const Rect fit = platform::raster::GetImageRectWithinArea(bitmap.width(), bitmap.height(), rect);
  const int h = fit.bottom - fit.top;
  // The width follows the height with the drawing's own proportions: a 120 x 200 drawing fitted
  // 300 high becomes 180 wide.
  const int w = platform::raster::RoundInt((long double)bitmap.width() / bitmap.height() * h);
  return CreateRegionFromBitmap(bitmap, fit.left, fit.top, platform::raster::kColorWhite, h, w);
}

}  // namespace lumivane::transitions
