#include "platform/media/audio_system.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

namespace lumivane::platform {
namespace {

// With the sound running, Ctrl+C and a termination request still reach the
// program: here, with their default action, they end it.
TEST(AudioSystemTest, TerminationSignalsStillEndTheProcessWhileSoundRuns) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const int signalNumber : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(strsignal(signalNumber));
    EXPECT_EXIT(
        {
          signal(signalNumber, SIG_DFL);
          QString error;
          if (!AudioSystem::Acquire(&error)) _exit(2);
          raise(signalNumber);
          _exit(0);  // the signal was swallowed
        },
        testing::KilledBySignal(signalNumber), "");
  }
}

}  // namespace
}  // namespace lumivane::platform
