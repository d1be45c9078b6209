#pragma once

// The processor-time bound on drawing a metafile in the helper. The work
// budget refuses what it knows to be costly before it is drawn; this clock
// stops whatever the budget charged too little. It runs on the process's
// own processor clock, all threads together: once the process has used
// kDrawSeconds, DrawTimeIsUp() turns true and the players stop at their
// next record; a single record still running kDrawGraceSeconds later is cut
// short by the clock's signal handler, which writes the prepared failure as
// the reply and ends the process. Either way the reply is that failure,
// never a partial picture.

#include <cstddef>
#include <string_view>

namespace lumivane::platform::helper {

inline constexpr double kDrawSeconds = 2;
inline constexpr double kDrawGraceSeconds = 0.25;

inline constexpr size_t kMaxFailureReplyBytes = 512;

// Arms the clock for `seconds` of the process's processor time from its
// start (all of it, start-up included), the handler's turn `graceSeconds`
// after. `failureReply` is what the handler writes to standard output: a
// whole reply, at most kMaxFailureReplyBytes, copied. Call once, before the
// sandbox, which allows no timer to be set. Under valgrind and in the
// sanitized build both times stretch by their slowdown. False when the
// clock cannot be set.
bool ArmDrawClock(double seconds, double graceSeconds, std::string_view failureReply);

// Whether the drawing's time is up: one relaxed load, cheap enough for
// every record. Never true unless the clock was armed, or set by hand.
bool DrawTimeIsUp();

// Sets or clears what the clock's first expiry sets (tests: a clock already
// run out).
void SetDrawTimeUp(bool up);

// Claims the reply for the calling thread, before it writes one. When the
// clock's handler holds it already, never returns: the handler ends the
// process once its failure is written. Once claimed here, the handler
// writes nothing.
void ClaimReply();

}  // namespace lumivane::platform::helper
