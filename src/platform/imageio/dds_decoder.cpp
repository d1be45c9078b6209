// DirectDraw surfaces: uncompressed RGB, RGBA and luminance by bit masks,
// and the block-compressed DXT1 to DXT5, BC4 and BC5, with the legacy
// header or the extended one. Only the first surface is shown: the largest
// mip level, a cube map's first face, a volume's or an array's first slice.
#include <cstring>

#include "platform/imageio/bit_fields.h"
#include "platform/imageio/byte_reader.h"
#include "platform/imageio/decoders.h"

namespace lumivane::platform::decoders {
namespace {

// Puts the first character in the low byte, as U32 reads the same four file bytes, so
// FourCC("DXT1") equals the value read from a file holding D, X, T, 1.
constexpr uint32_t FourCC(const char (&s)[5]) {
  return uint32_t(uint8_t(s[0])) | uint32_t(uint8_t(s[1])) << 8 | uint32_t(uint8_t(s[2])) << 16 |
         uint32_t(uint8_t(s[3])) << 24;
}

// Pixel format flags.
constexpr uint32_t kAlphaPixels = 0x1, kFourCC = 0x4, kRgb = 0x40, kLuminance = 0x20000;

// Masks reads each pixel through bit masks; the Bc layouts are 4x4 blocks of the size BlockBytes
// gives.
enum class Layout { Masks, Bc1, Bc2, Bc3, Bc4, Bc5 };

struct Format {
  Layout layout = Layout::Masks;
  bool premultiplied = false;  // DXT2 and DXT4
  int bits = 0;                // Masks: bits per pixel
  // Filled from the legacy pixel format and replaced for the 32-bit extended formats; the block
  // layouts ignore them.
  uint32_t red = 0, green = 0, blue = 0, alpha = 0;
  bool luminance = false;  // Masks: red holds the grey level
  bool extended = false;   // a DX10 header follows the legacy one
};

// BC1 and BC4 blocks have one 8-byte part; BC2, BC3 and BC5 have two, the second starting at byte
// 8.
int BlockBytes(Layout layout) { return layout == Layout::Bc1 || layout == Layout::Bc4 ? 8 : 16; }

// Picks the layout from the pixel format, or from the extended header's
// DXGI format; false with out.error set when it is not one we draw.
bool ReadFormat(ByteReader& r, LoadedPicture& out, Format& f) {
  // Flags, FourCC, bit count and the four masks follow each other from offset 80.
  r.Seek(80);
  const uint32_t flags = r.U32(), fourCC = r.U32(), bits = r.U32();
  f.red = r.U32(), f.green = r.U32(), f.blue = r.U32(), f.alpha = r.U32();
  // With the FourCC flag set, the RGB and luminance flags are not looked at.
  if (flags & kFourCC) {
    const struct {
      uint32_t code;
      Layout layout;
      bool premultiplied;
    } kCodes[] = {
        {FourCC("DXT1"), Layout::Bc1, false}, {FourCC("DXT2"), Layout::Bc2, true},
        {FourCC("DXT3"), Layout::Bc2, false}, {FourCC("DXT4"), Layout::Bc3, true},
        {FourCC("DXT5"), Layout::Bc3, false}, {FourCC("ATI1"), Layout::Bc4, false},
        {FourCC("BC4U"), Layout::Bc4, false}, {FourCC("ATI2"), Layout::Bc5, false},
        {FourCC("BC5U"), Layout::Bc5, false},
    };
    // DXT2 and DXT4 share the layouts of DXT3 and DXT5 and differ only in being premultiplied.
    for (const auto& c : kCodes)
      if (c.code == fourCC) {
        f.layout = c.layout, f.premultiplied = c.premultiplied;
        return true;
      }
    if (fourCC == FourCC("DX10")) {
      f.extended = true;
      // The DXGI format follows the 4-byte magic and the 124-byte header.
      r.Seek(128);
      const uint32_t dxgi = r.U32();
      // Each code of a pair gives the same layout; any code not listed is refused with its number
      // in the message.
      switch (dxgi) {
        case 71:
        case 72:
          f.layout = Layout::Bc1;
          return true;
        case 74:
        case 75:
          f.layout = Layout::Bc2;
          return true;
        case 77:
        case 78:
          f.layout = Layout::Bc3;
          return true;
        case 80:
          f.layout = Layout::Bc4;
          return true;
        case 83:
          f.layout = Layout::Bc5;
          return true;
        case 28:  // R8G8B8A8
        case 29:
          // Red is the first byte in memory, and DecodeMasks builds pixels little-endian, so red's
          // mask is the low byte.
          f.bits = 32, f.red = 0xFF, f.green = 0xFF00, f.blue = 0xFF0000, f.alpha = 0xFF000000;
          return true;
        case 87:  // B8G8R8A8
        case 91:
        case 88:  // B8G8R8X8
        case 93:
          f.bits = 32, f.red = 0xFF0000, f.green = 0xFF00, f.blue = 0xFF;
          // Only the codes grouped under B8G8R8A8 keep alpha; the X8 ones get an empty mask, so
          // HasAlpha is false and the picture is opaque.
          f.alpha = dxgi == 87 || dxgi == 91 ? 0xFF000000 : 0;
          return true;
        default:
          out.error = QStringLiteral("unsupported DDS format (DXGI format %1)").arg(dxgi);
          return false;
      }
    }
    // Each byte outside printable ASCII becomes a question mark, so the message stays readable.
    QByteArray code(reinterpret_cast<const char*>(&fourCC), 4);
    for (char& c : code)
      if (c < ' ' || c > '~') c = '?';
    out.error = QStringLiteral("unsupported DDS compression \"%1\"").arg(QString::fromLatin1(code));
    return false;
  }
  f.luminance = (flags & kLuminance) != 0;
  // The depth must be 1 to 4 whole bytes, since DecodeMasks reads pixels in whole bytes.
  if (!(flags & (kRgb | kLuminance)) || (bits != 8 && bits != 16 && bits != 24 && bits != 32)) {
    out.error =
        QStringLiteral("unsupported DDS pixel format (%1 bits, flags %2)").arg(bits).arg(flags, 0, 16);
    return false;
  }
  f.bits = int(bits);
  // Without the alpha flag, any alpha bits are ignored: the empty mask makes BitField return 255.
  if (!(flags & kAlphaPixels)) f.alpha = 0;
  return true;
}

// Widens 5- and 6-bit fields by repeating their top bits: red 31 gives 248|7 = 255, 16 gives 128|4
// = 132, green 63 gives 252|3 = 255.
QRgb From565(uint16_t c) {
  const int r = c >> 11, g = (c >> 5) & 0x3F, b = c & 0x1F;
  return qRgb(r << 3 | r >> 2, g << 2 | g >> 4, b << 3 | b >> 2);
}

// Per-channel weighted average, truncated; qRgb makes it opaque. Example: 255 and 0 weighted 2 and
// 1 over 3 give 170.
QRgb Mix(QRgb a, QRgb b, int wa, int wb, int sum) {
  return qRgb((qRed(a) * wa + qRed(b) * wb) / sum, (qGreen(a) * wa + qGreen(b) * wb) / sum,
              (qBlue(a) * wa + qBlue(b) * wb) / sum);
}

// The sixteen colours of a colour block. Only DXT1 has the three-colour
// mode with a transparent fourth entry.
void ColourBlock(const uint8_t* b, bool dxt1, QRgb px[16]) {
  const uint16_t c0 = uint16_t(b[0] | b[1] << 8), c1 = uint16_t(b[2] | b[3] << 8);
  QRgb palette[4] = {From565(c0), From565(c1), 0, 0};
  // BC2 and BC3 always use the four-colour mode; DXT1 with c0 <= c1, equal endpoints included,
  // uses the midpoint and a transparent black fourth entry.
  if (c0 > c1 || !dxt1) {
    palette[2] = Mix(palette[0], palette[1], 2, 1, 3);
    palette[3] = Mix(palette[0], palette[1], 1, 2, 3);
  } else {
    palette[2] = Mix(palette[0], palette[1], 1, 1, 2);
    palette[3] = qRgba(0, 0, 0, 0);
  }
  // Sixteen 2-bit indices, pixel 0 in the lowest bits, laid out row by row as px[4*y+x].
  const uint32_t indices = uint32_t(b[4]) | uint32_t(b[5]) << 8 | uint32_t(b[6]) << 16 | uint32_t(b[7]) << 24;
  for (int i = 0; i < 16; ++i) px[i] = palette[(indices >> (2 * i)) & 3];
}

// The sixteen values of an interpolated 8-bit block (DXT5 alpha, BC4, BC5).
void ValueBlock(const uint8_t* b, int values[16]) {
  const int v0 = b[0], v1 = b[1];
  int table[8] = {v0, v1};
  // With v0 > v1 there are six steps between the ends; otherwise four, plus fixed 0 and 255.
  // Example: v0 = 255, v1 = 0 gives table[2] = 255*6/7 = 218.
  if (v0 > v1) {
    for (int i = 1; i < 7; ++i) table[i + 1] = (v0 * (7 - i) + v1 * i) / 7;
  } else {
    for (int i = 1; i < 5; ++i) table[i + 1] = (v0 * (5 - i) + v1 * i) / 5;
    table[6] = 0, table[7] = 255;
  }
  uint64_t bits = 0;
  // Six bytes hold sixteen 3-bit indices, read little-endian with pixel 0 lowest.
  for (int i = 0; i < 6; ++i) bits |= uint64_t(b[2 + i]) << (8 * i);
  for (int i = 0; i < 16; ++i) values[i] = table[(bits >> (3 * i)) & 7];
}

void DecodeBlock(const uint8_t* b, const Format& f, QRgb px[16]) {
  int a[16], g[16];
  switch (f.layout) {
    case Layout::Bc1:
      ColourBlock(b, true, px);
      return;
    case Layout::Bc2:
      ColourBlock(b + 8, false, px);
      for (int i = 0; i < 16; ++i) {
        // Explicit 4-bit alpha, two pixels per byte, low nibble first; times 17 maps 15 to exactly
        // 255.
        const int a4 = (b[i / 2] >> (4 * (i % 2))) & 0xF;
        px[i] = (px[i] & 0xFFFFFF) | uint32_t(a4 * 17) << 24;
      }
      return;
    case Layout::Bc3:
      ValueBlock(b, a);
      ColourBlock(b + 8, false, px);
      // The colour part comes out opaque, so its top byte is replaced by the alpha values.
      for (int i = 0; i < 16; ++i) px[i] = (px[i] & 0xFFFFFF) | uint32_t(a[i]) << 24;
      return;
    case Layout::Bc4:
      ValueBlock(b, g);
      // One channel, shown as opaque grey.
      for (int i = 0; i < 16; ++i) px[i] = qRgb(g[i], g[i], g[i]);
      return;
    case Layout::Bc5:
      ValueBlock(b, a);
      ValueBlock(b + 8, g);
      // The two channels become red and green; blue stays 0.
      for (int i = 0; i < 16; ++i) px[i] = qRgb(a[i], g[i], 0);
      return;
    // Never reached: DecodeDds sends Masks to DecodeMasks.
    case Layout::Masks:
      return;
  }
}

// BC1 to BC3 always get an alpha format, as DXT1 may hold transparent entries; BC4 and BC5 are
// opaque.
bool HasAlpha(const Format& f) {
  return f.layout == Layout::Bc1 || f.layout == Layout::Bc2 || f.layout == Layout::Bc3 ||
         (f.layout == Layout::Masks && f.alpha != 0);
}

// Decodes rows of 4-pixel blocks; returns the number of whole rows drawn.
int DecodeBlocks(QByteArrayView data, const Format& f, QImage& image) {
  const int width = image.width(), height = image.height();
  const qsizetype blockBytes = BlockBytes(f.layout);
  // A width of 5 needs 2 blocks across, so with 8-byte blocks a row of blocks takes 16 bytes.
  const qsizetype rowBytes = qsizetype((width + 3) / 4) * blockBytes;
  const auto* bytes = reinterpret_cast<const uint8_t*>(data.data());
  int rows = 0;
  for (int by = 0; by < height; by += 4) {
    const qsizetype rowStart = qsizetype(by / 4) * rowBytes;
    // Decoding stops at the first row of blocks the data does not hold in full.
    if (rowStart + rowBytes > data.size()) break;
    for (int bx = 0; bx < width; bx += 4) {
      QRgb px[16];
      DecodeBlock(bytes + rowStart + qsizetype(bx / 4) * blockBytes, f, px);
      // Blocks on the right or bottom edge may reach past the picture; the bounds drop those
      // pixels.
      for (int y = 0; y < 4 && by + y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(by + y));
        for (int x = 0; x < 4 && bx + x < width; ++x) line[bx + x] = px[4 * y + x];
      }
    }
    // Counts image rows, not block rows: height 6 gives 4, then 6.
    rows = std::min(by + 4, height);
  }
  return rows;
}

int DecodeMasks(QByteArrayView data, const Format& f, QImage& image) {
  const int width = image.width(), height = image.height();
  const int bytesPerPixel = f.bits / 8;
  // Rows are taken as tightly packed: 3 bytes per pixel and width 5 give 15-byte rows.
  const qsizetype rowBytes = qsizetype(width) * bytesPerPixel;
  const BitField red(f.red), green(f.green), blue(f.blue), alpha(f.alpha);
  const auto* bytes = reinterpret_cast<const uint8_t*>(data.data());
  int rows = 0;
  for (; rows < height; ++rows) {
    const qsizetype start = qsizetype(rows) * rowBytes;
    if (start + rowBytes > data.size()) break;
    const uint8_t* in = bytes + start;
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(rows));
    for (int x = 0; x < width; ++x, in += bytesPerPixel) {
      uint32_t pixel = 0;
      // Bits above the pixel's bytes stay 0, so mask bits there read as 0.
      for (int k = 0; k < bytesPerPixel; ++k) pixel |= uint32_t(in[k]) << (8 * k);
      const int r = red.Get(pixel, 0);
      // Luminance takes the grey level from the red mask and ignores the green and blue masks.
      line[x] = f.luminance ? qRgba(r, r, r, alpha.Get(pixel, 255))
                            : qRgba(r, green.Get(pixel, 0), blue.Get(pixel, 0), alpha.Get(pixel, 255));
    }
  }
  return rows;
}

}  // namespace

void DecodeDds(QByteArrayView data, LoadedPicture& out) {
  ByteReader r(data);
  r.Skip(4);
  // Fields are read before the magic is checked; ByteReader gives zeros on short data, and the
  // test below refuses anything under 128 bytes.
  const uint32_t headerSize = r.U32();
  r.Skip(4);  // flags: writers leave them incomplete, the pixel format decides
  const uint32_t height = r.U32(), width = r.U32();
  r.Seek(76);
  const uint32_t formatSize = r.U32();
  if (data.size() < 128 || !data.startsWith("DDS ") || headerSize != 124 || formatSize != 32) {
    out.error = QStringLiteral("not a DDS file");
    return;
  }
  Format f;
  if (!ReadFormat(r, out, f)) return;
  // Checked after the format, so an unsupported format is reported rather than the size.
  if (!CheckSize(width, height, out)) return;
  // The extended header adds 20 bytes before the pixels; min keeps the slice in range when the
  // data ends sooner.
  const qsizetype start = f.extended ? 148 : 128;
  const QByteArrayView pixels = data.sliced(std::min(start, data.size()));
  // Only the first surface counts: a 5x6 DXT1 picture needs 2*2 blocks of 8 bytes, 32 bytes, and
  // any further levels or faces go unread.
  const qint64 whole = f.layout == Layout::Masks
                           ? qint64(width) * height * (f.bits / 8)
                           : qint64((width + 3) / 4) * ((height + 3) / 4) * BlockBytes(f.layout);
  if (!EnoughData(pixels.size(), whole, out)) return;
  const bool alpha = HasAlpha(f);
  // DXT2 and DXT4 get the premultiplied format, so their stored colours are taken as already
  // multiplied by alpha.
  QImage image(int(width), int(height),
               !alpha            ? QImage::Format_RGB32
               : f.premultiplied ? QImage::Format_ARGB32_Premultiplied
                                 : QImage::Format_ARGB32);
  if (image.isNull()) {
    out.error = QStringLiteral("out of memory");
    return;
  }
  const int rows = f.layout == Layout::Masks ? DecodeMasks(pixels, f, image) : DecodeBlocks(pixels, f, image);
  // Colour and alpha are decoded separately, so a channel can exceed alpha, say 200 under alpha
  // 136; it is cut to 136. Only decoded rows are touched.
  if (f.premultiplied) {
    // A premultiplied colour never exceeds its alpha.
    for (int y = 0; y < rows; ++y) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x) {
        const int a = qAlpha(line[x]);
        line[x] =
            qRgba(std::min(qRed(line[x]), a), std::min(qGreen(line[x]), a), std::min(qBlue(line[x]), a), a);
      }
    }
  }
  // With no row decoded, only the error is set and out.image is left as it was.
  if (rows == 0) {
    out.error = QStringLiteral("the DDS file holds no picture data");
    return;
  }
  out.image = image;
  // Both decoders fill rows from the top, so the count of filled rows marks where the missing part
  // begins.
  if (rows < int(height)) MarkMissingRows(out, rows);
}

}  // namespace lumivane::platform::decoders
