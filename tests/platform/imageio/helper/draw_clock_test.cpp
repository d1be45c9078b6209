#include "platform/imageio/helper/draw_clock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace lumivane::platform::helper {
namespace {

// What a process that armed the clock wrote to its standard output, and
// how it ended.
struct Ending {
  std::string output;
  int status = -1;
};

constexpr double kSeconds = 0.1, kGrace = 0.1;

// Runs `drawing` in a child of its own (the clock ends the process) with
// its standard output into a pipe, the clock armed first.
template <typename Drawing>
Ending RunArmed(Drawing drawing) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipeEnds[1], STDOUT_FILENO);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    if (!ArmDrawClock(kSeconds, kGrace, "stopped by the clock")) _exit(7);
    drawing();
    _exit(8);
  }
  close(pipeEnds[1]);
  Ending ending;
  char chunk[256];
  ssize_t n;
  while ((n = read(pipeEnds[0], chunk, sizeof chunk)) > 0) ending.output.append(chunk, size_t(n));
  close(pipeEnds[0]);
  waitpid(child, &ending.status, 0);
  return ending;
}

// Work that takes processor time, and cannot be optimised away.
void Work(int rounds) {
  volatile unsigned sink = 0;
  for (int i = 0; i < rounds; ++i) sink = sink * 31 + unsigned(i);
}

void Reply(const std::string& text) {
  ClaimReply();
  if (write(STDOUT_FILENO, text.data(), text.size()) != ssize_t(text.size())) _exit(9);
  _exit(0);
}

TEST(DrawClock, ADrawingEndsWithItsOwnReplyOrTheClocksNeverBoth) {
  struct Case {
    const char* what;
    void (*drawing)();
    const char* output;
  };
  const Case cases[] = {
      // Records checked between: the drawing stops and says so itself.
      {"stopped between records",
       [] {
         while (!DrawTimeIsUp()) Work(10000);
         Reply("stopped between records");
       },
       "stopped between records"},
      // One record that never looks: the clock writes its failure.
      {"one record running on",
       [] {
         for (;;) Work(10000);
       },
       "stopped by the clock"},
      // A reply claimed once the time is up, written after the clock's
      // turn: the clock leaves it alone.
      {"a reply claimed in time",
       [] {
         while (!DrawTimeIsUp()) Work(10000);
         ClaimReply();
         Work(400000000);  // well past the grace
         Reply("the drawing's own reply");
       },
       "the drawing's own reply"},
      // Done before the time is up.
      {"a quick drawing", [] { Reply("picture"); }, "picture"},
  };
  for (const Case& c : cases) {
    const Ending ending = RunArmed(c.drawing);
    EXPECT_EQ(ending.output, c.output) << c.what;
    EXPECT_TRUE(WIFEXITED(ending.status) && WEXITSTATUS(ending.status) == 0)
        << c.what << ": status " << ending.status;
  }
}

}  // namespace
}  // namespace lumivane::platform::helper
