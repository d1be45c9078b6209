// TIFF through libtiff (first page, every photometric libtiff can turn into
// RGBA), always stood upright by its orientation tag, which is part of how a
// TIFF picture is defined rather than a camera's hint; and raw CCITT group 3
// fax data, which libtiff decodes once it is given a TIFF header of our
// making.
#include <tiffio.h>

#include <cstring>

#include "platform/imageio/decoders.h"

namespace lumivane::platform::decoders {
namespace {

struct MemoryFile {
  QByteArrayView data;
  toff_t pos = 0;
  QString error;
  bool warned = false;
};

tmsize_t ReadProc(thandle_t h, void* buffer, tmsize_t size) {
  auto* f = static_cast<MemoryFile*>(h);
  if (f->pos >= toff_t(f->data.size())) return 0;
  const tmsize_t n = std::min<tmsize_t>(size, tmsize_t(f->data.size() - f->pos));
  std::memcpy(buffer, f->data.data() + f->pos, n);
  f->pos += n;
  return n;
}
tmsize_t WriteProc(thandle_t, void*, tmsize_t) { return -1; }
toff_t SeekProc(thandle_t h, toff_t offset, int whence) {
  auto* f = static_cast<MemoryFile*>(h);
  toff_t base = whence == SEEK_CUR ? f->pos : whence == SEEK_END ? toff_t(f->data.size()) : 0;
  f->pos = base + offset;
  return f->pos;
}
int CloseProc(thandle_t) { return 0; }
toff_t SizeProc(thandle_t h) { return static_cast<MemoryFile*>(h)->data.size(); }
int MapProc(thandle_t h, void** base, toff_t* size) {
  auto* f = static_cast<MemoryFile*>(h);
  *base = const_cast<char*>(f->data.data());
  *size = f->data.size();
  return 1;
}
void UnmapProc(thandle_t, void*, toff_t) {}

int OnError(TIFF*, void* user, const char* module, const char* fmt, va_list ap) {
  auto* f = static_cast<MemoryFile*>(user);
  if (f->error.isEmpty()) {
    char text[512];
    std::vsnprintf(text, sizeof text, fmt, ap);
    f->error = QString::fromLocal8Bit(text);
    if (module != nullptr) f->error = QString::fromLocal8Bit(module) + QStringLiteral(": ") + f->error;
  }
  return 1;
}
int OnWarning(TIFF*, void* user, const char*, const char*, va_list) {
  static_cast<MemoryFile*>(user)->warned = true;
  return 1;
}

struct TiffHandle {
  TIFF* tif = nullptr;
  ~TiffHandle() {
    if (tif != nullptr) TIFFClose(tif);
  }
};

TIFF* Open(MemoryFile& file) {
  TIFFOpenOptions* opts = TIFFOpenOptionsAlloc();
  TIFFOpenOptionsSetMaxSingleMemAlloc(opts, tmsize_t(512) * 1024 * 1024);
  TIFFOpenOptionsSetErrorHandlerExtR(opts, OnError, &file);
  TIFFOpenOptionsSetWarningHandlerExtR(opts, OnWarning, &file);
  TIFF* tif = TIFFClientOpenExt("memory", "rm", &file, ReadProc, WriteProc, SeekProc, CloseProc, SizeProc,
                                MapProc, UnmapProc, opts);
  TIFFOpenOptionsFree(opts);
  return tif;
}

// Raw fax data: an EOL code is eleven zero bits then a one. Counting them in
// both bit orders tells the order, and their number bounds the rows.
int CountEols(QByteArrayView data, bool lsbFirst) {
  int count = 0;
  int zeros = 0;
  for (const char c : data) {
    const auto byte = static_cast<unsigned char>(c);
    for (int i = 0; i < 8; ++i) {
      const int bit = lsbFirst ? (byte >> i) & 1 : (byte >> (7 - i)) & 1;
      if (bit == 0) {
        ++zeros;
      } else {
        if (zeros >= 11) ++count;
        zeros = 0;
      }
    }
  }
  return count;
}

void Put16(QByteArray& b, int v) { b.append(char(v & 0xFF)).append(char(v >> 8 & 0xFF)); }
void Put32(QByteArray& b, quint32 v) { Put16(b, int(v & 0xFFFF)), Put16(b, int(v >> 16)); }
void Entry(QByteArray& b, int tag, int type, quint32 value) {
  Put16(b, tag), Put16(b, type), Put32(b, 1);
  if (type == 3)
    Put16(b, int(value)), Put16(b, 0);
  else
    Put32(b, value);
}

// A one-strip little-endian TIFF around the raw data.
QByteArray WrapFax(QByteArrayView data, int width, int rows, bool lsbFirst, bool twoDimensional) {
  constexpr int kEntries = 11;
  const quint32 dataOffset = 8 + 2 + kEntries * 12 + 4;
  QByteArray b("II*\0", 4);
  Put32(b, 8);
  Put16(b, kEntries);
  Entry(b, 256, 4, width);
  Entry(b, 257, 4, rows);
  Entry(b, 258, 3, 1);
  Entry(b, 259, 3, COMPRESSION_CCITTFAX3);
  Entry(b, 262, 3, PHOTOMETRIC_MINISWHITE);
  Entry(b, 266, 3, lsbFirst ? FILLORDER_LSB2MSB : FILLORDER_MSB2LSB);
  Entry(b, 273, 4, dataOffset);
  Entry(b, 277, 3, 1);
  Entry(b, 278, 4, rows);
  Entry(b, 279, 4, quint32(data.size()));
  Entry(b, 292, 4, twoDimensional ? GROUP3OPT_2DENCODING : 0);
  Put32(b, 0);
  b.append(data.data(), data.size());
  return b;
}

// Decodes rows until the data runs out; returns the rows that decoded cleanly.
QImage ReadFaxRows(const QByteArray& wrapped, int width, int rows) {
  MemoryFile file;
  file.data = wrapped;
  TiffHandle h{Open(file)};
  if (h.tif == nullptr) return {};
  QImage image(width, rows, QImage::Format_Mono);
  if (image.isNull()) return {};
  image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
  int good = 0;
  for (; good < rows; ++good) {
    if (TIFFReadScanline(h.tif, image.scanLine(good), good, 0) < 0 || !file.error.isEmpty() || file.warned)
      break;
  }
  return good == 0 ? QImage() : image.copy(0, 0, width, good);
}

}  // namespace

void DecodeTiff(QByteArrayView data, const LoadOptions&, LoadedPicture& out) {
  MemoryFile file;
  file.data = data;
  TiffHandle h{Open(file)};
  if (h.tif == nullptr) {
    out.error = file.error.isEmpty() ? QStringLiteral("not a TIFF file") : file.error;
    return;
  }
  uint32_t width = 0, height = 0;
  TIFFGetField(h.tif, TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(h.tif, TIFFTAG_IMAGELENGTH, &height);
  if (!CheckSize(width, height, out)) return;
  char* description = nullptr;
  if (TIFFGetField(h.tif, TIFFTAG_IMAGEDESCRIPTION, &description) && description != nullptr)
    out.metadata.tiffDescription = MetadataText(QByteArrayView(description, qstrnlen(description, 65536)));
  ReadExif(data, out.metadata);
  QImage image(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) {
    out.error = QStringLiteral("out of memory");
    return;
  }
  // libtiff writes A,B,G,R from the high byte down; a red-blue swap makes it ours.
  image.fill(0);
  char message[1024] = "";
  if (!TIFFRGBAImageOK(h.tif, message)) {
    out.error = QStringLiteral("unsupported TIFF: %1").arg(QString::fromLocal8Bit(message));
    return;
  }
  // Asked for the file's own orientation, libtiff hands the rows and columns
  // over as stored; its own turning only mirrors, so the turn is ours.
  uint16_t orientation = ORIENTATION_TOPLEFT;
  TIFFGetFieldDefaulted(h.tif, TIFFTAG_ORIENTATION, &orientation);
  if (!TIFFReadRGBAImageOriented(h.tif, width, height, reinterpret_cast<uint32_t*>(image.bits()), orientation,
                                 0)) {
    out.error = file.error.isEmpty() ? QStringLiteral("the TIFF picture data is damaged") : file.error;
    return;
  }
  if (!file.error.isEmpty()) out.warning = file.error;
  out.image = Upright(std::move(image).rgbSwapped(), orientation);
}

void DecodeFax(QByteArrayView data, bool normalResolution, LoadedPicture& out) {
  // A fax file may also be a whole TIFF (TIFF class F).
  if (data.size() >= 4 &&
      (std::memcmp(data.data(), "II*\0", 4) == 0 || std::memcmp(data.data(), "MM\0*", 4) == 0)) {
    DecodeTiff(data, LoadOptions{}, out);
    return;
  }
  const int msb = CountEols(data, false);
  const int lsb = CountEols(data, true);
  const bool lsbFirst = lsb > msb;
  const int eols = std::max(msb, lsb);
  // Without EOL codes the rows are bounded by the shortest possible row, a
  // white one of 17 bits.
  const qint64 bound = eols > 0 ? eols + 1 : data.size() * 8 / 17;
  const int rows = int(std::min<qint64>(bound, 65535));
  constexpr int kWidth = 1728;  // the standard fax line of 215 mm
  if (rows <= 0 || !CheckSize(kWidth, rows * (normalResolution ? 2 : 1), out)) {
    if (out.error.isEmpty()) out.error = QStringLiteral("no fax data");
    return;
  }
  QImage best;
  for (const bool twoD : {false, true}) {
    QImage image = ReadFaxRows(WrapFax(data, kWidth, rows, lsbFirst, twoD), kWidth, rows);
    if (image.height() > best.height()) best = image;
    if (best.height() * 2 >= eols) break;
  }
  if (best.isNull()) {
    out.error = QStringLiteral("not CCITT group 3 fax data");
    return;
  }
  if (normalResolution) {
    // Normal resolution has half the lines per inch: double them.
    QImage tall(best.width(), best.height() * 2, QImage::Format_Mono);
    tall.setColorTable(best.colorTable());
    for (int y = 0; y < tall.height(); ++y)
      std::memcpy(tall.scanLine(y), best.constScanLine(y / 2), best.bytesPerLine());
    best = tall;
  }
  out.image = best;
}

}  // namespace lumivane::platform::decoders
