// ZSoft PCX: 1, 2, 4 or 8 bits per plane in 1 to 4 planes, run-length
// encoded or raw, with the 16-colour header palette or the 256-colour
// palette at the end of the file.
#include <vector>

#include "platform/imageio/byte_reader.h"
#include "platform/imageio/decoders.h"

namespace lumivane::platform::decoders {
namespace {

// The palette of EGA cards, for version 3 files that carry none.
constexpr QRgb kEgaPalette[16] = {0xff000000, 0xff0000aa, 0xff00aa00, 0xff00aaaa, 0xffaa0000, 0xffaa00aa,
                                  0xffaa5500, 0xffaaaaaa, 0xff555555, 0xff5555ff, 0xff55ff55, 0xff55ffff,
                                  0xffff5555, 0xffff55ff, 0xffffff55, 0xffffffff};

}  // namespace

// Reads the 128-byte header, checks it, chooses a palette, then decodes one scan line of every
// plane at a time into an RGB32 image.
void DecodePcx(QByteArrayView data, LoadedPicture& out) {
  ByteReader r(data);
  const uint8_t manufacturer = r.U8();
  const uint8_t version = r.U8();
  const uint8_t encoding = r.U8();
  const uint8_t bits = r.U8();
  const int xmin = r.U16(), ymin = r.U16(), xmax = r.U16(), ymax = r.U16();
  r.Skip(4);  // resolution
  QRgb header[16];
  for (QRgb& c : header) {
    const uint8_t red = r.U8(), green = r.U8(), blue = r.U8();
    c = qRgb(red, green, blue);
  }
  r.Skip(1);
  const int planes = r.U8();
  const int bytesPerLine = r.U16();
  // All header fields are read before Overrun is asked once. Only manufacturer 0x0A and encodings
  // 0 (raw) and 1 (run-length) pass.
  if (r.Overrun() || manufacturer != 0x0A || encoding > 1) {
    out.error = QStringLiteral("not a PCX file");
    return;
  }
  // The bounds are inclusive: xmin 0 and xmax 639 give a width of 640.
  const qint64 width = qint64(xmax) - xmin + 1;
  const qint64 height = qint64(ymax) - ymin + 1;
  if (!CheckSize(width, height, out)) return;
  const bool supported = (bits == 1 && (planes == 1 || planes == 3 || planes == 4)) ||
                         ((bits == 2 || bits == 4) && planes == 1) ||
                         (bits == 8 && (planes == 1 || planes == 3 || planes == 4));
  // Each plane's line must hold width times bits bits. For example, 640 one-bit pixels need a
  // bytesPerLine of at least 80.
  if (!supported || bytesPerLine * 8 < width * bits) {
    out.error = QStringLiteral("unsupported PCX layout (%1 bits, %2 planes)").arg(bits).arg(planes);
    return;
  }
  QRgb palette[256];
  for (int i = 0; i < 256; ++i) palette[i] = qRgb(i, i, i);
  if (bits == 8 && planes == 1) {
    // The 256-colour palette: a 0x0C byte and 768 bytes at the end.
    if (data.size() >= 128 + 769 && data[data.size() - 769] == 0x0C) {
      ByteReader p(data, data.size() - 768);
      for (QRgb& c : palette) {
        const uint8_t red = p.U8(), green = p.U8(), blue = p.U8();
        c = qRgb(red, green, blue);
      }
    }
  } else if (bits == 1 && planes == 1) {
    palette[0] = qRgb(0, 0, 0), palette[1] = qRgb(255, 255, 255);
  } else {
    for (int i = 0; i < 16; ++i) palette[i] = version == 3 ? kEgaPalette[i] : header[i];
  }
  const qint64 whole = qint64(bytesPerLine) * planes * height;
  // This is the least input that could fill every line. Raw data needs all of it; run-length data
  // needs at least one two-byte run per 63 bytes. So 640 bytes need (640 + 62) / 63 = 11 runs,
  // which is 22 bytes.
  if (!EnoughData(data.size() - 128, encoding == 1 ? (whole + 62) / 63 * 2 : whole, out)) return;
  QImage image(int(width), int(height), QImage::Format_RGB32);
  if (image.isNull()) {
    out.error = QStringLiteral("out of memory");
    return;
  }
  // Pixel data begins right after the header.
  r.Seek(128);
  const qsizetype lineBytes = qsizetype(bytesPerLine) * planes;
  std::vector<uint8_t> line(lineBytes);
  int rowsRead = 0;
  for (int y = 0; y < height; ++y) {
    // A run may cross the end of a scan line; runs are decoded per line here
    // and a run's remainder carries into the next line.
    for (qsizetype i = 0; i < lineBytes;) {
      uint8_t b = r.U8();
      int count = 1;
      // A byte with both top bits set holds a count in its low six bits and is followed by the
      // byte to repeat.
      if (encoding == 1 && (b & 0xC0) == 0xC0) {
        count = b & 0x3F;
        b = r.U8();
      }
      while (count-- > 0 && i < lineBytes) line[i++] = b;
    }
    // A line cut short by the end of the data is dropped, and the rows already drawn stay.
    if (r.Overrun()) break;
    ++rowsRead;
    auto* px = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      // The planes hold red, green and blue in turn, each bytesPerLine long. A fourth plane is not
      // read.
      if (bits == 8 && planes >= 3) {
        px[x] = qRgb(line[x], line[bytesPerLine + x], line[2 * bytesPerLine + x]);
      } else if (bits == 8) {
        px[x] = palette[line[x]];
      } else if (planes == 1) {
        // Pixels are packed from the high bit down. With 2 bits, x = 5 sits in byte 1 at shift (4
        // - 1 - 1) * 2 = 4, masked with 3.
        const int perByte = 8 / bits;
        const int shift = (perByte - 1 - x % perByte) * bits;
        px[x] = palette[(line[x / perByte] >> shift) & ((1 << bits) - 1)];
      } else {
        int index = 0;
        // Bit p of the index comes from plane p, with the leftmost pixel in bit 7.
        for (int p = 0; p < planes; ++p) index |= ((line[p * bytesPerLine + x / 8] >> (7 - x % 8)) & 1) << p;
        // Three one-bit planes give red, green and blue fully on or off. Four planes index the
        // 16-colour palette.
        px[x] = planes == 3 ? qRgb(index & 1 ? 255 : 0, index & 2 ? 255 : 0, index & 4 ? 255 : 0)
                            : palette[index];
      }
    }
  }
  // A file with no whole line decoded is an error, not a blank picture.
  if (rowsRead == 0) {
    out.error = QStringLiteral("the PCX file holds no picture data");
    return;
  }
  out.image = image;
  if (rowsRead < height) MarkMissingRows(out, rowsRead);
}

}  // namespace lumivane::platform::decoders
