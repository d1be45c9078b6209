// Enhanced metafiles through our own record player on QPainter. The size
// comes from the header's frame (hundredths of a millimetre) at 96 dots per
// inch; the records draw in the reference device's pixels, so the frame is
// mapped there through the device's size in pixels and millimetres.
#include <QPainter>

#include "platform/imageio/byte_reader.h"
#include "platform/imageio/helper/emf_player.h"
#include "platform/imageio/helper/helper_decoders.h"
#include "platform/imageio/helper/mapped_picture.h"

namespace lumivane::platform::helper {
namespace {

struct Header {
  uint32_t size = 0;
  QRect bounds, frame;  // as stored: inclusive corners
  QSize device;
  QSizeF millimetres;
  uint32_t descriptionLength = 0, descriptionOffset = 0;  // UTF-16 units, bytes
};

bool ReadHeader(QByteArrayView data, Header& h) {
  decoders::ByteReader r(data);
  const uint32_t type = r.U32();
  h.size = r.U32();
  auto rect = [&r] {
    const int left = int(r.U32()), top = int(r.U32()), right = int(r.U32()), bottom = int(r.U32());
    return QRect(QPoint(left, top), QPoint(right, bottom));
  };
  h.bounds = rect();
  h.frame = rect();
  const uint32_t signature = r.U32();
  r.Seek(60);
  h.descriptionLength = r.U32();
  h.descriptionOffset = r.U32();
  r.Seek(72);
  const int deviceX = int(r.U32()), deviceY = int(r.U32()), mmX = int(r.U32()), mmY = int(r.U32());
  h.device = {deviceX, deviceY};
  h.millimetres = QSizeF(mmX, mmY);
  // The later headers give the device's size in micrometres too: whole
  // millimetres are too coarse for a small device.
  if (h.size >= 108) {
    r.Seek(100);
    const int umX = int(r.U32()), umY = int(r.U32());
    if (umX > 0 && umY > 0) h.millimetres = QSizeF(umX / 1000.0, umY / 1000.0);
  }
  return !r.Overrun() && type == 1 && h.size >= 88 && signature == 0x464D4520;
}

// A description must lie within the header that holds it.
bool DescriptionIsSound(const Header& h) {
  return h.descriptionOffset == 0 || (h.descriptionLength != 0 && h.descriptionOffset >= 88 &&
                                      h.descriptionOffset + 2 * uint64_t(h.descriptionLength) <= h.size);
}

// Whether the records, each of a sound size, run to an end record: checked
// before a canvas is made for them.
bool RecordsReachTheEnd(QByteArrayView data) {
  decoders::ByteReader r(data);
  for (qsizetype at = 0; at + 8 <= data.size();) {
    r.Seek(at);
    const uint32_t type = r.U32(), size = r.U32();
    if (size < 8 || size % 4 != 0 || size > uint64_t(data.size() - at)) return false;
    if (type == 14) return true;  // EMR_EOF
    at += qsizetype(size);
  }
  return false;
}

// Whether the first record after the header opens an EMF+ drawing that has
// no EMF records beside it.
bool OnlyEmfPlus(QByteArrayView data, const Header& h) {
  decoders::ByteReader r(data, h.size);
  const uint32_t type = r.U32();
  r.Skip(8);  // size, data size
  const uint32_t identifier = r.U32(), plusType = r.U16(), flags = r.U16();
  // GDICOMMENT, "EMF+", EmfPlusHeader without its dual flag.
  return !r.Overrun() && type == 70 && identifier == 0x2B464D45 && plusType == 0x4001 && !(flags & 1);
}

// Reference-device pixels per millimetre; 96 dpi when the header does not say.
double PerMillimetre(int pixels, double millimetres) {
  return pixels > 0 && millimetres > 0 ? pixels / millimetres : 96 / 25.4;
}

Decoded Failed(const char* reason) {
  Decoded d;
  d.error = QString::fromLatin1(reason);
  return d;
}

}  // namespace

Decoded RenderEmf(QByteArrayView data, const ScaleRule& scaleFor) {
  Header h;
  if (!ReadHeader(data, h)) return Failed("not an EMF file");
  EmfDevice device;
  device.pixelsPerMillimetre = QSizeF(PerMillimetre(h.device.width(), h.millimetres.width()),
                                      PerMillimetre(h.device.height(), h.millimetres.height()));
  const double perUnitX = device.pixelsPerMillimetre.width() / 100;
  const double perUnitY = device.pixelsPerMillimetre.height() / 100;
  QSizeF own;  // at 96 dpi
  const qint64 frameWidth = qint64(h.frame.right()) - h.frame.left();
  const qint64 frameHeight = qint64(h.frame.bottom()) - h.frame.top();
  if (frameWidth > 0 && frameHeight > 0) {
    device.frame = QRectF(h.frame.left() * perUnitX, h.frame.top() * perUnitY, frameWidth * perUnitX,
                          frameHeight * perUnitY);
    own = QSizeF(frameWidth * 96 / 2540.0, frameHeight * 96 / 2540.0);
  } else {
    // No frame: the bounds, in the reference device's pixels.
    const qint64 width = qint64(h.bounds.right()) - h.bounds.left() + 1;
    const qint64 height = qint64(h.bounds.bottom()) - h.bounds.top() + 1;
    device.frame = QRectF(h.bounds.left(), h.bounds.top(), width, height);
    own = QSizeF(width * 96 / (perUnitX * 2540), height * 96 / (perUnitY * 2540));
  }
  const QSize full = FitPictureLimit(own.width(), own.height());
  const QSize size = ScaledDrawSize(full, scaleFor);
  if (size.isEmpty()) return Failed("the EMF file declares no size");
  if (!DescriptionIsSound(h) || h.size > uint64_t(data.size()) || !RecordsReachTheEnd(data))
    return Failed("damaged EMF file");
  if (OnlyEmfPlus(data, h)) return Failed("the EMF file holds only EMF+ records, which are not drawn");

  // Transparent as mapped: what is never drawn on is never touched.
  QImage image = MappedPicture(size.width(), size.height(), QImage::Format_ARGB32_Premultiplied, false);
  if (image.isNull()) return Failed("out of memory");
  device.target = QSizeF(size);
  QPainter painter(&image);
  const EmfPlayback played = PlayEmf(data, device, painter);
  painter.end();
  if (!played.error.isEmpty()) {
    Decoded d;
    d.error = played.error;
    return d;
  }
  if (!played.played) return Failed("damaged EMF file");
  // In place: a copy would touch every page of the canvas.
  UnpremultiplyInPlace(image, 0, image.height());
  Decoded d;
  d.fullSize = full;
  d.image = image;
  return d;
}

}  // namespace lumivane::platform::helper
