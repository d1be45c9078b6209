// The records keep their published layouts: 16-bit words, coordinates
// often in reverse order (y before x, bottom-right before top-left). Every
// count is checked against the record's own size before it is used.
#include "platform/imageio/helper/wmf_player.h"

#include "platform/imageio/helper/wmf_player_state.h"

namespace lumivane::platform::helper {
namespace wmf {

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

QBrush Player::DeviceBrush(const Brush& b, std::optional<QRgb> colour) const { return GdiBrush(b, colour); }

void Player::Paint(const QRectF& bounds, const Rop& rop, double perPixel, double extra,
                   const std::function<void(QPainter&)>& draw) {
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
  // The painter lays a clip of many rectangles out for every drawing.
  const double clip = dc_.clip ? ClipRegionCost(*dc_.clip) : 0;
  if (!budget_.Spend(area.width() * area.height() * perPixel + extra + clip)) return;
  // Smoothed edges and letters reach a little past what they promise.
  const double margin = 2 + area.height() / 4;
  const int from = std::max(0, SaturatedInt(std::floor(area.top() - margin)));
  const int to = std::min(SaturatedInt(canvas_.height()), SaturatedInt(std::ceil(area.bottom() + margin)));
  if (playback_.drawnFrom == playback_.drawnTo) {
    playback_.drawnFrom = from, playback_.drawnTo = to;
  } else {
    playback_.drawnFrom = std::min(playback_.drawnFrom, from);
    playback_.drawnTo = std::max(playback_.drawnTo, to);
  }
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
  QPen pen = DevicePen(rop.colour);
  // Dashes along a line of millions of pixels would take minutes to lay.
  if (pen.style() != Qt::SolidLine && pen.style() != Qt::NoPen && outline.length() > 1e5 * pen.widthF())
    pen.setStyle(Qt::SolidLine);
  const QBrush brush = fill ? DeviceBrush(dc_.brush, rop.colour) : QBrush(Qt::NoBrush);
  if (pen.style() == Qt::NoPen && brush.style() == Qt::NoBrush) return;
  const double half = pen.style() == Qt::NoPen ? 0 : pen.widthF() / 2 + 1;
  const double cost = ShapeCost(area, brush, outline, pen, dc_.bkMode == 2, canvas_);
  Paint(area.boundingRect().united(outline.boundingRect()).adjusted(-half, -half, half, half), rop, 0, cost,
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
        // A pie's first edge runs from the centre to where the arc starts.
        if (function == kPie)
          path.moveTo(b.center());
        else
          path.arcMoveTo(b, from);
        path.arcTo(b, from, sweep);
        if (function != kArc) path.closeSubpath();
      },
      function != kArc);
}

void Player::FillWith(const QRegion& area, const QBrush& brush, const Rop& rop) {
  Paint(area.boundingRect(), rop, BrushPixelCost(brush), area.rectCount() * draw_cost::kEdge,
        [&](QPainter& p) {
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
  // The bitmap's own pixels are read (and mirrored) whatever is shown of it.
  const double read = double(image.width()) * image.height() * draw_cost::kDecodePixel;
  Paint(dest, RopFor(index >> 4), ImagePixelCost(source.size(), dest.size()), read, [&](QPainter& p) {
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(dest, shown, source);
  });
}

void Player::PatternBlit(const QRectF& logicalDest, uint32_t rop) {
  const int index = int((rop >> 16) & 0xFF);
  // With the source left out: bits 7, 6, 3 and 2 are pattern by destination.
  const int table = (index >> 4 & 0xC) | (index >> 2 & 0x3);
  const Rop r = RopFor(table);
  FillWith(QRegion(SaturatedRect(Map(logicalDest))), DeviceBrush(dc_.brush, r.colour), r);
}

void Player::Play(int function, QByteArrayView params) {
  ByteReader r(params);
  auto point = [&r] {  // y first
    const int y = S16(r);
    return QPointF(S16(r), y);
  };
  switch (function) {
    case kSaveDc:
      if (saved_.size() < kMaxSavedStates) saved_.push_back(dc_);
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
      FillWith(QRegion(SaturatedRect(pixel)), QBrush(QColor(colour)), Rop{});
      break;
    }
    case kIntersectClipRect:
    case kExcludeClipRect: {
      const QRegion rect(SaturatedRect(Map(ReversedRect(r))));
      const QRegion current = dc_.clip.value_or(QRegion(canvas_.toAlignedRect()));
      // Each cut may add rectangles; past a sane number the clip stays.
      if (function == kExcludeClipRect && current.rectCount() > kMaxRegionRects) break;
      budget_.Spend(current.rectCount() * draw_cost::kEdge);
      dc_.clip = function == kIntersectClipRect ? current.intersected(rect) : current.subtracted(rect);
      break;
    }
    case kOffsetClipRgn:
      if (dc_.clip) {
        const QPointF offset = point();
        dc_.clip->translate(SaturatedPoint(QPointF(offset.x() * ScaleX(), offset.y() * ScaleY())));
        // Within the saturated range again, so moves add up without overflow.
        *dc_.clip &= SaturatedRect(
            QRectF(QPointF(-kSaturatedLimit, -kSaturatedLimit), QPointF(kSaturatedLimit, kSaturatedLimit)));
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

}  // namespace wmf

WmfPlayback PlayWmf(QByteArrayView records, int objects, const QRectF& frame, QSizeF target,
                    QPainter* painter) {
  if (frame.width() == 0 || frame.height() == 0 || target.isEmpty()) return {};
  return wmf::Player(objects, frame, target, painter).Play(records);
}

}  // namespace lumivane::platform::helper
