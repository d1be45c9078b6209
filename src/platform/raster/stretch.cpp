// StretchBlt: a separable resampler. Each axis gets a table of taps (source
// index and weight, the weights of one destination pixel summing to 4096)
// for the visible destination pixels only; the picture is then filtered
// along one axis into 16-bit intermediate rows (value x 16) and along the
// other into the destination. A vertical shrink goes first, so the
// per-pixel tap loop (the costly one) runs on as few rows as possible.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/raster/canvas.h"

namespace lumivane::platform::raster {

namespace {

constexpr int kWeightBits = 12;
constexpr int kWeightOne = 1 << kWeightBits;

struct Taps {
  int first_dest = 0;  // destination index of entry 0
  int max_taps = 0;    // stride of `index` and `weight`
  std::vector<int> count;
  std::vector<int> index;  // source indices, absolute
  std::vector<int> weight;
  int size() const { return int(count.size()); }
  const int* Index(int i) const { return &index[size_t(i) * size_t(max_taps)]; }
  const int* Weight(int i) const { return &weight[size_t(i) * size_t(max_taps)]; }
};

// One axis of a stretch: destination [d0, d0 + n) from source [s0, s0 + m),
// mirrored or not; samples are taken from the valid source [v0, v1).
struct Axis {
  long long d0, n, s0, m;
  bool mirror;
  int v0, v1;

  // Source position of destination coordinate `t` (in [0, n]) along the axis.
  double SourceAt(double t) const {
    if (mirror) t = double(n) - t;
    return double(s0) + t * double(m) / double(n);
  }
};

// The visible destination range [lo, hi): inside [vis_lo, vis_hi) and with
// the pixel centre mapping into the valid source.
bool VisibleRange(const Axis& a, int vis_lo, int vis_hi, int& lo, int& hi) {
  lo = int(std::max<long long>(vis_lo, a.d0));
  hi = int(std::min<long long>(vis_hi, a.d0 + a.n));
  while (lo < hi) {
    const double c = a.SourceAt(lo - a.d0 + 0.5);
    if (c >= a.v0 && c < a.v1) break;
    ++lo;
  }
  while (hi > lo) {
    const double c = a.SourceAt(hi - 1 - a.d0 + 0.5);
    if (c >= a.v0 && c < a.v1) break;
    --hi;
  }
  return lo < hi;
}

Taps MakeTaps(const Axis& a, int lo, int hi, StretchMode mode) {
  Taps t;
  t.first_dest = lo;
  const int count = hi - lo;
  const bool shrink = a.m > a.n && mode == StretchMode::kHalftone;
  const bool nearest = mode != StretchMode::kHalftone;
  t.max_taps = nearest ? 1 : shrink ? int(std::ceil(double(a.m) / double(a.n))) + 2 : 2;
  t.count.assign(size_t(count), 0);
  t.index.assign(size_t(count) * size_t(t.max_taps), a.v0);
  t.weight.assign(size_t(count) * size_t(t.max_taps), 0);
  std::vector<double> w(static_cast<size_t>(t.max_taps));
  for (int i = 0; i < count; ++i) {
    const double rel = double(lo + i - a.d0);
    int* idx = &t.index[size_t(i) * size_t(t.max_taps)];
    int* wt = &t.weight[size_t(i) * size_t(t.max_taps)];
    int n = 0;
    auto add = [&](long long k, double weight) {
      const int clamped = int(std::clamp<long long>(k, a.v0, a.v1 - 1));
      for (int j = 0; j < n; ++j) {
        if (idx[j] == clamped) {
          w[size_t(j)] += weight;
          return;
        }
      }
      idx[n] = clamped;
      w[size_t(n++)] = weight;
    };
    if (nearest) {
      add((long long)std::floor(a.SourceAt(rel + 0.5)), 1.0);
    } else if (shrink) {
      // Box filter: every source pixel under the destination pixel's
      // footprint, weighted by how much of it is covered.
      double u0 = a.SourceAt(rel), u1 = a.SourceAt(rel + 1);
      if (u0 > u1) std::swap(u0, u1);
      for (long long k = (long long)std::floor(u0); double(k) < u1 && n < t.max_taps; ++k) {
        const double cover = std::min(u1, double(k + 1)) - std::max(u0, double(k));
        if (cover > 0) add(k, cover);
      }
    } else {
      // Linear interpolation at the pixel centre; exact at 1:1.
      const double c = a.SourceAt(rel + 0.5) - 0.5;
      const double k = std::floor(c);
      const double f = c - k;
      add((long long)k, 1.0 - f);
      if (f > 0) add((long long)k + 1, f);
    }
    // Integer weights summing to exactly kWeightOne.
    double total = 0;
    for (int j = 0; j < n; ++j) total += w[size_t(j)];
    int sum = 0, biggest = 0;
    for (int j = 0; j < n; ++j) {
      wt[j] = int(std::lround(w[size_t(j)] / total * kWeightOne));
      sum += wt[j];
      if (wt[j] > wt[biggest]) biggest = j;
    }
    wt[biggest] += kWeightOne - sum;
    t.count[size_t(i)] = n;
  }
  return t;
}

// Horizontal pass, 8-bit pixels in, 16-bit channels out (value x 16).
void Horizontal8(const uint32_t* src, const Taps& t, uint16_t* out) {
  for (int i = 0; i < t.size(); ++i) {
    const int* idx = t.Index(i);
    const int* wt = t.Weight(i);
    uint32_t b = 0, g = 0, r = 0;
    for (int k = 0; k < t.count[size_t(i)]; ++k) {
      const uint32_t p = src[idx[k]];
      const uint32_t w = uint32_t(wt[k]);
      b += w * (p & 0xFF);
      g += w * ((p >> 8) & 0xFF);
      r += w * ((p >> 16) & 0xFF);
    }
    out[4 * i + 0] = uint16_t((b + 128) >> 8);
    out[4 * i + 1] = uint16_t((g + 128) >> 8);
    out[4 * i + 2] = uint16_t((r + 128) >> 8);
    out[4 * i + 3] = 0;
  }
}

// Horizontal pass, 16-bit channels in, final pixels out.
void Horizontal16(const uint16_t* src, const Taps& t, uint32_t* out) {
  for (int i = 0; i < t.size(); ++i) {
    const int* idx = t.Index(i);
    const int* wt = t.Weight(i);
    uint32_t b = 0, g = 0, r = 0;
    for (int k = 0; k < t.count[size_t(i)]; ++k) {
      const uint16_t* p = src + 4 * size_t(idx[k]);
      const uint32_t w = uint32_t(wt[k]);
      b += w * p[0];
      g += w * p[1];
      r += w * p[2];
    }
    out[i] = Bitmap::kOpaque | (((r + 32768) >> 16) << 16) | (((g + 32768) >> 16) << 8) | ((b + 32768) >> 16);
  }
}

// Vertical pass over whole rows with one set of weights: 8-bit bytes in,
// 16-bit channels out. `rows` point at the first needed byte.
void Vertical8(const uint8_t* const* rows, const int* wt, int taps, int bytes, uint16_t* out) {
  std::vector<uint32_t> acc(size_t(bytes), 0);
  for (int k = 0; k < taps; ++k) {
    const uint8_t* row = rows[k];
    const uint32_t w = uint32_t(wt[k]);
    for (int j = 0; j < bytes; ++j) acc[size_t(j)] += w * row[j];
  }
  for (int j = 0; j < bytes; ++j) out[j] = uint16_t((acc[size_t(j)] + 128) >> 8);
}

// Vertical pass: 16-bit channels in, final pixels out.
void Vertical16(const uint16_t* const* rows, const int* wt, int taps, int pixels, uint32_t* out,
                std::vector<uint32_t>& acc) {
  acc.assign(size_t(pixels) * 4, 0);
  for (int k = 0; k < taps; ++k) {
    const uint16_t* row = rows[k];
    const uint32_t w = uint32_t(wt[k]);
    for (size_t j = 0; j < acc.size(); ++j) acc[j] += w * row[j];
  }
  for (int i = 0; i < pixels; ++i) {
    const uint32_t* a = &acc[size_t(i) * 4];
    out[i] = Bitmap::kOpaque | (((a[2] + 32768) >> 16) << 16) | (((a[1] + 32768) >> 16) << 8) |
             ((a[0] + 32768) >> 16);
  }
}

}  // namespace

bool Canvas::StretchBlt(int x, int y, int w, int h, const Bitmap& source, int sx, int sy, int sw, int sh) {
  if (w == 0 || h == 0 || sw == 0 || sh == 0) return false;
  if (source.empty() || bitmap_->empty()) return true;
  auto axis = [](long long d, long long dn, long long s, long long sn, int limit) {
    Axis a;
    a.d0 = std::min(d, d + dn);
    a.n = std::llabs(dn);
    a.s0 = std::min(s, s + sn);
    a.m = std::llabs(sn);
    a.mirror = (dn < 0) != (sn < 0);
    a.v0 = int(std::clamp<long long>(a.s0, 0, limit));
    a.v1 = int(std::clamp<long long>(a.s0 + a.m, 0, limit));
    return a;
  };
  const Axis ax = axis(x, w, sx, sw, source.width());
  const Axis ay = axis(y, h, sy, sh, source.height());
  if (ax.v0 >= ax.v1 || ay.v0 >= ay.v1) return true;

  // Only what the bitmap and the clip can show.
  Rect vis = bitmap_->bounds();
  if (clip_) vis = Intersect(vis, clip_->extents());
  int x_lo, x_hi, y_lo, y_hi;
  if (!VisibleRange(ax, vis.left, vis.right, x_lo, x_hi) ||
      !VisibleRange(ay, vis.top, vis.bottom, y_lo, y_hi)) {
    return true;
  }
  if (&source == bitmap_) {
    const Bitmap copy = source;
    return StretchBlt(x, y, w, h, copy, sx, sy, sw, sh);
  }
  const Taps tx = MakeTaps(ax, x_lo, x_hi, stretch_mode_);
  const Taps ty = MakeTaps(ay, y_lo, y_hi, stretch_mode_);
  const int out_w = x_hi - x_lo;
  const int out_h = y_hi - y_lo;
  std::vector<uint32_t> line(static_cast<size_t>(out_w));

  // Source columns and rows the taps reach.
  const int col_lo = *std::min_element(tx.index.begin(), tx.index.end());
  const int col_hi = *std::max_element(tx.index.begin(), tx.index.end()) + 1;
  const int row_lo = *std::min_element(ty.index.begin(), ty.index.end());
  const int row_hi = *std::max_element(ty.index.begin(), ty.index.end()) + 1;
  const int src_cols = col_hi - col_lo;
  const int src_rows = row_hi - row_lo;

  (void)src_cols;
  if (out_h < src_rows) {
    // Vertical first: each destination row from a few whole source rows.
    std::vector<uint16_t> mid(size_t(src_cols) * 4);
    std::vector<const uint8_t*> rows(size_t(ty.max_taps));
    Taps shifted = tx;
    for (int& i : shifted.index) i -= col_lo;
    for (int i = 0; i < out_h; ++i) {
      const int* idx = ty.Index(i);
      for (int k = 0; k < ty.count[size_t(i)]; ++k)
        rows[size_t(k)] = source.RowBytes(idx[k]) + size_t(col_lo) * 4;
      Vertical8(rows.data(), ty.Weight(i), ty.count[size_t(i)], src_cols * 4, mid.data());
      Horizontal16(mid.data(), shifted, line.data());
      PutRow(y_lo + i, x_lo, x_hi, line.data());
    }
    return true;
  }
  // Horizontal first: every needed source row once, then each destination
  // row from a few of them.
  std::vector<uint16_t> mid(size_t(src_rows) * size_t(out_w) * 4);
  for (int r = 0; r < src_rows; ++r)
    Horizontal8(source.Row(row_lo + r), tx, &mid[size_t(r) * size_t(out_w) * 4]);
  std::vector<const uint16_t*> rows(size_t(ty.max_taps));
  std::vector<uint32_t> acc;
  for (int i = 0; i < out_h; ++i) {
    const int* idx = ty.Index(i);
    for (int k = 0; k < ty.count[size_t(i)]; ++k)
      rows[size_t(k)] = &mid[size_t(idx[k] - row_lo) * size_t(out_w) * 4];
    Vertical16(rows.data(), ty.Weight(i), ty.count[size_t(i)], out_w, line.data(), acc);
    PutRow(y_lo + i, x_lo, x_hi, line.data());
  }
  return true;
}

}  // namespace lumivane::platform::raster
