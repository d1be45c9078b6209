#pragma once

// What the loader and the picture helper process say to each other. The
// loader starts
//   lumivane-picture-helper FORMAT CPU_SECONDS MEMORY_BYTES
// with the file's bytes on standard input (a memory file); the helper limits
// itself before it reads them, decodes, writes one reply to standard output
// (another memory file) and exits with 0. The reply is a ReplyHeader, then
// `textBytes` of UTF-8 text (the error, or a warning), then, when `ok`,
// width x height pixels of 32-bit ARGB, not premultiplied, row by row.

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/imageio/picture_formats.h"

// AddressSanitizer reserves terabytes of shadow memory up front, so its
// builds run the helper without an address-space limit.
#if defined(__SANITIZE_ADDRESS__)
#define LUMIVANE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMIVANE_ADDRESS_SANITIZER 1
#endif
#endif

namespace lumivane::platform::helper_protocol {

inline constexpr char kExecutableName[] = "lumivane-picture-helper";

inline constexpr char kMagic[4] = {'L', 'V', 'P', 'H'};
inline constexpr uint32_t kVersion = 1;
inline constexpr uint32_t kMaxTextBytes = 4096;

struct ReplyHeader {
  char magic[4];
  uint32_t version;
  uint32_t ok;
  uint32_t width, height;  // the pixels that follow
  uint32_t textBytes;
};

// Exit statuses other than 0.
inline constexpr int kExitBadRequest = 2;
inline constexpr int kExitOutOfMemory = 3;

// The FORMAT argument of each format the helper decodes.
inline const char* FormatArgument(PictureFormat format) {
  switch (format) {
    case PictureFormat::Wmf:
      return "wmf";
    case PictureFormat::Emf:
      return "emf";
    case PictureFormat::JpegXr:
      return "jxr";
    default:
      return nullptr;
  }
}

inline PictureFormat FormatFromArgument(std::string_view argument) {
  for (PictureFormat f : {PictureFormat::Wmf, PictureFormat::Emf, PictureFormat::JpegXr})
    if (argument == FormatArgument(f)) return f;
  return PictureFormat::Unknown;
}

// Open files the helper may hold: its standard descriptors, two more from
// its loader, one for each of Qt's threads (at most kMaxThreads), a font
// file at a time.
inline constexpr rlim_t kMaxOpenFiles = 64;
inline constexpr int kMaxThreads = 16;

// The helper's own limits, set before it touches the file: processor time
// (SIGXCPU, then SIGKILL a second later), address space, no core dumps, few
// open files, and a reply no larger than the largest picture needs.
inline bool ApplyLimits(long cpuSeconds, long long memoryBytes, long long largestReply) {
  auto set = [](int resource, rlim_t soft, rlim_t hard) {
    const rlimit limit{soft, hard};
    return setrlimit(resource, &limit) == 0;
  };
  // Open files: the soft limit only, which is what a run under valgrind may
  // change; the sandbox lets no limit be raised.
  rlimit files{};
  bool ok = getrlimit(RLIMIT_NOFILE, &files) == 0 &&
            set(RLIMIT_NOFILE, std::min(files.rlim_max, kMaxOpenFiles), files.rlim_max) &&
            set(RLIMIT_CPU, rlim_t(cpuSeconds), rlim_t(cpuSeconds) + 1) && set(RLIMIT_CORE, 0, 0) &&
            set(RLIMIT_FSIZE, rlim_t(largestReply), rlim_t(largestReply));
#if !defined(LUMIVANE_ADDRESS_SANITIZER)
  ok = ok && set(RLIMIT_AS, rlim_t(memoryBytes), rlim_t(memoryBytes));
#else
  (void)memoryBytes;
#endif
  return ok;
}

inline bool WriteAll(int fd, const void* data, size_t size) {
  const auto* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = write(fd, p, size);
    if (n <= 0) return false;
    p += n, size -= size_t(n);
  }
  return true;
}

// Writes a reply: pixels (width x height x 4 bytes, rows `stride` apart) or
// none, with a text. Returns false when the output cannot be written.
inline bool WriteReply(int fd, bool ok, uint32_t width, uint32_t height, const unsigned char* pixels,
                       size_t stride, std::string_view text) {
  ReplyHeader header{};
  std::memcpy(header.magic, kMagic, 4);
  header.version = kVersion;
  header.ok = ok ? 1 : 0;
  header.width = ok ? width : 0;
  header.height = ok ? height : 0;
  header.textBytes = uint32_t(std::min<size_t>(text.size(), kMaxTextBytes));
  if (!WriteAll(fd, &header, sizeof header) || !WriteAll(fd, text.data(), header.textBytes)) return false;
  for (uint32_t y = 0; ok && y < height; ++y)
    if (!WriteAll(fd, pixels + size_t(y) * stride, size_t(width) * 4)) return false;
  return true;
}

}  // namespace lumivane::platform::helper_protocol
