#include "platform/imageio/helper/draw_clock.h"

#include "platform/imageio/helper_protocol.h"

#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>

#if __has_include(<valgrind/valgrind.h>)
#include <valgrind/valgrind.h>
#else
#define RUNNING_ON_VALGRIND 0
#endif

namespace lumivane::platform::helper {
namespace {

// Shared with the signal handler, so lock-free.
enum Claim : int { kFree, kByWriter, kByClock };
std::atomic<int> claim{kFree};
std::atomic<int> expiries{0};
std::atomic<bool> timeUp{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

// Made before the clock is armed: the handler may not allocate.
char failure[kMaxFailureReplyBytes];
size_t failureBytes = 0;

// Nothing else in the helper uses it; SIGXCPU stays the processor limit's.
constexpr int kClockSignal = SIGVTALRM;

// Code under valgrind (the tests' memory check) runs some thirty times
// slower: the same pictures draw there as here. The sanitized build slows
// our own code (decoding, the canvas) several times but not Qt's drawing,
// so it gets twice the time: what draws here still draws there, and what
// the clock stops here it stops there. No file can bring either about.
constexpr double kValgrindSlowdown = 30;
#if defined(LUMIVANE_ADDRESS_SANITIZER)
constexpr double kBuildSlowdown = 2;
#else
constexpr double kBuildSlowdown = 1;
#endif

// Runs on whichever thread the kernel picks, between any two instructions
// of it: only lock-free atomics and async-signal-safe calls.
void OnClock(int) {
  if (expiries.fetch_add(1, std::memory_order_relaxed) == 0) {
    timeUp.store(true, std::memory_order_relaxed);
    return;
  }
  int expected = kFree;
  if (!claim.compare_exchange_strong(expected, kByClock)) return;  // a reply is on its way
  // Nothing was written before the claim: the reply starts here.
  for (size_t done = 0; done < failureBytes;) {
    const ssize_t n = write(STDOUT_FILENO, failure + done, failureBytes - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) _exit(1);
    done += size_t(n);
  }
  _exit(0);
}

timespec Timespec(double seconds) {
  const double whole = std::floor(seconds);
  return {time_t(whole), long((seconds - whole) * 1e9)};
}

}  // namespace

bool ArmDrawClock(double seconds, double graceSeconds, std::string_view failureReply) {
  if (failureReply.size() > sizeof failure || !(seconds > 0) || !(graceSeconds > 0)) return false;
  std::memcpy(failure, failureReply.data(), failureReply.size());
  failureBytes = failureReply.size();
  struct sigaction action {};
  action.sa_handler = OnClock;
  // Calls the handler interrupts go on; none waits long in the helper.
  action.sa_flags = SA_RESTART;
  sigfillset(&action.sa_mask);
  sigset_t clockSignal;
  sigemptyset(&clockSignal);
  sigaddset(&clockSignal, kClockSignal);
  if (sigaction(kClockSignal, &action, nullptr) != 0 ||
      pthread_sigmask(SIG_UNBLOCK, &clockSignal, nullptr) != 0)
    return false;
  sigevent event{};
  event.sigev_notify = SIGEV_SIGNAL;
  event.sigev_signo = kClockSignal;
  timer_t timer;
  if (timer_create(CLOCK_PROCESS_CPUTIME_ID, &event, &timer) != 0) return false;
  // From the process's start: a picture that took long to set up has less left.
  const double slowdown = RUNNING_ON_VALGRIND ? kValgrindSlowdown : kBuildSlowdown;
  itimerspec when{};
  when.it_value = Timespec(seconds * slowdown);
  when.it_interval = Timespec(graceSeconds * slowdown);
  return timer_settime(timer, TIMER_ABSTIME, &when, nullptr) == 0;
}

bool DrawTimeIsUp() { return timeUp.load(std::memory_order_relaxed); }

void SetDrawTimeUp(bool up) { timeUp.store(up, std::memory_order_relaxed); }

void ClaimReply() {
  int expected = kFree;
  if (claim.compare_exchange_strong(expected, kByWriter) || expected == kByWriter) return;
  // The handler is writing its failure, and ends the process when done.
  for (;;) claim.wait(kByClock);
}

}  // namespace lumivane::platform::helper
