// lumivane-picture-helper FORMAT CPU_SECONDS MEMORY_BYTES: the picture
// helper process (see platform/imageio/helper_protocol.h). The loader starts
// one per picture; a crash, a hang or a blow-up here costs that picture only.
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFontDatabase>
#include <QGuiApplication>
#include <QThreadPool>
#include <algorithm>
#include <cstdlib>
#include <new>
#include <optional>
#include <string_view>

#include "platform/imageio/helper/dib_image.h"
#include "platform/imageio/helper/draw_clock.h"
#include "platform/imageio/helper/draw_limits.h"
#include "platform/imageio/helper/helper_decoders.h"
#include "platform/imageio/helper/sandbox.h"
#include "platform/imageio/helper/windows_text.h"
#include "platform/imageio/helper_protocol.h"
#include "platform/imageio/picture_loader.h"

namespace {

namespace protocol = lumivane::platform::helper_protocol;
namespace helper = lumivane::platform::helper;
using lumivane::platform::PictureFormat;

QByteArray ReadAll(int fd) {
  QByteArray bytes;
  // Standard input is a memory file: one buffer of its size, not regrown.
  struct stat file {};
  if (fstat(fd, &file) == 0 && S_ISREG(file.st_mode)) bytes.reserve(qsizetype(file.st_size));
  char chunk[65536];
  ssize_t n;
  while ((n = read(fd, chunk, sizeof chunk)) > 0) bytes.append(chunk, n);
  return bytes;
}

// The scale a metafile is drawn at, asked of the loader once; without a
// usable answer the helper stops rather than guess.
double ScaleFromLoader(QSize fullSize) {
  static const double answer = protocol::AskScale(uint32_t(fullSize.width()), uint32_t(fullSize.height()));
  if (answer < 0) _exit(protocol::kExitBadRequest);
  return answer;
}

// A metafile is drawn through a GUI application (with no screen to talk
// to). Everything that reads set-up files or loads code happens here, before
// the sandbox: the platform plugin, the JPEG reader for bitmaps and, when
// the file may draw text, the font list and the code pages. The font files
// themselves are opened when text first needs them.
// Returns what the decode may read: fonts, or nothing when it draws no text.
helper::Reach PrepareForMetafile(const QByteArray& file, PictureFormat format) {
  helper::LoadJpegReader();
  // No other plugin is looked for from here on.
  QCoreApplication::setLibraryPaths({});
  // Each of Qt's threads holds a descriptor: stay within the open files.
  QThreadPool* pool = QThreadPool::globalInstance();
  pool->setMaxThreadCount(std::min(pool->maxThreadCount(), protocol::kMaxThreads));
  if (!helper::MetafileMayDrawText(file, format == PictureFormat::Emf)) return helper::Reach::Nothing;
  QFontDatabase::families();
  // fontconfig learns the program's name from /proc at its first match.
  FcPattern* pattern = FcPatternCreate();
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcPatternDestroy(pattern);
  helper::OpenCodePages();
  return helper::Reach::Fonts;
}

helper::Decoded Decode(PictureFormat format, const QByteArray& bytes) {
  switch (format) {
    case PictureFormat::Wmf:
      return helper::RenderWmf(bytes, ScaleFromLoader);
    case PictureFormat::Emf:
      return helper::RenderEmf(bytes, ScaleFromLoader);
    default:
      return helper::DecodeJpegXr(bytes);
  }
}

#if defined(LUMIVANE_HELPER_HOSTILE_CALLS)
// Tests only. What the helper was started with, seen before its sandbox.
struct Start {
  pid_t parent = getppid();
  bool ownSession = getsid(0) == getpid();
  bool terminal = [] {
    const int tty = open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (tty >= 0) close(tty);
    return tty >= 0;
  }();
};

// A drawing of `drawn` ("W H") for a picture of own size `asked` ("W H"),
// whatever scale the loader answers: all rows holes, so it costs little.
int OversizedReply(const QByteArray& asked, const QByteArray& drawn) {
  const QList<QByteArray> own = asked.split(' '), size = drawn.split(' ');
  if (own.size() != 2 || size.size() != 2 || protocol::AskScale(own[0].toUInt(), own[1].toUInt()) < 0)
    return protocol::kExitBadRequest;
  const uint32_t width = size[0].toUInt(), height = size[1].toUInt();
  helper::ClaimReply();
  return protocol::WriteReply(1, true, width, height, width, height, nullptr, 0, {}, 0, 0) ? 0 : 1;
}

// "hostile\nNAME\nPID\nPATH" makes the sandboxed helper try the self-test's
// call NAME against the process PID and the file PATH, and answer
// "NAME refused" or "NAME allowed" as its error. NAME "start" answers how it
// was started: "start session=own|shared terminal=none|held vars=NAME...".
// NAME "reply" asks the scale for an own size of PID ("W H") and replies
// with a drawing of PATH ("W H"), as a helper a file took over could.
int HostileCall(const QByteArray& request, const Start& start) {
  const QList<QByteArray> parts = request.split('\n');
  if (parts.size() != 4) return protocol::kExitBadRequest;
  if (parts[1] == "reply") return OversizedReply(parts[2], parts[3]);
  std::string answer = parts[1].toStdString() + ' ';
  if (parts[1] == "start") {
    answer += start.ownSession ? "session=own" : "session=shared";
    answer += start.terminal ? " terminal=held vars=" : " terminal=none vars=";
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string_view entry(*e);
      answer.append(entry.substr(0, entry.find('='))).append(" ");
    }
  } else {
    const std::string_view outcome =
        helper::TryHostileCall(parts[1].toStdString(), parts[2].toInt(), start.parent, parts[3].constData());
    if (outcome.empty()) return protocol::kExitBadRequest;
    answer += outcome;
  }
  helper::ClaimReply();
  return protocol::WriteReply(1, false, 0, 0, 0, 0, nullptr, 0, answer) ? 0 : 1;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "selftest-sandbox") return helper::SandboxSelfTest();
  if (argc != 4) return protocol::kExitBadRequest;
  const PictureFormat format = protocol::FormatFromArgument(argv[1]);
  const long cpuSeconds = std::strtol(argv[2], nullptr, 10);
  const long long memoryBytes = std::strtoll(argv[3], nullptr, 10);
  const long long largestReply =
      sizeof(protocol::ReplyHeader) + protocol::kMaxTextBytes + lumivane::platform::kMaxPicturePixels * 4;
  if (format == PictureFormat::Unknown || cpuSeconds <= 0 || memoryBytes <= 0 ||
      !protocol::ApplyLimits(cpuSeconds, memoryBytes, largestReply))
    return protocol::kExitBadRequest;
  std::set_new_handler([] { _exit(protocol::kExitOutOfMemory); });
#if defined(LUMIVANE_HELPER_HOSTILE_CALLS)
  const Start start;
#endif
  int appArgc = 1;
  std::optional<QGuiApplication> app;
  helper::Decoded decoded;
  try {
    // Read, not yet parsed: the file is only looked at for text records.
    const QByteArray bytes = ReadAll(0);
    helper::Reach reach = helper::Reach::Nothing;
    if (format != PictureFormat::JpegXr) {
      qputenv("QT_QPA_PLATFORM", "offscreen");
      // GDI makes a face without a bold weight bold at every size; Qt's
      // font engine only below 64 pixels unless told otherwise.
      qputenv("QT_NO_SYNTHESIZED_BOLD_LIMIT", "1");
      app.emplace(appArgc, argv);
      reach = PrepareForMetafile(bytes, format);
      // JPEG XR keeps to the processor limit alone: a large one takes longer.
      if (!helper::ArmDrawClock(helper::kDrawSeconds, helper::kDrawGraceSeconds,
                                protocol::FailureReply(helper::DrawBudget::Error().toStdString())))
        return protocol::kExitBadRequest;
    }
    if (!helper::EnterSandbox(reach)) return protocol::kExitBadRequest;
#if defined(LUMIVANE_HELPER_HOSTILE_CALLS)
    if (bytes.startsWith("hostile\n")) _exit(HostileCall(bytes, start));
#endif
    decoded = Decode(format, bytes);
  } catch (const std::bad_alloc&) {
    _exit(protocol::kExitOutOfMemory);
  }
  const QImage& image = decoded.image;
  const QSize full = decoded.fullSize.isValid() ? decoded.fullSize : image.size();
  // From here the processor clock's handler writes no reply of its own.
  helper::ClaimReply();
  const bool written =
      decoded.ok()
          ? protocol::WriteReply(1, true, uint32_t(image.width()), uint32_t(image.height()),
                                 uint32_t(full.width()), uint32_t(full.height()), image.constBits(),
                                 size_t(image.bytesPerLine()), {}, uint32_t(decoded.drawnFrom),
                                 uint32_t(decoded.drawnTo))
          : protocol::WriteReply(1, false, 0, 0, 0, 0, nullptr, 0, decoded.error.toUtf8().toStdString());
  // Straight out: tearing Qt down would reach for set-up files again.
  _exit(written ? 0 : 1);
}
