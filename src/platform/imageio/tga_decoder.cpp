// Truevision Targa: colour-mapped, true-colour and grey pictures, raw or
// run-length encoded, in any of the four origins. The image ID field is the
// picture's descriptor text.
#include <cstring>
#include <vector>

#include "platform/imageio/byte_reader.h"
#include "platform/imageio/decoders.h"

namespace lumivane::platform::decoders {
namespace {

// Turns one stored pixel of `bits` bits, blue byte first, into a colour. Depths 15 and 16 share
// the 5-5-5 layout and ignore the top bit. Only 32 bits keeps the file's alpha, and any other
// depth gives opaque black.
QRgb Colour(const uint8_t* p, int bits) {
  switch (bits) {
    case 8:
      return qRgb(p[0], p[0], p[0]);
    case 15:
    case 16: {
      const int v = p[0] | p[1] << 8;
      // Widens 5 bits to 8 by repeating the top bits below them: 31 gives 248 | 7 = 255, and 16
      // gives 128 | 4 = 132.
      auto expand = [](int c) { return (c << 3) | (c >> 2); };
      return qRgb(expand(v >> 10 & 31), expand(v >> 5 & 31), expand(v & 31));
    }
    case 24:
      return qRgb(p[2], p[1], p[0]);
    case 32:
      return qRgba(p[2], p[1], p[0], p[3]);
    default:
      return 0xff000000;
  }
}

}  // namespace

// Reads the 18-byte header in file order; any read past the end leaves the reader overrun.
void DecodeTga(QByteArrayView data, LoadedPicture& out) {
  ByteReader r(data);
  const int idLength = r.U8();
  const int mapType = r.U8();
  const int type = r.U8();
  const int mapFirst = r.U16();
  const int mapLength = r.U16();
  const int mapBits = r.U8();
  r.Skip(4);  // origin
  const int width = r.U16();
  const int height = r.U16();
  const int depth = r.U8();
  const int descriptor = r.U8();
  if (r.Overrun()) {
    out.error = QStringLiteral("not a Targa file");
    return;
  }
  // Bit 3 of the type marks run-length encoding, so 9, 10 and 11 are the encoded forms of 1, 2 and
  // 3.
  const int baseType = type & ~8;
  const bool rle = (type & 8) != 0;
  const bool typeOk = (baseType == 1 && mapType == 1 && (depth == 8 || depth == 16)) ||
                      (baseType == 2 && (depth == 15 || depth == 16 || depth == 24 || depth == 32)) ||
                      (baseType == 3 && (depth == 8 || depth == 16));
  if (!typeOk || type > 11 || mapType > 1 ||
      (mapType == 1 && mapBits != 15 && mapBits != 16 && mapBits != 24 && mapBits != 32)) {
    out.error = QStringLiteral("unsupported Targa type %1 (%2 bits)").arg(type).arg(depth);
    return;
  }
  if (!CheckSize(width, height, out)) return;
  out.metadata.tgaDescriptor = MetadataText(r.Bytes(idLength));
  std::vector<QRgb> palette;
  if (mapType == 1) {
    const int entryBytes = (mapBits + 7) / 8;
    // The palette is sized so a stored index can be used as it stands. Entries below `mapFirst`,
    // and entries the file cuts short, stay opaque black.
    palette.assign(size_t(mapFirst) + mapLength, 0xff000000);
    for (int i = 0; i < mapLength; ++i) {
      const QByteArrayView e = r.Bytes(entryBytes);
      if (e.size() == entryBytes)
        palette[mapFirst + i] = Colour(reinterpret_cast<const uint8_t*>(e.data()), mapBits);
    }
    if (mapBits != 32)
      for (QRgb& c : palette) c |= 0xff000000;
  }
  if (r.Overrun()) {
    out.error = QStringLiteral("the Targa file ends inside its header");
    return;
  }
  const int bytesPerPixel = (depth + 7) / 8;
  const qint64 pixels = qint64(width) * height;
  // Rejects data too short for even the tightest encoding. A run packet covers at most 128 pixels
  // in 1 + bytesPerPixel bytes, so 256 x 256 at 24 bits needs 512 x 4 = 2048 bytes.
  if (!EnoughData(r.Remaining(), rle ? (pixels + 127) / 128 * (1 + bytesPerPixel) : pixels * bytesPerPixel,
                  out))
    return;
  // Alpha counts only at 32 bits, and only when the descriptor's low four attribute bits are not
  // zero.
  const bool alpha = depth == 32 && (descriptor & 15) != 0;
  QImage image(width, height, QImage::Format_ARGB32);
  if (image.isNull()) {
    out.error = QStringLiteral("out of memory");
    return;
  }
  auto decode = [&](const uint8_t* p) -> QRgb {
    if (baseType == 1) {
      // Colour-mapped pixels hold a one- or two-byte little-endian index; an index past the
      // palette gives opaque black.
      const int index = depth == 8 ? p[0] : p[0] | p[1] << 8;
      return size_t(index) < palette.size() ? palette[index] : 0xff000000;
    }
    if (baseType == 3) return depth == 16 && alpha ? qRgba(p[0], p[0], p[0], p[1]) : qRgb(p[0], p[0], p[0]);
    const QRgb c = Colour(p, depth);
    return alpha ? c : (c | 0xff000000);
  };
  // Descriptor bit 5 puts the first stored row at the top, and bit 4 puts the first column at the
  // right.
  const bool topDown = (descriptor & 0x20) != 0;
  const bool rightToLeft = (descriptor & 0x10) != 0;
  const qint64 total = pixels;
  qint64 done = 0;
  bool anyAlpha = false;
  uint8_t pixel[4] = {0, 0, 0, 0};
  auto store = [&](QRgb c) {
    // `done` counts pixels in stream order; it is split into row and column, then mapped through
    // the origin.
    const int row = int(done / width), col = int(done % width);
    const int y = topDown ? row : height - 1 - row;
    const int x = rightToLeft ? width - 1 - col : col;
    reinterpret_cast<QRgb*>(image.scanLine(y))[x] = c;
    anyAlpha |= qAlpha(c) != 0;
    ++done;
  };
  auto readPixel = [&]() {
    for (int i = 0; i < bytesPerPixel; ++i) pixel[i] = r.U8();
    // False once the reader has run out, so a partly read pixel is never stored.
    return !r.Overrun();
  };
  while (done < total) {
    if (rle) {
      const uint8_t head = r.U8();
      // The low seven bits give 1 to 128 pixels. With the high bit set, one pixel repeats: 0x83
      // gives four copies. Without it, that many pixels follow: 0x02 gives three.
      const int count = (head & 0x7F) + 1;
      if (head & 0x80) {
        if (!readPixel()) break;
        const QRgb c = decode(pixel);
        // A run that crosses the picture's end is cut at `total`.
        for (int i = 0; i < count && done < total; ++i) store(c);
      } else {
        for (int i = 0; i < count && done < total; ++i) {
          if (!readPixel()) break;
          store(decode(pixel));
        }
      }
      if (r.Overrun()) break;
    } else {
      if (!readPixel()) break;
      store(decode(pixel));
    }
  }
  if (done == 0) {
    out.error = QStringLiteral("the Targa file holds no picture data");
    return;
  }
  // Many writers leave the alpha bytes at zero: such a picture is opaque.
  if (alpha && !anyAlpha)
    for (int y = 0; y < height; ++y) {
      auto* p = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < width; ++x) p[x] |= 0xff000000;
    }
  // Clears what the file never reached. With width 10 and 25 pixels done, this is columns 5 to 9
  // of stream row 2, then stream rows 3 onward, all left fully transparent.
  if (done < total) {
    // Clear what the file no longer holds: the rest of the last row begun,
    // then the rows never reached (at the top when stored bottom-up).
    const int row = int(done / width), col = int(done % width);
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(topDown ? row : height - 1 - row));
    for (int x = col; x < width; ++x) line[rightToLeft ? width - 1 - x : x] = 0;
    for (int r = row + 1; r < height; ++r)
      std::memset(image.scanLine(topDown ? r : height - 1 - r), 0, image.bytesPerLine());
    out.warning = QStringLiteral("the file ends early; the rest of the picture is missing");
  }
  out.image = image;
}

}  // namespace lumivane::platform::decoders
