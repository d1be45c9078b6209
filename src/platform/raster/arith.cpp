#include "platform/raster/arith.h"

#include <chrono>
#include <cmath>
#include <limits>

namespace lumivane::platform::raster {

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const int64_t product = int64_t{a} * int64_t{b};
  const bool negative = (product < 0) != (c < 0);
  const uint64_t num = product < 0 ? uint64_t(-(product + 1)) + 1 : uint64_t(product);
  const uint64_t den = c < 0 ? uint64_t(-(int64_t{c})) : uint64_t(c);
  // floor(num / den + 1/2) without a fractional intermediate; num < 2^62.
  const uint64_t q = (2 * num + den) / (2 * den);
  if (negative) {
    if (q > uint64_t(std::numeric_limits<int>::max()) + 1) return -1;
    return int(-int64_t(q));
  }
  if (q > uint64_t(std::numeric_limits<int>::max())) return -1;
  return int(q);
}

namespace {

constexpr long double kInt64Max = 9223372036854775807.0L;

int64_t Saturate(long double whole) {
  if (std::isnan(whole)) return 0;
  if (whole >= kInt64Max) return std::numeric_limits<int64_t>::max();
  if (whole <= -kInt64Max - 1) return std::numeric_limits<int64_t>::min();
  return int64_t(whole);
}

int ClampInt(int64_t v) {
  if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return int(v);
}

}  // namespace

// nearbyintl honours the default rounding mode, which is to nearest with
// ties to even; nothing in this program changes the mode.
int64_t Round(long double x) { return Saturate(std::nearbyintl(x)); }
int64_t Trunc(long double x) { return Saturate(std::truncl(x)); }
int RoundInt(long double x) { return ClampInt(Round(x)); }
int TruncInt(long double x) { return ClampInt(Trunc(x)); }

EngineRandom::EngineRandom(uint32_t seed, EntropySource entropy) : seed_(seed) {
  SetEntropySource(std::move(entropy));
}

void EngineRandom::SetEntropySource(EntropySource entropy) {
  if (entropy) {
    entropy_ = std::move(entropy);
  } else {
    entropy_ = [] { return uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()); };
  }
}

int EngineRandom::Random(int n) {
  seed_ = seed_ * 134775813u + 1u;
  if (n <= 0) return 0;
  return int((uint64_t{seed_} * uint64_t(uint32_t(n))) >> 32);
}

void EngineRandom::Skip(uint64_t count) {
  // One step is x -> a x + c (mod 2^32); `count` of them are the powers of
  // that map for the bits of `count`, squared up one bit at a time.
  uint32_t a = 134775813u, c = 1u, total_a = 1u, total_c = 0u;
  for (; count; count >>= 1) {
    if (count & 1) {
      total_a *= a;
      total_c = total_c * a + c;
    }
    c *= a + 1;
    a *= a;
  }
  seed_ = total_a * seed_ + total_c;
}

void EngineRandom::Randomize() { seed_ = entropy_(); }

}  // namespace lumivane::platform::raster
