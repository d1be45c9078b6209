#pragma once

#include <QString>
#include <optional>

#include "platform/raster/bitmap.h"
#include "platform/raster/region.h"
#include "platform/raster/text.h"
#include "platform/raster/types.h"
#include "transitions/transition_params.h"

namespace lumivane::transitions {

using platform::raster::Bitmap;
using platform::raster::Rect;
using platform::raster::Region;

// CreateTextBitmap: `Text` drawn without anti-aliasing in `TextColor` on
// `BackColor`, in a bitmap of exactly the text's extent. Height > 0 with
// CellHeight is the font's cell height (internal leading included), without
// it the character height, which draws larger glyphs; 0 is the default size.
// Throws EIEException without a GUI application (fonts need one).
Bitmap CreateTextBitmap(const QString& Text, int Height, const QString& FontName, bool CellHeight,
                        TColor BackColor, const FontStyles& FontStyle, TColor TextColor);

// CreateRegionFromBitmap: every pixel of `bitmap` that is not `KeyColor`,
// scaled from the bitmap's size to Width x Height and placed at (Left, Top).
// Each run of such pixels in a row becomes one rectangle whose edges are
// truncated toward zero after scaling. No region at all (nullopt) when the
// bitmap has no such pixel.
std::optional<Region> CreateRegionFromBitmap(const Bitmap& bitmap, int Left, int Top, TColor KeyColor,
                                             int Height, int Width);

// The text a word effect draws at `Step`: the whole word with WholeWord or
// when it is a single character; a word between double quotes whole, without
// them ("X" when nothing is left); otherwise its letters in turn, each for an
// equal slice of FirstStep to LastStep, the first before and the last after
// that range. Letters are counted as Unicode characters, so a letter outside
// the basic plane is never cut in half.
QString WordEffectText(const QString& word, int Step, int FirstStep, int LastStep, bool WholeWord);

// The last text bitmap drawn, reused while the same text is asked for at the
// same height and font (the grid effects ask once per cell and frame).
struct LetterBitmapCache {
  QString text;
  QString font;
  FontStyles style;
  int height = -1;
  bool cell_height = false;
  Bitmap bitmap;
};

// CreateRegionFromLetter: the region of the word effects' text (see
// WordEffectText) drawn as large as fits in `rect` with its proportions,
// centred, from a drawing at most WordTransQuality pixels high (at most the
// rectangle's height). Repairs `params` first, and the repair stays: an empty
// word becomes "A", an empty font name "Arial", a quality below 10 becomes
// 200. No region (nullopt) when the text has no pixel, such as a space; an
// empty region for a rectangle without height or width (a negative height
// counts as none). The caller owns the region.
std::optional<Region> CreateRegionFromLetter(TIETransitionParams& params, const Rect& rect, int Step,
                                             int FirstStep, int LastStep, bool WholeWord, bool CellHeight,
                                             LetterBitmapCache* cache = nullptr);

}  // namespace lumivane::transitions
