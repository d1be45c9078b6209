#include "platform/imageio/picture_loader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <new>
#include <optional>

#include "platform/core/file_name.h"
#include "platform/imageio/decoders.h"
#include "platform/imageio/failed_pictures.h"
#include "platform/imageio/helper_protocol.h"
#include "platform/imageio/picture_helper.h"

namespace lumivane::platform {
namespace {

// Opaque 32-bit RGB, transparent parts blended onto the background.
// Takes the picture by value: when the caller moves it in, it is blended in
// place instead of copied first.
QImage Flatten(QImage image, const QColor& background) {
  if (!image.hasAlphaChannel())
    return image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
  QImage argb = image.format() == QImage::Format_ARGB32 ? std::move(image)
                                                        : image.convertToFormat(QImage::Format_ARGB32);
  if (argb.isNull()) return {};
  const int br = background.red(), bg = background.green(), bb = background.blue();
  const QRgb behind = qRgb(br, bg, bb);
  const int width = argb.width(), height = argb.height();
  for (int y = 0; y < height; ++y) {
    auto* p = reinterpret_cast<QRgb*>(argb.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const QRgb c = p[x];
      const int a = qAlpha(c);
      if (a == 255) continue;
      // Wholly transparent is the commonest (all a drawing leaves blank).
      if (a == 0) {
        p[x] = behind;
        continue;
      }
      auto mix = [a](int fg, int bgc) { return (fg * a + bgc * (255 - a) + 127) / 255; };
      p[x] = qRgb(mix(qRed(c), br), mix(qGreen(c), bg), mix(qBlue(c), bb));
    }
  }
  argb.reinterpretAsFormat(QImage::Format_RGB32);
  return argb;
}

// Larger files are refused before they take the memory: four times the
// bytes of the largest picture, uncompressed.
constexpr qint64 kMaxPictureFileBytes = kMaxPicturePixels * 4 * 4;

// What format detection looks at: the start of the file only.
constexpr qsizetype kSignatureBytes = 256;

PictureFormat ChooseFormat(QByteArrayView bytes, PictureFormat byName, bool detect) {
  if (!detect) return byName;
  const DetectedFormat found = DetectFormat(bytes.first(std::min(bytes.size(), kSignatureBytes)));
  if (found.format == PictureFormat::Unknown) return byName;
  if (byName == PictureFormat::Unknown) return found.format;
  // A strong signature outranks the name (a PNG saved as ".jpg"); raw fax
  // data and Targa have none, so their names stand against weak guesses.
  return found.strong ? found.format : byName;
}

void Dispatch(QByteArrayView bytes, PictureFormat format, bool faxNormalResolution,
              const LoadOptions& options, LoadedPicture& out) {
  using F = PictureFormat;
  namespace d = decoders;
  switch (format) {
    case F::Jpeg:
      d::DecodeJpeg(bytes, options, out);
      break;
    case F::Png:
      d::DecodeWithQt(bytes, "png", out);
      break;
    case F::Bmp:
      d::DecodeBmp(bytes, out);
      break;
    case F::Ico:
      d::DecodeWithQt(bytes, "ico", out);
      break;
    case F::Gif:
      d::DecodeGif(bytes, options, out);
      break;
    case F::Tiff:
      d::DecodeTiff(bytes, options, out);
      break;
    case F::Fax:
      d::DecodeFax(bytes, faxNormalResolution, out);
      break;
    case F::Pcx:
      d::DecodePcx(bytes, out);
      break;
    case F::Tga:
      d::DecodeTga(bytes, out);
      break;
    case F::Pnm:
      d::DecodePnm(bytes, out);
      break;
    case F::Jpeg2000:
      d::DecodeJpeg2000(bytes, out);
      break;
    case F::WebP:
      d::DecodeWebP(bytes, out);
      break;
    case F::Heif:
      d::DecodeHeif(bytes, out);
      break;
    case F::Dds:
      d::DecodeDds(bytes, out);
      break;
    case F::Wmf:
    case F::Emf:
    case F::JpegXr:
      RunPictureHelper(PictureHelperPath(), HelperLimits{}, bytes, format, options.minimumScale, out);
      break;
    case F::Unknown:
      out.error = QStringLiteral("unknown picture format");
      break;
  }
}

// The picture as the loader hands it out: opaque, or an error that says why not.
void Finish(const LoadOptions& options, LoadedPicture& out) {
  if (out.image.isNull()) {
    if (out.error.isEmpty())
      out.error = QStringLiteral("cannot decode the %1 data").arg(FormatName(out.format));
    out.image = QImage();
    out.fullSize = {};
    return;
  }
  out.error.clear();
  out.image = Flatten(std::move(out.image), options.background);
  if (out.image.isNull()) {
    out.error = QStringLiteral("out of memory");
    return;
  }
  if (!out.fullSize.isValid() || out.fullSize.isEmpty()) out.fullSize = out.image.size();
}

LoadedPicture Decode(QByteArrayView bytes, PictureFormat format, bool faxNormalResolution,
                     const LoadOptions& options) {
  LoadedPicture out;
  if (bytes.isEmpty()) {
    out.error = QStringLiteral("the file is empty");
    return out;
  }
  out.format = format;
  Dispatch(bytes, out.format, faxNormalResolution, options, out);
  Finish(options, out);
  return out;
}

// A file of a format the helper decodes goes to it straight from the file;
// what the helper failed on is not tried again while the file is unchanged.
LoadedPicture LoadInHelper(int fd, const FileIdentity& file, PictureFormat format,
                           const LoadOptions& options) {
  LoadedPicture out;
  out.format = format;
  if (std::optional<QString> failed = RememberedFailure(file, format, options.minimumScale)) {
    out.error = *failed;
    return out;
  }
  const HelperRun run =
      RunPictureHelperOnFile(PictureHelperPath(), HelperLimits{}, fd, format, options.minimumScale, out);
  // A file that changed while it was copied may give another outcome next time.
  struct stat after {};
  if (run.outcome == HelperRun::Outcome::kFailed && fstat(fd, &after) == 0 && FileIdentity::Of(after) == file)
    RememberFailure(file, format, run, out.error);
  Finish(options, out);
  return out;
}

QString ReadError() {
  return QStringLiteral("cannot read the file: %1").arg(QString::fromLocal8Bit(strerror(errno)));
}

}  // namespace

namespace decoders {

bool CheckSize(qint64 width, qint64 height, LoadedPicture& out) {
  if (width <= 0 || height <= 0) {
    out.error = QStringLiteral("the picture has no pixels (%1 x %2)").arg(width).arg(height);
    return false;
  }
  if (width > 65535 || height > 65535 || width * height > kMaxPicturePixels) {
    out.error = QStringLiteral("picture too large (%1 x %2)").arg(width).arg(height);
    return false;
  }
  return true;
}

bool EnoughData(qint64 available, qint64 minimumWhole, LoadedPicture& out) {
  if (available * 8 >= minimumWhole) return true;
  out.error = QStringLiteral("the file holds only a small part of the picture");
  return false;
}

QByteArray ReadWholeFile(int fd, qint64 limit, QString& error) {
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    error = ReadError();
    return {};
  }
  if (info.st_size > limit) {
    error = QStringLiteral("the file is too large (%1 MB)").arg(info.st_size >> 20);
    return {};
  }
  QByteArray bytes;
  try {
    bytes = QByteArray(qsizetype(info.st_size), Qt::Uninitialized);
  } catch (const std::bad_alloc&) {
    error = QStringLiteral("out of memory");
    return {};
  }
  qsizetype got = 0;
  while (got < bytes.size()) {
    const ssize_t n = pread(fd, bytes.data() + got, size_t(bytes.size() - got), got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = ReadError();
      return {};
    }
    if (n == 0) break;  // cut short since it was measured
    got += n;
  }
  bytes.truncate(got);
  if (bytes.isEmpty()) error = QStringLiteral("the file is empty");
  return bytes;
}

void MarkMissingRows(LoadedPicture& out, int fromRow) {
  QImage& image = out.image;
  // In place: an opaque 32-bit picture is a valid ARGB picture as it stands.
  if (image.format() == QImage::Format_RGB32)
    image.reinterpretAsFormat(QImage::Format_ARGB32);
  else if (image.format() != QImage::Format_ARGB32)
    image = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = std::max(fromRow, 0); y < image.height(); ++y)
    std::memset(image.scanLine(y), 0, image.bytesPerLine());
  out.warning = QStringLiteral("the file ends early; the rest of the picture is missing");
}

}  // namespace decoders

LoadedPicture DecodePicture(QByteArrayView bytes, PictureFormat formatByName, const LoadOptions& options) {
  return Decode(bytes, ChooseFormat(bytes, formatByName, options.tryContentDetection), false, options);
}

LoadedPicture LoadPicture(const QString& path, const LoadOptions& options) {
  LoadedPicture out;
  QString error;
  const int fd = OpenRegularFile(path, error);
  if (fd < 0) {
    out.error = QStringLiteral("cannot open the file: %1").arg(error);
    return out;
  }
  const struct Closer {
    int fd;
    ~Closer() { close(fd); }
  } closer{fd};
  // Only the start is read to choose the decoder: the formats the helper
  // decodes go to it whole without passing through this process.
  char start[kSignatureBytes];
  ssize_t got;
  while ((got = pread(fd, start, sizeof start, 0)) < 0 && errno == EINTR) {
  }
  struct stat info {};
  if (got < 0 || fstat(fd, &info) != 0) {
    out.error = ReadError();
    return out;
  }
  const QString suffix = QFileInfo(path).suffix().toLower();
  const PictureFormat format =
      ChooseFormat(QByteArrayView(start, got), FormatFromFileName(path), options.tryContentDetection);
  if (got > 0 && info.st_size <= kMaxPictureFileBytes && helper_protocol::FormatArgument(format) != nullptr)
    return LoadInHelper(fd, FileIdentity::Of(info), format, options);
  // Read into memory in one pass: a file written over or cut short while it
  // loads then gives the bytes it had, decoded as far as they go. A mapping
  // of it would fault the whole program as the file shrank.
  const QByteArray bytes = decoders::ReadWholeFile(fd, kMaxPictureFileBytes, error);
  if (!error.isEmpty()) {
    out.error = error;
    return out;
  }
  return Decode(bytes, format, suffix == QLatin1String("g3n"), options);
}

}  // namespace lumivane::platform
