#pragma once

#include <span>

#include "platform/raster/geometry.h"
#include "platform/raster/types.h"
#include "transitions/ie_shape.h"

namespace lumivane::transitions {

using platform::raster::Point;

// An outline never has more points than this; a buffer of one more is
// always enough.
constexpr int kMaxShapePoints = 1000;

// IEGenerateShapePoints: the outline of `Shape` as a polygon of integer
// points inside the rectangle (Left, Top, Width, Height), turned by `Angle`
// degrees clockwise on the screen (expected 0 to 359). Writes PointCount and
// the first PointCount entries of Points.
//
// - The outline's own bounding box fills (Left, Top) to
//   (Left + Width - 1, Top + Height - 1). Multiples of 90 turn it exactly;
//   any other angle turns the points and fits them again, keeping their
//   aspect ratio when KeepAspect is true.
// - ShapeModifier: degrees of iesEllipseSegment, sides of iesCustomShape,
//   points of iesCustomStar and iesCustomExplosion, teeth, spokes or petals
//   of the custom toothed shapes; the others ignore it.
// - AspectRatio 1.0 stands for Width / Height; shapes with round parts keep
//   them round at this ratio.
// - Parts of a shape with several (iesBalloon, iesGladiator, iesLink) are
//   separated by break markers (IEIsPointArrayBreak), which are not scaled.
// - CurveQuality: degrees of arc per generated point.
//
// Throws EIEException: "Unexpected Shape:" followed by the value for a value
// above 118; "Too many points to generate shape array (%d)" for an outline
// above 1000 points or above the room in Points; "Unexpected SweepAngle" for
// an ellipse segment below -360 degrees. Points is untouched then.
void IEGenerateShapePoints(std::span<Point> Points, int& PointCount, TIEShape Shape, int Left, int Top,
                           int Width, int Height, int Angle, bool KeepAspect, int ShapeModifier,
                           double AspectRatio, int CurveQuality = platform::raster::LayerCurveQuality);

}  // namespace lumivane::transitions
