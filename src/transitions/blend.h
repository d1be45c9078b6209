#pragma once

#include <cstddef>
#include <cstdint>

namespace lumivane::transitions {

// The machine code a blend runs on; kBest picks the fastest this processor has.
enum class BlendKernel { kPortable, kSse2, kAvx2, kBest };

bool BlendKernelAvailable(BlendKernel kernel);

// out[i] = (a[i] * (1024 - w) + b[i] * w) >> 10 for the n bytes, w from 0 to
// 1024. With `b_pattern` (16 bytes) b is that pattern repeated from the
// block's start instead; b may then be null. Every kernel gives the same bytes.
void BlendBytes(const uint8_t* a, const uint8_t* b, const uint8_t* b_pattern, uint8_t* out, size_t n, int w,
                BlendKernel kernel = BlendKernel::kBest);

}  // namespace lumivane::transitions
