// Bitmaps are checked against the bytes at hand before a pixel is read: the
// declared size, depth and colour table all come from the file.
#include "platform/imageio/helper/dib_image.h"

#include <QBuffer>
#include <QImageIOPlugin>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <bit>
#include <memory>

#include "platform/imageio/byte_reader.h"
#include "platform/imageio/picture_loader.h"
#include "platform/imageio/rle_dib.h"

namespace lumivane::platform::helper {
namespace {

// Values of the header's compression field; any other value makes DibImage return a null image.
enum Compression : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3, kJpeg = 4, kPng = 5 };

// A channel read through its mask, scaled to 8 bits.
struct Channel {
  // The shift is the mask's lowest set bit and max the mask moved down to bit 0: mask 0x7C00 gives
  // shift 10 and max 31.
  explicit Channel(uint32_t mask)
      : mask(mask), shift(mask ? std::countr_zero(mask) : 0), max(mask >> shift) {}
  // Scales a channel to 0..255: 16 in a 5-bit channel gives 16 * 255 / 31 = 131; a zero mask
  // always reads 0.
  int Read(uint32_t v) const { return max == 0 ? 0 : int(uint64_t((v & mask) >> shift) * 255 / max); }
  uint32_t mask;
  int shift;
  uint32_t max;
};

bool SizeIsSound(qint64 width, qint64 height) {
  // With each side at most 65535 the qint64 product cannot overflow.
  return width > 0 && height > 0 && width <= 65535 && height <= 65535 && width * height <= kMaxPicturePixels;
}

QImageIOPlugin* JpegPlugin() {
  // A null result is cached as well, so a missing plugin makes every later JPEG bitmap fail
  // without a retry.
  static QImageIOPlugin* const plugin = [] {
    QPluginLoader loader(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                         QStringLiteral("/imageformats/libqjpeg.so"));
    return qobject_cast<QImageIOPlugin*>(loader.instance());
  }();
  return plugin;
}

// A JPEG or PNG file stored as a bitmap's bits. PNG is Qt's own; JPEG goes
// straight to its plugin.
QImage EmbeddedPicture(QByteArrayView file, bool jpeg) {
  if (!jpeg) return QImage::fromData(file, "PNG");
  QImageIOPlugin* plugin = JpegPlugin();
  if (plugin == nullptr) return {};
  QByteArray bytes = file.toByteArray();
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::ReadOnly)) return {};
  const std::unique_ptr<QImageIOHandler> handler(plugin->create(&buffer, "jpeg"));
  QImage image;
  if (handler == nullptr || !handler->canRead() || !handler->read(&image)) return {};
  return image;
}

}  // namespace

void LoadJpegReader() { JpegPlugin(); }

QImage DibImage(QByteArrayView dib, const QList<QRgb>* palette) { return DibImage(dib, {}, palette); }

QImage DibImage(QByteArrayView dib, std::optional<QByteArrayView> separateBits, const QList<QRgb>* palette) {
  decoders::ByteReader r(dib);
  const uint32_t headerSize = r.U32();
  qint64 width = 0, height = 0;
  int bits = 0;
  uint32_t compression = kRgb, used = 0;
  // A 12-byte header carries 16-bit unsigned sides and three-byte palette entries.
  const bool core = headerSize == 12;
  if (core) {
    width = r.U16(), height = r.U16();
    r.Skip(2);
    bits = r.U16();
  } else if (headerSize >= 40 && headerSize <= 124) {
    // Sides are signed here; a negative height marks rows stored top to bottom.
    width = qint32(r.U32()), height = qint32(r.U32());
    r.Skip(2);
    bits = r.U16();
    compression = r.U32();
    r.Skip(12);
    used = r.U32();
  } else {
    return {};
  }
  const bool topDown = height < 0;
  height = std::abs(height);
  if (r.Overrun() || !SizeIsSound(width, height)) return {};
  // Moves past the whole header whatever its length, so the masks or colour table are read from
  // where they start.
  r.Seek(headerSize);

  // Defaults are 5-5-5 for 16 bits and 8-8-8 for 24 and 32 bits, replaced below when bit-field
  // masks are stored.
  uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
  if (bits == 32 || bits == 24) masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
  if (compression == kBitfields) {
    if (bits != 16 && bits != 32) return {};
    // After a 40-byte header the masks follow it; larger headers hold them at offset 40, and the
    // reader then resumes no earlier than the header's end.
    if (headerSize >= 52) r.Seek(40);  // the masks are part of the larger headers
    for (uint32_t& m : masks) m = r.U32();
    r.Seek(std::max<qsizetype>(r.Pos(), headerSize));
  } else if (compression == kJpeg || compression == kPng) {
    // Some writers put the whole compressed file after the header.
    const QImage image = EmbeddedPicture(
        separateBits.value_or(dib.sliced(std::min<qsizetype>(headerSize, dib.size()))), compression == kJpeg);
    // Size is checked only after decoding, since the embedded file declares its own size.
    return SizeIsSound(image.width(), image.height()) ? image.convertToFormat(QImage::Format_ARGB32)
                                                      : QImage();
  } else if (compression == kRle8 || compression == kRle4) {
    if (bits != (compression == kRle8 ? 8 : 4)) return {};
  } else if (compression != kRgb) {
    return {};
  }

  QList<QRgb> colours;
  if (bits <= 8) {
    if (bits != 1 && bits != 4 && bits != 8) return {};
    const uint32_t most = 1u << bits;
    // A count of 0 or above 2^bits means a full table: 8 bits with 300 used gives 256 entries.
    const uint32_t count = used == 0 || used > most ? most : used;
    for (uint32_t i = 0; i < count; ++i) {
      if (palette != nullptr) {
        // With a palette given, each entry is a 16-bit index into it, and an index beyond it gives
        // black.
        const uint16_t index = r.U16();
        colours.append(index < palette->size() ? (*palette)[index] : qRgb(0, 0, 0));
      } else {
        const int b = r.U8(), g = r.U8(), red = r.U8();
        if (!core) r.Skip(1);
        colours.append(qRgb(red, g, b));
      }
    }
    while (colours.size() < qsizetype(most)) colours.append(qRgb(0, 0, 0));
  } else if (bits == 16 || bits == 24 || bits == 32) {
    // A colour table beside direct colours only hints at a palette.
    if (!core && used <= 256) r.Skip(qsizetype(used) * 4);
  } else {
    return {};
  }
  if (r.Overrun()) return {};
  // Pixel bits follow the colour table unless the caller passed them separately.
  const QByteArrayView data = separateBits.value_or(dib.sliced(r.Pos()));
  if (compression == kRle8 || compression == kRle4)
    return decoders::DecodeRleDib(data, QSize(int(width), int(height)), bits, topDown, colours).image;
  // Rows are padded to 4 bytes: width 3 at 24 bits gives (72 + 31) / 32 * 4 = 12 bytes.
  const qint64 stride = (width * bits + 31) / 32 * 4;
  // Every row must be present before the loop, so the unchecked reads inside it stay within data.
  if (stride * height > data.size()) return {};

  QImage image(int(width), int(height), QImage::Format_ARGB32);
  if (image.isNull()) return {};
  const Channel red(masks[0]), green(masks[1]), blue(masks[2]);
  const auto* base = reinterpret_cast<const uint8_t*>(data.data());
  for (int y = 0; y < height; ++y) {
    // Without topDown the last stored row is the picture's first.
    const uint8_t* row = base + stride * (topDown ? y : height - 1 - y);
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      switch (bits) {
        case 1:
          // The most significant bit is the leftmost pixel.
          out[x] = colours[(row[x >> 3] >> (7 - (x & 7))) & 1];
          break;
        case 4:
          // The high nibble is the left pixel of each pair.
          out[x] = colours[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF];
          break;
        case 8:
          out[x] = colours[row[x]];
          break;
        case 16: {
          const uint32_t v = uint32_t(row[2 * x] | row[2 * x + 1] << 8);
          out[x] = qRgb(red.Read(v), green.Read(v), blue.Read(v));
          break;
        }
        case 24:
          out[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
          break;
        default: {
          // The fourth byte of 32-bit colours is unused in metafiles.
          const uint8_t* p = row + 4 * x;
          const uint32_t v = uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24);
          out[x] = qRgb(red.Read(v), green.Read(v), blue.Read(v));
        }
      }
    }
  }
  return image;
}

QImage Bitmap16Image(QByteArrayView bitmap, QRgb zero, QRgb one) {
  decoders::ByteReader r(bitmap);
  r.Skip(2);  // type
  // Sides and row length are signed 16-bit, so a negative side fails SizeIsSound.
  const qint64 width = qint16(r.U16()), height = qint16(r.U16()), stride = qint16(r.U16());
  const int planes = r.U8(), bits = r.U8();
  if (r.Overrun() || planes != 1 || !SizeIsSound(width, height) || (bits != 1 && bits != 24 && bits != 32) ||
      stride < (width * bits + 7) / 8 || stride * height > r.Remaining())
    return {};
  QImage image(int(width), int(height), QImage::Format_ARGB32);
  if (image.isNull()) return {};
  const auto* base = reinterpret_cast<const uint8_t*>(bitmap.data() + r.Pos());
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = base + stride * y;
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      if (bits == 1) {
        // Set bits take `one`, clear bits `zero`.
        out[x] = (row[x >> 3] >> (7 - (x & 7))) & 1 ? one : zero;
      } else {
        const uint8_t* p = row + x * (bits / 8);
        // Both 24 and 32 bits read blue, green, red; the fourth byte of 32-bit pixels is ignored.
        out[x] = qRgb(p[2], p[1], p[0]);
      }
    }
  }
  return image;
}

}  // namespace lumivane::platform::helper
