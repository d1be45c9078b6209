#pragma once

#include <cstdint>
#include <functional>

namespace lumivane::platform::raster {

// a * b / c with a 64-bit product, rounded to the nearest integer with halves
// away from zero. -1 when c is 0 or the result does not fit in 32 bits.
int MulDiv(int a, int b, int c);

// Nearest integer, ties to the even neighbour (the rounding the effects'
// arithmetic was written for; never std::round). NaN gives 0 and values
// beyond the 64-bit range saturate, so no conversion is undefined.
int64_t Round(long double x);

// Drops the fraction (toward zero); NaN gives 0, saturating like Round.
int64_t Trunc(long double x);

// Round and Trunc for the common case of a result that must fit an int
// (coordinates, sizes): saturate at the 32-bit limits.
int RoundInt(long double x);
int TruncInt(long double x);

// The engine's pseudo-random generator: a 32-bit linear congruential seed,
// seed = seed * 134775813 + 1 (mod 2^32); Random(n) returns the upper 32 bits
// of the 64-bit product seed * n, a value from 0 to n - 1. Each engine owns
// one, so one view's transition cannot disturb another's.
class EngineRandom {
 public:
  using EntropySource = std::function<uint32_t()>;

  // Randomize() seeds from `entropy`; the default reads a fine-grained clock.
  explicit EngineRandom(uint32_t seed = 0, EntropySource entropy = {});

  uint32_t seed() const { return seed_; }
  void SetSeed(uint32_t seed) { seed_ = seed; }

  // A value from 0 to n - 1; 0 for n <= 0. The seed advances on every call.
  int Random(int n);
  // Advances the seed as `count` calls of Random would, in a few steps: work
  // that draws a known number of values per row can start each row's draws
  // on its own.
  void Skip(uint64_t count);

  // Reseeds from the entropy source (the clock unless one was injected).
  void Randomize();
  void SetEntropySource(EntropySource entropy);

 private:
  uint32_t seed_;
  EntropySource entropy_;
};

}  // namespace lumivane::platform::raster
