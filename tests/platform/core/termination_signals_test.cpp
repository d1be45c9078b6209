/*
 * Tests TerminationSignals, which installs handlers for the listed signals. A caught signal is
 * reported as Received with its number, later, from the event loop rather than inside the handler.
 * A second signal ends the process by that signal, and destroying the object puts the earlier
 * handlers back. A signal that was ignored before it was made stays ignored, while the other
 * signals are still watched. The fixture sets SIGINT and SIGTERM to their defaults before and
 * after each test, so no handler carries over from one test to the next.
 */
#include "platform/core/termination_signals.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QSignalSpy>
#include <QTest>
#include <cstring>

namespace lumivane::platform {
namespace {

// sigaction with a null new action only reads the current handler and changes nothing.
void (*HandlerOf(int signalNumber))(int) {
  struct sigaction now {};
  sigaction(signalNumber, nullptr, &now);
  return now.sa_handler;
}

// Every test starts and ends with the default actions.
class TerminationSignalsTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
  }
};

TEST_F(TerminationSignalsTest, TheFirstSignalReachesTheEventLoop) {
  for (const int signalNumber : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(strsignal(signalNumber));
    {
      TerminationSignals bridge({SIGINT, SIGTERM});
      QSignalSpy received(&bridge, &TerminationSignals::Received);
      // From any thread of the process, as a signal sent by another program comes.
      kill(getpid(), signalNumber);
      // The count is still zero just after kill, so the handler did not emit. Received arrives
      // only once wait() runs the event loop.
      EXPECT_EQ(received.count(), 0) << "emitted inside the signal handler";
      ASSERT_TRUE(received.wait(5000));
      EXPECT_EQ(received.takeFirst().at(0).toInt(), signalNumber);
      // This short extra wait shows that one signal gives exactly one Received.
      QTest::qWait(20);
      EXPECT_TRUE(received.isEmpty());
    }
    // The earlier handlers are back.
    EXPECT_EQ(HandlerOf(SIGINT), SIG_DFL);
    EXPECT_EQ(HandlerOf(SIGTERM), SIG_DFL);
  }
}

TEST_F(TerminationSignalsTest, ASecondSignalEndsTheProcessAtOnce) {
  // The threadsafe style runs each death statement in a freshly started copy of the test binary,
  // not in a plain fork of this process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const struct { int first, second; } cases[] = {{SIGINT, SIGINT}, {SIGTERM, SIGINT}, {SIGINT, SIGTERM}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(strsignal(c.first)) + ", then " + strsignal(c.second));
    // The child must die by the second signal's number. _exit(0) is reached only if that signal
    // failed to end it.
    EXPECT_EXIT(
        {
          TerminationSignals bridge({SIGINT, SIGTERM});
          raise(c.first);
          raise(c.second);
          _exit(0);
        },
        testing::KilledBySignal(c.second), "");
  }
}

TEST_F(TerminationSignalsTest, ASignalIgnoredAtTheStartStaysIgnored) {
  signal(SIGINT, SIG_IGN);
  TerminationSignals bridge({SIGINT, SIGTERM});
  QSignalSpy received(&bridge, &TerminationSignals::Received);
  raise(SIGINT);
  QTest::qWait(50);
  EXPECT_TRUE(received.isEmpty());
  // The bridge left the SIG_IGN that was set before it was made.
  EXPECT_EQ(HandlerOf(SIGINT), SIG_IGN);
  // The other one is still watched.
  raise(SIGTERM);
  ASSERT_TRUE(received.wait(5000));
  EXPECT_EQ(received.takeFirst().at(0).toInt(), SIGTERM);
}

}  // namespace
}  // namespace lumivane::platform
