// lumivane-picture-helper FORMAT CPU_SECONDS MEMORY_BYTES: the picture
// helper process (see platform/imageio/helper_protocol.h). The loader starts
// one per picture; a crash, a hang or a blow-up here costs that picture only.
#include <sys/stat.h>
#include <unistd.h>

#include <QGuiApplication>
#include <cstdlib>
#include <new>
#include <string_view>

#include "platform/imageio/helper/helper_decoders.h"
#include "platform/imageio/helper/sandbox.h"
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

helper::Decoded Decode(PictureFormat format, const QByteArray& bytes, char* program) {
  if (format == PictureFormat::JpegXr) return helper::DecodeJpegXr(bytes);
  // Metafile text needs fonts, which Qt finds through a GUI application;
  // there is no screen to talk to.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int argc = 1;
  char* argv[] = {program, nullptr};
  QGuiApplication app(argc, argv);
  return format == PictureFormat::Wmf ? helper::RenderWmf(bytes, ScaleFromLoader)
                                      : helper::RenderEmf(bytes, ScaleFromLoader);
}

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
      !protocol::ApplyLimits(cpuSeconds, memoryBytes, largestReply) || !helper::EnterSandbox())
    return protocol::kExitBadRequest;
  std::set_new_handler([] { _exit(protocol::kExitOutOfMemory); });
  helper::Decoded decoded;
  try {
    decoded = Decode(format, ReadAll(0), argv[0]);
  } catch (const std::bad_alloc&) {
    _exit(protocol::kExitOutOfMemory);
  }
  const QImage& image = decoded.image;
  const QSize full = decoded.fullSize.isValid() ? decoded.fullSize : image.size();
  const bool written =
      decoded.ok()
          ? protocol::WriteReply(1, true, uint32_t(image.width()), uint32_t(image.height()),
                                 uint32_t(full.width()), uint32_t(full.height()), image.constBits(),
                                 size_t(image.bytesPerLine()), {}, uint32_t(decoded.drawnFrom),
                                 uint32_t(decoded.drawnTo))
          : protocol::WriteReply(1, false, 0, 0, 0, 0, nullptr, 0, decoded.error.toUtf8().toStdString());
  return written ? 0 : 1;
}
