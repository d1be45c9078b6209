#pragma once

#include <cstdint>
#include <random>

namespace lumivane::show {

// The player's pseudo-random source (random slide, random effect, the
// options preview). Draws lie from 0 to 2147483647. Tests hand in their own.
class PlayerRandom {
 public:
  virtual ~PlayerRandom() = default;
  virtual void Seed(uint32_t seed) { engine_.seed(seed); }
  virtual int Next() { return static_cast<int>(engine_() >> 1); }

 private:
  std::mt19937 engine_{0};
};

}  // namespace lumivane::show
