// PlgBlt and the perspective warp: both scan the destination shape row by
// row with the polygon rule of scan.h and map each pixel centre back into the
// source, taking the nearest source pixel.

#include "platform/raster/warp.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/raster/scan.h"

namespace lumivane::platform::raster {

namespace {

// Rows [lo, hi) of the destination that the canvas can show.
void VisibleRows(const Canvas& canvas, int& lo, int& hi) {
  Rect vis = canvas.bitmap().bounds();
  if (canvas.clip()) vis = Intersect(vis, canvas.clip()->extents());
  lo = vis.top;
  hi = vis.bottom;
}

}  // namespace

bool Canvas::PlgBlt(const std::array<Point, 3>& corners, const Bitmap& source, int sx, int sy, int sw,
                    int sh) {
  if (sw <= 0 || sh <= 0) return false;
  const double e1x = double(corners[1].x) - corners[0].x, e1y = double(corners[1].y) - corners[0].y;
  const double e2x = double(corners[2].x) - corners[0].x, e2y = double(corners[2].y) - corners[0].y;
  const double det = e1x * e2y - e2x * e1y;
  if (det == 0) return false;
  if (&source == bitmap_) {
    const Bitmap copy = source;
    return PlgBlt(corners, copy, sx, sy, sw, sh);
  }
  // Valid source: the rectangle cut to the bitmap.
  const int v_left = std::clamp(sx, 0, source.width()),
            v_right = int(std::clamp<long long>((long long)sx + sw, 0, source.width()));
  const int v_top = std::clamp(sy, 0, source.height()),
            v_bottom = int(std::clamp<long long>((long long)sy + sh, 0, source.height()));
  if (v_left >= v_right || v_top >= v_bottom) return true;

  // Source position (in 32.32 fixed point) of destination point (px, py):
  // solve D - P0 = u e1 + v e2, then X = sx + u sw, Y = sy + v sh.
  const double ux = e2y / det, uy = -e2x / det;  // du/dx, du/dy
  const double vx = -e1y / det, vy = e1x / det;  // dv/dx, dv/dy
  auto fixed = [](double v) { return (long long)std::llround(v * 4294967296.0); };
  const long long dX = fixed(ux * sw), dY = fixed(vx * sh);

  const Point p3{corners[1].x + corners[2].x - corners[0].x, corners[1].y + corners[2].y - corners[0].y};
  const std::array<Point, 4> shape{corners[0], corners[1], p3, corners[2]};
  int row_lo, row_hi;
  VisibleRows(*this, row_lo, row_hi);
  std::vector<uint32_t> line;
  const Rect bounds = bitmap_->bounds();
  ScanPolygon(shape, FillMode::kWinding, row_lo, row_hi, [&](int y, std::span<const Span> spans) {
    for (const Span& s : spans) {
      const int x1 = std::max(s.x1, bounds.left), x2 = std::min(s.x2, bounds.right);
      if (x1 >= x2) continue;
      const double cx = x1 + 0.5 - corners[0].x, cy = y + 0.5 - corners[0].y;
      long long X = fixed(sx + (ux * cx + uy * cy) * sw);
      long long Y = fixed(sy + (vx * cx + vy * cy) * sh);
      line.resize(size_t(x2 - x1));
      for (int i = 0; i < x2 - x1; ++i, X += dX, Y += dY) {
        const int col = int(std::clamp<long long>(X >> 32, v_left, v_right - 1));
        const int row = int(std::clamp<long long>(Y >> 32, v_top, v_bottom - 1));
        line[size_t(i)] = source.Row(row)[col];
      }
      PutRow(y, x1, x2, line.data());
    }
  });
  return true;
}

bool PerspectiveTransform(Canvas& dest, const Bitmap& source, const std::array<Point, 4>& corners) {
  if (source.empty()) return false;
  if (&source == &dest.bitmap()) {
    const Bitmap copy = source;
    return PerspectiveTransform(dest, copy, corners);
  }
  // The mapping of the unit square onto the quadrilateral:
  // x = (a u + b v + c) / (g u + h v + 1), y = (d u + e v + f) / (g u + h v + 1).
  const double x0 = corners[0].x, y0 = corners[0].y, x1 = corners[1].x, y1 = corners[1].y;
  const double x2 = corners[2].x, y2 = corners[2].y, x3 = corners[3].x, y3 = corners[3].y;
  const double sum_x = x0 - x1 + x2 - x3, sum_y = y0 - y1 + y2 - y3;
  double a, b, c = x0, d, e, f = y0, g = 0, h = 0;
  if (sum_x == 0 && sum_y == 0) {
    a = x1 - x0;
    b = x2 - x1;
    d = y1 - y0;
    e = y2 - y1;
  } else {
    const double dx1 = x1 - x2, dx2 = x3 - x2, dy1 = y1 - y2, dy2 = y3 - y2;
    const double det = dx1 * dy2 - dx2 * dy1;
    if (det == 0) return false;
    g = (sum_x * dy2 - dx2 * sum_y) / det;
    h = (dx1 * sum_y - sum_x * dy1) / det;
    a = x1 - x0 + g * x1;
    b = x3 - x0 + h * x3;
    d = y1 - y0 + g * y1;
    e = y3 - y0 + h * y3;
  }
  // Its inverse (the adjugate; the scale does not matter).
  const double A = e - f * h, B = c * h - b, C = b * f - c * e;
  const double D = f * g - d, E = a - c * g, F = c * d - a * f;
  const double G = d * h - e * g, H = b * g - a * h, I = a * e - b * d;
  const double det = a * (e - f * h) - b * (d - f * g) + c * (d * h - e * g);
  if (!(std::fabs(det) > 1e-12) || !std::isfinite(det)) return false;

  Bitmap& target = dest.bitmap();
  const Rect bounds = target.bounds();
  Rect vis = bounds;
  if (dest.clip()) vis = Intersect(vis, dest.clip()->extents());
  const double sw = source.width(), sh = source.height();
  std::vector<uint32_t> line;
  ScanPolygon(corners, FillMode::kWinding, vis.top, vis.bottom, [&](int y, std::span<const Span> spans) {
    for (const Span& s : spans) {
      const int xa = std::max(s.x1, bounds.left), xb = std::min(s.x2, bounds.right);
      if (xa >= xb) continue;
      const double cx = xa + 0.5, cy = y + 0.5;
      double U = A * cx + B * cy + C, V = D * cx + E * cy + F, Wd = G * cx + H * cy + I;
      // Runs of pixels that map into the source are written together.
      int run = xa;
      line.clear();
      auto flush = [&](int end) {
        if (!line.empty()) dest.PutRow(y, run, end, line.data());
        line.clear();
      };
      for (int x = xa; x < xb; ++x, U += A, V += D, Wd += G) {
        const double u = U / Wd, v = V / Wd;
        if (!(u > -1e-9 && u < 1 + 1e-9 && v > -1e-9 && v < 1 + 1e-9)) {
          flush(x);
          run = x + 1;
          continue;
        }
        const int col = std::clamp(int(u * sw), 0, source.width() - 1);
        const int row = std::clamp(int(v * sh), 0, source.height() - 1);
        line.push_back(source.Row(row)[col]);
      }
      flush(xb);
    }
  });
  return true;
}

}  // namespace lumivane::platform::raster
