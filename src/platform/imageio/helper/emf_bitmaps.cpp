// Bitmap records and gradient fills. Each bitmap is decoded from the DIB
// its record carries, its pixels charged before they are read; source
// rectangles count rows from the top of the bitmap, except in the records
// that take a DIB's own bottom-up scans (STRETCHDIBITS, SETDIBITSTODEVICE).
#include <QtEndian>
#include <cmath>

#include "platform/imageio/helper/dib_image.h"
#include "platform/imageio/helper/emf_player.h"
#include "platform/imageio/helper/raster_ops.h"

namespace lumivane::platform::helper::emf {
namespace {

// Draws the bitmap records and gradient fills onto the player's painter. PlayBitmap reads each
// record's fields and decodes its DIB through Bitmap, which charges the pixel count before
// decoding. It then adjusts the source rectangle, the mask or the alpha and passes the result to
// DrawImage. Records with no bitmap, and operations that ignore the source, go to PatternBlit
// instead. DrawImage paints through Paint with a composition mode; for an upright draw whose
// operation maps to a mode other than SourceOver, it instead combines the bitmap with the canvas
// pixel by pixel. GradientFill paints rectangles as linear gradients and shades triangles itself.
enum Type : uint32_t {
  kBitBlt = 76,
  kStretchBlt = 77,
  kMaskBlt = 78,
  kPlgBlt = 79,
  kSetDiBitsToDevice = 80,
  kStretchDiBits = 81,
  kAlphaBlend = 114,
  kTransparentBlt = 116,
};

// RasterOp reads the table 0xC from this value's third byte 0xCC, which yields the source alone.
constexpr uint32_t kSrcCopy = 0x00CC0020;
// Combining a pixel with the page by a raster operation of our own.
constexpr double kRasterOpCost = 16;

// Byte offsets from the record's start, and byte sizes, of a DIB's header and of its pixel bits,
// read as four consecutive 32-bit fields at a slot.
struct DibSlot {
  uint64_t offBmi = 0, cbBmi = 0, offBits = 0, cbBits = 0;
};

std::optional<DibSlot> ReadSlot(QByteArrayView record, qsizetype slot) {
  ByteReader r(record, slot);
  DibSlot s{r.U32(), r.U32(), r.U32(), r.U32()};
  // The sums are taken in 64 bits, so two 32-bit fields cannot wrap past the record size. A header
  // under 12 bytes is smaller than the core header DibSize expects.
  if (r.Overrun() || s.cbBmi < 12 || s.offBmi + s.cbBmi > uint64_t(record.size()) ||
      s.offBits + s.cbBits > uint64_t(record.size()))
    return std::nullopt;
  return s;
}

// Width and height a DIB header declares (the height signed: negative for
// top-down bitmaps).
QPoint DibSize(QByteArrayView info) {
  ByteReader r(info);
  // A 12-byte core header stores 16-bit width and height, so the height is sign-extended from 16
  // bits; braced initialisation evaluates left to right, so width is read first.
  if (r.U32() == 12) return {r.U16(), int(int16_t(r.U16()))};
  const int width = int32_t(r.U32());
  return {width, int32_t(r.U32())};
}

// Zero height counts as top-down.
bool BottomUp(QByteArrayView info) { return DibSize(info).y() > 0; }

// GDI's raster operation by its truth table over source and destination
// (bit 3 for both set, down to bit 0 for neither), on each colour bit. The
// picture starts transparent: nothing drawn counts as the white page.
QRgb RasterOp(int table, QRgb s, QRgb d) {
  uint32_t v = 0;
  // Example: table 0xC sets bits 8 and 4, giving (s&d)|(s&~d) = s; table 0x6 gives (s&~d)|(~s&d),
  // the XOR of the two.
  if (table & 8) v |= s & d;
  if (table & 4) v |= s & ~d;
  if (table & 2) v |= ~s & d;
  if (table & 1) v |= ~s & ~d;
  // The alpha bytes of both inputs are ignored; the result is always opaque.
  return 0xFF000000u | (v & 0xFFFFFFu);
}

// Pixels of `image` where `keep` says no become transparent.
QImage Masked(const QImage& image, const std::function<bool(int x, int y, QRgb)>& keep) {
  // Converting to non-premultiplied ARGB32 makes a written 0 fully transparent, whatever format
  // the input had.
  QImage out = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x)
      if (!keep(x, y, row[x])) row[x] = 0;
  }
  return out;
}

}  // namespace

// Returns a null image when the slot fails ReadSlot or the charge is refused. The charge uses
// absolute sizes because top-down heights are negative. Only usage 1 passes the selected palette
// to DibImage.
QImage Player::Bitmap(QByteArrayView record, qsizetype slot, uint32_t usage) {
  const std::optional<DibSlot> s = ReadSlot(record, slot);
  if (!s) return {};
  const QByteArrayView info = record.sliced(qsizetype(s->offBmi), qsizetype(s->cbBmi));
  const QPoint size = DibSize(info);
  if (!Charge(draw_cost::kDecodePixel * std::abs(double(size.x())) * std::abs(double(size.y())))) return {};
  return DibImage(info, record.sliced(qsizetype(s->offBits), qsizetype(s->cbBits)),
                  usage == 1 ? &dc_.palette : nullptr);
}

// Fills dest for operations that never read the source. Bounds for the cost are in device space,
// while the fill itself runs in logical coordinates under the painter transform.
void Player::PatternBlit(const QRectF& dest, uint32_t rop) {
  const Rop r = RopForPattern(rop);
  if (r.skip) return;
  // A fixed colour from the operation wins over the selected brush; a brush that resolves to
  // NoBrush paints nothing.
  const QBrush brush = r.colour ? QBrush(QColor(*r.colour)) : DeviceBrush(dc_.brush);
  if (brush.style() == Qt::NoBrush) return;
  const QTransform t = Transform();
  Paint(t.mapRect(dest), BrushPixelCost(brush), 0, [&](QPainter& p) {
    p.setCompositionMode(r.mode);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setTransform(t);
    p.fillRect(dest, brush);
  });
}

void Player::DrawImage(const QImage& image, QRectF source, const QRectF& dest, uint32_t rop, double opacity,
                       const std::optional<QTransform>& placement) {
  // Operations that ignore the source never look at the image, so even a null image still paints
  // the pattern here.
  if (!RopUsesSource(rop)) return PatternBlit(dest, rop);
  if (image.isNull() || source.isEmpty()) return;  // a bitmap not read leaves its place as it was
  const Rop r = RopForSource(rop);
  if (r.skip) return;
  const QTransform t = placement.value_or(QTransform()) * Transform();
  // Upright means translation and scaling only, with no rotation or shear.
  const bool upright = t.type() <= QTransform::TxScale;
  // A mirrored destination mirrors the bitmap; upright ones are drawn
  // untransformed, on whole pixels as GDI places bitmaps, so one drawn at its
  // own size stays sharp.
  const bool flipX = (dest.width() < 0) != (upright && t.m11() < 0);
  const bool flipY = (dest.height() < 0) != (upright && t.m22() < 0);
  // Example of the source adjustment below: in a 100-pixel-wide image, a source spanning x 10 to
  // 30 spans 70 to 90 once mirrored.
  const QImage shown = image.mirrored(flipX, flipY);
  if (flipX) source.moveLeft(image.width() - source.right());
  if (flipY) source.moveTop(image.height() - source.bottom());
  QRectF box = dest.normalized();
  const QRectF mapped = t.mapRect(box);
  // Upright draws use the device rectangle with rounded edges and no painter transform; other
  // draws keep the logical box and set t on the painter.
  if (upright)
    box = QRectF(QPointF(std::round(mapped.left()), std::round(mapped.top())),
                 QPointF(std::round(mapped.right()), std::round(mapped.bottom())));
  // Cost per device pixel depends on both the source size and the size it lands at.
  const double perPixel = ImagePixelCost(source.size(), mapped.size());
  // Per-pixel path: it needs the painter's device to be a QImage so it can read the destination;
  // otherwise nothing is drawn.
  if (upright && !r.colour && r.mode != QPainter::CompositionMode_SourceOver) {
    const QRect area = SaturatedRect(box).intersected(canvas_.toRect());
    auto* canvas = dynamic_cast<QImage*>(painter_.device());
    if (area.isEmpty() || canvas == nullptr) return;
    // The charge covers only the visible area, not the full destination.
    if (!Charge(kRasterOpCost * area.width() * area.height())) return;
    // The source as it lands on the visible part of the destination.
    QImage landed(area.size(), QImage::Format_ARGB32);
    if (landed.isNull()) return;
    landed.fill(Qt::transparent);
    QPainter lp(&landed);
    lp.setCompositionMode(QPainter::CompositionMode_Source);
    // Smoothing follows the same HALFTONE rule as the painted path below.
    lp.setRenderHint(QPainter::SmoothPixmapTransform, dc_.stretchMode == 4);
    // Source mode keeps alpha 0 wherever the bitmap does not land, which the loop below uses to
    // leave the destination.
    lp.drawImage(box.translated(-area.topLeft()), shown, source);
    lp.end();
    // The top nibble of the operation's third byte; for kSrcCopy, 0xCC gives 0xC.
    const int table = int((rop >> 16) & 0xFF) >> 4;
    for (int y = 0; y < area.height(); ++y) {
      auto* out = reinterpret_cast<QRgb*>(landed.scanLine(y));
      const auto* under = reinterpret_cast<const QRgb*>(canvas->constScanLine(area.top() + y)) + area.left();
      for (int x = 0; x < area.width(); ++x) {
        if (qAlpha(out[x]) == 0) {  // left out by the bitmap: the destination stays
          // The canvas is read through qUnpremultiply because landed holds straight colour.
          out[x] = qUnpremultiply(under[x]);
          continue;
        }
        // The page left white stays the page: a mask around a bitmap leaves
        // it transparent.
        const bool page = qAlpha(under[x]) == 0;
        const QRgb v = RasterOp(table, out[x], page ? 0xFFFFFFFFu : qUnpremultiply(under[x]));
        // Example: with table 0x8 (s AND d), a white source pixel over unpainted page gives white,
        // so the pixel returns to transparent rather than becoming opaque white.
        out[x] = page && v == 0xFFFFFFFFu ? 0 : v;
      }
    }
    // Source mode replaces the whole area with landed, which already carries the old destination
    // wherever the bitmap left pixels out.
    Paint(QRectF(area), draw_cost::kImage, 0, [&](QPainter& p) {
      p.setCompositionMode(QPainter::CompositionMode_Source);
      p.drawImage(area.topLeft(), landed);
    });
    return;
  }
  Paint(mapped, perPixel, 0, [&](QPainter& p) {
    p.setCompositionMode(r.mode);
    // Opacity is 1 except for AlphaBlend's constant alpha.
    p.setOpacity(opacity);
    if (upright) {
      p.setRenderHint(QPainter::Antialiasing, false);
    } else {
      p.setTransform(t);
    }
    // Only HALFTONE blends neighbouring pixels; the other modes pick one.
    p.setRenderHint(QPainter::SmoothPixmapTransform, dc_.stretchMode == 4);
    // Operations that reduce to a constant colour fill the box instead of drawing the bitmap.
    if (r.colour)
      p.fillRect(box, QColor(*r.colour));
    else
      p.drawImage(box, shown, source);
  });
}

// Returns false only for record types it does not handle, so the caller can treat them as unknown.
bool Player::PlayBitmap(uint32_t type, QByteArrayView record) {
  ByteReader r(record, 24);
  switch (type) {
    case kBitBlt:
    case kStretchBlt:
    case kMaskBlt:
    case kAlphaBlend:
    case kTransparentBlt: {
      const int xDest = int32_t(r.U32()), yDest = int32_t(r.U32());
      const int cxDest = int32_t(r.U32()), cyDest = int32_t(r.U32());
      const uint32_t rop = r.U32();
      const int xSrc = int32_t(r.U32()), ySrc = int32_t(r.U32());
      r.Seek(80);
      const uint32_t usage = r.U32();
      const QRectF dest(xDest, yDest, cxDest, cyDest);
      r.Seek(88);
      // The field at 88 is the header size of the bitmap slot at 84; zero means the record carries
      // no bitmap.
      if (r.U32() == 0) return PatternBlit(dest, rop), true;  // no bitmap: a pattern fill
      // BitBlt and MaskBlt have no source size of their own, so the source takes the destination
      // size.
      QSizeF sourceSize(cxDest, cyDest);
      if (type != kBitBlt && type != kMaskBlt) {
        r.Seek(100);
        const int cxSrc = int32_t(r.U32());
        sourceSize = QSizeF(cxSrc, int32_t(r.U32()));
      }
      QImage image = Bitmap(record, 84, usage);
      if (image.isNull()) return true;
      const QRectF source(QPointF(xSrc, ySrc), sourceSize);
      if (type == kTransparentBlt) {
        const QRgb key = rop & 0xFFFFFF;
        // The key is a COLORREF with red in its low byte. Pixels matching it, compared as opaque,
        // become transparent before a plain copy.
        const QRgb colour = qRgb(int(key & 0xFF), int((key >> 8) & 0xFF), int((key >> 16) & 0xFF));
        image = Masked(image, [colour](int, int, QRgb p) { return (p | 0xFF000000u) != colour; });
        return DrawImage(image, source, dest, kSrcCopy), true;
      }
      if (type == kAlphaBlend) {
        // Example: a constant byte of 0x80 gives 128/255, about 0.502 opacity.
        const double constant = ((rop >> 16) & 0xFF) / 255.0;
        if ((rop >> 24) & 1) {  // AC_SRC_ALPHA: the bitmap's own, premultiplied
          const std::optional<DibSlot> s = ReadSlot(record, 84);
          // Bitmap already succeeded with this same slot, so s holds a value and its ranges are
          // inside the record.
          const QByteArrayView info = record.sliced(qsizetype(s->offBmi), qsizetype(s->cbBmi));
          ByteReader h(info, 14);
          const int depth = h.U16();
          const uint32_t compression = h.U32();
          const QByteArrayView bits = record.sliced(qsizetype(s->offBits), qsizetype(s->cbBits));
          // Only uncompressed 32-bit bits long enough for the decoded size are re-read; otherwise
          // the decoded image is drawn as it came.
          if (depth == 32 && compression == 0 &&
              bits.size() >= qsizetype(image.width()) * image.height() * 4) {
            const bool bottomUp = BottomUp(info);
            QImage alpha(image.size(), QImage::Format_ARGB32_Premultiplied);
            if (alpha.isNull()) return true;
            for (int y = 0; y < image.height(); ++y) {
              // A bottom-up DIB stores its top row last, so output row y reads stored row
              // height-1-y.
              const auto* in = reinterpret_cast<const uint8_t*>(bits.data()) +
                               qsizetype(bottomUp ? image.height() - 1 - y : y) * image.width() * 4;
              auto* out = reinterpret_cast<QRgb*>(alpha.scanLine(y));
              for (int x = 0; x < image.width(); ++x, in += 4) {
                const int a = in[3];
                // Bytes are B, G, R, A. Clamping each channel to alpha keeps the premultiplied
                // rule; example: bytes 200, 50, 10, 100 give rgba(10, 50, 100, 100).
                out[x] = qRgba(std::min<int>(in[2], a), std::min<int>(in[1], a), std::min<int>(in[0], a), a);
              }
            }
            image = alpha;
          }
        }
        return DrawImage(image, source, dest, kSrcCopy, constant), true;
      }
      if (type == kMaskBlt) {
        // The mask's set bits take the foreground operation, the others the
        // background one; a background that keeps the destination is a
        // transparent part of the bitmap.
        r.Seek(100);
        const int xMask = int32_t(r.U32()), yMask = int32_t(r.U32());
        const uint32_t maskUsage = r.U32();
        const QImage mask = Bitmap(record, 112, maskUsage);
        // The operation's high byte moves into the third byte, giving the background operation.
        // Example: 0xAACC0020 gives 0xAA0020, so keepSet is true and the set pixels draw with
        // 0xCC0020, kSrcCopy.
        const uint32_t background = ((rop >> 8) & 0xFF0000) | (rop & 0xFFFF);
        // When the mask fails to decode or the two operations coincide, the bitmap is drawn
        // unmasked with rop.
        if (!mask.isNull() && background != rop) {
          const bool keepSet = (background >> 16) == 0xAA;
          image = Masked(image, [&](int x, int y, QRgb) {
            // An image pixel maps into the mask by removing the source origin and adding the mask
            // origin, in 64 bits so the offsets cannot overflow.
            const qint64 mx = qint64(x) - xSrc + xMask, my = qint64(y) - ySrc + yMask;
            // A mask pixel counts as set when its RGB is non-black; positions outside the mask
            // count as clear.
            const bool set = mx >= 0 && my >= 0 && mx < mask.width() && my < mask.height() &&
                             (mask.pixel(int(mx), int(my)) & 0xFFFFFF) != 0;
            return set == keepSet;
          });
          return DrawImage(image, source, dest, keepSet ? rop & 0xFFFFFF : background), true;
        }
      }
      DrawImage(image, source, dest, rop);
      return true;
    }
    case kPlgBlt: {
      // The source rectangle onto a parallelogram: its top-left, top-right
      // and bottom-left corners.
      const QPointF a = Point(r, false), b = Point(r, false), c = Point(r, false);
      const int xSrc = int32_t(r.U32()), ySrc = int32_t(r.U32());
      const int cxSrc = int32_t(r.U32()), cySrc = int32_t(r.U32());
      r.Seek(92);
      const QImage image = Bitmap(record, 96, r.U32());
      // A zero-sized source has no area to map and draws nothing.
      if (image.isNull() || cxSrc == 0 || cySrc == 0) return true;
      // Maps the unit square onto the parallelogram: (0,0) to a, (1,0) to b and (0,1) to c, so
      // dest is the unit square.
      const QTransform placement(b.x() - a.x(), b.y() - a.y(), c.x() - a.x(), c.y() - a.y(), a.x(), a.y());
      DrawImage(image, QRectF(xSrc, ySrc, cxSrc, cySrc), QRectF(0, 0, 1, 1), kSrcCopy, 1, placement);
      return true;
    }
    case kStretchDiBits: {
      const int xDest = int32_t(r.U32()), yDest = int32_t(r.U32());
      const int xSrc = int32_t(r.U32()), ySrc = int32_t(r.U32());
      const int cxSrc = int32_t(r.U32()), cySrc = int32_t(r.U32());
      r.Seek(64);
      const uint32_t usage = r.U32(), rop = r.U32();
      const int cxDest = int32_t(r.U32()), cyDest = int32_t(r.U32());
      const QRectF dest(xDest, yDest, cxDest, cyDest);
      const std::optional<DibSlot> s = ReadSlot(record, 48);
      // A missing slot or empty bits still paint dest with the operation's pattern.
      if (!s || s->cbBits == 0) return PatternBlit(dest, rop), true;
      const QImage image = Bitmap(record, 48, usage);
      QRectF source(xSrc, ySrc, cxSrc, cySrc);
      // Example: for a bottom-up bitmap 100 rows high with ySrc 10 and cySrc 20, the source starts
      // at row 70 counted from the top.
      if (BottomUp(record.sliced(qsizetype(s->offBmi), qsizetype(s->cbBmi))))
        source.moveTop(double(image.height()) - ySrc - cySrc);
      DrawImage(image, source, dest, rop);
      return true;
    }
    case kSetDiBitsToDevice: {
      const int xDest = int32_t(r.U32()), yDest = int32_t(r.U32());
      const int xSrc = int32_t(r.U32()), ySrc = int32_t(r.U32());
      const int cx = int32_t(r.U32()), cy = int32_t(r.U32());
      r.Seek(64);
      const uint32_t usage = r.U32(), startScan = r.U32(), scans = r.U32();
      const std::optional<DibSlot> s = ReadSlot(record, 48);
      // Both scan fields are capped at 65535, which keeps the band height within the 16-bit core
      // field and the row sums small.
      if (!s || s->cbBmi < 12 || scans == 0 || scans > 65535 || startScan > 65535) return true;
      // The record holds `scans` rows from `startScan` on: the same bitmap
      // with that height, placed where those rows fall.
      QByteArray band = record.sliced(qsizetype(s->offBmi), qsizetype(s->cbBmi)).toByteArray();
      // band is an owned copy, so its height field can be rewritten below; the full height is read
      // before that.
      const QPoint size = DibSize(band);
      const bool core = ByteReader(band).U32() == 12, bottomUp = size.y() > 0;
      const qint64 full = std::abs(qint64(size.y()));
      ByteReader h(band, core ? 0 : 16);
      const uint32_t compression = core ? 0 : h.U32();
      const bool banded = compression == 0 || compression == 3;  // BI_RGB, BI_BITFIELDS
      if (banded) {
        // Only uncompressed and bitfield bits are cut to the band height, positive for bottom-up
        // and negative for top-down. The core header keeps it at byte 6 as 16 bits; other headers
        // keep it at byte 8 as 32 bits.
        const int height = bottomUp ? int(scans) : -int(scans);
        if (core)
          qToLittleEndian<int16_t>(int16_t(height), band.data() + 6);
        else
          qToLittleEndian<int32_t>(height, band.data() + 8);
      }
      const QImage image = DibImage(band, record.sliced(qsizetype(s->offBits), qsizetype(s->cbBits)),
                                    usage == 1 ? &dc_.palette : nullptr);
      // The charge comes after decoding here because the band's size is known only from the
      // decoded image.
      if (!Charge(draw_cost::kDecodePixel * double(image.width()) * image.height())) return true;
      // Rows of the whole bitmap, top first: where the source is, and where
      // the band is.
      const qint64 bandTop = !banded ? 0 : bottomUp ? full - startScan - scans : qint64(startScan);
      const qint64 sourceTop = bottomUp ? full - ySrc - cy : ySrc;
      const qint64 top = std::max(sourceTop, bandTop);
      const qint64 bottom = std::min(sourceTop + cy, bandTop + image.height());
      if (image.isNull() || bottom <= top) return true;
      // The source rectangle is in band rows; the destination shifts by how far top sits below the
      // source's own top.
      DrawImage(image, QRectF(xSrc, double(top - bandTop), cx, double(bottom - top)),
                QRectF(xDest, double(yDest + (top - sourceTop)), cx, double(bottom - top)), kSrcCopy);
      return true;
    }
    default:
      return false;
  }
}

// Skips the whole record when its counts do not fit the remaining bytes. Shapes with a bad vertex
// index are skipped, but their indices are still read, so later shapes stay aligned.
void Player::GradientFill(ByteReader& r) {
  r.Skip(16);  // bounds
  const uint32_t vertices = r.U32(), shapes = r.U32(), mode = r.U32();
  // Each vertex takes 16 bytes, each triangle three 4-byte indices and each rectangle two. The
  // 64-bit products cannot wrap.
  if (uint64_t(vertices) * 16 + uint64_t(shapes) * (mode == 2 ? 12 : 8) > uint64_t(r.Remaining())) return;
  struct Vertex {
    QPointF at;
    QColor colour;
  };
  std::vector<Vertex> v(vertices);
  for (Vertex& p : v) {
    p.at = Point(r, false);
    // Each channel is 16 bits with its high byte kept; example: 0xFF00 gives 255.
    const int red = r.U16() >> 8, green = r.U16() >> 8, blue = r.U16() >> 8;
    r.Skip(2);
    p.colour = QColor(red, green, blue);
  }
  const QTransform t = Transform();
  for (uint32_t i = 0; i < shapes && !stopped_; ++i) {
    if (mode != 2) {  // GRADIENT_FILL_RECT_H, GRADIENT_FILL_RECT_V
      const uint32_t a = r.U32(), b = r.U32();
      if (a >= vertices || b >= vertices) continue;
      const QRectF box = QRectF(v[a].at, v[b].at).normalized();
      // Mode 0 runs the gradient along x at a's height, and any other rectangle mode runs it along
      // y.
      QLinearGradient gradient(
          v[a].at, mode == 0 ? QPointF(v[b].at.x(), v[a].at.y()) : QPointF(v[a].at.x(), v[b].at.y()));
      gradient.setColorAt(0, v[a].colour);
      gradient.setColorAt(1, v[b].colour);
      Paint(t.mapRect(box), draw_cost::kPatternFill, 0, [&](QPainter& p) {
        p.setTransform(t);
        p.fillRect(box, gradient);
      });
      continue;
    }
    // Triangles shaded between their corners' colours, pixel by pixel.
    uint32_t k[3];
    for (uint32_t& index : k) index = r.U32();
    if (k[0] >= vertices || k[1] >= vertices || k[2] >= vertices) continue;
    const QPointF p[3] = {t.map(v[k[0]].at), t.map(v[k[1]].at), t.map(v[k[2]].at)};
    const QRect box =
        SaturatedRect(QPolygonF({p[0], p[1], p[2]}).boundingRect()).intersected(canvas_.toRect());
    // Twice the triangle's signed area, in device pixels, since the corners were mapped first.
    // Near zero means a degenerate triangle with no pixels to shade.
    const double det =
        (p[1].y() - p[2].y()) * (p[0].x() - p[2].x()) + (p[2].x() - p[1].x()) * (p[0].y() - p[2].y());
    if (box.isEmpty() || std::abs(det) < 1e-9) continue;
    QImage shade(box.size(), QImage::Format_ARGB32_Premultiplied);
    // A refused charge or a failed allocation skips only this triangle; the loop condition ends
    // the rest once playback stops.
    if (shade.isNull() || !Charge(4.0 * box.width() * box.height())) continue;
    shade.fill(Qt::transparent);
    for (int y = 0; y < box.height(); ++y) {
      auto* row = reinterpret_cast<QRgb*>(shade.scanLine(y));
      for (int x = 0; x < box.width(); ++x) {
        // Samples at pixel centres. w0, w1 and w2 are barycentric weights: at corner p[0], w0 is 1
        // and the others are 0.
        const QPointF c(box.left() + x + 0.5, box.top() + y + 0.5);
        const double w0 =
            ((p[1].y() - p[2].y()) * (c.x() - p[2].x()) + (p[2].x() - p[1].x()) * (c.y() - p[2].y())) / det;
        const double w1 =
            ((p[2].y() - p[0].y()) * (c.x() - p[2].x()) + (p[0].x() - p[2].x()) * (c.y() - p[2].y())) / det;
        const double w2 = 1 - w0 - w1;
        // A negative weight puts the centre outside the triangle, so the pixel stays transparent.
        if (w0 < 0 || w1 < 0 || w2 < 0) continue;
        // Blends one channel by the weights, rounded and clamped in case of rounding at the edges.
        auto mix = [&](int (QColor::*channel)() const) {
          return std::clamp(
              int(std::lround(w0 * (v[k[0]].colour.*channel)() + w1 * (v[k[1]].colour.*channel)() +
                              w2 * (v[k[2]].colour.*channel)())),
              0, 255);
        };
        row[x] = qRgb(mix(&QColor::red), mix(&QColor::green), mix(&QColor::blue));
      }
    }
    // Drawn without a transform because the box and corners are already in device pixels.
    Paint(QRectF(box), draw_cost::kImage, 0,
          [&](QPainter& painter) { painter.drawImage(box.topLeft(), shade); });
  }
}

}  // namespace lumivane::platform::helper::emf
