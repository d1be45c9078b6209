#pragma once

// What the loader and the picture helper process say to each other. The
// loader starts
//   lumivane-picture-helper FORMAT CPU_SECONDS MEMORY_BYTES
// with the file's bytes on standard input (a sealed memory file), and one
// end of a packet socket pair as descriptor 3 (kScaleChannel); the helper
// limits itself before it reads them. A metafile is a drawing: once its
// own size is known, the helper sends that size (a ScaleQuestion) on the
// socket and reads back the scale (a double in 0..1) to draw it at, which
// the loader takes from what its caller needs; it asks once, and the
// loader answers once. The helper then decodes, writes one reply to
// standard output (another memory file) and exits with 0. The reply is a
// ReplyHeader, then `textBytes` of UTF-8 text (the error, or a warning),
// then, when `ok`, width x height pixels of 32-bit ARGB, not
// premultiplied, row by row.

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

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
inline constexpr uint32_t kVersion = 2;
inline constexpr uint32_t kMaxTextBytes = 4096;

struct ReplyHeader {
  char magic[4];
  uint32_t version;
  uint32_t ok;
  uint32_t width, height;          // the pixels that follow
  uint32_t fullWidth, fullHeight;  // the picture's own size; width x height unless drawn smaller
  uint32_t textBytes;
};

inline constexpr int kScaleChannel = 3;

struct ScaleQuestion {
  uint32_t fullWidth, fullHeight;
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

// The helper's side of the scale question: the scale to draw a picture of
// `fullWidth` x `fullHeight` at, or a negative number when the loader gave
// no usable answer. Run by hand, without the channel, it draws at full size.
inline double AskScale(uint32_t fullWidth, uint32_t fullHeight) {
  struct stat channel {};
  if (fstat(kScaleChannel, &channel) != 0 || !S_ISSOCK(channel.st_mode)) return 1;
  const ScaleQuestion question{fullWidth, fullHeight};
  double answer = -1;
  if (write(kScaleChannel, &question, sizeof question) != ssize_t(sizeof question) ||
      read(kScaleChannel, &answer, sizeof answer) != ssize_t(sizeof answer) || !(answer > 0 && answer <= 1))
    return -1;
  return answer;
}

// Writes a reply: pixels (width x height x 4 bytes, rows `stride` apart) of
// a picture whose own size is fullWidth x fullHeight, or none, with a text.
// Rows outside [drawnFrom, drawnTo) are known to be zero bytes and are not
// read. Returns false when the output cannot be written.
inline bool WriteReply(int fd, bool ok, uint32_t width, uint32_t height, uint32_t fullWidth,
                       uint32_t fullHeight, const unsigned char* pixels, size_t stride, std::string_view text,
                       uint32_t drawnFrom = 0, uint32_t drawnTo = UINT32_MAX) {
  ReplyHeader header{};
  std::memcpy(header.magic, kMagic, 4);
  header.version = kVersion;
  header.ok = ok ? 1 : 0;
  header.width = ok ? width : 0;
  header.height = ok ? height : 0;
  header.fullWidth = ok ? fullWidth : 0;
  header.fullHeight = ok ? fullHeight : 0;
  header.textBytes = uint32_t(std::min<size_t>(text.size(), kMaxTextBytes));
  if (!WriteAll(fd, &header, sizeof header) || !WriteAll(fd, text.data(), header.textBytes)) return false;
  if (!ok) return true;
  const size_t rowBytes = size_t(width) * 4;
  // Into a file (the loader's memory file), rows of zero bytes, where a
  // drawing shows nothing, are left as holes: they cost neither copying
  // nor memory. Into anything else, every row is written.
  const off_t pixelsAt = lseek(fd, 0, SEEK_CUR);
  if (pixelsAt < 0 || ftruncate(fd, pixelsAt + off_t(rowBytes) * height) != 0) {
    const std::vector<unsigned char> blank(rowBytes, 0);
    for (uint32_t y = 0; y < height; ++y) {
      const bool drawn = y >= drawnFrom && y < drawnTo;
      if (!WriteAll(fd, drawn ? pixels + size_t(y) * stride : blank.data(), rowBytes)) return false;
    }
    return true;
  }
  for (uint32_t y = drawnFrom; y < std::min(height, drawnTo); ++y) {
    const unsigned char* row = pixels + size_t(y) * stride;
    if (row[0] == 0 && std::memcmp(row, row + 1, rowBytes - 1) == 0) continue;
    for (size_t done = 0; done < rowBytes;) {
      const ssize_t n =
          pwrite(fd, row + done, rowBytes - done, pixelsAt + off_t(y) * off_t(rowBytes) + off_t(done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      done += size_t(n);
    }
  }
  return true;
}

// The bytes of a reply without a picture, saying `text`: what WriteReply
// writes for it, made ahead for a writer that may not allocate.
inline std::string FailureReply(std::string_view text) {
  ReplyHeader header{};
  std::memcpy(header.magic, kMagic, 4);
  header.version = kVersion;
  header.textBytes = uint32_t(std::min<size_t>(text.size(), kMaxTextBytes));
  std::string reply(reinterpret_cast<const char*>(&header), sizeof header);
  return reply.append(text.substr(0, header.textBytes));
}

}  // namespace lumivane::platform::helper_protocol
