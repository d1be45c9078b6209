#pragma once

#include <cstdint>
#include <span>

#include "platform/raster/region.h"
#include "platform/raster/types.h"
#include "transitions/ie_shape.h"

namespace lumivane::transitions {

// How a shape region treats the shape's preferred aspect ratio.
enum class TIEBooleanEx : uint8_t {
  iebFalse,    // never keep it: the shape fills the rectangle
  iebTrue,     // always keep it (a shape without one is kept square)
  iebDefault,  // keep it when the shape has one
};

// The width / height a shape looks right at, or 0 when it fills any
// rectangle (also for values outside the enumeration).
double IEShapePreferredAspectRatio(TIEShape Shape);

// Shrinks (Left, Top, Width, Height) to the largest rectangle of the shape's
// preferred ratio, turned by Angle degrees, centred in it; nothing when
// MaintainAspect says not to keep the ratio. An area without width or height
// becomes the empty rectangle at (Left, Top).
void IEApplyAspectRatioForShape(int& Left, int& Top, int& Width, int& Height, TIEShape Shape,
                                TIEBooleanEx MaintainAspect, int Angle);

// IECreateShapeRegion: the region of `Shape` in the rectangle, turned by
// Angle degrees counter-clockwise on the screen, with the modifier of the
// customisable shapes at its default. The region is a value the caller owns.
// The ellipse is a true ellipse (the angle does not matter), the rectangle at
// a multiple of 90 degrees a plain rectangle, every other shape the winding
// polygon of its outline. A shape of several parts is the union of their
// polygons. Throws the outline generator's EIEException errors, none of which
// the shapes of the transition effects raise.
platform::raster::Region IECreateShapeRegion(TIEShape Shape, int Left, int Top, int Width, int Height,
                                             TIEBooleanEx MaintainAspect, int Angle);
platform::raster::Region IECreateShapeRegion(TIEShape Shape, const platform::raster::Rect& Rect,
                                             TIEBooleanEx MaintainAspect, int Angle);

// The winding polygon of an outline; break markers separate polygons that
// are united.
platform::raster::Region OutlineRegion(std::span<const platform::raster::Point> points);

}  // namespace lumivane::transitions
