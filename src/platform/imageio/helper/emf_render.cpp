// Enhanced metafiles through libemf2svg. The size comes from the header's
// frame (hundredths of a millimetre) at 96 dots per inch; libemf2svg draws
// in the reference device's pixels, shifted by the header's bounds, so the
// frame is mapped there through the device's size in pixels and millimetres.
#include <emf2svg.h>

#include <cstdlib>

#include "platform/imageio/byte_reader.h"
#include "platform/imageio/helper/helper_decoders.h"

// libUEMF's record checks, the ones Inkscape runs before it draws a record.
#include <uemf_safe.h>

namespace lumivane::platform::helper {
namespace {

struct Header {
  uint32_t size = 0;
  QRect bounds, frame;  // as stored: inclusive corners
  QSize device, millimetres;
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
  h.millimetres = {mmX, mmY};
  return !r.Overrun() && type == 1 && h.size >= 88 && signature == 0x464D4520;
}

// libemf2svg trusts every size, count and offset in the records; a record
// that reaches past its own end, or a file that ends before its last
// record, is refused here instead. It also reads the description wherever
// its offset points, up to a NUL when its length is 0.
bool RecordsAreSound(QByteArrayView data, const Header& h) {
  if (h.descriptionOffset != 0 && (h.descriptionLength == 0 || h.descriptionOffset < 88 ||
                                   h.descriptionOffset + 2 * uint64_t(h.descriptionLength) > h.size))
    return false;
  decoders::ByteReader r(data);
  qsizetype at = 0;
  while (at + 8 <= data.size()) {
    r.Seek(at);
    const uint32_t type = r.U32(), size = r.U32();
    if (size < 8 || size % 4 != 0 || size > uint64_t(data.size() - at) ||
        !U_emf_record_safe(data.data() + at))
      return false;
    if (type == 14) return true;  // EMR_EOF
    at += qsizetype(size);
  }
  return false;
}

// Reference-device pixels per hundredth of a millimetre; 96 dpi when the
// header does not say.
double DevicePerUnit(int pixels, int millimetres) {
  return pixels > 0 && millimetres > 0 ? pixels / (millimetres * 100.0) : 96 / 2540.0;
}

}  // namespace

Decoded RenderEmf(QByteArrayView data) {
  Decoded d;
  Header h;
  if (!ReadHeader(data, h)) {
    d.error = QStringLiteral("not an EMF file");
    return d;
  }
  const double perUnitX = DevicePerUnit(h.device.width(), h.millimetres.width());
  const double perUnitY = DevicePerUnit(h.device.height(), h.millimetres.height());
  QRectF area;  // in reference-device pixels
  QSizeF own;   // at 96 dpi
  const qint64 frameWidth = qint64(h.frame.right()) - h.frame.left();
  const qint64 frameHeight = qint64(h.frame.bottom()) - h.frame.top();
  if (frameWidth > 0 && frameHeight > 0) {
    area = QRectF(h.frame.left() * perUnitX, h.frame.top() * perUnitY, frameWidth * perUnitX,
                  frameHeight * perUnitY);
    own = QSizeF(frameWidth * 96 / 2540.0, frameHeight * 96 / 2540.0);
  } else {
    // No frame: the bounds, in the reference device's pixels.
    const qint64 width = qint64(h.bounds.right()) - h.bounds.left() + 1;
    const qint64 height = qint64(h.bounds.bottom()) - h.bounds.top() + 1;
    area = QRectF(h.bounds.left(), h.bounds.top(), width, height);
    own = QSizeF(width * 96 / (perUnitX * 2540), height * 96 / (perUnitY * 2540));
  }
  const QSize size = FitPictureLimit(own.width(), own.height());
  if (size.isEmpty()) {
    d.error = QStringLiteral("the EMF file declares no size");
    return d;
  }
  if (!RecordsAreSound(data, h)) {
    d.error = QStringLiteral("damaged EMF file");
    return d;
  }
  generatorOptions options{};
  options.nameSpace = const_cast<char*>("");
  options.svgDelimiter = true;
  char* svg = nullptr;
  size_t length = 0;
  // libemf2svg reads through a non-const pointer but does not write.
  const int converted = emf2svg(const_cast<char*>(data.data()), size_t(data.size()), &svg, &length, &options);
  const QByteArray document(svg, svg != nullptr ? qsizetype(length) : 0);
  std::free(svg);
  if (converted == 0 || document.isEmpty()) {
    d.error = QStringLiteral("damaged EMF file");
    return d;
  }
  return RenderSvg(document, area.translated(-h.bounds.left(), -h.bounds.top()), size);
}

}  // namespace lumivane::platform::helper
