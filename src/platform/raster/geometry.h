#pragma once

#include <span>

#include "platform/raster/types.h"

namespace lumivane::platform::raster {

// Point and rectangle routines of the image pack's utility unit, as the shape
// outlines use them. Angles are in degrees; "counter-clockwise" and
// "clockwise" are as seen on the screen, where y points down.

// TIEGlobalSettings.LayerCurveQuality: how many degrees of arc one generated
// point of a shape outline covers. This program never changes it.
constexpr int LayerCurveQuality = 4;

// A point whose x and y each equal one of these separates the parts of a
// point list. kPointBreakKeep survives scaling unchanged; any other break is
// written as kPointBreak.
constexpr int kPointBreak = 1048575;
constexpr int kPointBreakKeep = 1048558;

// IEIsPointArrayBreak.
bool IEIsPointArrayBreak(const Point& p);

// OffsetPoint: the point at `angle` (counter-clockwise from the positive x
// direction) and radii (rx, ry) from `centre`: (x + rx cos a, y - ry sin a),
// worked out in extended precision.
DPoint OffsetPoint(const DPoint& centre, long double angle, long double rx, long double ry);

// The direction from `from` to `to`, counter-clockwise from the positive x
// direction, in (-180, 180]; computed on both points' coordinates times 1000,
// rounded to integers. 0 for two equal points.
double PointDirection(const DPoint& from, const DPoint& to);

// IEConvertPointsToCurveAngles: the circular arc from p to q whose bulge
// `curve` chooses. |curve| = 1 gives the half circle on the chord; above 1 a
// flatter arc of a larger circle, below 1 a deeper one. A positive curve runs
// counter-clockwise (sweep in (0, 360]), a negative one clockwise
// (sweep in (-360, 0]). `valid` is false when p equals q or curve is 0.
struct CurveArc {
  bool valid = false;
  DPoint centre;
  double radius = 0;
  double start_angle = 0;  // direction from the centre to p
  double sweep = 0;
};
CurveArc IEConvertPointsToCurveAngles(const DPoint& p, const DPoint& q, double curve);

// IEScalePoints: maps the points' own bounding box (break markers skipped)
// onto the box (left, top) to (right, bottom): x becomes
// left + Round((x - min x) * (right - left) / (max x - min x)), and likewise
// y, the product taken first so that halves round exactly. An axis whose
// points all share one value is scaled by 1. With
// keep_aspect both axes take the smaller scale and the points are centred on
// the other axis.
void IEScalePoints(std::span<Point> points, int left, int top, int right, int bottom, bool keep_aspect);

// IERotatePoints: turns the points (break markers skipped) about `centre` by
// `angle` clockwise: with t in radians and (dx, dy) the offset from the centre,
// the point becomes centre + (Round(cos t dx - sin t dy), Round(sin t dx + cos t dy)).
void IERotatePoints(std::span<Point> points, double angle, const Point& centre);

// IEFixAngle360: brought into [0, 360) by adding or subtracting 360.
int IEFixAngle360(int angle);
double IEFixAngle360(double angle);

// IECalcRotatedAR: the width / height ratio of a rectangle of ratio `ratio`
// turned by `angle`. Unchanged for ratio 0 and for angles that round to a
// multiple of 180; 1 / ratio at exactly 90 or 270; otherwise the ratio of the
// bounding box of a Round(ratio * 1000) x 1000 rectangle turned by the angle.
double IECalcRotatedAR(double ratio, double angle);

// AdjustImageRectWithinArea / GetImageRectWithinArea: the largest rectangle
// of the image's proportions inside the area (left, top, width, height),
// stretching or shrinking, centred. With I = image width and J = image
// height: if I / width > J / height the scale is s = width / I, else
// s = height / J; the size is (Round(I s), Round(J s)); left grows by
// Trunc(width / 2 - new width / 2) and top likewise. An area without width or
// height, or an image without size, gives the empty rectangle at (left, top).
Rect GetImageRectWithinArea(double image_width, double image_height, const Rect& area);
void AdjustImageRectWithinArea(double image_width, double image_height, int& left, int& top, int& width,
                               int& height);

}  // namespace lumivane::platform::raster
