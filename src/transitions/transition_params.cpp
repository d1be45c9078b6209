/*
 * Copies one set of transition settings into another: Assign checks that the source is a
 * TIETransitionParams, then copies each field across.
 */
#include "transitions/transition_params.h"

#include "platform/raster/ie_exception.h"

namespace lumivane::transitions {

void TIETransitionParams::Assign(const TPersistent* Source) {
  // A null pointer and an object of any other TPersistent type both fail this cast, so both throw
  // before any field changes.
  const auto* other = dynamic_cast<const TIETransitionParams*>(Source);
  if (!other) throw platform::raster::EIEException(QStringLiteral("Invalid Source"));
  if (other == this) return;
  AlternativeStyle = other->AlternativeStyle;
  TransitionShape = other->TransitionShape;
  WipeLineColor = other->WipeLineColor;
  WipeLineWidth = other->WipeLineWidth;
  Timing = other->Timing;
  WordTransWord = other->WordTransWord;
  WordTransFontName = other->WordTransFontName;
  WordTransFontStyle = other->WordTransFontStyle;
  WordTransQuality = other->WordTransQuality;
}

}  // namespace lumivane::transitions
