#pragma once

#include <QString>
#include <cstdint>

#include "platform/raster/text.h"
#include "platform/raster/types.h"
#include "transitions/ie_shape.h"

namespace lumivane::transitions {

using platform::raster::FontStyles;
using platform::raster::TColor;

// The progress curve of a transition.
enum class TIETransitionTiming : uint8_t { iettLinear = 0, iettExponential = 1, iettLogarithmic = 2 };

// The root of the objects that Assign copies between (TPersistent).
class TPersistent {
 public:
  virtual ~TPersistent() = default;
};

// The settings that change how the transition effects draw. The image view
// owns one and copies it into its engine's own at the start of every run.
class TIETransitionParams : public TPersistent {
 public:
  // The alternative drawing of many effects, and the timing override.
  bool AlternativeStyle = false;
  // The shape of the "6 Pointed Stars" effects.
  TIEShape TransitionShape = TIEShape::iesStar6;
  // Pen of the dividing lines (0x00BBGGRR: red 255, green 70, blue 70).
  TColor WipeLineColor = 0x004646FF;
  int WipeLineWidth = 2;
  TIETransitionTiming Timing = TIETransitionTiming::iettLinear;
  // The word effects' text: one letter at a time, or the whole text when it
  // stands in double quotes.
  QString WordTransWord = QStringLiteral("A");
  QString WordTransFontName = QStringLiteral("Arial");
  FontStyles WordTransFontStyle{.bold = true};
  // Largest height in pixels at which a letter is drawn before it becomes a region.
  uint16_t WordTransQuality = 200;

  // Copies every field of `Source`, which must be a TIETransitionParams (or
  // derived from it); anything else, nullptr included, throws EIEException
  // "Invalid Source" and copies nothing.
  void Assign(const TPersistent* Source);

  // Whether a stored form would write the text properties (they have no
  // declared default): true when they differ, exactly and case-sensitively,
  // from "A" and "Arial".
  bool IsWordTransWordStored() const { return WordTransWord != QStringLiteral("A"); }
  bool IsWordTransFontNameStored() const { return WordTransFontName != QStringLiteral("Arial"); }

  friend bool operator==(const TIETransitionParams& a, const TIETransitionParams& b) {
    return a.AlternativeStyle == b.AlternativeStyle && a.TransitionShape == b.TransitionShape &&
           a.WipeLineColor == b.WipeLineColor && a.WipeLineWidth == b.WipeLineWidth && a.Timing == b.Timing &&
           a.WordTransWord == b.WordTransWord && a.WordTransFontName == b.WordTransFontName &&
           a.WordTransFontStyle == b.WordTransFontStyle && a.WordTransQuality == b.WordTransQuality;
  }
};

}  // namespace lumivane::transitions
