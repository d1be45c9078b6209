#pragma once

#include <vector>

#include "platform/raster/region.h"
#include "platform/raster/types.h"

namespace lumivane::transitions {

// The corners of a pie slice: the centre, then PointCount points (at least
// one) on the circle of `Radius`, the first at StartAngle and each next one
// (EndAngle - StartAngle) / PointCount further on, so the last lies one such
// step short of EndAngle. Angles are in radians, 0 at three o'clock, growing
// clockwise on screen (y down). Each point is the centre plus the rounded
// (ties to even) offset Radius * (cos t, sin t); with Forward false the
// offset is subtracted, reflecting the slice through the centre.
std::vector<platform::raster::Point> FanPoints(int CenterX, int CenterY, int Radius, long double StartAngle,
                                               long double EndAngle, int PointCount, bool Forward);

// The winding polygon region of FanPoints. One circle point gives no area.
platform::raster::Region CreateFanRegion(int CenterX, int CenterY, int Radius, long double StartAngle,
                                         long double EndAngle, int PointCount, bool Forward);

}  // namespace lumivane::transitions
