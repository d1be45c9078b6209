// Enhanced metafiles through libemf2svg. The size comes from the header's
// frame (hundredths of a millimetre) at 96 dots per inch; libemf2svg draws
// in the reference device's pixels, shifted by the header's bounds, so the
// frame is mapped there through the device's size in pixels and millimetres.
#include <emf2svg.h>

#include <QtEndian>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/imageio/byte_reader.h"
#include "platform/imageio/helper/helper_decoders.h"
#include "platform/imageio/helper/rle_dib.h"
#include "platform/imageio/picture_loader.h"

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

// Where a bitmap record keeps its bitmaps: the byte offset of the colour
// usage, then of offBmi, cbBmi, offBits and cbBits (consecutive in every
// record), for the source and, where there is one, the mask.
struct BitmapSlots {
  uint32_t type;
  int bitmaps[2][2];  // {usage, offBmi}; 0 when absent
};
constexpr BitmapSlots kBitmapRecords[] = {
    {76, {{80, 84}, {0, 0}}},      // BITBLT
    {77, {{80, 84}, {0, 0}}},      // STRETCHBLT
    {78, {{80, 84}, {108, 112}}},  // MASKBLT
    {79, {{92, 96}, {120, 124}}},  // PLGBLT
    {80, {{64, 48}, {0, 0}}},      // SETDIBITSTODEVICE
    {81, {{64, 48}, {0, 0}}},      // STRETCHDIBITS
    {94, {{12, 16}, {0, 0}}},      // CREATEDIBPATTERNBRUSHPT
    {114, {{80, 84}, {0, 0}}},     // ALPHABLEND
    {116, {{80, 84}, {0, 0}}},     // TRANSPARENTBLT
};

// The bitmap at `slot` of the record `record` decoded, when it is an RLE DIB
// with its own colour table; `pixels` counts what every decode so far cost.
std::optional<QImage> RleBitmap(QByteArrayView record, const int slot[2], qint64& pixels) {
  decoders::ByteReader r(record);
  r.Seek(slot[0]);
  const uint32_t usage = r.U32();
  r.Seek(slot[1]);
  const uint64_t offBmi = r.U32(), cbBmi = r.U32(), offBits = r.U32(), cbBits = r.U32();
  if (r.Overrun() || usage != 0 /* DIB_RGB_COLORS */ || cbBmi < 40 ||
      offBmi + cbBmi > uint64_t(record.size()) || offBits + cbBits > uint64_t(record.size()))
    return std::nullopt;
  r.Seek(qsizetype(offBmi));
  const uint32_t headerSize = r.U32();
  const int width = int(r.U32()), height = int(r.U32());
  r.Skip(2);
  const int depth = r.U16();
  const uint32_t compression = r.U32();
  r.Skip(12);
  const uint32_t used = r.U32();
  if (headerSize < 40 || headerSize > cbBmi ||
      !((compression == 1 && depth == 8) || (compression == 2 && depth == 4)))
    return std::nullopt;
  const qint64 rows = height < 0 ? -qint64(height) : height;
  if (width <= 0 || rows == 0) return std::nullopt;
  pixels += qint64(width) * rows;
  if (pixels > kMaxPicturePixels) return QImage();  // refused
  std::vector<QRgb> colours(std::min<uint64_t>(used != 0 ? used : 1u << depth, (cbBmi - headerSize) / 4));
  r.Seek(qsizetype(offBmi + headerSize));
  for (QRgb& c : colours) c = r.U32();  // RGBQUAD: blue, green, red, reserved
  return DecodeRleDib(record.sliced(qsizetype(offBits), qsizetype(cbBits)), QSize(width, int(rows)), depth,
                      height < 0, colours);
}

// SETDIBITSTODEVICE of a whole bitmap as the STRETCHDIBITS that copies it
// one to one (the two share their first fields): libemf2svg draws only the
// latter. Empty when the record holds a band of the bitmap's scans only.
QByteArray AsStretchDibits(QByteArrayView record) {
  decoders::ByteReader r(record);
  r.Seek(48);
  const uint64_t offBmi = r.U32(), cbBmi = r.U32(), offBits = r.U32(), cbBits = r.U32();
  const uint32_t usage = r.U32(), startScan = r.U32(), scans = r.U32();
  if (r.Overrun() || cbBmi < 40 || offBmi + cbBmi > uint64_t(record.size()) ||
      offBits + cbBits > uint64_t(record.size()))
    return {};
  r.Seek(qsizetype(offBmi + 8));
  const int32_t height = int32_t(r.U32());
  if (startScan != 0 || scans < uint32_t(height < 0 ? -int64_t(height) : height)) return {};
  QByteArray out(80, '\0');
  std::memcpy(out.data() + 8, record.data() + 8, 40);  // bounds, destination, source, size
  const uint32_t fields[] = {80,    uint32_t(cbBmi), uint32_t(80 + cbBmi), uint32_t(cbBits),
                             usage, 0x00CC0020 /* SRCCOPY */};
  for (int i = 0; i < 6; ++i) qToLittleEndian(fields[i], out.data() + 48 + 4 * i);
  std::memcpy(out.data() + 72, record.data() + 40, 8);  // the destination's size is the source's
  out.append(record.sliced(qsizetype(offBmi), qsizetype(cbBmi)))
      .append(record.sliced(qsizetype(offBits), qsizetype(cbBits)));
  out.append((4 - out.size() % 4) % 4, '\0');
  qToLittleEndian<uint32_t>(81, out.data());
  qToLittleEndian(uint32_t(out.size()), out.data() + 4);
  return out;
}

// libemf2svg refuses the whole file at the first RLE-compressed DIB. Each
// one, in any bitmap record, is decoded here and appended to its record as
// a 32-bit bottom-up DIB the record then points at; the skipped pixels are
// transparent, which libemf2svg keeps. The same bytes when there is none;
// nothing when the bitmaps are too large. The records are sound. A
// SETDIBITSTODEVICE of a whole bitmap becomes a STRETCHDIBITS on the way.
std::optional<QByteArray> PreparedForLibemf2svg(QByteArrayView data) {
  QByteArray out;
  qsizetype copied = 0;  // data before this is in `out`
  qint64 pixels = 0;
  decoders::ByteReader r(data);
  for (qsizetype at = 0; at + 8 <= data.size();) {
    r.Seek(at);
    const uint32_t type = r.U32(), size = r.U32();
    if (type == 14 || size < 8 || size > uint64_t(data.size() - at)) break;  // EMR_EOF
    const QByteArrayView record = data.sliced(at, size);
    at += size;
    const auto* layout = std::find_if(std::begin(kBitmapRecords), std::end(kBitmapRecords),
                                      [type](const BitmapSlots& b) { return b.type == type; });
    if (layout == std::end(kBitmapRecords)) continue;
    QByteArray rewritten;
    for (const auto& slot : layout->bitmaps) {
      if (slot[1] == 0) continue;
      const std::optional<QImage> image = RleBitmap(record, slot, pixels);
      if (!image) continue;
      if (image->isNull()) return std::nullopt;
      if (rewritten.isEmpty()) rewritten = record.toByteArray();
      const int w = image->width(), h = image->height();
      const uint32_t offBmi = uint32_t(rewritten.size()), bits = uint32_t(w) * uint32_t(h) * 4;
      auto put = [&rewritten](qsizetype where, uint32_t v) { qToLittleEndian(v, rewritten.data() + where); };
      put(slot[1], offBmi), put(slot[1] + 4, 40), put(slot[1] + 8, offBmi + 40), put(slot[1] + 12, bits);
      rewritten.resize(offBmi + 40 + bits);
      char* header = rewritten.data() + offBmi;
      std::memset(header, 0, 40);
      qToLittleEndian<uint32_t>(40, header);
      qToLittleEndian<int32_t>(w, header + 4), qToLittleEndian<int32_t>(h, header + 8);
      qToLittleEndian<uint16_t>(1, header + 12), qToLittleEndian<uint16_t>(32, header + 14);
      qToLittleEndian<uint32_t>(bits, header + 20);
      // ARGB32 rows in memory are the DIB's blue, green, red, alpha.
      for (int y = 0; y < h; ++y)
        std::memcpy(header + 40 + qsizetype(y) * w * 4, image->constScanLine(h - 1 - y), size_t(w) * 4);
      put(4, uint32_t(rewritten.size()));
    }
    if (type == 80) {
      QByteArray stretched = AsStretchDibits(rewritten.isEmpty() ? record : QByteArrayView(rewritten));
      if (!stretched.isEmpty()) rewritten = std::move(stretched);
    }
    if (rewritten.isEmpty()) continue;
    out.append(data.sliced(copied, at - size - copied)).append(rewritten);
    copied = at;
  }
  if (copied == 0) return data.toByteArray();
  out.append(data.sliced(copied));
  qToLittleEndian(uint32_t(out.size()), out.data() + 48);  // the header's byte count
  return out;
}

// Reference-device pixels per hundredth of a millimetre; 96 dpi when the
// header does not say.
double DevicePerUnit(int pixels, int millimetres) {
  return pixels > 0 && millimetres > 0 ? pixels / (millimetres * 100.0) : 96 / 2540.0;
}

}  // namespace

Decoded RenderEmf(QByteArrayView data, const ScaleRule& scaleFor) {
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
  const QSize full = FitPictureLimit(own.width(), own.height());
  const QSize size = ScaledDrawSize(full, scaleFor);
  if (size.isEmpty()) {
    d.error = QStringLiteral("the EMF file declares no size");
    return d;
  }
  if (!RecordsAreSound(data, h)) {
    d.error = QStringLiteral("damaged EMF file");
    return d;
  }
  const std::optional<QByteArray> drawable = PreparedForLibemf2svg(data);
  if (!drawable) {
    d.error = QStringLiteral("the EMF file's bitmaps are too large");
    return d;
  }
  generatorOptions options{};
  options.nameSpace = const_cast<char*>("");
  options.svgDelimiter = true;
  char* svg = nullptr;
  size_t length = 0;
  // libemf2svg reads through a non-const pointer but does not write.
  const int converted =
      emf2svg(const_cast<char*>(drawable->data()), size_t(drawable->size()), &svg, &length, &options);
  const QByteArray document(svg, svg != nullptr ? qsizetype(length) : 0);
  std::free(svg);
  if (converted == 0 || document.isEmpty()) {
    d.error = QStringLiteral("damaged EMF file");
    return d;
  }
  Decoded drawn = RenderSvg(document, area.translated(-h.bounds.left(), -h.bounds.top()), size);
  drawn.fullSize = full;
  return drawn;
}

}  // namespace lumivane::platform::helper
