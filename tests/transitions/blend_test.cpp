#include "transitions/blend.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace lumivane::transitions {
namespace {

// Every kernel this processor has against the formula, on random bytes, at
// lengths that end inside a vector and at the weights where the arithmetic
// turns over; from a block and from a repeated pattern.
TEST(BlendTest, EveryKernelGivesTheFormulasBytes) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> byte(0, 255);
  std::vector<uint8_t> a(200), b(200), pattern(16);
  for (auto* v : {&a, &b, &pattern})
    for (uint8_t& x : *v) x = uint8_t(byte(rng));
  a[0] = 0, b[0] = 255, a[1] = 255, b[1] = 0;  // the extremes
  for (BlendKernel kernel :
       {BlendKernel::kPortable, BlendKernel::kSse2, BlendKernel::kAvx2, BlendKernel::kBest}) {
    if (!BlendKernelAvailable(kernel)) continue;
    for (size_t n :
         {size_t(0), size_t(1), size_t(15), size_t(16), size_t(31), size_t(33), size_t(64), size_t(197)})
      for (int w : {0, 1, 255, 256, 511, 512, 513, 1000, 1023, 1024})
        for (bool from_pattern : {false, true}) {
          std::vector<uint8_t> out(n + 1, 0xAB);
          BlendBytes(a.data(), from_pattern ? nullptr : b.data(), from_pattern ? pattern.data() : nullptr,
                     out.data(), n, w, kernel);
          for (size_t i = 0; i < n; ++i) {
            const uint32_t bv = from_pattern ? pattern[i % 16] : b[i];
            ASSERT_EQ(out[i], (a[i] * uint32_t(1024 - w) + bv * uint32_t(w)) >> 10)
                << "kernel " << int(kernel) << " n " << n << " w " << w << " pattern " << from_pattern
                << " at " << i;
          }
          ASSERT_EQ(out[n], 0xAB) << "kernel " << int(kernel) << " wrote past " << n;
        }
  }
}

}  // namespace
}  // namespace lumivane::transitions
