// PlgBlt and the perspective warp: both scan the destination shape row by
// row with the polygon rule of scan.h and map each pixel centre back into the
// source, taking the source pixel under it. Bands of rows are drawn on the
// raster threads.

#include "platform/raster/warp.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/raster/parallel_rows.h"
#include "platform/raster/scan.h"
#include "platform/raster/vector_clones.h"

namespace lumivane::platform::raster {

namespace {

// Rows [lo, hi) of the destination that the canvas can show.
void VisibleRows(const Canvas& canvas, int& lo, int& hi) {
  Rect vis = canvas.bitmap().bounds();
  if (canvas.clip()) vis = Intersect(vis, canvas.clip()->extents());
  lo = vis.top;
  hi = vis.bottom;
}

// The smallest rectangle holding the corners.
Rect Extent(std::span<const Point> corners) {
  Rect r{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (const Point& p : corners) {
    r.left = std::min(r.left, p.x);
    r.top = std::min(r.top, p.y);
    r.right = std::max(r.right, p.x);
    r.bottom = std::max(r.bottom, p.y);
  }
  return r;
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

// The inverse mapping of a perspective warp: destination point to source
// pixels.
struct Projective {
  double A, B, C, D, E, F, G, H, I;
};

constexpr int kChunk = 128;

// A centre inside the quadrilateral maps into the source up to rounding; a
// thousandth of a pixel of slack keeps those, and drops the far-off points
// of a crossed quadrilateral.
constexpr double kSlack = 1.0 / 1024;

// The source pixels under the centres of pixels x to x + n - 1 of row y:
// column and row, clamped into the source, or column -1 where the centre
// maps outside it. True when every centre maps inside. Each position is
// worked out on its own in double precision, each coordinate by one
// division (so a centre that maps exactly onto a pixel's edge is not rounded
// to the pixel before it), and is off by far less than a thousandth of a
// pixel. Plain arithmetic on arrays, which the vectoriser turns into two or
// four pixels a step.
LUMIVANE_VECTOR_CLONES
bool MapRun(const Projective& m, int x, int y, int n, int sw, int sh, int* __restrict cols,
            int* __restrict rows) {
  const double cy = y + 0.5;
  const double nx = m.B * cy + m.C, ny = m.E * cy + m.F, nw = m.H * cy + m.I;
  const double max_x = sw - 1, max_y = sh - 1, lim_x = sw + kSlack, lim_y = sh + kSlack;
  auto inside = [&](double cx) {
    const double w = m.G * cx + nw, X = (m.A * cx + nx) / w, Y = (m.D * cx + ny) / w;
    // NaN and infinities fail these tests too.
    return X > -kSlack && X < lim_x && Y > -kSlack && Y < lim_y;
  };
  const double first = x + 0.5, last = x + n - 0.5;
  // Along a row both coordinates are ratios of linear functions of x with one
  // denominator: between two points where it has the same sign they run
  // monotonically, so both ends inside puts the whole run inside.
  if ((m.G * first + nw > 0) == (m.G * last + nw > 0) && inside(first) && inside(last)) {
    for (int i = 0; i < n; ++i) {
      const double cx = double(x + i) + 0.5;
      const double w = m.G * cx + nw;
      // Truncation is the floor here: the values are clamped to 0 first.
      cols[i] = int(std::min(std::max((m.A * cx + nx) / w, 0.0), max_x));
      rows[i] = int(std::min(std::max((m.D * cx + ny) / w, 0.0), max_y));
    }
    return true;
  }
  int outside = 0;
  for (int i = 0; i < n; ++i) {
    const double cx = double(x + i) + 0.5;
    const double w = m.G * cx + nw;
    const double X = (m.A * cx + nx) / w, Y = (m.D * cx + ny) / w;
    // No branches, for the vectoriser.
    const bool in = (X > -kSlack) & (X < lim_x) & (Y > -kSlack) & (Y < lim_y);
    const int col = int(std::min(std::max(in ? X : 0.0, 0.0), max_x));
    rows[i] = int(std::min(std::max(in ? Y : 0.0, 0.0), max_y));
    cols[i] = in ? col : -1;
    outside += in ? 0 : 1;
  }
  return outside == 0;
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
  const Rect extent = Extent(shape);
  row_lo = std::max(row_lo, extent.top);
  row_hi = std::min(row_hi, extent.bottom);
  const Rect bounds = bitmap_->bounds();
  const std::vector<const uint32_t*> rows = RowsOf(source);
  const Rect valid{v_left, v_top, v_right, v_bottom};
  const long long width = std::clamp<long long>((long long)extent.right - extent.left, 0, bounds.width());
  ParallelRows(row_lo, row_hi, width * std::max(row_hi - row_lo, 0), [&](int first, int last) {
    std::vector<uint32_t> line;
    ScanPolygon(shape, FillMode::kWinding, first, last, [&](int y, std::span<const Span> spans) {
      for (const Span& s : spans) {
        const int x1 = std::max(s.x1, bounds.left), x2 = std::min(s.x2, bounds.right);
        if (x1 >= x2) continue;
        const double cx = x1 + 0.5 - corners[0].x, cy = y + 0.5 - corners[0].y;
        const long long X = fixed(sx + (ux * cx + uy * cy) * sw);
        const long long Y = fixed(sy + (vx * cx + vy * cy) * sh);
        // Straight into the row without a clip region.
        if (!clip_) {
          SampleRun(rows, X, Y, dX, dY, x2 - x1, valid, bitmap_->Row(y) + x1);
          continue;
        }
        line.resize(size_t(x2 - x1));
        SampleRun(rows, X, Y, dX, dY, x2 - x1, valid, line.data());
        PutRow(y, x1, x2, line.data());
      }
    });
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
  const double det = a * (e - f * h) - b * (d - f * g) + c * (d * h - e * g);
  if (!(std::fabs(det) > 1e-12) || !std::isfinite(det)) return false;
  const int sw = part.width(), sh = part.height();
  // Source position of a destination point (x, y), in source pixels:
  // X = (A x + B y + C) / (G x + H y + I) and likewise Y, with the source's
  // size folded into the numerators.
  const Projective map{(e - f * h) * sw, (c * h - b) * sw, (b * f - c * e) * sw,
                       (f * g - d) * sh, (a - c * g) * sh, (c * d - a * f) * sh,
                       d * h - e * g,    b * g - a * h,    a * e - b * d};

  Bitmap& target = dest.bitmap();
  const Rect bounds = target.bounds();
  int top, bottom;
  VisibleRows(dest, top, bottom);
  const Rect extent = Extent(corners);
  top = std::max(top, extent.top);
  bottom = std::min(bottom, extent.bottom);
  if (top >= bottom) return true;
  const uint32_t* base = source.Row(part.top) + part.left;
  const size_t stride = size_t(source.width());
  // Without a clip region the pixels go straight into the destination row;
  // through one they are gathered first and written in runs.
  const bool direct = dest.clip() == nullptr;
  const long long width = std::clamp<long long>((long long)extent.right - extent.left, 0, bounds.width());
  ParallelRows(top, bottom, width * (bottom - top), [&](int first, int last) {
    std::vector<uint32_t> line;
    std::array<int, kChunk> cols, lines;
    ScanPolygon(corners, FillMode::kWinding, first, last, [&](int y, std::span<const Span> spans) {
      for (const Span& s : spans) {
        const int xa = std::max(s.x1, bounds.left), xb = std::min(s.x2, bounds.right);
        if (xa >= xb) continue;
        uint32_t* out;
        if (direct) {
          out = target.Row(y) + xa;
        } else {
          line.resize(size_t(xb - xa));
          out = line.data();
        }
        // Runs of pixels that map into the source are written together; a
        // centre outside it (a crossed quadrilateral) is skipped.
        int run = xa;
        for (int x = xa; x < xb; x += kChunk) {
          const int n = std::min(kChunk, xb - x);
          auto at = [&](int i) { return base + size_t(lines[size_t(i)]) * stride + size_t(cols[size_t(i)]); };
          if (MapRun(map, x, y, n, sw, sh, cols.data(), lines.data()) && direct) {
            // A foreshortened face reads the source sparsely and on a
            // slant, which the hardware's prefetcher does not follow.
            constexpr int kAhead = 64;
            for (int i = 0; i < n; ++i) {
              if (i + kAhead < n) __builtin_prefetch(at(i + kAhead));
              out[x - xa + i] = *at(i);
            }
            continue;
          }
          for (int i = 0; i < n; ++i) {
            if (cols[size_t(i)] >= 0) {
              out[x - xa + i] = *at(i);
              continue;
            }
            if (!direct && x + i > run) dest.PutRow(y, run, x + i, out + (run - xa));
            run = x + i + 1;
          }
        }
        if (!direct && xb > run) dest.PutRow(y, run, xb, out + (run - xa));
      }
    });
  });
  return true;
}

}  // namespace lumivane::platform::raster
