#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/raster/bitmap.h"

namespace lumivane::transitions {

// The machine code a blend runs on; kBest picks the fastest this processor has.
enum class BlendKernel { kPortable, kSse2, kAvx2, kBest };

bool BlendKernelAvailable(BlendKernel kernel);

// out[i] = (a[i] * (1024 - w) + b[i] * w) >> 10 for the n bytes, w from 0 to
// 1024. With `b_pattern` (16 bytes) b is that pattern repeated from the
// block's start instead; b may then be null. Every kernel gives the same bytes.
void BlendBytes(const uint8_t* a, const uint8_t* b, const uint8_t* b_pattern, uint8_t* out, size_t n, int w,
                BlendKernel kernel = BlendKernel::kBest);

// A colour as the sixteen-byte pattern of BlendBytes: four pixels in memory
// order.
inline std::array<uint8_t, 16> ColorPattern(platform::raster::TColor color) {
  const uint32_t pixel = platform::raster::PixelFromColor(color);
  std::array<uint8_t, 16> pattern;
  for (int i = 0; i < 4; ++i) std::memcpy(pattern.data() + 4 * i, &pixel, 4);
  return pattern;
}

}  // namespace lumivane::transitions
