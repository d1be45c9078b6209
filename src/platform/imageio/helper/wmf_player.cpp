// The records keep their published layouts: 16-bit words, coordinates
// often in reverse order (y before x, bottom-right before top-left). Every
// count is checked against the record's own size before it is used.
#include "platform/imageio/helper/wmf_player.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <cmath>
#include <variant>
#include <vector>

#include "platform/imageio/byte_reader.h"
#include "platform/imageio/helper/dib_image.h"
#include "platform/imageio/helper/windows_text.h"

namespace lumivane::platform::helper {
namespace {

using decoders::ByteReader;

constexpr QRgb kBlack = 0xFF000000u, kWhite = 0xFFFFFFFFu;
constexpr int kMaxObjects = 65535;
// Pixels that fills may touch in all before the rest is left undrawn: a
// file of a few megabytes could otherwise fill the largest picture a
// million times over.
constexpr double kPixelBudget = 4e9;

enum Function : int {
  kEof = 0x0000,
  kSaveDc = 0x001E,
  kRealizePalette = 0x0035,
  kSetPalEntries = 0x0037,
  kCreatePalette = 0x00F7,
  kSetBkMode = 0x0102,
  kSetMapMode = 0x0103,
  kSetRop2 = 0x0104,
  kSetPolyFillMode = 0x0106,
  kSetTextCharExtra = 0x0108,
  kRestoreDc = 0x0127,
  kInvertRegion = 0x012A,
  kPaintRegion = 0x012B,
  kSelectClipRegion = 0x012C,
  kSelectObject = 0x012D,
  kSetTextAlign = 0x012E,
  kDibCreatePatternBrush = 0x0142,
  kDeleteObject = 0x01F0,
  kCreatePatternBrush = 0x01F9,
  kSetBkColor = 0x0201,
  kSetTextColor = 0x0209,
  kSetWindowOrg = 0x020B,
  kSetWindowExt = 0x020C,
  kSetViewportOrg = 0x020D,
  kSetViewportExt = 0x020E,
  kOffsetWindowOrg = 0x020F,
  kOffsetViewportOrg = 0x0211,
  kLineTo = 0x0213,
  kMoveTo = 0x0214,
  kOffsetClipRgn = 0x0220,
  kFillRegion = 0x0228,
  kSelectPalette = 0x0234,
  kCreatePenIndirect = 0x02FA,
  kCreateFontIndirect = 0x02FB,
  kCreateBrushIndirect = 0x02FC,
  kPolygon = 0x0324,
  kPolyline = 0x0325,
  kScaleWindowExt = 0x0410,
  kScaleViewportExt = 0x0412,
  kExcludeClipRect = 0x0415,
  kIntersectClipRect = 0x0416,
  kEllipse = 0x0418,
  kRectangle = 0x041B,
  kSetPixel = 0x041F,
  kFrameRegion = 0x0429,
  kTextOut = 0x0521,
  kPolyPolygon = 0x0538,
  kRoundRect = 0x061C,
  kPatBlt = 0x061D,
  kCreateRegion = 0x06FF,
  kArc = 0x0817,
  kPie = 0x081A,
  kChord = 0x0830,
  kBitBlt = 0x0922,
  kDibBitBlt = 0x0940,
  kExtTextOut = 0x0A32,
  kStretchBlt = 0x0B23,
  kDibStretchBlt = 0x0B41,
  kSetDibToDev = 0x0D33,
  kStretchDib = 0x0F43,
};

struct Pen {
  int style = 0;  // PS_SOLID
  int width = 0;
  QRgb colour = kBlack;
};
struct Brush {
  int style = 0;  // BS_SOLID
  QRgb colour = kWhite;
  int hatch = 0;
  QImage pattern;
};
struct Font {
  int height = 0, width = 0, escapement = 0, weight = 400, charset = 0;
  bool italic = false, underline = false, strikeOut = false;
  QString face;
};
struct Region {
  std::vector<QRectF> rects;  // logical
};
struct Palette {
  QList<QRgb> colours;
};
using Object = std::variant<std::monostate, Pen, Brush, Font, Region, Palette>;

// What SAVEDC keeps: selected objects are copies, so deleting an object
// leaves a selected or saved one in effect.
struct Dc {
  Pen pen;
  Brush brush;
  Font font;
  QList<QRgb> palette;
  QRgb textColour = kBlack, bkColour = kWhite;
  int bkMode = 2, rop2 = 13, fillMode = 1, textAlign = 0, charExtra = 0, mapMode = 1;
  QPointF windowOrg, windowExt, viewportOrg, viewportExt;
  QPointF position;             // logical
  std::optional<QRegion> clip;  // pixels
};

// How a raster operation's truth table over (source, destination) is
// drawn: bit 3 for source 1 and destination 1, down to bit 0 for 0 and 0.
struct Rop {
  bool skip = false;
  std::optional<QRgb> colour;  // in place of the source's
  QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
};

Rop RopFor(int table) {
  using M = QPainter::CompositionMode;
  static constexpr M kModes[16] = {
      M::CompositionMode_SourceOver,       M::RasterOp_NotSourceAndNotDestination,
      M::RasterOp_NotSourceAndDestination, M::RasterOp_NotSource,
      M::RasterOp_SourceAndNotDestination, M::RasterOp_NotDestination,
      M::RasterOp_SourceXorDestination,    M::RasterOp_NotSourceOrNotDestination,
      M::RasterOp_SourceAndDestination,    M::RasterOp_NotSourceXorDestination,
      M::CompositionMode_SourceOver,       M::RasterOp_NotSourceOrDestination,
      M::CompositionMode_SourceOver,       M::RasterOp_SourceOrNotDestination,
      M::RasterOp_SourceOrDestination,     M::CompositionMode_SourceOver,
  };
  Rop rop;
  rop.mode = kModes[table & 15];
  if (table == 0) rop.colour = kBlack;
  if (table == 15) rop.colour = kWhite;
  rop.skip = table == 10;  // the destination as it is
  return rop;
}

int S16(ByteReader& r) { return int16_t(r.U16()); }
QRgb ColorRef(ByteReader& r, const QList<QRgb>& palette) {
  const uint32_t v = r.U32();
  if ((v >> 24) == 1) {  // an index into the logical palette
    const uint32_t index = v & 0xFFFF;
    return index < uint32_t(palette.size()) ? palette[index] : kBlack;
  }
  return qRgb(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}
// Rectangles as records store them: bottom, right, top, left.
QRectF ReversedRect(ByteReader& r) {
  const int bottom = S16(r), right = S16(r), top = S16(r), left = S16(r);
  return QRectF(QPointF(left, top), QPointF(right, bottom));
}

class Player {
 public:
  Player(int objects, const QRectF& frame, QSizeF target, QPainter* painter)
      : objects_(size_t(std::clamp(objects, 0, kMaxObjects))),
        frame_(frame),
        kx_(target.width() / frame.width()),
        ky_(target.height() / frame.height()),
        canvas_(QPointF(0, 0), target),
        painter_(painter) {
    dc_.windowOrg = dc_.viewportOrg = frame.topLeft();
    dc_.windowExt = dc_.viewportExt = QPointF(frame.width(), frame.height());
  }

  WmfPlayback Play(QByteArrayView records) {
    ByteReader r(records);
    while (r.Remaining() >= 6 && budget_ > 0) {
      const qsizetype at = r.Pos();
      const uint32_t words = r.U32();
      const int function = r.U16();
      if (words < 3 || words > uint64_t(records.size() - at) / 2) break;
      playback_.played = true;
      if (function == kEof) {
        playback_.complete = true;
        break;
      }
      const QByteArrayView params = records.sliced(at + 6, qsizetype(words) * 2 - 6);
      Play(function, params);
      r.Seek(at + qsizetype(words) * 2);
    }
    if (budget_ <= 0) playback_.complete = true;  // cut short on purpose, not damaged
    return playback_;
  }

 private:
  void Play(int function, QByteArrayView params);
  void PlayObjectRecord(int function, QByteArrayView params);
  void PlayBitmap(int function, QByteArrayView params);
  void PlayText(int function, QByteArrayView params);

  // The mapping from logical units to pixels.
  QPointF ViewportExt() const {
    const QPointF v = dc_.viewportExt, w = dc_.windowExt;
    if (dc_.mapMode != 7) return v;  // MM_ISOTROPIC keeps the window's shape
    const double s = std::min(std::abs(v.x() / w.x()), std::abs(v.y() / w.y()));
    return {std::copysign(std::abs(w.x()) * s, v.x()), std::copysign(std::abs(w.y()) * s, v.y())};
  }
  QPointF Map(QPointF p) const {
    const QPointF v = ViewportExt();
    const double x = (p.x() - dc_.windowOrg.x()) * v.x() / dc_.windowExt.x() + dc_.viewportOrg.x();
    const double y = (p.y() - dc_.windowOrg.y()) * v.y() / dc_.windowExt.y() + dc_.viewportOrg.y();
    return {(x - frame_.left()) * kx_, (y - frame_.top()) * ky_};
  }
  QRectF Map(const QRectF& r) const { return QRectF(Map(r.topLeft()), Map(r.bottomRight())).normalized(); }
  double ScaleX() const { return std::abs(ViewportExt().x() / dc_.windowExt.x() * kx_); }
  double ScaleY() const { return std::abs(ViewportExt().y() / dc_.windowExt.y() * ky_); }
  QPointF ReadPoint(ByteReader& r) {
    const int x = S16(r);
    return Map(QPointF(x, S16(r)));
  }
  QPointF ReadReversedPoint(ByteReader& r) {
    const int y = S16(r);
    return Map(QPointF(S16(r), y));
  }
  QPolygonF ReadPoints(ByteReader& r, qsizetype count) {
    QPolygonF points;
    if (count < 0 || count * 4 > r.Remaining()) return points;
    points.reserve(count);
    for (qsizetype i = 0; i < count; ++i) points.append(ReadPoint(r));
    return points;
  }
  QRegion DeviceRegion(const Region& region) const {
    QRegion out;
    for (const QRectF& r : region.rects) out += Map(r).toRect();
    return out;
  }

  QPen DevicePen(std::optional<QRgb> colour) const;
  QBrush DeviceBrush(const Brush& b, std::optional<QRgb> colour) const;
  // Runs `draw` with the clip and raster operation in force; false when
  // nothing is to be drawn. Measures instead when there is no painter.
  template <typename Draw>
  void Paint(const QRectF& bounds, const Rop& rop, Draw draw);
  // Fills the area with the brush and strokes its outline with the pen, as
  // GDI draws closed figures; open ones are only stroked.
  void DrawShape(const QPainterPath& area, const QPainterPath& outline, bool fill);
  void DrawBox(const QRectF& logical, const std::function<void(QPainterPath&, const QRectF&)>& shape,
               bool fill = true);
  void DrawArc(int function, ByteReader& r);
  void FillWith(const QRegion& area, const QBrush& brush, const Rop& rop);
  void DrawImage(const QImage& image, QRectF source, const QRectF& logicalDest, uint32_t rop);
  void PatternBlit(const QRectF& logicalDest, uint32_t rop);

  int CreateObject(Object o) {
    for (size_t i = 0; i < objects_.size(); ++i)
      if (std::holds_alternative<std::monostate>(objects_[i])) {
        objects_[i] = std::move(o);
        return int(i);
      }
    // More objects than the header said: kept, as readers of such files do.
    if (objects_.size() >= size_t(kMaxObjects)) return -1;
    objects_.push_back(std::move(o));
    return int(objects_.size() - 1);
  }
  const Object* ObjectAt(int index) const {
    return index >= 0 && size_t(index) < objects_.size() ? &objects_[size_t(index)] : nullptr;
  }

  std::vector<Object> objects_;
  std::vector<Dc> saved_;
  Dc dc_;
  const QRectF frame_;
  const double kx_, ky_;
  const QRectF canvas_;
  QPainter* const painter_;
  double budget_ = kPixelBudget;
  bool windowSet_ = false, measuredWindow_ = false;
  WmfPlayback playback_;
};

QPen Player::DevicePen(std::optional<QRgb> colour) const {
  const Pen& p = dc_.pen;
  const int style = p.style & 0xF;
  if (style == 5) return Qt::NoPen;  // PS_NULL
  // Width 0 and anything thinner than a pixel draw one pixel wide.
  QPen pen(QColor(colour.value_or(p.colour)), std::max(1.0, p.width * ScaleX()));
  static constexpr Qt::PenStyle kStyles[] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                             Qt::DashDotLine, Qt::DashDotDotLine, Qt::SolidLine,
                                             Qt::SolidLine,   Qt::SolidLine,      Qt::DotLine};
  pen.setStyle(style < 9 ? kStyles[style] : Qt::SolidLine);
  const int cap = p.style & 0x0F00, join = p.style & 0xF000;
  pen.setCapStyle(cap == 0x0100 ? Qt::SquareCap : cap == 0x0200 ? Qt::FlatCap : Qt::RoundCap);
  pen.setJoinStyle(join == 0x1000 ? Qt::BevelJoin : join == 0x2000 ? Qt::MiterJoin : Qt::RoundJoin);
  return pen;
}

QBrush Player::DeviceBrush(const Brush& b, std::optional<QRgb> colour) const {
  const QColor c(colour.value_or(b.colour));
  switch (b.style) {
    case 0:  // BS_SOLID
      return QBrush(c);
    case 2: {  // BS_HATCHED
      static constexpr Qt::BrushStyle kHatches[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                                    Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
      return QBrush(c, b.hatch >= 0 && b.hatch < 6 ? kHatches[b.hatch] : Qt::SolidPattern);
    }
    case 3:
    case 5:
    case 6:  // patterns from bitmaps
      if (!b.pattern.isNull() && !colour) return QBrush(b.pattern);
      return b.pattern.isNull() ? QBrush(Qt::NoBrush) : QBrush(c);
    default:  // BS_NULL and the kinds WMF cannot hold
      return Qt::NoBrush;
  }
}

template <typename Draw>
void Player::Paint(const QRectF& bounds, const Rop& rop, Draw draw) {
  if (rop.skip) return;
  QRectF area = bounds.intersected(canvas_);
  if (dc_.clip) area = area.intersected(dc_.clip->boundingRect());
  if (painter_ == nullptr) {
    // Measuring: where the drawing goes, in the frame's logical units.
    const QRectF logical(bounds.left() / kx_ + frame_.left(), bounds.top() / ky_ + frame_.top(),
                         bounds.width() / kx_, bounds.height() / ky_);
    playback_.bounds = playback_.bounds.united(logical);
    if (!measuredWindow_) {
      measuredWindow_ = true;
      if (windowSet_) playback_.window = QRectF(dc_.windowOrg, QSizeF(dc_.windowExt.x(), dc_.windowExt.y()));
    }
    return;
  }
  if (area.isEmpty()) return;
  budget_ -= area.width() * area.height();
  painter_->save();
  if (dc_.clip) painter_->setClipRegion(*dc_.clip);
  painter_->setCompositionMode(rop.mode);
  // Raster operations work on whole pixels.
  painter_->setRenderHint(QPainter::Antialiasing, rop.mode == QPainter::CompositionMode_SourceOver);
  painter_->setBackgroundMode(dc_.bkMode == 2 ? Qt::OpaqueMode : Qt::TransparentMode);
  painter_->setBackground(QColor(dc_.bkColour));
  draw(*painter_);
  painter_->restore();
}

void Player::DrawShape(const QPainterPath& area, const QPainterPath& outline, bool fill) {
  const Rop rop = RopFor((dc_.rop2 >= 1 && dc_.rop2 <= 16 ? dc_.rop2 : 13) - 1);
  const QPen pen = DevicePen(rop.colour);
  const QBrush brush = fill ? DeviceBrush(dc_.brush, rop.colour) : QBrush(Qt::NoBrush);
  if (pen.style() == Qt::NoPen && brush.style() == Qt::NoBrush) return;
  const double half = pen.style() == Qt::NoPen ? 0 : pen.widthF() / 2 + 1;
  Paint(area.boundingRect().united(outline.boundingRect()).adjusted(-half, -half, half, half), rop,
        [&](QPainter& p) {
          if (brush.style() != Qt::NoBrush) p.fillPath(area, brush);
          if (pen.style() != Qt::NoPen) p.strokePath(outline, pen);
        });
}

// Shapes given by a box: GDI leaves out the box's right and bottom edge,
// so outlines run through the centres of the outermost pixels.
void Player::DrawBox(const QRectF& logical, const std::function<void(QPainterPath&, const QRectF&)>& shape,
                     bool fill) {
  const QRectF box = Map(logical);
  QPainterPath area, outline;
  shape(area, box);
  const QRectF inner = box.width() > 1 && box.height() > 1 ? box.adjusted(0.5, 0.5, -0.5, -0.5) : box;
  shape(outline, inner);
  area.setFillRule(dc_.fillMode == 2 ? Qt::WindingFill : Qt::OddEvenFill);
  DrawShape(area, outline, fill);
}

void Player::DrawArc(int function, ByteReader& r) {
  const QPointF end = ReadReversedPoint(r);
  const QPointF start = ReadReversedPoint(r);
  const QRectF logical = ReversedRect(r);
  const QPointF centre = Map(logical).center();
  const QRectF box = Map(logical);
  const double rx = std::max(box.width() / 2, 1e-9), ry = std::max(box.height() / 2, 1e-9);
  // Angles along the ellipse of the radials through the two points,
  // counter-clockwise as seen.
  auto angle = [&](QPointF p) {
    return std::atan2(-(p.y() - centre.y()) / ry, (p.x() - centre.x()) / rx) * 180 / M_PI;
  };
  const double from = angle(start);
  double sweep = angle(end) - from;
  if (sweep <= 0) sweep += 360;
  DrawBox(
      logical,
      [&](QPainterPath& path, const QRectF& b) {
        if (function == kPie) path.moveTo(b.center());
        path.arcMoveTo(b, from);
        if (function == kPie) {
          path.moveTo(b.center());
          path.lineTo(path.currentPosition());
        }
        path.arcTo(b, from, sweep);
        if (function != kArc) path.closeSubpath();
      },
      function != kArc);
}

void Player::FillWith(const QRegion& area, const QBrush& brush, const Rop& rop) {
  Paint(area.boundingRect(), rop, [&](QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, false);
    for (const QRect& r : area) p.fillRect(r, brush);
  });
}

// A raster operation on source, pattern and destination (a ROP3 code)
// comes down to two operands: the pattern stands in for a missing source,
// and the source alone is used where all three take part.
void Player::DrawImage(const QImage& image, QRectF source, const QRectF& logicalDest, uint32_t rop) {
  const int index = int((rop >> 16) & 0xFF);
  const bool usesSource = ((index >> 2) & 0x33) != (index & 0x33);
  if (!usesSource) return PatternBlit(logicalDest, rop);
  if (image.isNull()) return;  // a bitmap not read leaves its place as it was
  // On whole pixels, as GDI places bitmaps: one drawn at its own size stays sharp.
  auto snapped = [](QPointF p) { return QPointF(std::round(p.x()), std::round(p.y())); };
  const QPointF a = snapped(Map(logicalDest.topLeft())), b = snapped(Map(logicalDest.bottomRight()));
  const QImage shown = image.mirrored(b.x() < a.x(), b.y() < a.y());
  if (b.x() < a.x()) source.moveLeft(image.width() - source.right());
  if (b.y() < a.y()) source.moveTop(image.height() - source.bottom());
  const QRectF dest = QRectF(a, b).normalized();
  Paint(dest, RopFor(index >> 4), [&](QPainter& p) {
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(dest, shown, source);
  });
}

void Player::PatternBlit(const QRectF& logicalDest, uint32_t rop) {
  const int index = int((rop >> 16) & 0xFF);
  // With the source left out: bits 7, 6, 3 and 2 are pattern by destination.
  const int table = (index >> 4 & 0xC) | (index >> 2 & 0x3);
  const Rop r = RopFor(table);
  FillWith(QRegion(Map(logicalDest).toRect()), DeviceBrush(dc_.brush, r.colour), r);
}

void Player::Play(int function, QByteArrayView params) {
  ByteReader r(params);
  auto point = [&r] {  // y first
    const int y = S16(r);
    return QPointF(S16(r), y);
  };
  switch (function) {
    case kSaveDc:
      saved_.push_back(dc_);
      break;
    case kRestoreDc: {
      // Negative: that many levels back; positive: the level SAVEDC made.
      const int n = S16(r);
      const qsizetype depth = qsizetype(saved_.size());
      const qsizetype keep = n < 0 ? depth + n : n - 1;
      if (n == 0 || keep < 0 || keep >= depth) break;
      dc_ = saved_[size_t(keep)];
      saved_.resize(size_t(keep));
      break;
    }
    case kSetBkMode:
      dc_.bkMode = r.U16();
      break;
    case kSetMapMode:
      dc_.mapMode = r.U16();
      break;
    case kSetRop2:
      dc_.rop2 = r.U16();
      break;
    case kSetPolyFillMode:
      dc_.fillMode = r.U16();
      break;
    case kSetTextAlign:
      dc_.textAlign = r.U16();
      break;
    case kSetTextCharExtra:
      dc_.charExtra = S16(r);
      break;
    case kSetBkColor:
      dc_.bkColour = ColorRef(r, dc_.palette);
      break;
    case kSetTextColor:
      dc_.textColour = ColorRef(r, dc_.palette);
      break;
    case kSetWindowOrg:
      dc_.windowOrg = point();
      break;
    case kSetViewportOrg:
      dc_.viewportOrg = point();
      break;
    case kOffsetWindowOrg:
      dc_.windowOrg += point();
      break;
    case kOffsetViewportOrg:
      dc_.viewportOrg += point();
      break;
    case kSetWindowExt:
    case kSetViewportExt: {
      const QPointF ext = point();
      if (ext.x() == 0 || ext.y() == 0) break;  // GDI refuses an empty extent
      (function == kSetWindowExt ? dc_.windowExt : dc_.viewportExt) = ext;
      windowSet_ = windowSet_ || function == kSetWindowExt;
      break;
    }
    case kScaleWindowExt:
    case kScaleViewportExt: {
      const int yDenom = S16(r), yNum = S16(r), xDenom = S16(r), xNum = S16(r);
      if (yDenom == 0 || yNum == 0 || xDenom == 0 || xNum == 0) break;
      QPointF& ext = function == kScaleWindowExt ? dc_.windowExt : dc_.viewportExt;
      ext = QPointF(ext.x() * xNum / xDenom, ext.y() * yNum / yDenom);
      break;
    }
    case kMoveTo:
      dc_.position = point();
      break;
    case kLineTo: {
      const QPointF to = point();
      QPainterPath line(Map(dc_.position));
      line.lineTo(Map(to));
      dc_.position = to;
      DrawShape({}, line.translated(0.5, 0.5), false);
      break;
    }
    case kPolyline:
    case kPolygon: {
      const QPolygonF points = ReadPoints(r, S16(r));
      if (points.size() < 2) break;
      QPainterPath area, outline;
      outline.addPolygon(points.translated(0.5, 0.5));
      if (function == kPolygon) {
        area.addPolygon(points);
        area.closeSubpath();
        area.setFillRule(dc_.fillMode == 2 ? Qt::WindingFill : Qt::OddEvenFill);
        outline.closeSubpath();
      }
      DrawShape(area, outline, function == kPolygon);
      break;
    }
    case kPolyPolygon: {
      const int polygons = r.U16();
      if (polygons * 2 > r.Remaining()) break;
      std::vector<int> counts(size_t(polygons), 0);
      for (int& c : counts) c = r.U16();
      QPainterPath area, outline;
      area.setFillRule(dc_.fillMode == 2 ? Qt::WindingFill : Qt::OddEvenFill);
      for (const int count : counts) {
        const QPolygonF points = ReadPoints(r, count);
        if (points.size() != count) return;
        area.addPolygon(points);
        area.closeSubpath();
        outline.addPolygon(points.translated(0.5, 0.5));
        outline.closeSubpath();
      }
      DrawShape(area, outline, true);
      break;
    }
    case kRectangle:
      DrawBox(ReversedRect(r), [](QPainterPath& p, const QRectF& b) { p.addRect(b); });
      break;
    case kEllipse:
      DrawBox(ReversedRect(r), [](QPainterPath& p, const QRectF& b) { p.addEllipse(b); });
      break;
    case kRoundRect: {
      const int height = S16(r), width = S16(r);
      const QRectF logical = ReversedRect(r);
      const double rx = std::abs(width * ScaleX()) / 2, ry = std::abs(height * ScaleY()) / 2;
      DrawBox(logical, [&](QPainterPath& p, const QRectF& b) { p.addRoundedRect(b, rx, ry); });
      break;
    }
    case kArc:
    case kPie:
    case kChord:
      DrawArc(function, r);
      break;
    case kSetPixel: {
      const QRgb colour = ColorRef(r, dc_.palette);
      const QPointF at = Map(point());
      const QRectF pixel(std::floor(at.x()), std::floor(at.y()), std::max(1.0, ScaleX()),
                         std::max(1.0, ScaleY()));
      FillWith(QRegion(pixel.toRect()), QBrush(QColor(colour)), Rop{});
      break;
    }
    case kIntersectClipRect:
    case kExcludeClipRect: {
      const QRegion rect(Map(ReversedRect(r)).toRect());
      const QRegion current = dc_.clip.value_or(QRegion(canvas_.toAlignedRect()));
      dc_.clip = function == kIntersectClipRect ? current.intersected(rect) : current.subtracted(rect);
      break;
    }
    case kOffsetClipRgn:
      if (dc_.clip) {
        const QPointF offset = point();
        dc_.clip->translate(QPointF(offset.x() * ScaleX(), offset.y() * ScaleY()).toPoint());
      }
      break;
    case kPatBlt: {
      const uint32_t rop = r.U32();
      const int height = S16(r), width = S16(r);
      const QPointF at = point();
      PatternBlit(QRectF(at, QSizeF(width, height)), rop);
      break;
    }
    case kTextOut:
    case kExtTextOut:
      PlayText(function, params);
      break;
    case kBitBlt:
    case kStretchBlt:
    case kDibBitBlt:
    case kDibStretchBlt:
    case kStretchDib:
    case kSetDibToDev:
      PlayBitmap(function, params);
      break;
    default:
      PlayObjectRecord(function, params);
  }
}

void Player::PlayObjectRecord(int function, QByteArrayView params) {
  ByteReader r(params);
  switch (function) {
    case kCreatePenIndirect: {
      Pen pen;
      pen.style = r.U16();
      pen.width = S16(r);
      r.Skip(2);
      pen.colour = ColorRef(r, dc_.palette);
      CreateObject(pen);
      break;
    }
    case kCreateBrushIndirect: {
      Brush brush;
      brush.style = r.U16();
      brush.colour = ColorRef(r, dc_.palette);
      brush.hatch = r.U16();
      CreateObject(brush);
      break;
    }
    case kDibCreatePatternBrush: {
      Brush brush;
      brush.style = r.U16();
      const int usage = r.U16();
      const QByteArrayView bitmap = params.sliced(std::min<qsizetype>(4, params.size()));
      brush.pattern = brush.style == 3 ? Bitmap16Image(bitmap, kBlack, kWhite)
                                       : DibImage(bitmap, usage == 1 ? &dc_.palette : nullptr);
      CreateObject(brush);
      break;
    }
    case kCreatePatternBrush: {
      // A bitmap header, 18 unused bytes, then the bits.
      Brush brush;
      brush.style = 3;
      if (params.size() >= 28)
        brush.pattern =
            Bitmap16Image(params.first(10).toByteArray() + params.sliced(28).toByteArray(), kBlack, kWhite);
      CreateObject(brush);
      break;
    }
    case kCreateFontIndirect: {
      Font font;
      font.height = S16(r);
      font.width = S16(r);
      font.escapement = S16(r);
      r.Skip(2);
      font.weight = S16(r);
      font.italic = r.U8() != 0;
      font.underline = r.U8() != 0;
      font.strikeOut = r.U8() != 0;
      font.charset = r.U8();
      r.Skip(4);
      QByteArrayView face = params.sliced(std::min<qsizetype>(18, params.size()));
      face = face.first(std::min<qsizetype>(32, face.size()));
      if (const qsizetype nul = face.indexOf('\0'); nul >= 0) face = face.first(nul);
      font.face = DecodeCharsetText(face, font.charset, {}).trimmed();
      CreateObject(font);
      break;
    }
    case kCreateRegion: {
      Region region;
      r.Skip(10);  // chain, type, count, size
      const int scans = S16(r);
      r.Skip(2);
      const QRectF bounds = [&] {
        const int left = S16(r), top = S16(r), right = S16(r), bottom = S16(r);
        return QRectF(QPointF(left, top), QPointF(right, bottom));
      }();
      for (int i = 0; i < scans && r.Remaining() >= 6; ++i) {
        const int count = r.U16(), top = S16(r), bottom = S16(r);
        if (count * 2 + 2 > r.Remaining()) break;
        for (int k = 0; k + 1 < count; k += 2) {
          const int left = S16(r), right = S16(r);
          region.rects.emplace_back(QPointF(left, top), QPointF(right, bottom));
        }
        r.Skip(2 + (count % 2) * 2);
      }
      // Writers that give no scans mean the bounding box.
      if (scans == 0 && bounds.isValid()) region.rects.push_back(bounds);
      CreateObject(region);
      break;
    }
    case kCreatePalette: {
      Palette palette;
      r.Skip(2);
      const int count = r.U16();
      for (int i = 0; i < count && r.Remaining() >= 4; ++i) {
        const int red = r.U8(), green = r.U8(), blue = r.U8();
        r.Skip(1);
        palette.colours.append(qRgb(red, green, blue));
      }
      CreateObject(palette);
      break;
    }
    case kSetPalEntries: {
      const int start = r.U16(), count = r.U16();
      for (int i = 0; i < count && r.Remaining() >= 4 && start + i < 1024; ++i) {
        const int red = r.U8(), green = r.U8(), blue = r.U8();
        r.Skip(1);
        if (dc_.palette.size() <= start + i) dc_.palette.resize(start + i + 1, kBlack);
        dc_.palette[start + i] = qRgb(red, green, blue);
      }
      break;
    }
    case kSelectPalette:
      if (const Object* o = ObjectAt(r.U16()); o != nullptr && std::holds_alternative<Palette>(*o))
        dc_.palette = std::get<Palette>(*o).colours;
      break;
    case kSelectObject: {
      const Object* o = ObjectAt(r.U16());
      if (o == nullptr) break;
      if (const auto* pen = std::get_if<Pen>(o)) dc_.pen = *pen;
      if (const auto* brush = std::get_if<Brush>(o)) dc_.brush = *brush;
      if (const auto* font = std::get_if<Font>(o)) dc_.font = *font;
      if (const auto* region = std::get_if<Region>(o)) dc_.clip = DeviceRegion(*region);
      break;
    }
    case kDeleteObject: {
      const int index = r.U16();
      if (size_t(index) < objects_.size()) objects_[size_t(index)] = std::monostate{};
      break;
    }
    case kSelectClipRegion: {
      // Anything but a region resets the clip.
      const Object* o = ObjectAt(r.U16());
      if (o != nullptr && std::holds_alternative<Region>(*o))
        dc_.clip = DeviceRegion(std::get<Region>(*o));
      else
        dc_.clip.reset();
      break;
    }
    case kFillRegion:
    case kPaintRegion:
    case kInvertRegion:
    case kFrameRegion: {
      const Object* o = ObjectAt(r.U16());
      if (o == nullptr || !std::holds_alternative<Region>(*o)) break;
      const QRegion area = DeviceRegion(std::get<Region>(*o));
      if (function == kInvertRegion) {
        FillWith(area, QBrush(Qt::white), RopFor(5));
        break;
      }
      Brush brush = dc_.brush;
      if (function != kPaintRegion) {
        const Object* b = ObjectAt(r.U16());
        if (b == nullptr || !std::holds_alternative<Brush>(*b)) break;
        brush = std::get<Brush>(*b);
      }
      if (function == kFrameRegion) {
        // A frame of the given width and height inside the region's edges.
        const int height = S16(r), width = S16(r);
        const QPoint step(std::max(1, int(std::lround(width * ScaleX()))),
                          std::max(1, int(std::lround(height * ScaleY()))));
        const QRegion inner = area.translated(step.x(), 0) & area.translated(-step.x(), 0) &
                              area.translated(0, step.y()) & area.translated(0, -step.y());
        FillWith(area - inner, DeviceBrush(brush, {}), Rop{});
      } else {
        FillWith(area, DeviceBrush(brush, {}), Rop{});
      }
      break;
    }
    default:
      break;  // palettes' animation, escapes and what only a printer uses
  }
}

bool BottomUp(QByteArrayView dib) {
  ByteReader r(dib);
  if (r.U32() == 12) return true;
  r.Skip(4);
  return int32_t(r.U32()) > 0;
}

void Player::PlayBitmap(int function, QByteArrayView params) {
  ByteReader r(params);
  const uint32_t rop = r.U32();
  const bool dib = function == kDibBitBlt || function == kDibStretchBlt;
  if (function == kSetDibToDev || function == kStretchDib) {
    int usage = 0, srcHeight = 0, srcWidth = 0, ySrc = 0, xSrc = 0, destHeight = 0, destWidth = 0;
    if (function == kSetDibToDev) {
      // A colour usage and the scan lines held where the others have a
      // raster operation.
      usage = int(rop & 0xFFFF);
      r.Skip(2);
      ySrc = S16(r), xSrc = S16(r), srcHeight = destHeight = S16(r), srcWidth = destWidth = S16(r);
    } else {
      usage = r.U16();
      srcHeight = S16(r), srcWidth = S16(r), ySrc = S16(r), xSrc = S16(r);
      destHeight = S16(r), destWidth = S16(r);
    }
    const int yDest = S16(r), xDest = S16(r);
    const QByteArrayView bits = params.sliced(std::min<qsizetype>(r.Pos(), params.size()));
    const QImage image = DibImage(bits, usage == 1 ? &dc_.palette : nullptr);
    QRectF source(xSrc, ySrc, srcWidth, srcHeight);
    if (BottomUp(bits)) source.moveTop(image.height() - ySrc - srcHeight);
    DrawImage(image, source, QRectF(xDest, yDest, destWidth, destHeight),
              function == kSetDibToDev ? 0x00CC0020u : rop);
    return;
  }
  // The bitmap is left out when the record is exactly its fixed part long;
  // a reserved word then stands before the destination.
  const bool stretch = function == kStretchBlt || function == kDibStretchBlt;
  const bool withBitmap = params.size() / 2 + 3 != (function >> 8) + 3;
  int srcHeight = 0, srcWidth = 0;
  if (stretch) srcHeight = S16(r), srcWidth = S16(r);
  const int ySrc = S16(r), xSrc = S16(r);
  if (!withBitmap) r.Skip(2);
  const int destHeight = S16(r), destWidth = S16(r), yDest = S16(r), xDest = S16(r);
  if (!stretch) srcHeight = destHeight, srcWidth = destWidth;
  const QRectF dest(xDest, yDest, destWidth, destHeight);
  if (!withBitmap) return PatternBlit(dest, rop);
  const QByteArrayView bits = params.sliced(std::min<qsizetype>(r.Pos(), params.size()));
  const QImage image = dib ? DibImage(bits) : Bitmap16Image(bits, dc_.textColour, dc_.bkColour);
  QRectF source(xSrc, ySrc, srcWidth, srcHeight);
  if (dib && BottomUp(bits)) source.moveTop(image.height() - ySrc - srcHeight);
  DrawImage(image, source, dest, rop);
}

void Player::PlayText(int function, QByteArrayView params) {
  ByteReader r(params);
  QPointF at;
  int count = 0, options = 0;
  std::optional<QRectF> box;
  if (function == kTextOut) {
    count = S16(r);
    r.Skip((count + 1) / 2 * 2);
    const int y = S16(r);
    at = QPointF(S16(r), y);
    r.Seek(2);
  } else {
    const int y = S16(r);
    at = QPointF(S16(r), y);
    count = S16(r);
    options = r.U16();
    if (options & 0x6) {  // ETO_OPAQUE, ETO_CLIPPED
      const int left = S16(r), top = S16(r), right = S16(r), bottom = S16(r);
      box = Map(QRectF(QPointF(left, top), QPointF(right, bottom)));
    }
  }
  if (count < 0 || count > r.Remaining()) return;
  const QByteArrayView bytes = params.sliced(r.Pos(), count);
  r.Skip((count + 1) / 2 * 2);
  std::vector<double> advances;  // pixels, one per byte
  if (function == kExtTextOut && r.Remaining() >= 2 * qsizetype(count))
    for (int i = 0; i < count; ++i) advances.push_back(S16(r) * ScaleX());

  const Font& f = dc_.font;
  const QString text = DecodeCharsetText(bytes, f.charset, f.face);
  QFont font(f.face.isEmpty() ? QStringLiteral("Sans Serif") : f.face);
  const double dpi = painter_ != nullptr ? painter_->device()->logicalDpiY() : 96;
  auto setPixels = [&](double px) { font.setPointSizeF(px * 72 / dpi); };
  // Negative heights are the letters' size; positive ones the cell's,
  // letters and internal leading together.
  double pixels = f.height == 0 ? 16 : std::abs(f.height) * ScaleY();
  if (f.height > 0) {
    setPixels(100);
    const QFontMetricsF probe(font, painter_ != nullptr ? painter_->device() : nullptr);
    pixels *= 100 / std::max(1.0, probe.ascent() + probe.descent());
  }
  if (pixels < 0.5 || pixels > 4 * canvas_.height() + 64) return;
  setPixels(pixels);
  font.setWeight(QFont::Weight(f.weight <= 0 ? 400 : std::clamp(f.weight, 1, 1000)));
  font.setItalic(f.italic);
  font.setUnderline(f.underline);
  font.setStrikeOut(f.strikeOut);
  if (f.width > 0) {
    const QFontMetricsF natural(font, painter_ != nullptr ? painter_->device() : nullptr);
    if (natural.averageCharWidth() > 0)
      font.setStretch(
          std::clamp(int(std::lround(f.width * ScaleX() / natural.averageCharWidth() * 100)), 1, 4000));
  }
  const QFontMetricsF metrics(font, painter_ != nullptr ? painter_->device() : nullptr);

  // Advances per character only when each is one byte; a double-byte code
  // page spreads them over its bytes, and the string keeps their sum.
  const bool perCharacter = !advances.empty() && text.size() == count;
  double width = 0;
  if (!advances.empty())
    for (double a : advances) width += a;
  else
    width = metrics.horizontalAdvance(text) + dc_.charExtra * ScaleX() * text.size();

  const bool updatePosition = dc_.textAlign & 1;
  const QPointF origin = Map(updatePosition ? dc_.position : at);
  const int horizontal = dc_.textAlign & 6, vertical = dc_.textAlign & 24;
  const double x0 = horizontal == 6 ? -width / 2 : horizontal == 2 ? -width : 0;
  const double y0 = vertical == 24 ? 0 : vertical == 8 ? -metrics.descent() : metrics.ascent();
  if (updatePosition && horizontal == 0) {
    const double sign = ViewportExt().x() / dc_.windowExt.x() < 0 ? -1 : 1;
    dc_.position.rx() += sign * width / ScaleX();
  }
  QTransform placed;
  placed.translate(origin.x(), origin.y());
  placed.rotate(-f.escapement / 10.0);
  const QRectF cell(x0, y0 - metrics.ascent(), width, metrics.ascent() + metrics.descent());
  QRectF bounds = placed.mapRect(cell);
  if (box && (options & 0x2)) bounds |= *box;
  Paint(bounds, Rop{}, [&](QPainter& p) {
    p.setBackgroundMode(Qt::TransparentMode);
    if (box && (options & 0x2)) p.fillRect(*box, QColor(dc_.bkColour));
    if (box && (options & 0x4)) p.setClipRect(*box, Qt::IntersectClip);
    p.setTransform(placed, true);
    if (dc_.bkMode == 2) p.fillRect(cell, QColor(dc_.bkColour));
    p.setFont(font);
    p.setPen(QColor(dc_.textColour));
    if (!perCharacter) {
      p.drawText(QPointF(x0, y0), text);
      return;
    }
    double x = x0;
    for (qsizetype i = 0; i < text.size(); ++i) {
      p.drawText(QPointF(x, y0), QString(text[i]));
      x += advances[size_t(i)];
    }
  });
}

}  // namespace

WmfPlayback PlayWmf(QByteArrayView records, int objects, const QRectF& frame, QSizeF target,
                    QPainter* painter) {
  if (frame.width() == 0 || frame.height() == 0 || target.isEmpty()) return {};
  return Player(objects, frame, target, painter).Play(records);
}

}  // namespace lumivane::platform::helper
