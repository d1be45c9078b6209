// Windows bitmaps (.bmp, .dib, .rle). Pictures of 16 and 32 bits whose
// colours are packed in bit fields (BI_BITFIELDS, BI_ALPHABITFIELDS, and
// 16-bit BI_RGB, which is 5-5-5) are read here, each field scaled exactly:
// Qt's reader widens a 5- or 6-bit field by shifting, so its white is 248.
// Run-length compressed pictures (BI_RLE8, BI_RLE4) are read here too, so
// that the pixels their deltas skip are defined: transparent, showing the
// background, as the metafile players leave them. Everything else
// (uncompressed palettes, 24 bits, 32-bit BI_RGB, the OS/2 1.x header) goes
// to Qt's reader, which reads it right.
#include <cstdlib>
#include <vector>

#include "platform/imageio/bit_fields.h"
#include "platform/imageio/byte_reader.h"
#include "platform/imageio/decoders.h"
#include "platform/imageio/rle_dib.h"

namespace lumivane::platform::decoders {
namespace {

constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6;
constexpr qsizetype kFileHeader = 14;
// OS/2 2.x: a 40-byte info header and its own fields; its compression 3 is
// Huffman coding, not bit fields.
constexpr uint32_t kOs2Header = 64;
// The masks stand right after a 40-byte info header, and at the same place
// inside the larger ones: red, green, blue, then alpha.
constexpr qsizetype kMasksAt = kFileHeader + 40;

struct Layout {
  int width = 0;
  int height = 0;
  bool topDown = false;
  int bits = 0;
  bool runLengths = false;
  uint32_t masks[4] = {};     // red, green, blue, alpha
  std::vector<QRgb> colours;  // the colour table of run-length pictures
  qsizetype pixelsAt = 0;
};

enum class Parse { NotOurs, Ours, Failed };

// Each field's bits side by side, no bit in two fields, none beyond the
// pixel, and some colour at all.
bool SoundMasks(const uint32_t (&masks)[4], int bits) {
  uint32_t seen = 0;
  for (const uint32_t m : masks) {
    if (!BitField(m).Contiguous() || (m & seen) != 0) return false;
    seen |= m;
  }
  const uint32_t colours = masks[0] | masks[1] | masks[2];
  return colours != 0 && (bits == 32 || (seen >> bits) == 0);
}

// The colour table after the info header: as many entries as it says it
// uses (all the depth allows when it says none), blue, green, red, unused.
bool ReadColours(ByteReader& r, uint32_t used, Layout& l, LoadedPicture& out) {
  const uint32_t most = 1u << l.bits;
  const uint32_t count = used == 0 || used > most ? most : used;
  for (uint32_t i = 0; i < count; ++i) {
    const int blue = r.U8(), green = r.U8(), red = r.U8();
    r.Skip(1);
    l.colours.push_back(qRgb(red, green, blue));
  }
  if (!r.Overrun()) return true;
  out.error = QStringLiteral("the BMP file ends inside its header");
  return false;
}

Parse ReadLayout(QByteArrayView data, LoadedPicture& out, Layout& l) {
  ByteReader r(data, 10);
  const uint32_t offBits = r.U32();
  const uint32_t headerSize = r.U32();
  const auto width = int32_t(r.U32());
  const auto height = int32_t(r.U32());
  r.Skip(2);  // planes
  l.bits = r.U16();
  const uint32_t compression = r.U32();
  l.runLengths = compression == kRle8 || compression == kRle4;
  if (!data.startsWith("BM") || r.Overrun() ||
      (headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 && headerSize != 124 &&
       !(headerSize == kOs2Header && l.runLengths)))
    return Parse::NotOurs;
  // Checked for Qt's reader too, which gives no size for a top-down picture
  // and so would allocate a forged one before our check after it.
  const qint64 rows = std::abs(qint64(height));
  if (!CheckSize(width, rows, out)) return Parse::Failed;
  l.width = width;
  l.height = int(rows);
  l.topDown = height < 0;

  qsizetype headersEnd = kFileHeader + headerSize;
  if (l.runLengths) {
    if (l.bits != (compression == kRle8 ? 8 : 4)) {
      out.error = QStringLiteral("damaged BMP: %1-bit pixels cannot be run-length compressed as BI_RLE%2")
                      .arg(l.bits)
                      .arg(compression == kRle8 ? 8 : 4);
      return Parse::Failed;
    }
    r.Seek(kFileHeader + 32);
    const uint32_t coloursUsed = r.U32();
    r.Seek(headersEnd);
    if (!ReadColours(r, coloursUsed, l, out)) return Parse::Failed;
    l.pixelsAt = std::max<qsizetype>(offBits, r.Pos());
    return Parse::Ours;
  }
  const bool fields = compression == kBitFields || compression == kAlphaBitFields;
  if (!((l.bits == 16 && (compression == kRgb || fields)) || (l.bits == 32 && fields))) return Parse::NotOurs;

  if (compression == kRgb) {
    l.masks[0] = 0x7C00, l.masks[1] = 0x03E0, l.masks[2] = 0x001F;
  } else {
    r.Seek(kMasksAt);
    for (int i = 0; i < 3; ++i) l.masks[i] = r.U32();
    // A 40-byte header is followed by three masks, or four with
    // BI_ALPHABITFIELDS; the larger ones hold alpha from 56 bytes on.
    if (headerSize >= 56 || (headerSize == 40 && compression == kAlphaBitFields)) l.masks[3] = r.U32();
    if (headerSize == 40) headersEnd = r.Pos();
    if (r.Overrun()) {
      out.error = QStringLiteral("the BMP file ends inside its header");
      return Parse::Failed;
    }
    if (!SoundMasks(l.masks, l.bits)) {
      out.error = QStringLiteral("damaged BMP: bit fields %1 %2 %3 %4 do not fit %5-bit pixels")
                      .arg(l.masks[0], 0, 16)
                      .arg(l.masks[1], 0, 16)
                      .arg(l.masks[2], 0, 16)
                      .arg(l.masks[3], 0, 16)
                      .arg(l.bits);
      return Parse::Failed;
    }
  }
  // An offset into the headers is taken as "right after them", as most
  // readers do; one past the end leaves no pixels, which the caller reports.
  l.pixelsAt = std::max<qsizetype>(offBits, headersEnd);
  return Parse::Ours;
}

// Decodes the rows the data holds, in file order; returns how many.
int DecodeRows(QByteArrayView pixels, const Layout& l, QImage& image) {
  const qsizetype stride = (qsizetype(l.width) * l.bits + 31) / 32 * 4;
  const int rows = int(std::min<qsizetype>(l.height, pixels.size() / stride));
  const BitField red(l.masks[0]), green(l.masks[1]), blue(l.masks[2]), alpha(l.masks[3]);
  const auto* bytes = reinterpret_cast<const uint8_t*>(pixels.data());
  for (int i = 0; i < rows; ++i) {
    const uint8_t* in = bytes + qsizetype(i) * stride;
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(l.topDown ? i : l.height - 1 - i));
    for (int x = 0; x < l.width; ++x) {
      uint32_t v = in[0] | uint32_t(in[1]) << 8;
      if (l.bits == 32) v |= uint32_t(in[2]) << 16 | uint32_t(in[3]) << 24;
      in += l.bits / 8;
      line[x] = qRgba(red.Get(v, 0), green.Get(v, 0), blue.Get(v, 0), alpha.Get(v, 255));
    }
  }
  return rows;
}

void DecodeRunLengths(QByteArrayView pixels, const Layout& l, LoadedPicture& out) {
  if (pixels.size() < 2) {
    out.error = QStringLiteral("the BMP file holds no picture data");
    return;
  }
  RleDib decoded = DecodeRleDib(pixels, QSize(l.width, l.height), l.bits, l.topDown, l.colours);
  if (decoded.image.isNull()) {
    out.error = QStringLiteral("out of memory");
    return;
  }
  out.image = std::move(decoded.image);
  // What the data did not reach is already transparent; only the warning
  // is missing.
  if (decoded.cutShort) MarkMissingRows(out, out.image.height());
}

}  // namespace

void DecodeBmp(QByteArrayView data, LoadedPicture& out) {
  Layout l;
  switch (ReadLayout(data, out, l)) {
    case Parse::NotOurs:
      DecodeWithQt(data, "bmp", out);
      return;
    case Parse::Failed:
      return;
    case Parse::Ours:
      break;
  }
  const QByteArrayView pixels = data.sliced(std::min(l.pixelsAt, data.size()));
  if (l.runLengths) {
    DecodeRunLengths(pixels, l, out);
    return;
  }
  const qint64 stride = (qint64(l.width) * l.bits + 31) / 32 * 4;
  if (!EnoughData(pixels.size(), stride * l.height, out)) return;
  const bool hasAlpha = l.masks[3] != 0;
  QImage image(l.width, l.height, hasAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  if (image.isNull()) {
    out.error = QStringLiteral("out of memory");
    return;
  }
  const int rows = DecodeRows(pixels, l, image);
  if (rows == 0) {
    out.error = QStringLiteral("the BMP file holds no picture data");
    return;
  }
  if (hasAlpha) {
    // Many writers declare an alpha field and leave it zero throughout:
    // such a picture is meant opaque, not invisible.
    const int first = l.topDown ? 0 : l.height - rows;
    bool anyAlpha = false;
    for (int y = first; y < first + rows && !anyAlpha; ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      for (int x = 0; x < l.width && !anyAlpha; ++x) anyAlpha = qAlpha(line[x]) != 0;
    }
    if (!anyAlpha) {
      for (int y = first; y < first + rows; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < l.width; ++x) line[x] |= 0xFF000000u;
      }
      image.reinterpretAsFormat(QImage::Format_RGB32);
    }
  }
  out.image = std::move(image);
  if (rows == l.height) return;
  // A bottom-up file that ends early lacks the top rows: they are marked
  // through the picture turned over.
  if (!l.topDown) out.image = std::move(out.image).mirrored(false, true);
  MarkMissingRows(out, rows);
  if (!l.topDown) out.image = std::move(out.image).mirrored(false, true);
}

}  // namespace lumivane::platform::decoders
