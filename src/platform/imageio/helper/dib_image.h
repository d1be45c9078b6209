#pragma once

// Device-independent bitmaps as metafile records hold them: a
// BITMAPINFOHEADER (or the older BITMAPCOREHEADER), its colour masks and
// colour table, then the bits.

#include <QByteArrayView>
#include <QImage>
#include <QList>
#include <QRgb>
#include <optional>

namespace lumivane::platform::helper {

// The bitmap as a picture, top row first: opaque, except where a
// run-length compressed bitmap skips pixels (the device shows through). A
// null picture when the header is damaged, the bits are fewer than it
// declares, the picture is larger than the loader's limit, or it is stored
// in a way this does not read. With `palette` the colour table
// holds 16-bit indices into it (DIB_PAL_COLORS) instead of colours.
QImage DibImage(QByteArrayView dib, const QList<QRgb>* palette = nullptr);
// The same with the bits apart from the header and colour table, as
// enhanced metafile records keep them.
QImage DibImage(QByteArrayView info, std::optional<QByteArrayView> bits, const QList<QRgb>* palette);

// An old device-dependent bitmap (the 16-bit BITMAP of WMF records): 1 bit
// per pixel in `zero` and `one`, or 24 and 32 bits per pixel. Null for
// other depths or when damaged.
QImage Bitmap16Image(QByteArrayView bitmap, QRgb zero, QRgb one);

// Loads the reader of JPEG-compressed bitmaps (Qt's JPEG plugin) now, by
// its path, without looking through the other plugins: the helper calls it
// before its sandbox, which loads no code. DibImage loads it when first
// needed otherwise.
void LoadJpegReader();

}  // namespace lumivane::platform::helper
