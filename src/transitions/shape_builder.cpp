/*
 * Builds shape outlines as point lists in the unit square. Each generator declares its exact point
 * count with SetPointCount before adding points with AddPoint, AddArc and AddCurve, and
 * CheckPointCount later compares the two. AddArc and AddCurve continue from the last point, so a
 * plain point must come first. The quality value sets how many degrees one arc step covers, and
 * the aspect factors keep toothed shapes round in a box that is not square.
 */
#include "transitions/shape_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "platform/raster/arith.h"
#include "platform/raster/geometry.h"
#include "platform/raster/ie_exception.h"

namespace lumivane::transitions {

using platform::raster::EIEException;
using platform::raster::OffsetPoint;
using platform::raster::RoundInt;
using platform::raster::TruncInt;

// Aspect 2 gives xf 0.5 and yf 1, while aspect 0.5 gives xf 1 and yf 0.5, so the longer direction
// is scaled down.
ShapeBuilder::ShapeBuilder(int curve_quality, double aspect_ratio)
    : quality_(std::max(curve_quality, 1)),
      xf_(aspect_ratio > 1 ? 1 / aspect_ratio : 1),
      yf_(aspect_ratio <= 1 ? aspect_ratio : 1) {}

// This is integer division: at quality 4, 180 degrees gives 45 steps, while 2 degrees or any
// negative angle falls back to 1.
int ShapeBuilder::Steps(int degrees) const { return std::max(1, degrees / quality_); }

void ShapeBuilder::SetPointCount(int n) {
  if (n > kMaxPoints) {
    throw EIEException(QStringLiteral("Too many points to generate shape array (%1)").arg(n));
  }
  declared_ = n;
  points_.reserve(size_t(std::max(n, 0)));
}

void ShapeBuilder::CheckPointCount() const {
  const int added = int(points_.size());
  if (added != declared_) {
    throw EIEException(QStringLiteral("Unexpected point count (%1<>%2)").arg(added).arg(declared_));
  }
}

void ShapeBuilder::AddArc(long double StartAngle, long double SweepAngle, long double ArcWidth,
                          long double ArcHeight, int steps) {
  if (SweepAngle == 0 || SweepAngle > 360) throw EIEException(QStringLiteral("Unexpected SweepAngle"));
  // Every builder starts with a plain point; an arc never opens an outline.
  if (points_.empty()) throw std::logic_error("shape arc without a start point");
  const long double rx = ArcWidth / 2, ry = ArcHeight / 2;
  // The last point lies at StartAngle from the centre, so the centre sits one radius away in the
  // opposite direction.
  const DPoint centre = OffsetPoint(points_.back(), StartAngle - 180, rx, ry);
  // Points land at StartAngle plus one step up to StartAngle plus SweepAngle, and the start point
  // is not repeated.
  const long double step = SweepAngle / steps;
  long double angle = StartAngle;
  for (int i = 0; i < steps; ++i) {
    angle += step;
    points_.push_back(OffsetPoint(centre, angle, rx, ry));
  }
}

void ShapeBuilder::AddCurve(double curve, const DPoint& to, int steps) {
  const platform::raster::CurveArc arc =
      platform::raster::IEConvertPointsToCurveAngles(points_.back(), to, curve);
  if (!arc.valid) return;
  AddArc(arc.start_angle, arc.sweep, 2.0L * arc.radius, 2.0L * arc.radius, steps);
}

void ShapeBuilder::LoadPoints(std::span<const DPoint> table) {
  SetPointCount(int(table.size()));
  points_.insert(points_.end(), table.begin(), table.end());
}

void ShapeBuilder::LoadCurvedPoints(std::span<const CurvedPoint> table, int degrees, int curve_count,
                                    int plain_count) {
  int n = Steps(degrees);
  // This caps the curve points below 1000: at quality 1, 60 degrees with 24 curves would need
  // 1440, so n becomes 41 (984 points).
  if (curve_count * n > 999) n = 999 / curve_count;
  SetPointCount(plain_count + curve_count * n);
  for (const CurvedPoint& e : table) {
    if (e.curve == 0) {
      AddPoint(e.x, e.y);
    } else {
      AddCurve(e.curve, DPoint{e.x, e.y}, n);
    }
  }
}

void ShapeBuilder::GenerateArc(int degrees) {
  if (degrees == 0) degrees = 45;
  if (degrees > 360) degrees = 360;
  const bool partial = degrees < 360;
  // A negative segment runs the other way round with as many steps as a
  // positive one of the same size.
  const int n = Steps(std::abs(degrees));
  // A partial arc adds the centre as a closing pie point: 90 degrees at quality 1 declares 92
  // points.
  SetPointCount(partial ? n + 2 : n + 1);
  AddPoint(0.5, 0);
  AddArc(90, -degrees, 1, 1, n);
  if (partial) AddPoint(0.5, 0.5);
}

namespace {

constexpr double kExplosionRadii[30] = {0.82, 0.74, 0.62, 0.99, 0.52, 0.43, 0.99, 0.46, 0.98, 0.7,
                                        0.56, 0.76, 0.95, 0.59, 0.35, 0.98, 0.84, 0.44, 0.72, 0.79,
                                        0.17, 0.96, 0.07, 0.84, 0.35, 0.58, 0.39, 0.55, 0.27, 0.62};

}  // namespace

void ShapeBuilder::GenerateRadialShape(RadialKind kind, int n) {
  if (n <= 3) n = kind == RadialKind::kExplosion ? 12 : 10;
  if (n > 50) n = 50;
  const int count = kind == RadialKind::kPolygon ? n : kind == RadialKind::kStar ? 2 * n : 2 * n + 1;
  SetPointCount(count);
  const DPoint centre{0.5, 0.5};
  for (int i = 0; i < count; ++i) {
    long double angle, f = 1;
    if (kind == RadialKind::kPolygon) {
      angle = 90 + (long double)i * 360 / n;
    } else {
      // For n = 5, the odd points fall at 306, 378 and so on, with i = 5 at 450, the top.
      angle = 270 + (long double)i * 180 / n;
      if (i % 2 == 0) {
        f = 0.5;
      } else if (kind == RadialKind::kExplosion) {
        const long double r = kExplosionRadii[i % 30];
        // Every fourth point reaches nearly the full radius, and the other tips are shortened by
        // the table value.
        f = i % 4 == 3 ? 1 - r / 20 : 0.85L - r / 10;
      }
    }
    AddPoint(OffsetPoint(centre, angle, 0.5L * f, 0.5L * f));
  }
}

void ShapeBuilder::GenerateToothedShape(bool radial, bool curved, double A, double B, double C, double D,
                                        double E) {
  if (E == 0) E = D;
  // One gap A plus one tooth C make a repeat, so the cog's 20 + 25 gives 8 teeth.
  const int n = 360 / TruncInt((long double)C + A);
  const int cs = curved ? S() : 1;
  const int as = std::max(1, RoundInt(A) / quality_);
  // Each repeat adds a tip, an inner point, `as` arc points and a second tip, which takes cs
  // points when curved. A curved outline starts with one plain point and closes with a curve,
  // hence the extra 1. For the cog at quality 1: 16 + 160 + 8 = 184.
  SetPointCount(2 * n + n * as + n * cs + (curved ? 1 : 0));
  const DPoint centre{0.5, 0.5};
  const long double xf = xf_, yf = yf_;
  const long double start = curved ? -(long double)A / 2 : (long double)C / 2;
  long double theta = start;
  int phase = 1;
  while (theta < start + 360) {
    const DPoint inner = OffsetPoint(centre, theta, B * xf, B * yf);
    // Phases 2 and 3 are the rising and falling edges of every second tooth, which take E, except
    // at angles from 360 − C/2 onward.
    const long double r = (phase == 2 || phase == 3) && theta < 360 - (long double)C / 2 ? E : D;
    DPoint tip;
    if (radial) {
      tip = OffsetPoint(centre, theta, r * xf, r * yf);
    } else {
      // Both sides of a tooth run parallel to its centre line.
      const long double side = phase == 0 || phase == 2 ? theta + C / 2 : theta - C / 2;
      // The side starts at the inner point and runs parallel to the tooth's centre line for r − B.
      tip = OffsetPoint(inner, side, (r - B) * xf, (r - B) * yf);
    }
    if (phase == 1 || phase == 3) {
      if (curved && !empty()) {
        // The first tip has no earlier point to curve from, so it is added plain.
        AddCurve(1, tip, cs);
      } else {
        AddPoint(tip);
      }
      AddPoint(inner);
      theta += A;
    } else {
      AddArc(theta - A, A, 2 * B * xf, 2 * B * yf, as);
      AddPoint(tip);
      theta += C;
    }
    phase = (phase + 1) % 4;
  }
  if (curved) AddCurve(1, points_.front(), cs);
}

int ValidDivisor(int n) {
  if (n < 2 || n > 30) n = 12;
  static constexpr int kDivisors[] = {3, 4, 5, 6, 8, 9, 10, 12, 15, 18, 20, 24, 30};
  for (int d : kDivisors) {
    // Returns the smallest listed divisor at or above n: 7 gives 8.
    if (d >= n) return d;
  }
  return 30;
}

}  // namespace lumivane::transitions
