// Separable resampling: a horizontal pass into 8-bit intermediate rows, then
// a vertical pass, each with integer weights (14 bits) computed once per
// column or row. The inner loops use SSE2, present on every x86-64.
#include "platform/imageio/resample.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lumivane::platform {
namespace {

// Weights are 14-bit fixed point, with kOne = 16384 standing for 1.0. Sums start at kOne / 2 so
// the final shift rounds to nearest.
constexpr int kShift = 14;
constexpr int kOne = 1 << kShift;

// Weighted sums taps by their weights. Min and Max take the darkest or brightest value of each
// channel over the covered source span.
enum class Mode { Weighted, Min, Max };

// support is the kernel's half-width in source pixels at scale 1. widen stretches both the kernel
// and its support by 1/scale when shrinking, so every covered source pixel contributes.
struct Kernel {
  double support;
  double (*weight)(double);
  bool widen;  // spread over every covered source pixel when shrinking
};

// The interval is half-open, so a sample exactly 0.5 away counts on one side only.
double Box(double x) { return x > -0.5 && x <= 0.5 ? 1.0 : 0.0; }
double Triangle(double x) {
  x = std::fabs(x);
  return x < 1 ? 1 - x : 0;
}
double Hermite(double x) {
  x = std::fabs(x);
  return x < 1 ? (2 * x - 3) * x * x + 1 : 0;
}
double Bell(double x) {
  x = std::fabs(x);
  if (x < 0.5) return 0.75 - x * x;
  if (x < 1.5) return 0.5 * (x - 1.5) * (x - 1.5);
  return 0;
}
double BSpline(double x) {
  x = std::fabs(x);
  if (x < 1) return 0.5 * x * x * x - x * x + 2.0 / 3.0;
  if (x < 2) return (2 - x) * (2 - x) * (2 - x) / 6.0;
  return 0;
}
double Sinc(double x) {
  if (x == 0) return 1;
  x *= M_PI;
  return std::sin(x) / x;
}
double Lanczos3(double x) { return std::fabs(x) < 3 ? Sinc(x) * Sinc(x / 3) : 0; }
// The two-parameter cubic family: b = c = 1/3 gives Mitchell, and b = 0, c = 0.5 gives
// Catmull-Rom. It is zero from 2 on, matching their support of 2.
double Cubic(double x, double b, double c) {
  x = std::fabs(x);
  if (x < 1) return ((12 - 9 * b - 6 * c) * x * x * x + (-18 + 12 * b + 6 * c) * x * x + (6 - 2 * b)) / 6;
  if (x < 2)
    return ((-b - 6 * c) * x * x * x + (6 * b + 30 * c) * x * x + (-12 * b - 48 * c) * x + (8 * b + 24 * c)) /
           6;
  return 0;
}
double Mitchell(double x) { return Cubic(x, 1.0 / 3, 1.0 / 3); }
double CatmullRom(double x) { return Cubic(x, 0, 0.5); }

struct Plan {
  Mode mode = Mode::Weighted;
  bool nearest = false;
  // Without a matching case the plan stays a widened triangle.
  Kernel kernel{1, Triangle, true};
};

Plan PlanFor(TResampleFilter filter) {
  Plan p;
  switch (filter) {
    case rfNone:
    case rfNearest:
    case rfWICNearestNeighbor:
      p.nearest = true;
      break;
    // Unlike the linear filters below, this triangle is not widened, so a shrink only blends the
    // two nearest source pixels of each destination pixel.
    case rfFastLinear:
      p.kernel = {1, Triangle, false};
      break;
    case rfTriangle:
    case rfLinear:
    case rfBilinear:
    case rfWICLinear:
      p.kernel = {1, Triangle, true};
      break;
    case rfHermite:
      p.kernel = {1, Hermite, true};
      break;
    case rfBell:
      p.kernel = {1.5, Bell, true};
      break;
    case rfBSpline:
      p.kernel = {2, BSpline, true};
      break;
    case rfLanczos3:
      p.kernel = {3, Lanczos3, true};
      break;
    case rfMitchell:
      p.kernel = {2, Mitchell, true};
      break;
    case rfBicubic:
    case rfWICCubic:
    case rfWICCubicHQ:
      p.kernel = {2, CatmullRom, true};
      break;
    // A box of half-width 0.5, widened when shrinking, which averages the covered area.
    case rfWICFant:
      p.kernel = {0.5, Box, true};
      break;
    case rfProjectBW:
      p.mode = Mode::Min;
      break;
    case rfProjectWB:
      p.mode = Mode::Max;
      break;
  }
  return p;
}

// Source taps of each destination index d0..d1-1 along one axis: `count`
// pixels from `start`, with weights summing to kOne. Counts are padded to an
// even number (with zero weights, kept inside the source) for the paired
// SIMD loops.
struct Taps {
  std::vector<int> start;
  std::vector<int> count;
  std::vector<int16_t> weights;  // `stride` per destination index
  std::vector<int32_t> pairs;    // the same weights two by two, as SIMD multipliers take them
  int stride = 0;
};

Taps MakeTaps(int srcLen, int dstLen, int d0, int d1, const Plan& plan) {
  Taps t;
  const int n = d1 - d0;
  // A scale above 1 enlarges, below 1 shrinks.
  const double scale = double(dstLen) / srcLen;
  t.start.resize(n);
  t.count.resize(n);
  // These plans carry no weights (stride 0); only start and count are filled.
  if (plan.nearest || plan.mode != Mode::Weighted) {
    // One tap for nearest; the covered span for the min / max projections.
    t.stride = 0;
    for (int i = 0; i < n; ++i) {
      const int d = d0 + i;
      if (plan.nearest || scale >= 1) {
        // Maps the destination pixel's centre back to the source: shrinking 4 pixels to 2, d = 1
        // gives (1.5) / 0.5 = 3.
        t.start[i] = std::min(int((d + 0.5) / scale), srcLen - 1);
        t.count[i] = 1;
      } else {
        // Covers every source pixel the destination pixel overlaps: shrinking 10 to 4 (scale 0.4),
        // d = 1 spans source 2 to 4.
        const int a = std::min(int(d / scale), srcLen - 1);
        const int b = std::clamp(int(std::ceil((d + 1) / scale)), a + 1, srcLen);
        t.start[i] = a;
        t.count[i] = b - a;
      }
    }
    return t;
  }
  const double widen = plan.kernel.widen && scale < 1 ? 1 / scale : 1.0;
  const double support = plan.kernel.support * widen;
  // The margin beyond twice the support leaves room for floor and ceil at both ends and for a
  // padding tap, and the stride is kept even for the pair table. Shrinking by 4 with a triangle
  // gives support 4 and stride 11, rounded up to 12.
  t.stride = int(std::ceil(support * 2)) + 3;
  if (t.stride % 2) ++t.stride;
  t.weights.assign(size_t(n) * t.stride, 0);
  std::vector<double> w(t.stride);
  for (int i = 0; i < n; ++i) {
    // The destination pixel's centre in source coordinates: enlarging 2 times, d = 0 lands at
    // 0.25.
    const double centre = (d0 + i + 0.5) / scale;
    int a = std::max(int(std::floor(centre - support)), 0);
    int b = std::min(int(std::ceil(centre + support)), srcLen);
    if (b - a > t.stride) b = a + t.stride;
    double sum = 0;
    int used = 0;
    for (int j = a; j < b; ++j) {
      // Dividing by widen stretches the kernel over the wider span.
      w[j - a] = plan.kernel.weight((j + 0.5 - centre) / widen);
      sum += w[j - a];
      used = j - a + 1;
    }
    if (sum == 0) {
      // Nothing under the kernel (a box between pixels): take the nearest.
      a = std::clamp(int(centre), 0, srcLen - 1);
      w[0] = 1, sum = 1, used = 1;
    }
    int16_t* out = &t.weights[size_t(i) * t.stride];
    int total = 0, biggest = 0;
    for (int k = 0; k < used; ++k) {
      // Normalises by the float sum before rounding, so the kernel's own scale does not matter.
      out[k] = int16_t(std::lround(w[k] / sum * kOne));
      total += out[k];
      if (out[k] > out[biggest]) biggest = k;
    }
    // The rounding remainder goes to the largest tap so the weights sum to exactly kOne and a flat
    // colour passes unchanged. Three equal taps round to 5461 each, 16383 in all, and the first
    // gets the missing 1.
    out[biggest] = int16_t(out[biggest] + kOne - total);
    // Pad to an even count with a zero tap after, or before at the right
    // edge; a source too narrow for either keeps its odd count.
    if (used % 2 == 1 && a + used < srcLen) {
      out[used++] = 0;
    } else if (used % 2 == 1 && a > 0) {
      // Shifting right one slot stays within the row, since the stride leaves spare slots.
      for (int k = used; k > 0; --k) out[k] = out[k - 1];
      out[0] = 0;
      --a, ++used;
    }
    t.start[i] = a;
    t.count[i] = used;
  }
  // Packs each adjacent pair of weights into one 32-bit value, first weight low. _mm_madd_epi16
  // multiplies neighbouring 16-bit lanes by such a pair and adds them.
  t.pairs.resize(t.weights.size() / 2);
  for (size_t k = 0; k < t.pairs.size(); ++k)
    t.pairs[k] =
        int32_t(uint32_t(uint16_t(t.weights[2 * k])) | uint32_t(uint16_t(t.weights[2 * k + 1])) << 16);
  return t;
}

// Negative lobes (Lanczos, Catmull-Rom, Mitchell) can push a sum outside 0..255.
uint8_t Clamp8(int v) { return uint8_t(std::clamp(v, 0, 255)); }

template <typename Fn>
void ParallelRows(int rows, qint64 work, Fn fn) {
  // Threads are used only from 2^18 units of work on, capped at 4, the hardware count and the row
  // count. The calling thread takes the first band: 10 rows on 4 threads give bands of 3, 3, 3 and
  // 1.
  const unsigned hw = std::max(1u, std::thread::hardware_concurrency());
  const int threads = work < (1 << 18) ? 1 : int(std::min<unsigned>({hw, 4u, unsigned(rows)}));
  if (threads <= 1) {
    fn(0, rows);
    return;
  }
  std::vector<std::thread> pool;
  const int per = (rows + threads - 1) / threads;
  for (int t = 1; t < threads; ++t) {
    const int a = t * per, b = std::min(rows, a + per);
    if (a < b) pool.emplace_back([=] { fn(a, b); });
  }
  fn(0, std::min(rows, per));
  for (auto& th : pool) th.join();
}

// One destination pixel of a weighted horizontal tap set, without SIMD.
void WeightedPixel(const uint8_t* row, int start, int count, const int16_t* w, uint8_t* out) {
  // Alpha is not read; the output is always opaque.
  int b = kOne / 2, g = kOne / 2, r = kOne / 2;
  for (int k = 0; k < count; ++k) {
    const uint8_t* p = row + size_t(start + k) * 4;
    b += w[k] * p[0], g += w[k] * p[1], r += w[k] * p[2];
  }
  out[0] = Clamp8(b >> kShift), out[1] = Clamp8(g >> kShift), out[2] = Clamp8(r >> kShift), out[3] = 255;
}

#if defined(__SSE2__)
// Two neighbouring pixels as 16-bit pairs per channel: b0 b1 g0 g1 r0 r1 a0 a1.
inline __m128i PixelPairs(const uint8_t* p) {
  // Reads 8 bytes, two neighbouring pixels, and widens them to 16 bits. A madd with a weight pair
  // then gives one channel's two-pixel sum in each 32-bit lane.
  const __m128i px =
      _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), _mm_setzero_si128());
  return _mm_unpacklo_epi16(px, _mm_srli_si128(px, 8));
}

inline void StorePixel(__m128i acc, uint8_t* out) {
  acc = _mm_srai_epi32(acc, kShift);
  // Signed then unsigned saturation clamps each channel to 0..255, as Clamp8 does, and alpha is
  // then forced to 255.
  const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(acc, acc), acc);
  const uint32_t v = uint32_t(_mm_cvtsi128_si32(packed)) | 0xFF000000u;
  std::memcpy(out, &v, 4);
}
#endif

// Up to two rows at once (rowB may be null): the weights are loaded once
// for both.
void HorizontalRows(const uint8_t* rowA, const uint8_t* rowB, uint8_t* outA, uint8_t* outB, const Taps& t,
                    const Plan& plan) {
  const int n = int(t.start.size());
  // A nearest plan has exactly one tap per pixel, so whole pixels are copied.
  if (plan.nearest) {
    for (int i = 0; i < n; ++i) {
      const size_t from = size_t(t.start[i]) * 4;
      std::memcpy(outA + size_t(i) * 4, rowA + from, 4);
      if (rowB != nullptr) std::memcpy(outB + size_t(i) * 4, rowB + from, 4);
    }
    return;
  }
  for (int i = 0; i < n; ++i) {
    const int start = t.start[i], count = t.count[i];
    if (plan.mode == Mode::Weighted) {
      const int16_t* w = &t.weights[size_t(i) * t.stride];
#if defined(__SSE2__)
      // The paired loop needs an even count. The odd counts a very narrow source leaves go to the
      // plain loop.
      if (count % 2 == 0) {
        // The pair table's offset is whole because the stride is even.
        const int32_t* pairs = &t.pairs[size_t(i) * t.stride / 2];
        const uint8_t* pa = rowA + size_t(start) * 4;
        __m128i accA = _mm_set1_epi32(kOne / 2);
        if (rowB != nullptr) {
          const uint8_t* pb = rowB + size_t(start) * 4;
          __m128i accB = accA;
          for (int k = 0; k < count / 2; ++k) {
            // Each broadcast weight pair serves both rows.
            const __m128i ws = _mm_set1_epi32(pairs[k]);
            accA = _mm_add_epi32(accA, _mm_madd_epi16(PixelPairs(pa + 8 * k), ws));
            accB = _mm_add_epi32(accB, _mm_madd_epi16(PixelPairs(pb + 8 * k), ws));
          }
          StorePixel(accB, outB + size_t(i) * 4);
        } else {
          for (int k = 0; k < count / 2; ++k)
            accA = _mm_add_epi32(accA, _mm_madd_epi16(PixelPairs(pa + 8 * k), _mm_set1_epi32(pairs[k])));
        }
        StorePixel(accA, outA + size_t(i) * 4);
        continue;
      }
#endif
      WeightedPixel(rowA, start, count, w, outA + size_t(i) * 4);
      if (rowB != nullptr) WeightedPixel(rowB, start, count, w, outB + size_t(i) * 4);
      continue;
    }
    // Min or Max over the covered span, done for each row present.
    for (int r = 0; r < (rowB != nullptr ? 2 : 1); ++r) {
      const uint8_t* p = (r == 0 ? rowA : rowB) + size_t(start) * 4;
      uint8_t b = p[0], g = p[1], red = p[2];
      for (int k = 1; k < count; ++k) {
        const uint8_t* q = p + size_t(k) * 4;
        if (plan.mode == Mode::Max)
          b = std::max(b, q[0]), g = std::max(g, q[1]), red = std::max(red, q[2]);
        else
          b = std::min(b, q[0]), g = std::min(g, q[1]), red = std::min(red, q[2]);
      }
      uint8_t* out = (r == 0 ? outA : outB) + size_t(i) * 4;
      out[0] = b, out[1] = g, out[2] = red, out[3] = 255;
    }
  }
}

// One destination row from `count` intermediate rows.
void VerticalRow(const uint8_t* const* rows, int count, const int16_t* w, uint8_t* out, int width,
                 const Plan& plan) {
  const int bytes = width * 4;
  // For nearest the count is 1, so this only copies. For the projections each further row is
  // folded in byte by byte, alpha included.
  if (plan.nearest || plan.mode != Mode::Weighted) {
    std::memcpy(out, rows[0], bytes);
    for (int k = 1; k < count; ++k)
      for (int i = 0; i < bytes; ++i)
        out[i] = plan.mode == Mode::Max ? std::max(out[i], rows[k][i]) : std::min(out[i], rows[k][i]);
    return;
  }
  int i = 0;
#if defined(__SSE2__)
  // Each pass handles 16 bytes, four pixels, and acc[0] to acc[3] hold one pixel's four channels
  // each.
  if (count % 2 == 0) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i alpha = _mm_set1_epi32(int(0xFF000000u));
    for (; i + 16 <= bytes; i += 16) {
      __m128i acc[4];
      for (auto& a : acc) a = _mm_set1_epi32(kOne / 2);
      for (int k = 0; k < count; k += 2) {
        // The weights of rows k and k+1 packed as a pair, in the same order as the interleaved
        // samples.
        const __m128i ws = _mm_set1_epi32(int(uint16_t(w[k])) | int(w[k + 1]) << 16);
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[k] + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[k + 1] + i));
        const __m128i alo = _mm_unpacklo_epi8(a, zero), ahi = _mm_unpackhi_epi8(a, zero);
        const __m128i blo = _mm_unpacklo_epi8(b, zero), bhi = _mm_unpackhi_epi8(b, zero);
        acc[0] = _mm_add_epi32(acc[0], _mm_madd_epi16(_mm_unpacklo_epi16(alo, blo), ws));
        acc[1] = _mm_add_epi32(acc[1], _mm_madd_epi16(_mm_unpackhi_epi16(alo, blo), ws));
        acc[2] = _mm_add_epi32(acc[2], _mm_madd_epi16(_mm_unpacklo_epi16(ahi, bhi), ws));
        acc[3] = _mm_add_epi32(acc[3], _mm_madd_epi16(_mm_unpackhi_epi16(ahi, bhi), ws));
      }
      for (auto& a : acc) a = _mm_srai_epi32(a, kShift);
      const __m128i lo = _mm_packs_epi32(acc[0], acc[1]), hi = _mm_packs_epi32(acc[2], acc[3]);
      const __m128i v = _mm_or_si128(_mm_packus_epi16(lo, hi), alpha);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), v);
    }
  }
#endif
  // Finishes the bytes the vector loop left (the last up to three pixels, or all of them for an
  // odd count). Every fourth byte is alpha and is set to 255.
  for (; i < bytes; ++i) {
    if (i % 4 == 3) {
      out[i] = 255;
      continue;
    }
    int acc = kOne / 2;
    for (int k = 0; k < count; ++k) acc += w[k] * rows[k][i];
    out[i] = Clamp8(acc >> kShift);
  }
}

}  // namespace

TResampleFilter ResampleFilterFromInt(int value) {
  // Values outside rfNone..rfWICCubicHQ give rfNone, which is planned as nearest.
  return value >= rfNone && value <= rfWICCubicHQ ? TResampleFilter(value) : rfNone;
}

// Computes only `window` of the picture scaled to `scaledSize`, reading only the source rows its
// taps reach.
QImage ResampleWindow(const QImage& input, QSize scaledSize, QRect window, TResampleFilter filter) {
  window = window.intersected(QRect(QPoint(0, 0), scaledSize));
  if (input.isNull() || input.width() <= 0 || input.height() <= 0 || window.isEmpty()) return {};
  // Alpha is ignored: every output pixel is opaque.
  const QImage source =
      input.format() == QImage::Format_RGB32 ? input : input.convertToFormat(QImage::Format_RGB32);
  const Plan plan = PlanFor(filter);
  const Taps tx = MakeTaps(source.width(), scaledSize.width(), window.left(), window.right() + 1, plan);
  const Taps ty = MakeTaps(source.height(), scaledSize.height(), window.top(), window.bottom() + 1, plan);
  // Source rows the vertical taps reach, and the horizontal pass over them.
  int first = source.height(), last = 0;
  for (size_t i = 0; i < ty.start.size(); ++i)
    first = std::min(first, ty.start[i]), last = std::max(last, ty.start[i] + ty.count[i]);
  const int width = window.width();
  QImage mid(width, last - first, QImage::Format_RGB32);
  QImage out(window.size(), QImage::Format_RGB32);
  if (mid.isNull() || out.isNull()) return {};
  // Nearest and projection plans have stride 0; counting them as 1 keeps the work estimate above
  // zero.
  const qint64 taps = std::max(1, tx.stride);
  ParallelRows(mid.height(), qint64(width) * mid.height() * taps, [&](int a, int b) {
    // Steps by two so HorizontalRows loads each weight set once for a pair of rows. A band with an
    // odd number of rows does its last row alone.
    for (int y = a; y < b; y += 2) {
      const bool two = y + 1 < b;
      HorizontalRows(source.constScanLine(first + y), two ? source.constScanLine(first + y + 1) : nullptr,
                     mid.scanLine(y), two ? mid.scanLine(y + 1) : nullptr, tx, plan);
    }
  });
  // Sizes each thread's table of row pointers for the widest vertical tap set.
  const int maxCount = *std::max_element(ty.count.begin(), ty.count.end());
  ParallelRows(out.height(), qint64(width) * out.height() * std::max(1, ty.stride), [&](int a, int b) {
    std::vector<const uint8_t*> rows(maxCount);
    for (int y = a; y < b; ++y) {
      // Source row numbers are made relative to the first row held in mid.
      for (int k = 0; k < ty.count[y]; ++k) rows[k] = mid.constScanLine(ty.start[y] + k - first);
      // With stride 0 no weights are passed; VerticalRow's nearest and projection branch does not
      // read them.
      VerticalRow(rows.data(), ty.count[y], ty.stride ? &ty.weights[size_t(y) * ty.stride] : nullptr,
                  out.scanLine(y), width, plan);
    }
  });
  return out;
}

QImage Resample(const QImage& source, QSize size, TResampleFilter filter) {
  // An empty target size gives a null picture.
  if (size.isEmpty()) return {};
  return ResampleWindow(source, size, QRect(QPoint(0, 0), size), filter);
}

void StretchDraw(QImage& canvas, const QRect& rect, const QImage& picture, TResampleFilter filter) {
  if (rect.isEmpty() || picture.isNull() || canvas.isNull()) return;
  // Only the part inside the canvas is computed. For a 200 x 100 rect at x = -50 on a 100-wide
  // canvas, visible is (0, 0, 100, 100) and the window is (50, 0, 100, 100) within the scaled
  // picture.
  const QRect visible = rect.intersected(canvas.rect());
  if (visible.isEmpty()) return;
  const QImage part = ResampleWindow(picture, rect.size(), visible.translated(-rect.topLeft()), filter);
  QPainter painter(&canvas);
  // The part is opaque RGB32, so it replaces the canvas pixels under it.
  painter.drawImage(visible.topLeft(), part);
}

}  // namespace lumivane::platform
