// Windows metafiles through our own record player on QPainter. The size is
// the placeable header's bounding box at its units per inch; a file without
// one shows the window its records set before they draw (or, lacking that,
// what they draw), taking its units as pixels of a 96 dpi screen.
#include <QPainter>

#include "platform/imageio/byte_reader.h"
#include "platform/imageio/helper/draw_limits.h"
#include "platform/imageio/helper/helper_decoders.h"
#include "platform/imageio/helper/mapped_picture.h"
#include "platform/imageio/helper/wmf_player.h"

namespace lumivane::platform::helper {
namespace {

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr qsizetype kPlaceableSize = 22, kHeaderSize = 18;

Decoded Failed(const char* reason) {
  Decoded d;
  d.error = QString::fromLatin1(reason);
  return d;
}

}  // namespace

Decoded RenderWmf(QByteArrayView data, const ScaleRule& scaleFor) {
  decoders::ByteReader r(data);
  const bool placeable = r.U32() == kPlaceableKey;
  QRectF frame;
  int unitsPerInch = 96;
  if (placeable) {
    r.Skip(2);
    auto coordinate = [&r] { return int16_t(r.U16()); };
    const int xa = coordinate(), ya = coordinate(), xb = coordinate(), yb = coordinate();
    frame = QRectF(QPointF(std::min(xa, xb), std::min(ya, yb)), QPointF(std::max(xa, xb), std::max(ya, yb)));
    unitsPerInch = r.U16();
    if (unitsPerInch == 0) unitsPerInch = 1440;  // twips, as most writers use
  }
  const qsizetype headerAt = placeable ? kPlaceableSize : 0;
  r.Seek(headerAt);
  const int type = r.U16(), headerWords = r.U16();
  r.Skip(6);
  const int objects = r.U16();
  if (data.size() < headerAt + kHeaderSize)
    return Failed(placeable ? "the WMF file ends early" : "not a WMF file");
  if ((type != 1 && type != 2) || headerWords != 9) return Failed("not a WMF file");
  const QByteArrayView records = data.sliced(headerAt + kHeaderSize);

  if (!placeable) {
    const WmfPlayback measured = PlayWmf(records, objects, QRectF(0, 0, 1, 1), QSizeF(1, 1), nullptr);
    if (measured.tooCostly) {
      Decoded d;
      d.error = DrawBudget::Error();
      return d;
    }
    if (!measured.played) return Failed("the WMF file ends early");
    // A window may run upwards or leftwards.
    const QRectF window = measured.window.value_or(QRectF()).normalized();
    frame = !window.isEmpty() ? window : measured.bounds;
  }
  const QSize own = FitPictureLimit(frame.width() * 96 / unitsPerInch, frame.height() * 96 / unitsPerInch);
  if (own.isEmpty()) return Failed("the WMF file declares no size");
  const QSize size = ScaledDrawSize(own, scaleFor);

  // Transparent as mapped: what is never drawn on is never touched.
  QImage image = MappedPicture(size.width(), size.height(), QImage::Format_ARGB32_Premultiplied, false);
  if (image.isNull()) return Failed("out of memory");
  QPainter painter(&image);
  const WmfPlayback played = PlayWmf(records, objects, frame, QSizeF(size), &painter);
  painter.end();
  Decoded d;
  if (played.tooCostly) {
    d.error = DrawBudget::Error();
    return d;
  }
  if (!played.played) return Failed("the WMF file ends early");
  UnpremultiplyInPlace(image, played.drawnFrom, played.drawnTo);
  d.drawnFrom = played.drawnFrom;
  d.drawnTo = played.drawnTo;
  d.fullSize = own;
  d.image = image;
  return d;
}

}  // namespace lumivane::platform::helper
