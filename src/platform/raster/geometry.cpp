/*
 * Point, angle and rectangle helpers for shape outlines: building an arc from a chord and a bulge,
 * scaling and rotating point lists while skipping break markers, normalising angles, finding the
 * aspect ratio of a turned rectangle, and fitting an image inside an area. The work is done in
 * long double and converted back through the rounding helpers. PointDirection supplies the angles
 * for IEConvertPointsToCurveAngles, and GetImageRectWithinArea wraps AdjustImageRectWithinArea. No
 * state is shared.
 */
#include "platform/raster/geometry.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

#include "platform/raster/arith.h"

namespace lumivane::platform::raster {

namespace {

constexpr long double kDegree = std::numbers::pi_v<long double> / 180;

}  // namespace

bool IEIsPointArrayBreak(const Point& p) {
  // Both coordinates must be markers, so (kPointBreak, 5) is an ordinary point.
  auto is_break = [](int v) { return v == kPointBreak || v == kPointBreakKeep; };
  return is_break(p.x) && is_break(p.y);
}

DPoint OffsetPoint(const DPoint& centre, long double angle, long double rx, long double ry) {
  const long double a = angle * kDegree;
  // y is subtracted because screen y points down, which makes positive angles turn
  // counter-clockwise on screen.
  return DPoint{double(centre.x + rx * std::cos(a)), double(centre.y - ry * std::sin(a))};
}

double PointDirection(const DPoint& from, const DPoint& to) {
  // Working in thousandths makes points nearer than about 0.0005 on both axes equal. Example:
  // (0,0) to (0,-1) gives dx 0, dy -1000, so atan2(1000, 0) is 90.
  const long double dx = (long double)(Round((long double)to.x * 1000) - Round((long double)from.x * 1000));
  const long double dy = (long double)(Round((long double)to.y * 1000) - Round((long double)from.y * 1000));
  if (dx == 0 && dy == 0) return 0;
  return double(std::atan2(-dy, dx) / kDegree);
}

CurveArc IEConvertPointsToCurveAngles(const DPoint& p, const DPoint& q, double curve) {
  CurveArc arc;
  long double r = std::hypot((long double)q.x - p.x, (long double)q.y - p.y) / 2;
  // A zero chord, a zero curve or a non-finite curve returns the default arc, whose valid is
  // false.
  if (r == 0 || curve == 0 || !std::isfinite(curve)) return arc;
  const long double mx = ((long double)p.x + q.x) / 2, my = ((long double)p.y + q.y) / 2;
  long double cx = mx, cy = my;
  const long double c = std::fabs((long double)curve);
  if (c != 1) {
    const long double beta = PointDirection(q, p) + 90.0L;
    // k is 0 at c = 1 from both sides. c = 2 gives k = -1, shifting the centre a full r across the
    // perpendicular to one side. c = 0.5 gives 0.625, shifting it 0.625 r to the other side.
    const long double k = c >= 1 ? -(c - 1) : (1 / c - 1) * 5 / 8;
    const long double g = std::cos(beta * kDegree) * r * k;
    const long double h = std::sin(beta * kDegree) * r * k;
    cx = curve > 0 ? mx + g : mx - g;
    cy = curve > 0 ? my - h : my + h;
    // The centre stays on the chord's perpendicular bisector, so q is at this same distance.
    r = std::hypot(p.x - cx, p.y - cy);
  }
  const DPoint centre{double(cx), double(cy)};
  const double start = PointDirection(centre, p);
  double sweep = PointDirection(centre, q) - start;
  // Raw sweeps lie in (-360, 360). These steps force (0, 360] for a positive curve and (-360, 0]
  // for a negative one.
  if (curve > 0 && sweep <= 0) sweep += 360;
  if (curve < 0 && sweep > 0) sweep -= 360;
  arc.valid = true;
  arc.centre = centre;
  arc.radius = double(r);
  arc.start_angle = start;
  arc.sweep = sweep;
  return arc;
}

void IEScalePoints(std::span<Point> points, int left, int top, int right, int bottom, bool keep_aspect) {
  int min_x = INT_MAX, min_y = INT_MAX, max_x = INT_MIN, max_y = INT_MIN;
  for (const Point& p : points) {
    if (IEIsPointArrayBreak(p)) continue;
    min_x = std::min(min_x, p.x);
    max_x = std::max(max_x, p.x);
    min_y = std::min(min_y, p.y);
    max_y = std::max(max_y, p.y);
  }
  // This is true only when every point is a break marker.
  if (min_x > max_x) return;
  // long long keeps the differences of coordinates near the int limits from overflowing.
  const long long span_x = (long long)max_x - min_x, span_y = (long long)max_y - min_y;
  const long long box_w = (long long)right - left, box_h = (long long)bottom - top;
  if (!keep_aspect) {
    // (v - min) * box / span with the exact integer product first, so a
    // result of exactly k + 1/2 is seen as such and rounds to even.
    auto scale = [](long long offset, long long box, long long span) -> long double {
      // With a zero span the offset is 0, so every point lands on left or top.
      return span == 0 ? (long double)offset : (long double)(offset * box) / span;
    };
    for (Point& p : points) {
      if (IEIsPointArrayBreak(p)) continue;
      p.x = left + RoundInt(scale((long long)p.x - min_x, box_w, span_x));
      p.y = top + RoundInt(scale((long long)p.y - min_y, box_h, span_y));
    }
    return;
  }
  const long double sx = span_x > 0 ? (long double)box_w / span_x : 1;
  const long double sy = span_y > 0 ? (long double)box_h / span_y : 1;
  const long double s = std::min(sx, sy);
  // Example: a 100 x 50 box with 10 x 10 spans gives sx 10, sy 5, s 5. ox is (100 - 50) / 2 = 25
  // and oy is 0.
  const long double ox = (box_w - span_x * s) / 2, oy = (box_h - span_y * s) / 2;
  for (Point& p : points) {
    if (IEIsPointArrayBreak(p)) continue;
    p.x = left + RoundInt(((long long)p.x - min_x) * s + ox);
    p.y = top + RoundInt(((long long)p.y - min_y) * s + oy);
  }
}

void IERotatePoints(std::span<Point> points, double angle, const Point& centre) {
  const long double t = (long double)angle * std::numbers::pi_v<long double> / 180;
  const long double c = std::cos(t), s = std::sin(t);
  for (Point& p : points) {
    if (IEIsPointArrayBreak(p)) continue;
    const long double dx = p.x - centre.x, dy = p.y - centre.y;
    // With y pointing down, this standard rotation turns clockwise on screen.
    p = Point{centre.x + RoundInt(c * dx - s * dy), centre.y + RoundInt(s * dx + c * dy)};
  }
}

int IEFixAngle360(int angle) {
  // % keeps the dividend's sign, so -30 becomes 330.
  angle %= 360;
  return angle < 0 ? angle + 360 : angle;
}

double IEFixAngle360(double angle) {
  // fmod of an infinity or NaN is NaN, so those inputs give 0.
  if (!std::isfinite(angle)) return 0;
  angle = std::fmod(angle, 360.0);
  return angle < 0 ? angle + 360 : angle;
}

double IECalcRotatedAR(double ratio, double angle) {
  // Example: 179.6 rounds to 180 and keeps the ratio. 90.2 is not exactly 90, so it takes the
  // general path below.
  if (ratio == 0 || Round(angle) % 180 == 0) return ratio;
  if (angle == 90 || angle == 270) return 1 / ratio;
  const long double w = (long double)Round((long double)ratio * 1000), h = 1000;
  const long double c = std::fabs(std::cos(angle * kDegree)), s = std::fabs(std::sin(angle * kDegree));
  // Example: ratio 2 at 45 degrees gives bw and bh both about 2121, so the result is 1.
  const long double bw = w * c + h * s, bh = w * s + h * c;
  return bh > 0 ? double(bw / bh) : ratio;
}

void AdjustImageRectWithinArea(double image_width, double image_height, int& left, int& top, int& width,
                               int& height) {
  // !(x > 0) also rejects NaN sizes.
  if (width <= 0 || height <= 0 || !(image_width > 0) || !(image_height > 0)) {
    width = 0;
    height = 0;
    return;
  }
  const long double iw = image_width, ih = image_height;
  // Example: a 200 x 100 image in a 50 x 50 area has 4 > 2, so s is 0.25 and the size is 50 x 25.
  // top then grows by Trunc(25 - 12.5) = 12.
  const long double s = iw / width > ih / height ? (long double)width / iw : (long double)height / ih;
  const int new_w = RoundInt(iw * s), new_h = RoundInt(ih * s);
  left += TruncInt((long double)width / 2 - (long double)new_w / 2);
  top += TruncInt((long double)height / 2 - (long double)new_h / 2);
  width = new_w;
  height = new_h;
}

Rect GetImageRectWithinArea(double image_width, double image_height, const Rect& area) {
  int left = area.left, top = area.top, width = area.width(), height = area.height();
  AdjustImageRectWithinArea(image_width, image_height, left, top, width, height);
  return Rect{left, top, left + width, top + height};
}

}  // namespace lumivane::platform::raster
