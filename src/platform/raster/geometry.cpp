#include "platform/raster/geometry.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

#include "platform/raster/arith.h"

namespace lumivane::platform::raster {

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

}  // namespace

bool IEIsPointArrayBreak(const Point& p) {
  auto is_break = [](int v) { return v == kPointBreak || v == kPointBreakKeep; };
  return is_break(p.x) && is_break(p.y);
}

DPoint OffsetPoint(const DPoint& centre, double angle, double rx, double ry) {
  return DPoint{centre.x + rx * std::cos(angle * kDegree), centre.y - ry * std::sin(angle * kDegree)};
}

double PointDirection(const DPoint& from, const DPoint& to) {
  const double dx = double(Round((long double)to.x * 1000) - Round((long double)from.x * 1000));
  const double dy = double(Round((long double)to.y * 1000) - Round((long double)from.y * 1000));
  if (dx == 0 && dy == 0) return 0;
  return std::atan2(-dy, dx) / kDegree;
}

CurveArc IEConvertPointsToCurveAngles(const DPoint& p, const DPoint& q, double curve) {
  CurveArc arc;
  double r = std::hypot(q.x - p.x, q.y - p.y) / 2;
  if (r == 0 || curve == 0 || !std::isfinite(curve)) return arc;
  const DPoint mid{(p.x + q.x) / 2, (p.y + q.y) / 2};
  DPoint centre = mid;
  const double c = std::fabs(curve);
  if (c != 1) {
    const double beta = PointDirection(q, p) + 90;
    const double k = c >= 1 ? -(c - 1) : (1 / c - 1) * 5 / 8;
    const double g = std::cos(beta * kDegree) * r * k;
    const double h = std::sin(beta * kDegree) * r * k;
    centre = curve > 0 ? DPoint{mid.x + g, mid.y - h} : DPoint{mid.x - g, mid.y + h};
    r = std::hypot(p.x - centre.x, p.y - centre.y);
  }
  const double start = PointDirection(centre, p);
  double sweep = PointDirection(centre, q) - start;
  if (curve > 0 && sweep <= 0) sweep += 360;
  if (curve < 0 && sweep > 0) sweep -= 360;
  arc.valid = true;
  arc.centre = centre;
  arc.radius = r;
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
  if (min_x > max_x) return;
  long double sx = max_x > min_x ? (long double)(right - left) / (max_x - min_x) : 1;
  long double sy = max_y > min_y ? (long double)(bottom - top) / (max_y - min_y) : 1;
  long double ox = 0, oy = 0;
  if (keep_aspect) {
    const long double s = std::min(sx, sy);
    ox = ((right - left) - (max_x - min_x) * s) / 2;
    oy = ((bottom - top) - (max_y - min_y) * s) / 2;
    sx = sy = s;
  }
  for (Point& p : points) {
    if (IEIsPointArrayBreak(p)) continue;
    p.x = left + RoundInt((p.x - min_x) * sx + ox);
    p.y = top + RoundInt((p.y - min_y) * sy + oy);
  }
}

void IERotatePoints(std::span<Point> points, double angle, const Point& centre) {
  const long double t = (long double)angle * std::numbers::pi_v<long double> / 180;
  const long double c = std::cos(t), s = std::sin(t);
  for (Point& p : points) {
    if (IEIsPointArrayBreak(p)) continue;
    const long double dx = p.x - centre.x, dy = p.y - centre.y;
    p = Point{centre.x + RoundInt(c * dx - s * dy), centre.y + RoundInt(s * dx + c * dy)};
  }
}

int IEFixAngle360(int angle) {
  angle %= 360;
  return angle < 0 ? angle + 360 : angle;
}

double IEFixAngle360(double angle) {
  if (!std::isfinite(angle)) return 0;
  angle = std::fmod(angle, 360.0);
  return angle < 0 ? angle + 360 : angle;
}

double IECalcRotatedAR(double ratio, double angle) {
  if (ratio == 0 || Round(angle) % 180 == 0) return ratio;
  if (angle == 90 || angle == 270) return 1 / ratio;
  const double w = double(Round((long double)ratio * 1000)), h = 1000;
  const double c = std::fabs(std::cos(angle * kDegree)), s = std::fabs(std::sin(angle * kDegree));
  const double bw = w * c + h * s, bh = w * s + h * c;
  return bh > 0 ? bw / bh : ratio;
}

void AdjustImageRectWithinArea(double image_width, double image_height, int& left, int& top, int& width,
                               int& height) {
  if (width <= 0 || height <= 0 || !(image_width > 0) || !(image_height > 0)) {
    width = 0;
    height = 0;
    return;
  }
  const long double iw = image_width, ih = image_height;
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
