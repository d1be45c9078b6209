// The blend of two blocks of pixels by a weight out of 1024, the heart of the
// cross fade and the fades through a colour.
#include "transitions/blend.h"

#include <algorithm>

#include "platform/raster/parallel_rows.h"

#if defined(__x86_64__) || defined(__SSE2__)
#include <immintrin.h>
#endif

namespace lumivane::transitions {

namespace {

// out = (a * (1024 - w) + b * w) >> 10 for every byte, which equals
// a + floor((b - a) * w / 1024). The fourth byte of every pixel is 0xFF in
// both inputs and so stays 0xFF. With `b_pattern`, b is the 16-byte pattern
// repeated (a colour four times) instead of a block.
//
// The vector forms take (b - a) * 64 in signed 16-bit lanes and keep the
// high half of its product with w: exactly floor((b - a) * w / 1024), one
// multiply for eight bytes (sixteen with AVX2).
void BlendTail(const uint8_t* a, const uint8_t* b, const uint8_t* b_pattern, uint8_t* out, size_t i, size_t n,
               int w) {
  for (; i < n; ++i) {
    const uint32_t bv = b_pattern ? b_pattern[i % 16] : b[i];
    out[i] = uint8_t((uint32_t(a[i]) * uint32_t(1024 - w) + bv * uint32_t(w)) >> 10);
  }
}

#if defined(__SSE2__)
inline __m128i BlendLanes(__m128i va, __m128i vb, __m128i weight) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i a_lo = _mm_unpacklo_epi8(va, zero), a_hi = _mm_unpackhi_epi8(va, zero);
  const __m128i d_lo = _mm_slli_epi16(_mm_sub_epi16(_mm_unpacklo_epi8(vb, zero), a_lo), 6);
  const __m128i d_hi = _mm_slli_epi16(_mm_sub_epi16(_mm_unpackhi_epi8(vb, zero), a_hi), 6);
  return _mm_packus_epi16(_mm_add_epi16(a_lo, _mm_mulhi_epi16(d_lo, weight)),
                          _mm_add_epi16(a_hi, _mm_mulhi_epi16(d_hi, weight)));
}

void BlendBytesSse2(const uint8_t* a, const uint8_t* b, const uint8_t* b_pattern, uint8_t* out, size_t n,
                    int w) {
  const __m128i weight = _mm_set1_epi16(int16_t(w));
  const __m128i pattern =
      b_pattern ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(b_pattern)) : _mm_setzero_si128();
  size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
    const __m128i vb = b_pattern ? pattern : _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), BlendLanes(va, vb, weight));
  }
  BlendTail(a, b, b_pattern, out, i, n, w);
}
#endif

#if defined(__x86_64__) && defined(__GNUC__)
#define LUMIVANE_HAVE_AVX2_BLEND 1
// The same in 256-bit registers; unpacking and packing work within each
// 128-bit half, so the bytes keep their order.
__attribute__((target("avx2"))) void BlendBytesAvx2(const uint8_t* a, const uint8_t* b,
                                                    const uint8_t* b_pattern, uint8_t* out, size_t n, int w) {
  const __m256i weight = _mm256_set1_epi16(int16_t(w));
  const __m256i zero = _mm256_setzero_si256();
  const __m256i pattern =
      b_pattern ? _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b_pattern)))
                : zero;
  size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    const __m256i va = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
    const __m256i vb = b_pattern ? pattern : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i));
    const __m256i a_lo = _mm256_unpacklo_epi8(va, zero), a_hi = _mm256_unpackhi_epi8(va, zero);
    const __m256i d_lo = _mm256_slli_epi16(_mm256_sub_epi16(_mm256_unpacklo_epi8(vb, zero), a_lo), 6);
    const __m256i d_hi = _mm256_slli_epi16(_mm256_sub_epi16(_mm256_unpackhi_epi8(vb, zero), a_hi), 6);
    const __m256i blended = _mm256_packus_epi16(_mm256_add_epi16(a_lo, _mm256_mulhi_epi16(d_lo, weight)),
                                                _mm256_add_epi16(a_hi, _mm256_mulhi_epi16(d_hi, weight)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), blended);
  }
  // The pattern repeats every 16 bytes and i is a multiple of 32 here.
  BlendTail(a, b, b_pattern, out, i, n, w);
}
#endif

}  // namespace

bool BlendKernelAvailable(BlendKernel kernel) {
  switch (kernel) {
    case BlendKernel::kPortable:
    case BlendKernel::kBest:
      return true;
    case BlendKernel::kSse2:
#if defined(__SSE2__)
      return true;
#else
      return false;
#endif
    case BlendKernel::kAvx2:
#if defined(LUMIVANE_HAVE_AVX2_BLEND)
      return __builtin_cpu_supports("avx2");
#else
      return false;
#endif
  }
  return false;
}

namespace {

void BlendWith(BlendKernel kernel, const uint8_t* a, const uint8_t* b, const uint8_t* b_pattern, uint8_t* out,
               size_t n, int w) {
  switch (kernel) {
#if defined(LUMIVANE_HAVE_AVX2_BLEND)
    case BlendKernel::kAvx2:
      return BlendBytesAvx2(a, b, b_pattern, out, n, w);
#endif
#if defined(__SSE2__)
    case BlendKernel::kSse2:
      return BlendBytesSse2(a, b, b_pattern, out, n, w);
#endif
    default:
      BlendTail(a, b, b_pattern, out, 0, n, w);
  }
}

}  // namespace

void BlendBytes(const uint8_t* a, const uint8_t* b, const uint8_t* b_pattern, uint8_t* out, size_t n, int w,
                BlendKernel kernel) {
  if (kernel == BlendKernel::kBest) {
    static const BlendKernel best = BlendKernelAvailable(BlendKernel::kAvx2)   ? BlendKernel::kAvx2
                                    : BlendKernelAvailable(BlendKernel::kSse2) ? BlendKernel::kSse2
                                                                               : BlendKernel::kPortable;
    kernel = best;
  }
  // A whole frame is shared between the raster threads in pieces that start
  // on a multiple of the pattern's 16 bytes, so each piece sees the pattern
  // as the whole block does.
  constexpr size_t kPiece = 64 * 1024;
  const int pieces = int((n + kPiece - 1) / kPiece);
  platform::raster::ParallelRows(0, pieces, (long long)(n / 4), [&](int first, int last) {
    const size_t from = size_t(first) * kPiece, to = std::min(n, size_t(last) * kPiece);
    BlendWith(kernel, a + from, b ? b + from : nullptr, b_pattern, out + from, to - from, w);
  });
}

}  // namespace lumivane::transitions
