#include "platform/imageio/rle_dib.h"

#include <algorithm>

namespace lumivane::platform::decoders {

RleDib DecodeRleDib(QByteArrayView bits, QSize size, int bitsPerPixel, bool topDown,
                    std::span<const QRgb> colours) {
  if (size.isEmpty() || (bitsPerPixel != 4 && bitsPerPixel != 8)) return {};
  QImage image(size, QImage::Format_ARGB32);
  if (image.isNull()) return {};
  image.fill(Qt::transparent);
  const int width = size.width(), height = size.height();
  const auto* in = reinterpret_cast<const uchar*>(bits.data());
  const qsizetype end = bits.size();
  qsizetype at = 0;
  uchar* const first = image.bits();
  const qsizetype stride = image.bytesPerLine();
  int x = 0, line = 0;  // line counts in stream order; both stop at the far edge
  auto put = [&](int index) {
    if (x >= width) return;
    auto* row = reinterpret_cast<QRgb*>(first + stride * (topDown ? line : height - 1 - line));
    row[x++] = index < int(colours.size()) ? colours[size_t(index)] | 0xFF000000u : 0xFF000000u;
  };
  while (at + 2 <= end && line < height) {
    const int count = in[at], value = in[at + 1];
    at += 2;
    if (count > 0) {  // a run of one index, or of two alternating nibbles
      // Only what fits in the row: a stream of long runs that never ends a
      // line would otherwise cost 255 steps for every two bytes.
      const int fits = std::min(count, width - x);
      for (int i = 0; i < fits; ++i) put(bitsPerPixel == 8 ? value : i % 2 == 0 ? value >> 4 : value & 0xF);
      continue;
    }
    if (value == 0) {  // end of line
      x = 0, ++line;
    } else if (value == 1) {  // end of bitmap
      return {std::move(image), false};
    } else if (value == 2) {  // delta: right and on by the next two bytes
      if (at + 2 > end) break;
      x = std::min(x + in[at], width), line = std::min(line + in[at + 1], height);
      at += 2;
    } else {  // absolute: `value` indexes, padded to a whole 16-bit word
      const qsizetype bytes = bitsPerPixel == 8 ? value : (value + 1) / 2;
      if (at + bytes > end) break;
      for (int i = 0; i < value; ++i) {
        const int byte = in[at + (bitsPerPixel == 8 ? i : i / 2)];
        put(bitsPerPixel == 8 ? byte : i % 2 == 0 ? byte >> 4 : byte & 0xF);
      }
      at += bytes + (bytes & 1);
    }
  }
  const bool complete = line >= height || (line == height - 1 && x >= width);
  return {std::move(image), !complete};
}

}  // namespace lumivane::platform::decoders
