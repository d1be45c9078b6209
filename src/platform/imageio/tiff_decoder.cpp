// TIFF through libtiff (first page, every photometric libtiff can turn into
// RGBA, and 16-bit CMYK, which its RGBA interface refuses), always stood
// upright by its orientation tag, which is part of how a TIFF picture is
// defined rather than a camera's hint; and raw CCITT group 3 fax data, which
// libtiff decodes once it is given a TIFF header of our making.
#include <tiffio.h>

#include <cstring>
#include <new>
#include <vector>

#include "platform/imageio/decoders.h"

namespace lumivane::platform::decoders {
namespace {

// The name libtiff knows the file by, which it puts before some of its
// messages: not the user's.
constexpr char kClientName[] = "memory";
// The most libtiff, or the reading here, takes for one buffer.
constexpr tmsize_t kMaxBuffer = tmsize_t(512) * 1024 * 1024;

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
    if (module != nullptr && std::strcmp(module, kClientName) != 0)
      f->error = QString::fromLocal8Bit(module) + QStringLiteral(": ") + f->error;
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
  TIFFOpenOptionsSetMaxSingleMemAlloc(opts, kMaxBuffer);
  TIFFOpenOptionsSetErrorHandlerExtR(opts, OnError, &file);
  TIFFOpenOptionsSetWarningHandlerExtR(opts, OnWarning, &file);
  TIFF* tif = TIFFClientOpenExt(kClientName, "rm", &file, ReadProc, WriteProc, SeekProc, CloseProc, SizeProc,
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

// What a pixel's samples are.
struct Samples {
  uint16_t photometric = 0, bits = 0, count = 0, inkSet = 0, format = 0;
};

// Stands for a photometric interpretation the file does not give.
constexpr uint16_t kNoPhotometric = 0xFFFF;

Samples SamplesOf(TIFF* tif) {
  Samples s;
  if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &s.photometric)) s.photometric = kNoPhotometric;
  TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &s.bits);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &s.count);
  TIFFGetFieldDefaulted(tif, TIFFTAG_INKSET, &s.inkSet);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &s.format);
  return s;
}

// Whether the picture is 16-bit CMYK, which libtiff's RGBA interface reads
// at 8 bits only.
bool IsCmyk16(const Samples& s) {
  return s.photometric == PHOTOMETRIC_SEPARATED && s.bits == 16 && s.count >= 4 && s.inkSet == INKSET_CMYK &&
         s.format == SAMPLEFORMAT_UINT;
}

// Inks of 16 bits, each rounded to 8, turned into colour as libtiff's RGBA
// interface turns 8-bit CMYK: no colour management, and extra samples
// (alpha) not shown.
QRgb FromCmyk16(uint16_t c, uint16_t m, uint16_t y, uint16_t k) {
  auto ink = [](uint16_t v) { return (v + 128) / 257; };
  const int white = 255 - ink(k);
  return qRgb(white * (255 - ink(c)) / 255, white * (255 - ink(m)) / 255, white * (255 - ink(y)) / 255);
}

// Reads a 16-bit CMYK picture as stored, strip by strip or tile by tile,
// every plane of one at a time, into `image` (transparent to begin with).
// A strip or tile whose data does not decode stays transparent and sets
// `damaged`. False with `error` when nothing could be read.
bool ReadCmyk16(TIFF* tif, const Samples& samples, QImage& image, bool& damaged, QString& error) {
  const auto width = uint32_t(image.width()), height = uint32_t(image.height());
  uint16_t planar = PLANARCONFIG_CONTIG;
  TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
  const bool separate = planar == PLANARCONFIG_SEPARATE, tiled = TIFFIsTiled(tif);
  uint32_t chunkWidth = width, chunkHeight = 0;
  if (tiled) {
    TIFFGetField(tif, TIFFTAG_TILEWIDTH, &chunkWidth);
    TIFFGetField(tif, TIFFTAG_TILELENGTH, &chunkHeight);
  } else {
    TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &chunkHeight);
    chunkHeight = std::min(chunkHeight, height);
  }
  // Separate planes are read four at a time, the inks; a pixel of a
  // contiguous chunk holds every sample.
  const int planes = separate ? 4 : 1;
  const int step = separate ? 1 : samples.count;
  const qint64 rowValues = qint64(chunkWidth) * step;
  const qint64 chunkBytes = rowValues * chunkHeight * 2;
  // A tile may stand out past the picture's edges, but not hold more pixels
  // than the picture itself, or than a tile of 1024 x 1024.
  const qint64 chunkPixels = qint64(chunkWidth) * chunkHeight;
  if (chunkPixels == 0 || chunkPixels > std::max<qint64>(qint64(width) * height, 1 << 20) ||
      chunkBytes * planes > kMaxBuffer) {
    error =
        QStringLiteral("damaged TIFF: strips or tiles of %1 x %2 pixels").arg(chunkWidth).arg(chunkHeight);
    return false;
  }
  std::vector<std::vector<uint16_t>> chunks;
  try {
    chunks.assign(size_t(planes), std::vector<uint16_t>(size_t(chunkBytes / 2)));
  } catch (const std::bad_alloc&) {
    error = QStringLiteral("out of memory");
    return false;
  }
  bool any = false;
  for (uint32_t top = 0; top < height; top += chunkHeight)
    for (uint32_t left = 0; left < width; left += chunkWidth) {
      // The rows every plane of this chunk decoded (a strip at the bottom
      // holds only the picture's last rows).
      qint64 rows = std::min(chunkHeight, height - top);
      const qint64 wanted = rows;
      for (int p = 0; p < planes; ++p) {
        void* into = chunks[size_t(p)].data();
        const tmsize_t got =
            tiled
                ? TIFFReadEncodedTile(tif, TIFFComputeTile(tif, left, top, 0, uint16_t(p)), into, chunkBytes)
                : TIFFReadEncodedStrip(tif, TIFFComputeStrip(tif, top, uint16_t(p)), into, chunkBytes);
        rows = std::min(rows, got < 0 ? 0 : got / (rowValues * 2));
      }
      damaged = damaged || rows < wanted;
      any = any || rows > 0;
      const uint32_t right = std::min(left + chunkWidth, width);
      for (int y = 0; y < rows; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(int(top) + y)) + left;
        for (uint32_t x = 0; x < right - left; ++x) {
          const size_t at = size_t(y * rowValues + qint64(x) * step);
          auto ink = [&](int i) { return separate ? chunks[size_t(i)][at] : chunks[0][at + size_t(i)]; };
          line[x] = FromCmyk16(ink(0), ink(1), ink(2), ink(3));
        }
      }
    }
  if (!any) error = QStringLiteral("the TIFF picture data is damaged");
  return any;
}

QString PhotometricName(uint16_t photometric, uint16_t inkSet) {
  switch (photometric) {
    case PHOTOMETRIC_MINISWHITE:
      return QStringLiteral("grey (zero white)");
    case PHOTOMETRIC_MINISBLACK:
      return QStringLiteral("grey");
    case PHOTOMETRIC_RGB:
      return QStringLiteral("RGB");
    case PHOTOMETRIC_PALETTE:
      return QStringLiteral("palette");
    case PHOTOMETRIC_MASK:
      return QStringLiteral("mask");
    case PHOTOMETRIC_SEPARATED:
      return inkSet == INKSET_CMYK ? QStringLiteral("CMYK")
                                   : QStringLiteral("separated inks other than CMYK");
    case PHOTOMETRIC_YCBCR:
      return QStringLiteral("YCbCr");
    case PHOTOMETRIC_CIELAB:
    case PHOTOMETRIC_ICCLAB:
    case PHOTOMETRIC_ITULAB:
      return QStringLiteral("Lab");
    case kNoPhotometric:
      return QStringLiteral("samples of no stated kind");
    default:
      return QStringLiteral("photometric %1").arg(photometric);
  }
}

// A picture this cannot show, said in the program's words: libtiff's own
// reason names its calls and often no more than "can not handle image".
QString Unsupported(const Samples& s) {
  const QString kind = s.format == SAMPLEFORMAT_IEEEFP ? QStringLiteral("floating-point ")
                       : s.format == SAMPLEFORMAT_INT  ? QStringLiteral("signed ")
                                                       : QString();
  return QStringLiteral("unsupported TIFF: %1-bit %2%3, %4 %5 a pixel")
      .arg(s.bits)
      .arg(kind, PhotometricName(s.photometric, s.inkSet))
      .arg(s.count)
      .arg(s.count == 1 ? QStringLiteral("sample") : QStringLiteral("samples"));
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
  const Samples samples = SamplesOf(h.tif);
  const bool cmyk16 = IsCmyk16(samples);
  QImage image(int(width), int(height), cmyk16 ? QImage::Format_ARGB32 : QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) {
    out.error = QStringLiteral("out of memory");
    return;
  }
  // libtiff writes A,B,G,R from the high byte down; a red-blue swap makes it ours.
  image.fill(0);
  uint16_t orientation = ORIENTATION_TOPLEFT;
  TIFFGetFieldDefaulted(h.tif, TIFFTAG_ORIENTATION, &orientation);
  if (cmyk16) {
    bool damaged = false;
    if (!ReadCmyk16(h.tif, samples, image, damaged, out.error)) {
      if (!file.error.isEmpty()) out.error = file.error;
      return;
    }
    if (damaged)
      out.warning = file.error.isEmpty() ? QStringLiteral("part of the TIFF picture is damaged") : file.error;
    out.image = Upright(std::move(image), orientation);
    return;
  }
  char message[1024] = "";
  TIFFRGBAImage rgba;
  if (!TIFFRGBAImageOK(h.tif, message) || !TIFFRGBAImageBegin(&rgba, h.tif, 0, message)) {
    out.error = Unsupported(samples);
    return;
  }
  // Asked for the file's own orientation, libtiff hands the rows and columns
  // over as stored; its own turning only mirrors, so the turn is ours.
  rgba.req_orientation = orientation;
  const bool read = TIFFRGBAImageGet(&rgba, reinterpret_cast<uint32_t*>(image.bits()), width, height);
  TIFFRGBAImageEnd(&rgba);
  if (!read) {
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
