// A stand-in for the picture helper that misbehaves as its input says, to
// test how the loader copes: "crash", "hang", "spin", "eat", "garbage",
// "lie", "exit", "refuse"; any other input gives a 2 x 1 picture, opaque red
// and fully transparent. It limits itself as the real helper does.
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/imageio/helper_protocol.h"

namespace protocol = lumivane::platform::helper_protocol;

int main(int argc, char** argv) {
  if (argc != 4 ||
      !protocol::ApplyLimits(std::strtol(argv[2], nullptr, 10), std::strtoll(argv[3], nullptr, 10), 1 << 20))
    return protocol::kExitBadRequest;
  std::set_new_handler([] { _exit(protocol::kExitOutOfMemory); });
  std::string input;
  char chunk[256];
  ssize_t n;
  while ((n = read(0, chunk, sizeof chunk)) > 0) input.append(chunk, size_t(n));
  if (input == "crash") std::raise(SIGSEGV);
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
    protocol::ReplyHeader header{{'L', 'V', 'P', 'H'}, protocol::kVersion, 1, 1000, 1000, 0};
    return protocol::WriteAll(1, &header, sizeof header) ? 0 : 1;
  }
  if (input == "exit") return 5;
  if (input == "refuse")
    return protocol::WriteReply(1, false, 0, 0, nullptr, 0, "not a picture I know") ? 0 : 1;
  const uint32_t pixels[2] = {0xFFFF0000u, 0x00000000u};
  return protocol::WriteReply(1, true, 2, 1, reinterpret_cast<const unsigned char*>(pixels), 8, "") ? 0 : 1;
}
