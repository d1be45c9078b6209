#pragma once

#include <cstdint>

namespace lumivane::platform {

// A millisecond tick counter that wraps at 2^32, like the system tick count
// the engine's timing was written for. Differences are taken as unsigned
// 32-bit values, so a wrap does no harm.
class TickClock {
 public:
  virtual ~TickClock() = default;
  virtual uint32_t Ticks() const = 0;
};

// The monotonic clock of the machine.
class SteadyTickClock final : public TickClock {
 public:
  uint32_t Ticks() const override;
};

// A clock the tests move by hand.
class ManualTickClock final : public TickClock {
 public:
  explicit ManualTickClock(uint32_t start = 0) : now_(start) {}
  uint32_t Ticks() const override { return now_; }
  void Advance(uint32_t ms) { now_ += ms; }
  void Set(uint32_t ms) { now_ = ms; }

 private:
  uint32_t now_;
};

// The clock shared by everything that has not been handed another one.
const TickClock& DefaultTickClock();

}  // namespace lumivane::platform
