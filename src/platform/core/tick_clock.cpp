/*
 * Reads the steady clock as wrapping 32-bit milliseconds and hands out one shared instance.
 */
#include "platform/core/tick_clock.h"

#include <chrono>

namespace lumivane::platform {

uint32_t SteadyTickClock::Ticks() const {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  // The cast keeps only the low 32 bits, so the count wraps after 2^32 milliseconds.
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

const TickClock& DefaultTickClock() {
  static const SteadyTickClock clock;
  return clock;
}

}  // namespace lumivane::platform
