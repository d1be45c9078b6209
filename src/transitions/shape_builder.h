#pragma once

#include <span>
#include <vector>

#include "platform/raster/types.h"
#include "transitions/ie_shape.h"

namespace lumivane::transitions {

using platform::raster::DPoint;

// Builds the outline of one shape in the unit square: (0, 0) is the top-left
// corner and (1, 1) the bottom-right, y grows downward. Angles are in
// degrees, counter-clockwise on the screen from the positive x direction.
//
// A builder declares how many points it will add (SetPointCount) before it
// adds any, and the number it added must match (CheckPointCount): the
// caller's buffer is sized by that promise. Every error is an EIEException.
class ShapeBuilder {
 public:
  static constexpr int kMaxPoints = 1000;

  // `curve_quality`: degrees of arc per generated point (1 or more; smaller
  // values count as 1). `aspect_ratio`: width / height of the target box.
  ShapeBuilder(int curve_quality, double aspect_ratio);

  // The frame's orientation flags. The angle sets them; a builder toggles
  // them to serve mirrored or turned variants of one outline.
  bool flip_x = false;
  bool flip_y = false;
  bool swap = false;

  int Q() const { return quality_; }
  // Steps of a half circle: max(1, 180 div Q), and of any other arc.
  int S() const { return Steps(180); }
  int Steps(int degrees) const;
  // Horizontal and vertical length factors: a length times XF (or YF) is the
  // same share of the box's shorter side in both directions.
  double XF() const { return xf_; }
  double YF() const { return yf_; }

  const std::vector<DPoint>& points() const { return points_; }
  bool empty() const { return points_.empty(); }
  DPoint last() const { return points_.back(); }

  // Primitives.
  void SetPointCount(int n);
  void CheckPointCount() const;
  void AddPoint(double x, double y) { points_.push_back(DPoint{x, y}); }
  void AddPoint(const DPoint& p) { points_.push_back(p); }
  // Continues along an ellipse ArcWidth x ArcHeight from the last point,
  // which lies at StartAngle from its centre: `steps` points, the last point
  // not repeated. Sweep 0 or above 360 raises "Unexpected SweepAngle".
  void AddArc(long double StartAngle, long double SweepAngle, long double ArcWidth, long double ArcHeight,
              int steps);
  // A circular arc from the last point to `to`; a negative curve bulges to
  // the left of the direction of travel on the screen, a positive one to the
  // right. |curve| = 1 is a half circle, above 1 flatter, below 1 deeper.
  // Nothing when the two points are equal.
  void AddCurve(double curve, const DPoint& to, int steps);
  void LoadPoints(std::span<const DPoint> table);

  // One entry of a curved table: curve 0 is a plain point.
  struct CurvedPoint {
    double curve;
    double x, y;
  };
  void LoadCurvedPoints(std::span<const CurvedPoint> table, int degrees, int curve_count, int plain_count);

  // Families.
  void GenerateArc(int degrees);
  enum class RadialKind { kPolygon, kStar, kExplosion };
  void GenerateRadialShape(RadialKind kind, int n);
  // A gap angle between teeth, B inner radius, C tooth angle, D tooth radius,
  // E alternate tooth radius (0: D).
  void GenerateToothedShape(bool radial, bool curved, double A, double B, double C, double D, double E);

 private:
  int quality_;
  double xf_;
  double yf_;
  int declared_ = 0;
  std::vector<DPoint> points_;
};

// 360's divisor from 3 to 30 at or above n; n below 2 or above 30 gives 12.
int ValidDivisor(int n);

// Builds the unit outline of `shape` (0 to 118) into `b`, its capacity
// checked. `modifier` shapes the customisable shapes.
void BuildShapeOutline(TIEShape shape, ShapeBuilder& b, int modifier);

}  // namespace lumivane::transitions
