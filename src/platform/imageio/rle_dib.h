#pragma once

// Run-length compressed device-independent bitmaps (BI_RLE8, BI_RLE4), as
// BMP files and metafile bitmap records carry them.

#include <QByteArrayView>
#include <QImage>
#include <QSize>
#include <span>

namespace lumivane::platform::decoders {

struct RleDib {
  QImage image;
  // The data ran out before an end of bitmap and before the end of the
  // last row: the pixels after it are missing rather than skipped.
  bool cutShort = false;
};

// Decodes the pixel data of a BI_RLE8 (bitsPerPixel 8) or BI_RLE4 (4) DIB of
// `size` into a 32-bit ARGB picture, top row first. The stream's lines run
// from the bottom row up unless `topDown`. Pixels the stream never writes
// (skipped by a delta, an end of line or of bitmap, or left when the data
// ends early) stay transparent, as the device under them shows through;
// writes past a row's end or the last row are dropped; indexes past
// `colours` are black. Reads nothing past `bits`, and costs no more than
// the picture's pixels and the stream's bytes. A null picture when the
// size is empty, the depth is neither 4 nor 8, or memory runs out.
RleDib DecodeRleDib(QByteArrayView bits, QSize size, int bitsPerPixel, bool topDown,
                    std::span<const QRgb> colours);

}  // namespace lumivane::platform::decoders
