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

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/raster/canvas.h"
#include "platform/raster/parallel_rows.h"
#include "platform/raster/vector_clones.h"

namespace lumivane::platform::raster {

namespace {

constexpr int kWeightBits = 12;
constexpr int kWeightOne = 1 << kWeightBits;

struct Taps {
  int first_dest = 0;  // destination index of entry 0
  int max_taps = 0;    // stride of `index` and `weight`
  int lo = 0, hi = 0;  // the source indices used: [lo, hi)
  // With at most two taps: both indices and the second weight in 8 bits
  // (the first is 256 minus it), for the packed horizontal pass.
  std::vector<int> first, second, weight8;
  std::vector<int> count;
  std::vector<int> index;  // source indices, absolute
  std::vector<int> weight;
  // A shrink's taps are consecutive source pixels: for each destination
  // pixel its first pair of them in `pair_weight` (two 16-bit weights in one
  // word, the second 0 past the last tap); entry size() ends the last pixel.
  std::vector<int> pair_start;
  std::vector<int32_t> pair_weight;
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
  t.lo = *std::min_element(t.index.begin(), t.index.end());
  t.hi = *std::max_element(t.index.begin(), t.index.end()) + 1;
  if (shrink) {
    t.pair_start.assign(size_t(count) + 1, 0);
    for (int i = 0; i < count; ++i) {
      const int* idx = t.Index(i);
      const int* wt = t.Weight(i);
      const int n = t.count[size_t(i)];
      t.pair_start[size_t(i)] = int(t.pair_weight.size());
      for (int k = 0; k < n; k += 2) {
        const int second = k + 1 < n ? wt[k + 1] : 0;
        t.pair_weight.push_back(int32_t((uint32_t(wt[k]) & 0xFFFFu) | (uint32_t(second) << 16)));
      }
      // Consecutive indices from the first one: the box filter adds each
      // source pixel once, in order.
      for (int k = 1; k < n; ++k)
        if (idx[k] != idx[0] + k) t.pair_start.clear();
      if (t.pair_start.empty()) break;
    }
    if (!t.pair_start.empty()) t.pair_start[size_t(count)] = int(t.pair_weight.size());
  }
  if (t.max_taps <= 2) {
    t.first.resize(size_t(count));
    t.second.resize(size_t(count));
    t.weight8.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
      const bool two = t.count[size_t(i)] > 1;
      t.first[size_t(i)] = t.Index(i)[0];
      t.second[size_t(i)] = t.Index(i)[two ? 1 : 0];
      t.weight8[size_t(i)] = two ? (t.Weight(i)[1] + 8) >> 4 : 0;
    }
  }
  return t;
}

// Horizontal pass, 8-bit pixels in, 16-bit channels out (value x 16).
void Horizontal8(const uint32_t* src, const Taps& t, uint16_t* out) {
  if (t.max_taps <= 2) {
    // Two taps at most (enlarging, or nearest): the four channels of a pixel
    // as 16-bit lanes of one 64-bit word, weighted with 8-bit weights, so one
    // multiply serves every channel. 255 * 256 fits a lane; a single tap of
    // full weight stays exact.
    // Each source pixel is spread once; enlarging reads it several times.
    thread_local std::vector<uint64_t> spread;
    spread.resize(size_t(t.hi - t.lo));
    for (int k = t.lo; k < t.hi; ++k) {
      uint64_t x = src[k];
      x = (x | (x << 16)) & 0x0000FFFF0000FFFFULL;
      spread[size_t(k - t.lo)] = (x | (x << 8)) & 0x00FF00FF00FF00FFULL;
    }
    const uint64_t* sp = spread.data() - t.lo;
    for (int i = 0; i < t.size(); ++i) {
      const uint64_t w1 = uint64_t(t.weight8[size_t(i)]);
      const uint64_t v =
          ((sp[t.first[size_t(i)]] * (256 - w1) + sp[t.second[size_t(i)]] * w1) >> 4) & 0x0FFF0FFF0FFF0FFFULL;
      std::memcpy(out + 4 * i, &v, sizeof v);
    }
    return;
  }
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  if (!t.pair_start.empty()) {
    // A shrink over consecutive source pixels (every box filter's): two
    // neighbours are read at once and their channels interleaved (b_k,
    // b_k+1, g_k, g_k+1, ...), so one multiply-add with a prepared pair of
    // weights takes two taps. A weight trimmed below zero (long shrinks) is
    // masked to its own lane. The sums are those of the loop below.
    for (int i = 0; i < t.size(); ++i) {
      const uint32_t* p = src + t.Index(i)[0];
      const int n = t.count[size_t(i)];
      const int32_t* w = t.pair_weight.data() + t.pair_start[size_t(i)];
      __m128i acc = _mm_set1_epi32(128);
      int k = 0;
      for (; k + 1 < n; k += 2, ++w) {
        const __m128i two = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + k)), zero);
        acc = _mm_add_epi32(
            acc, _mm_madd_epi16(_mm_unpacklo_epi16(two, _mm_srli_si128(two, 8)), _mm_set1_epi32(*w)));
      }
      // A last tap alone: its neighbour may lie past the row.
      if (k < n) {
        const __m128i one = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(p[k])), zero);
        acc = _mm_add_epi32(acc, _mm_madd_epi16(_mm_unpacklo_epi16(one, zero), _mm_set1_epi32(*w)));
      }
      const __m128i v = _mm_insert_epi16(_mm_packs_epi32(_mm_srli_epi32(acc, 8), zero), 0, 3);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 4 * i), v);
    }
    return;
  }
#endif
  // Any other shrink, and machines without SSE2.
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
#if defined(__SSE2__)
  // Two taps at a time: their channels interleaved in 16-bit lanes, times
  // the two weights, summed into 32 bits by one multiply-add. Channels (at
  // most 255 x 16) and weights (at most 4096) fit signed 16-bit lanes; the
  // sums are those of the loop below. A weight trimmed below zero (long
  // shrinks) is masked to its own lane.
  const __m128i zero = _mm_setzero_si128();
  for (int i = 0; i < t.size(); ++i) {
    const int* idx = t.Index(i);
    const int* wt = t.Weight(i);
    const int n = t.count[size_t(i)];
    __m128i acc = _mm_set1_epi32(32768);
    int k = 0;
    for (; k + 1 < n; k += 2) {
      const __m128i p0 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + 4 * size_t(idx[k])));
      const __m128i p1 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + 4 * size_t(idx[k + 1])));
      const __m128i w = _mm_set1_epi32(int((uint32_t(wt[k]) & 0xFFFFu) | (uint32_t(wt[k + 1]) << 16)));
      acc = _mm_add_epi32(acc, _mm_madd_epi16(_mm_unpacklo_epi16(p0, p1), w));
    }
    if (k < n) {
      const __m128i p0 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + 4 * size_t(idx[k])));
      acc = _mm_add_epi32(acc, _mm_madd_epi16(_mm_unpacklo_epi16(p0, zero), _mm_set1_epi32(wt[k])));
    }
    const __m128i channels = _mm_srli_epi32(acc, 16);
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(channels, zero), zero);
    out[i] = Bitmap::kOpaque | (uint32_t(_mm_cvtsi128_si32(bytes)) & 0xFFFFFFu);
  }
#else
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
#endif
}

// The vertical passes weigh whole rows with one set of weights; they work in
// chunks that stay in the first-level cache, on local accumulators the
// compiler can vectorise.
constexpr int kChunk = 512;

// The vertical passes are plain multiply-adds on 32-bit lanes, which SSE2
// lacks: they get an AVX2 build too.

// Vertical pass: 8-bit bytes in, 16-bit channels (value x 16) out.
LUMIVANE_VECTOR_CLONES
void Vertical8(const uint8_t* const* rows, const int* wt, int taps, int bytes, uint16_t* out) {
  uint32_t acc[kChunk];
  for (int base = 0; base < bytes; base += kChunk) {
    const int m = std::min(kChunk, bytes - base);
    const uint8_t* r0 = rows[0] + base;
    const uint32_t w0 = uint32_t(wt[0]);
    for (int j = 0; j < m; ++j) acc[j] = w0 * r0[j];
    for (int k = 1; k < taps; ++k) {
      const uint8_t* row = rows[k] + base;
      const uint32_t w = uint32_t(wt[k]);
      for (int j = 0; j < m; ++j) acc[j] += w * row[j];
    }
    for (int j = 0; j < m; ++j) out[base + j] = uint16_t((acc[j] + 128) >> 8);
  }
}

// Vertical pass: 16-bit channels in, final pixels out.
LUMIVANE_VECTOR_CLONES
void Vertical16(const uint16_t* const* rows, const int* wt, int taps, int pixels, uint32_t* out) {
  uint32_t acc[kChunk];
  const int elems = pixels * 4;
  for (int base = 0; base < elems; base += kChunk) {
    const int m = std::min(kChunk, elems - base);
    const uint16_t* r0 = rows[0] + base;
    const uint32_t w0 = uint32_t(wt[0]);
    for (int j = 0; j < m; ++j) acc[j] = w0 * r0[j];
    for (int k = 1; k < taps; ++k) {
      const uint16_t* row = rows[k] + base;
      const uint32_t w = uint32_t(wt[k]);
      for (int j = 0; j < m; ++j) acc[j] += w * row[j];
    }
    uint32_t* o = out + base / 4;
    for (int i = 0; i < m / 4; ++i) {
      const uint32_t* a = acc + 4 * i;
      o[i] = Bitmap::kOpaque | (((a[2] + 32768) >> 16) << 16) | (((a[1] + 32768) >> 16) << 8) |
             ((a[0] + 32768) >> 16);
    }
  }
}

// Whether an axis is copied 1:1: one full-weight tap per pixel, on
// consecutive source pixels.
bool Identity(const Taps& t) {
  for (int i = 0; i < t.size(); ++i)
    if (t.count[size_t(i)] != 1 || t.Index(i)[0] != t.Index(0)[0] + i) return false;
  return true;
}

// 16-bit channels (value x 16) to final pixels: what either second pass
// gives with a single full-weight tap, (4096 v + 32768) >> 16.
void Pack16(const uint16_t* src, int pixels, uint32_t* out) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i half = _mm_set1_epi16(8);
  const __m128i opaque = _mm_set1_epi32(int(Bitmap::kOpaque));
  for (; i + 4 <= pixels; i += 4) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * size_t(i)));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * size_t(i) + 8));
    const __m128i bytes = _mm_packus_epi16(_mm_srli_epi16(_mm_add_epi16(a, half), 4),
                                           _mm_srli_epi16(_mm_add_epi16(b, half), 4));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_or_si128(bytes, opaque));
  }
#endif
  for (; i < pixels; ++i) {
    const uint16_t* p = src + 4 * size_t(i);
    out[i] = Bitmap::kOpaque | (uint32_t((p[2] + 8) >> 4) << 16) | (uint32_t((p[1] + 8) >> 4) << 8) |
             uint32_t((p[0] + 8) >> 4);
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

  // Source columns and rows the taps reach.
  const int col_lo = *std::min_element(tx.index.begin(), tx.index.end());
  const int col_hi = *std::max_element(tx.index.begin(), tx.index.end()) + 1;
  const int row_lo = *std::min_element(ty.index.begin(), ty.index.end());
  const int row_hi = *std::max_element(ty.index.begin(), ty.index.end()) + 1;
  const int src_cols = col_hi - col_lo;
  const int src_rows = row_hi - row_lo;

  const long long work = (long long)out_w * out_h;
  // Without a clip region the rows are written straight into the bitmap;
  // through one they are made in `line` and written through it.
  const auto Out = [&](int i, std::vector<uint32_t>& line) {
    return clip_ ? line.data() : bitmap_->Row(y_lo + i) + x_lo;
  };
  const auto Put = [&](int i, const std::vector<uint32_t>& line) {
    if (clip_) PutRow(y_lo + i, x_lo, x_hi, line.data());
  };
  if (out_h < src_rows) {
    // Vertical first: each destination row from a few whole source rows.
    Taps shifted = tx;
    for (int& i : shifted.index) i -= col_lo;
    const bool columns_kept = Identity(tx);
    ParallelRows(0, out_h, work, [&](int first, int last) {
      std::vector<uint16_t> mid(size_t(src_cols) * 4);
      std::vector<uint32_t> line(static_cast<size_t>(out_w));
      std::vector<const uint8_t*> rows(size_t(ty.max_taps));
      for (int i = first; i < last; ++i) {
        const int* idx = ty.Index(i);
        for (int k = 0; k < ty.count[size_t(i)]; ++k)
          rows[size_t(k)] = source.RowBytes(idx[k]) + size_t(col_lo) * 4;
        Vertical8(rows.data(), ty.Weight(i), ty.count[size_t(i)], src_cols * 4, mid.data());
        if (columns_kept)
          Pack16(mid.data(), out_w, Out(i, line));
        else
          Horizontal16(mid.data(), shifted, Out(i, line));
        Put(i, line);
      }
    });
    return true;
  }
  // Horizontal first: each destination row from a few horizontally filtered
  // source rows. Consecutive destination rows reuse most of them, so a few
  // cached rows serve: a source row is filtered once while it is needed.
  const size_t row_elems = size_t(out_w) * 4;
  if (Identity(ty)) {
    // Rows kept: each is filtered once and packed.
    ParallelRows(0, out_h, work, [&](int first, int last) {
      std::vector<uint16_t> mid(row_elems);
      std::vector<uint32_t> line(static_cast<size_t>(out_w));
      for (int i = first; i < last; ++i) {
        Horizontal8(source.Row(ty.Index(i)[0]), tx, mid.data());
        Pack16(mid.data(), out_w, Out(i, line));
        Put(i, line);
      }
    });
    return true;
  }
  const int slot_count = ty.max_taps * 2;
  ParallelRows(0, out_h, work, [&](int first, int last) {
    std::vector<uint16_t> cache(size_t(slot_count) * row_elems);
    std::vector<int> cached(size_t(slot_count), -1);
    std::vector<const uint16_t*> rows(size_t(ty.max_taps));
    std::vector<uint32_t> line(static_cast<size_t>(out_w));
    for (int i = first; i < last; ++i) {
      const int* idx = ty.Index(i);
      const int taps = ty.count[size_t(i)];
      for (int k = 0; k < taps; ++k) {
        int slot = int(std::find(cached.begin(), cached.end(), idx[k]) - cached.begin());
        if (slot == slot_count) {
          // Reuse a slot whose row this destination row does not need.
          for (slot = 0; slot < slot_count; ++slot) {
            if (std::find(idx, idx + taps, cached[size_t(slot)]) == idx + taps) break;
          }
          cached[size_t(slot)] = idx[k];
          Horizontal8(source.Row(idx[k]), tx, &cache[size_t(slot) * row_elems]);
        }
        rows[size_t(k)] = &cache[size_t(slot) * row_elems];
      }
      Vertical16(rows.data(), ty.Weight(i), taps, out_w, Out(i, line));
      Put(i, line);
    }
  });
  return true;
}

}  // namespace lumivane::platform::raster
