// A stand-in for the picture helper that misbehaves as its input says, to
// test how the loader copes: "crash", "hang", "spin", "eat", "garbage",
// "lie", "exit", "refuse", "overpromise", "shrink", "child-in-group",
// "child-out-of-group", "hang-with-child", "leave-group-and-idle",
// "ask-malformed" (half a scale question), "ask-huge" (a question for an
// impossible size), "ask-twice", "ask-crash" (a question, then a crash);
// "ask W H" asks the scale for an own size of W x H and draws a picture of
// that size scaled by the answer, as a metafile is; "ask W H within N" does
// so only when that picture holds at most N pixels, and else refuses it as
// too costly to draw, as the metafile players do; any other input gives a
// 2 x 1 picture, opaque red and fully transparent. It limits itself as the
// real helper does. When LUMIVANE_FAKE_HELPER_LOG names a file, each run
// appends "run" and "helper PID", and each child it leaves behind
// "child PID", to it.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "platform/imageio/helper_protocol.h"

namespace protocol = lumivane::platform::helper_protocol;

namespace {

void Log(const std::string& line) {
  const char* path = std::getenv("LUMIVANE_FAKE_HELPER_LOG");
  if (path == nullptr) return;
  const int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return;
  const std::string text = line + "\n";
  protocol::WriteAll(fd, text.data(), text.size());
  close(fd);
}

bool WritePicture(uint32_t width, uint32_t height, uint32_t fullWidth = 0, uint32_t fullHeight = 0) {
  std::vector<uint32_t> pixels(size_t(width) * height, 0xFFFF0000u);
  if (width > 1) pixels[1] = 0x00000000u;
  return protocol::WriteReply(1, true, width, height, fullWidth ? fullWidth : width,
                              fullHeight ? fullHeight : height,
                              reinterpret_cast<const unsigned char*>(pixels.data()), size_t(width) * 4, {});
}

// Waits for an answer that is not coming, as a helper whose question went
// unanswered would.
void AwaitAnswer() {
  double answer;
  while (read(protocol::kScaleChannel, &answer, sizeof answer) > 0) {
  }
  for (;;) pause();
}

// Starts a child that outlives this process, in its process group or in one
// of its own, and runs `body` there for at most `seconds`.
template <typename Body>
void LeaveChild(bool ownGroup, int seconds, Body body) {
  const pid_t child = fork();
  if (child != 0) {
    // Moved here too, or the loader could kill the group before the child
    // has left it.
    if (child > 0 && ownGroup) setpgid(child, child);
    if (child > 0) Log("child " + std::to_string(child));
    return;
  }
  if (ownGroup) setpgid(0, 0);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) body();
  _exit(0);
}

// Dies of SIGSEGV, also where a sanitizer would catch the signal and exit.
[[noreturn]] void Crash() {
  std::signal(SIGSEGV, SIG_DFL);
  std::raise(SIGSEGV);
  _exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 ||
      !protocol::ApplyLimits(std::strtol(argv[2], nullptr, 10), std::strtoll(argv[3], nullptr, 10), 1 << 20))
    return protocol::kExitBadRequest;
  Log("run");
  Log("helper " + std::to_string(getpid()));
  std::set_new_handler([] { _exit(protocol::kExitOutOfMemory); });
  std::string input;
  char chunk[256];
  ssize_t n;
  while ((n = read(0, chunk, sizeof chunk)) > 0) input.append(chunk, size_t(n));
  if (input == "crash") Crash();
  if (input == "hang")
    for (;;) pause();
  if (input == "spin") {
    volatile unsigned counter = 0;
    for (;;) counter = counter + 1;
  }
  if (input == "eat") {
    std::vector<std::unique_ptr<char[]>> kept;
    for (int i = 0; i < 64; ++i) {  // 4 GB at most, whatever the limit
      kept.emplace_back(new char[64 << 20]);
      std::memset(kept.back().get(), 1, 64 << 20);
    }
    return 0;
  }
  if (input == "garbage") return protocol::WriteAll(1, "nonsense", 8) ? 0 : 1;
  if (input == "lie") {  // a header promising a picture that does not follow
    protocol::ReplyHeader header{{'L', 'V', 'P', 'H'}, protocol::kVersion, 1, 1000, 1000, 1000, 1000, 0};
    return protocol::WriteAll(1, &header, sizeof header) ? 0 : 1;
  }
  if (input == "overpromise") {  // 4096 bytes of error text promised, 9 sent
    protocol::ReplyHeader header{{'L', 'V', 'P', 'H'},   protocol::kVersion, 0, 0, 0, 0, 0,
                                 protocol::kMaxTextBytes};
    return protocol::WriteAll(1, &header, sizeof header) && protocol::WriteAll(1, "truncated", 9) ? 0 : 1;
  }
  if (input == "ask-malformed") {
    if (write(protocol::kScaleChannel, "ask", 3) != 3) return 1;
    AwaitAnswer();
  }
  if (input == "ask-huge") {
    const protocol::ScaleQuestion question{100000, 1};
    if (write(protocol::kScaleChannel, &question, sizeof question) != ssize_t(sizeof question)) return 1;
    AwaitAnswer();
  }
  if (input == "ask-crash") {  // a metafile of 400 x 200 that crashes its decoder at any scale
    protocol::AskScale(400, 200);
    Crash();
  }
  if (input == "ask-twice") {
    if (protocol::AskScale(4, 4) < 0) return 1;
    protocol::AskScale(4, 4);
    return WritePicture(2, 1) ? 0 : 1;
  }
  unsigned askedWidth = 0, askedHeight = 0;
  double mostPixels = HUGE_VAL;
  if (std::sscanf(input.c_str(), "ask %u %u within %lf", &askedWidth, &askedHeight, &mostPixels) >= 2) {
    const double scale = protocol::AskScale(askedWidth, askedHeight);
    if (scale < 0) return protocol::kExitBadRequest;
    const auto width = uint32_t(std::ceil(askedWidth * scale)),
               height = uint32_t(std::ceil(askedHeight * scale));
    if (double(width) * height <= mostPixels)
      return WritePicture(width, height, askedWidth, askedHeight) ? 0 : 1;
    const bool refused =
        protocol::WriteReply(1, false, 0, 0, 0, 0, nullptr, 0, "the drawing is too costly to show");
    return refused ? 0 : 1;
  }
  if (input == "exit") return 5;
  if (input == "refuse")
    return protocol::WriteReply(1, false, 0, 0, 0, 0, nullptr, 0, "not a picture I know") ? 0 : 1;
  if (input == "shrink") {
    // A whole reply, which a child outside the group then cuts and writes
    // again, over and over, while the loader reads it.
    if (!WritePicture(256, 256)) return 1;
    std::string whole(size_t(lseek(1, 0, SEEK_CUR)), '\0');
    if (pread(1, whole.data(), whole.size(), 0) != ssize_t(whole.size())) return 1;
    LeaveChild(true, 2, [&] {
      if (ftruncate(1, 16) != 0 || pwrite(1, whole.data(), whole.size(), 0) != ssize_t(whole.size()))
        _exit(1);
    });
    return 0;
  }
  if (input == "child-in-group" || input == "child-out-of-group") {
    LeaveChild(input == "child-out-of-group", 5, [] { usleep(100000); });
    return WritePicture(2, 1) ? 0 : 1;
  }
  if (input == "leave-group-and-idle") {
    // Into its loader's group, out of reach of a kill of its own, then
    // deaf to everything but SIGKILL.
    Log(setpgid(0, getpgid(getppid())) == 0 ? "left its group" : "stayed in its group");
    for (int s : {SIGTERM, SIGINT, SIGHUP}) std::signal(s, SIG_IGN);
    for (;;) pause();
  }
  if (input == "hang-with-child") {
    LeaveChild(false, 30, [] { usleep(100000); });
    for (;;) pause();
  }
  return WritePicture(2, 1) ? 0 : 1;
}
