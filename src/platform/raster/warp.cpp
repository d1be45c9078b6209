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

// Fills out[0..n) with the source pixels at positions (X + i dX, Y + i dY),
// 32.32 fixed point, clamped to the valid source rectangle. When both ends of
// the run lie inside it, so does every point between, and the loop needs no
// clamping.
void SampleRun(const std::vector<const uint32_t*>& rows, long long X, long long Y, long long dX, long long dY,
               int n, const Rect& valid, uint32_t* out) {
  if (n <= 0) return;
  const long long X_end = X + dX * (n - 1), Y_end = Y + dY * (n - 1);
  auto in = [&](long long x, long long y) {
    return (x >> 32) >= valid.left && (x >> 32) < valid.right && (y >> 32) >= valid.top &&
           (y >> 32) < valid.bottom;
  };
  if (in(X, Y) && in(X_end, Y_end)) {
    for (int i = 0; i < n; ++i, X += dX, Y += dY) out[i] = rows[size_t(Y >> 32)][X >> 32];
    return;
  }
  for (int i = 0; i < n; ++i, X += dX, Y += dY) {
    const long long col = std::clamp<long long>(X >> 32, valid.left, valid.right - 1);
    const long long row = std::clamp<long long>(Y >> 32, valid.top, valid.bottom - 1);
    out[i] = rows[size_t(row)][col];
  }
}

std::vector<const uint32_t*> RowsOf(const Bitmap& b) {
  std::vector<const uint32_t*> rows(static_cast<size_t>(b.height()));
  for (int y = 0; y < b.height(); ++y) rows[size_t(y)] = b.Row(y);
  return rows;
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
  const std::vector<const uint32_t*> rows = RowsOf(source);
  const Rect valid{v_left, v_top, v_right, v_bottom};
  ScanPolygon(shape, FillMode::kWinding, row_lo, row_hi, [&](int y, std::span<const Span> spans) {
    for (const Span& s : spans) {
      const int x1 = std::max(s.x1, bounds.left), x2 = std::min(s.x2, bounds.right);
      if (x1 >= x2) continue;
      const double cx = x1 + 0.5 - corners[0].x, cy = y + 0.5 - corners[0].y;
      const long long X = fixed(sx + (ux * cx + uy * cy) * sw);
      const long long Y = fixed(sy + (vx * cx + vy * cy) * sh);
      line.resize(size_t(x2 - x1));
      SampleRun(rows, X, Y, dX, dY, x2 - x1, valid, line.data());
      PutRow(y, x1, x2, line.data());
    }
  });
  return true;
}

bool PerspectiveTransform(Canvas& dest, const Bitmap& source, const std::array<Point, 4>& corners) {
  return PerspectiveTransform(dest, source, source.bounds(), corners);
}

bool PerspectiveTransform(Canvas& dest, const Bitmap& source, const Rect& source_rect,
                          const std::array<Point, 4>& corners) {
  const Rect part = Intersect(source_rect, source.bounds());
  if (part.empty()) return false;
  if (&source == &dest.bitmap()) {
    const Bitmap copy = source;
    return PerspectiveTransform(dest, copy, part, corners);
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
  const int sw = part.width(), sh = part.height();
  std::vector<const uint32_t*> rows(static_cast<size_t>(sh));
  for (int y = 0; y < sh; ++y) rows[size_t(y)] = source.Row(part.top + y) + part.left;
  const Rect valid{0, 0, sw, sh};
  // Source position of a destination point in 32.32 fixed point; false where
  // the mapping has no finite value.
  auto position = [&](double cx, double cy, long long& su, long long& sv) {
    const double wd = G * cx + H * cy + I;
    if (!(std::fabs(wd) > 1e-300)) return false;
    const double u = (A * cx + B * cy + C) / wd, v = (D * cx + E * cy + F) / wd;
    if (!(std::fabs(u) < 1e4 && std::fabs(v) < 1e4)) return false;
    su = (long long)(u * sw * 4294967296.0);
    sv = (long long)(v * sh * 4294967296.0);
    return true;
  };
  // A centre inside the quadrilateral maps into the source up to rounding; a
  // thousandth of a pixel of slack keeps those, and drops the far-off points
  // of a crossed quadrilateral.
  constexpr long long kSlack = 1LL << 22;
  auto inside = [&](long long su, long long sv) {
    return su > -kSlack && su < ((long long)sw << 32) + kSlack && sv > -kSlack &&
           sv < ((long long)sh << 32) + kSlack;
  };
  std::vector<uint32_t> line;
  // Without a clip region the pixels go straight into the destination row;
  // through one they are gathered first and written in runs.
  const bool direct = dest.clip() == nullptr;
  ScanPolygon(corners, FillMode::kWinding, vis.top, vis.bottom, [&](int y, std::span<const Span> spans) {
    for (const Span& s : spans) {
      const int xa = std::max(s.x1, bounds.left), xb = std::min(s.x2, bounds.right);
      if (xa >= xb) continue;
      const double cy = y + 0.5;
      uint32_t* out;
      if (direct) {
        out = target.Row(y) + xa;
      } else {
        line.resize(size_t(xb - xa));
        out = line.data();
      }
      // Runs of pixels that map into the source are written together.
      int run = xa;
      auto skip = [&](int x) {
        if (!direct && x > run) dest.PutRow(y, run, x, out + (run - xa));
        run = x + 1;
      };
      // Exact positions every 32 pixels, linear in between: the error is far
      // below a pixel for any quadrilateral a picture can show, and zero for
      // an affine one.
      constexpr int kSegment = 32;
      long long u0 = 0, v0 = 0, u1 = 0, v1 = 0;
      bool ok0 = position(xa + 0.5, cy, u0, v0) && inside(u0, v0);
      for (int x = xa; x < xb;) {
        const int end = std::min(x + kSegment, xb);
        const bool ok1 = position(end + 0.5, cy, u1, v1) && inside(u1, v1);
        if (ok0 && ok1) {
          const int n = end - x;
          const long long du = (u1 - u0) / n, dv = (v1 - v0) / n;
          // A slanted walk through the source defeats the hardware
          // prefetcher; ask for the pixels a few segments ahead.
          for (int ahead = 3 * kSegment; ahead < 4 * kSegment; ahead += kSegment / 4) {
            __builtin_prefetch(&rows[size_t(std::clamp<long long>((v0 + ahead * dv) >> 32, 0, sh - 1))]
                                    [std::clamp<long long>((u0 + ahead * du) >> 32, 0, sw - 1)]);
          }
          SampleRun(rows, u0, v0, du, dv, n, valid, out + (x - xa));
        } else {
          // Near an edge of a crossed or extreme quadrilateral: pixel by pixel.
          for (int px = x; px < end; ++px) {
            long long su, sv;
            if (position(px + 0.5, cy, su, sv) && inside(su, sv)) {
              SampleRun(rows, su, sv, 0, 0, 1, valid, out + (px - xa));
            } else {
              skip(px);
            }
          }
        }
        u0 = u1;
        v0 = v1;
        ok0 = ok1;
        x = end;
      }
      skip(xb);
    }
  });
  return true;
}

}  // namespace lumivane::platform::raster
