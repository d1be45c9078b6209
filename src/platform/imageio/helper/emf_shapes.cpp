// Lines, curves, closed shapes, regions and paths. A figure is built in
// logical units, mapped to the target's pixels, then either added to the
// open path or drawn: closed figures filled with the brush and outlined
// with the pen, open ones only outlined, never closed.
#include <QPainterPathStroker>
#include <cmath>

#include "platform/imageio/helper/emf_player.h"
#include "platform/imageio/helper/raster_ops.h"

namespace lumivane::platform::helper::emf {
namespace {

// Record type numbers handled here. The 16-bit point forms of records 2 to 8 are not listed:
// PlayShape reaches them by offset, and only kPolyDraw16 is named.
enum Type : uint32_t {
  kSetPixel = 15,
  kAngleArc = 41,
  kEllipse = 42,
  kRectangle = 43,
  kRoundRect = 44,
  kArc = 45,
  kChord = 46,
  kPie = 47,
  kLineTo = 54,
  kArcTo = 55,
  kPolyDraw = 56,
  kBeginPath = 59,
  kEndPath = 60,
  kCloseFigure = 61,
  kFillPath = 62,
  kStrokeAndFillPath = 63,
  kStrokePath = 64,
  kFlattenPath = 65,
  kWidenPath = 66,
  kAbortPath = 68,
  kFillRgn = 71,
  kFrameRgn = 72,
  kInvertRgn = 73,
  kPaintRgn = 74,
  kPolyDraw16 = 92,
};

// Dashes past this many along one outline are drawn as a solid line: laying
// them would take minutes.
constexpr double kMaxDashes = 1e5;

}  // namespace

// Builds the target-pixel pen from the selected Pen. The low four bits of style pick the pattern,
// and bit 0x10000 marks a geometric pen. Only geometric pens take their logical width through
// Scale().
QPen Player::DevicePen() const {
  const Pen& p = dc_.pen;
  const uint32_t style = p.style & 0xF;
  if (style == 5) return Qt::NoPen;  // PS_NULL
  const bool geometric = p.style & 0x10000;
  // Cosmetic pens are one pixel wide, as are thinner geometric ones.
  // Wider than the canvas covers all of it anyway.
  const double width =
      geometric ? std::clamp(p.width * Scale(), 1.0, 4 * (canvas_.width() + canvas_.height())) : 1.0;
  QPen pen(QColor(p.colour), width);
  // Cap bits 0x100 give square caps and 0x200 flat ones; anything else is round. Join bits 0x1000
  // give bevel joins and 0x2000 miter joins; anything else is round.
  const uint32_t cap = p.style & 0x0F00, join = p.style & 0xF000;
  pen.setCapStyle(cap == 0x0100 ? Qt::SquareCap : cap == 0x0200 ? Qt::FlatCap : Qt::RoundCap);
  pen.setJoinStyle(join == 0x1000 ? Qt::BevelJoin : join == 0x2000 ? Qt::MiterJoin : Qt::RoundJoin);
  pen.setMiterLimit(dc_.miterLimit);
  if (style == 7 && !p.dashes.empty()) {  // PS_USERSTYLE: dash and gap lengths in turn
    QList<qreal> pattern;
    double period = 0;
    for (const double d : p.dashes) {
      // QPen dash patterns are in multiples of the pen width. Each length is first put in target
      // pixels (geometric pens only), then divided by the width. Example: width 3 pixels, dash 6
      // logical at Scale 1.5 gives 9 pixels, stored as 3.
      const double length = (geometric ? d * Scale() : d) / width;
      pattern.append(length);
      period += length;
    }
    // An odd count is repeated once so that dashes and gaps keep alternating across periods, since
    // the pattern needs an even count.
    if (pattern.size() % 2 != 0) pattern += pattern;
    // A whole period under half a pixel is not set, and the pen stays solid.
    if (period * width >= 0.5) pen.setDashPattern(pattern);
  } else if (style >= 1 && style <= 4) {
    static constexpr Qt::PenStyle kStyles[] = {Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                               Qt::DashDotDotLine};
    // Styles 1 to 4 map in order onto Qt's built-in patterns.
    pen.setStyle(kStyles[style - 1]);
  } else if (style == 8) {  // PS_ALTERNATE: every other pixel
    // One pixel on, one off, expressed in pen widths.
    pen.setDashPattern({1 / width, 1 / width});
  }
  return pen;
}

QBrush Player::DeviceBrush(const Brush& b) const {
  // Only the axis scales of deviceToTarget_ are applied, so one pattern pixel spans as many target
  // pixels as one reference-device pixel does.
  QBrush brush = GdiBrush(b, std::nullopt);
  // Patterns are in the reference device's pixels.
  if (brush.style() == Qt::TexturePattern)
    brush.setTransform(QTransform::fromScale(deviceToTarget_.m11(), deviceToTarget_.m22()));
  return brush;
}

void Player::DrawPath(const QPainterPath& outline, bool fill, bool stroke) {
  // A rop2 outside 1..16 is played as 13, Dc's default. RopFor takes the code zero-based.
  const Rop rop = RopFor((dc_.rop2 >= 1 && dc_.rop2 <= 16 ? dc_.rop2 : 13) - 1);
  if (rop.skip) return;
  QPen pen = stroke ? DevicePen() : QPen(Qt::NoPen);
  QBrush brush = fill ? DeviceBrush(dc_.brush) : QBrush(Qt::NoBrush);
  // With nothing to draw, the function returns before any charge.
  if (pen.style() == Qt::NoPen && brush.style() == Qt::NoBrush) return;
  // A raster op with a fixed colour recolours the pen and a solid fill, but only when a brush is
  // in use.
  if (rop.colour) {
    pen.setColor(QColor(*rop.colour));
    if (brush.style() != Qt::NoBrush) brush = QBrush(QColor(*rop.colour));
  }
  QPainterPath area = outline;
  area.setFillRule(dc_.fillMode == 2 ? Qt::WindingFill : Qt::OddEvenFill);
  // Dashed pens whose period in pixels is zero, NaN, or would put over kMaxDashes dashes on the
  // outline fall back to solid. Example: a 1e6-pixel outline with a 5-pixel period would need 2e5
  // dashes.
  if (pen.style() != Qt::NoPen && pen.style() != Qt::SolidLine) {
    double period = 0;
    for (const qreal d : pen.dashPattern()) period += d;
    period *= pen.widthF();
    if (!(period > 0) || area.length() / period > kMaxDashes) pen.setStyle(Qt::SolidLine);
  }
  // How far ink can reach past the control points: half the width times the miter limit (at least
  // 1), plus a pixel. Example: width 4 and miter limit 10 give 21.
  const double reach = pen.style() == Qt::NoPen ? 1 : pen.widthF() * std::max(1.0, dc_.miterLimit) / 2 + 1;
  const QRectF bounds = area.controlPointRect().adjusted(-reach, -reach, reach, reach);
  QPainterPath outlineArea;  // the pen's outline, when it is cut
  const QRectF near = canvas_.adjusted(-reach - 2, -reach - 2, reach + 2, reach + 2);
  // A shape whose grown bounds lie inside the canvas, padded by reach plus 2, is drawn as is. Any
  // other shape is clipped to that padded rectangle.
  const bool cut = !near.contains(bounds);
  double cost = 0;
  if (cut) {
    // The painter walks every line a shape spans, millions for a
    // far-reaching one: such shapes are cut to the canvas first.
    QPainterPath limit;
    limit.addRect(near);
    if (!Charge(PathOpCost(area, limit, true))) return;
    if (pen.style() != Qt::NoPen) {
      // The stroker lays the whole outline, dashes and all, before it is cut.
      const double dashes = pen.style() != Qt::SolidLine ? DashCost(area, pen, dc_.bkMode == 2) : 0;
      if (!Charge(area.elementCount() * draw_cost::kEdge + dashes)) return;
      // The outline is stroked from the uncut area, so the cut edges get no pen line.
      outlineArea = QPainterPathStroker(pen).createStroke(area);
      if (!Charge(PathOpCost(outlineArea, limit, true))) return;
      outlineArea = outlineArea.intersected(limit);
      const QRectF box = outlineArea.controlPointRect().intersected(canvas_);
      cost += FillWork(outlineArea, canvas_) + box.width() * box.height() * draw_cost::kFill;
    }
    // The fill is cut only when there is one. The pen's cost was already counted above, so
    // ShapeCost is given no pen.
    if (brush.style() != Qt::NoBrush) area = area.intersected(limit);
    cost += ShapeCost(area, brush, {}, Qt::NoPen, false, canvas_);
  } else {
    cost = ShapeCost(area, brush, area, pen, dc_.bkMode == 2, canvas_);
  }
  // All work is charged through `extra`, so the per-pixel rate is 0.
  Paint(bounds, 0, cost, [&](QPainter& p) {
    p.setCompositionMode(rop.mode);
    // Antialiasing is off for non-blending modes, so that no edge pixel is only partly combined.
    if (rop.mode != QPainter::CompositionMode_SourceOver) p.setRenderHint(QPainter::Antialiasing, false);
    if (brush.style() != Qt::NoBrush) p.fillPath(area, brush);
    if (pen.style() == Qt::NoPen) return;
    // When cut, the outline is already an area and is filled with the pen's brush rather than
    // stroked again.
    if (cut)
      p.fillPath(outlineArea, pen.brush());
    else
      p.strokePath(area, pen);
  });
}

void Player::Draw(const QPainterPath& figure, bool fill) {
  // The figure is mapped to target pixels before it is drawn or stored, so the path always holds
  // target pixels.
  const QPainterPath mapped = Transform().map(figure);
  if (!dc_.inPath) return DrawPath(mapped, fill, true);
  // A path that would grow past kMaxPathElements stops the whole playback.
  if (dc_.path.elementCount() + mapped.elementCount() > kMaxPathElements) {
    stopped_ = true;
    return;
  }
  dc_.path.addPath(mapped);
  // A closed shape ends any open figure, so a later LineTo starts a new subpath.
  dc_.figureOpen = false;
}

namespace {

QPolygonF ReadPoints(ByteReader& r, uint32_t count, bool small) {
  QPolygonF points;
  // An empty polygon is returned when the count is over kMaxPathElements or would read past the
  // record: 4 bytes per point for 16-bit forms, 8 otherwise. Coordinates are sign-extended.
  if (uint64_t(count) * (small ? 4 : 8) > uint64_t(r.Remaining()) || count > kMaxPathElements) return points;
  points.reserve(qsizetype(count));
  for (uint32_t i = 0; i < count; ++i) {
    if (small) {
      const int x = int16_t(r.U16());
      points.append(QPointF(x, int16_t(r.U16())));
    } else {
      const int x = int32_t(r.U32());
      points.append(QPointF(x, int32_t(r.U32())));
    }
  }
  return points;
}

// Lines (or Bézier segments of three points) through `points` after the
// current point of `path`.
void AddSegments(QPainterPath& path, const QPolygonF& points, qsizetype from, bool bezier) {
  if (!bezier) {
    for (qsizetype i = from; i < points.size(); ++i) path.lineTo(points[i]);
    return;
  }
  // Each cubic takes a control point, a control point and an end point. One or two leftover points
  // are dropped.
  for (qsizetype i = from; i + 2 < points.size(); i += 3)
    path.cubicTo(points[i], points[i + 1], points[i + 2]);
}

}  // namespace

// Figures that go on from the current position: in a path they continue
// its open figure.
void Player::DrawFromPosition(const QPainterPath& figure, QPointF end) {
  // The position moves to `end` before drawing, even when the path limit then stops playback.
  dc_.position = end;
  const QPainterPath mapped = Transform().map(figure);
  if (!dc_.inPath) return DrawPath(mapped, false, true);
  if (dc_.path.elementCount() + mapped.elementCount() > kMaxPathElements) {
    stopped_ = true;
    return;
  }
  // connectPath joins the new figure to the open figure's end instead of starting a new subpath.
  if (dc_.figureOpen)
    dc_.path.connectPath(mapped);
  else
    dc_.path.addPath(mapped);
  dc_.figureOpen = true;
}

bool Player::PlayShape(uint32_t type, ByteReader& r) {
  const bool small = type >= 85 && type <= 92;
  // Types 85..91 map to 2..8: 85 becomes 2 (POLYBEZIER) and 91 becomes 8 (POLYPOLYGON). Type 92
  // would give 9, so it is switched on by its own value.
  const uint32_t base = small ? type - 83 : type;  // the 16-bit forms follow the order of the others
  switch (small && type != kPolyDraw16 ? base : type) {
    case 2:        // POLYBEZIER
    case 3:        // POLYGON
    case 4:        // POLYLINE
    case 5:        // POLYBEZIERTO
    case 6: {      // POLYLINETO
      // The stored bounds are not used; the points themselves are drawn.
      r.Skip(16);  // bounds
      const QPolygonF points = ReadPoints(r, r.U32(), small);
      // A damaged or zero count ignores the record but still reports it as handled.
      if (points.isEmpty()) return true;
      const bool bezier = base == 2 || base == 5;
      QPainterPath figure;
      // The "TO" forms start at the current position and leave it on their last point.
      if (base == 5 || base == 6) {
        figure.moveTo(dc_.position);
        AddSegments(figure, points, 0, bezier);
        DrawFromPosition(figure, points.back());
        return true;
      }
      figure.moveTo(points[0]);
      AddSegments(figure, points, 1, bezier);
      if (base == 3) figure.closeSubpath();
      Draw(figure, base == 3);
      return true;
    }
    case 7:    // POLYPOLYLINE
    case 8: {  // POLYPOLYGON
      r.Skip(16);
      const uint32_t polygons = r.U32(), total = r.U32();
      // The counts must fit in the record, add up to `total` (summed in 64 bits, so no wraparound)
      // and all their points must be read. Otherwise the record is ignored. Zero counts add no
      // subpath.
      if (uint64_t(polygons) * 4 > uint64_t(r.Remaining())) return true;
      std::vector<uint32_t> counts(polygons);
      uint64_t sum = 0;
      for (uint32_t& c : counts) sum += c = r.U32();
      const QPolygonF points = ReadPoints(r, total, small);
      if (sum != total || points.size() != qsizetype(total)) return true;
      QPainterPath figure;
      qsizetype at = 0;
      for (const uint32_t c : counts) {
        if (c == 0) continue;
        figure.moveTo(points[at]);
        for (uint32_t i = 1; i < c; ++i) figure.lineTo(points[at + i]);
        if (base == 8) figure.closeSubpath();
        at += c;
      }
      Draw(figure, base == 8);
      return true;
    }
    case kPolyDraw:
    case kPolyDraw16: {
      r.Skip(16);
      const uint32_t count = r.U32();
      const QPolygonF points = ReadPoints(r, count, type == kPolyDraw16);
      // One type byte per point must follow the points.
      if (points.isEmpty() || uint64_t(count) > uint64_t(r.Remaining())) return true;
      const QByteArrayView kinds = r.Bytes(count);
      QPainterPath figure;
      figure.moveTo(dc_.position);
      for (uint32_t i = 0; i < count; ++i) {
        const int kind = uint8_t(kinds[i]);
        // The two type bits give a move when both are set and a Bézier when only bit 4 is set.
        // Anything else is a line.
        if ((kind & 6) == 6) {
          figure.moveTo(points[i]);
        } else if ((kind & 6) == 4 && i + 2 < count) {  // PT_BEZIERTO takes three points
          figure.cubicTo(points[i], points[i + 1], points[i + 2]);
          i += 2;
        } else {
          figure.lineTo(points[i]);
        }
        // After a Bézier, i points at its last point, so the close flag is read from that point's
        // byte.
        if (uint8_t(kinds[i]) & 1) figure.closeSubpath();  // PT_CLOSEFIGURE
      }
      DrawFromPosition(figure, points.back());
      return true;
    }
    case kLineTo: {
      const QPointF to = Point(r, false);
      QPainterPath figure(dc_.position);
      figure.lineTo(to);
      DrawFromPosition(figure, to);
      return true;
    }
    case kRectangle:
    case kEllipse: {
      QPainterPath figure;
      // normalized() draws the same shape whatever corner order the record uses.
      const QRectF box = Box(r).normalized();
      type == kRectangle ? figure.addRect(box) : figure.addEllipse(box);
      Draw(figure, true);
      return true;
    }
    case kRoundRect: {
      const QRectF box = Box(r).normalized();
      const int width = int32_t(r.U32()), height = int32_t(r.U32());
      QPainterPath figure;
      // The record gives the corner ellipse's width and height. Qt takes radii, so both are
      // halved, with the sign ignored.
      figure.addRoundedRect(box, std::abs(double(width)) / 2, std::abs(double(height)) / 2);
      Draw(figure, true);
      return true;
    }
    case kArc:
    case kArcTo:
    case kChord:
    case kPie: {
      const QRectF box = Box(r).normalized();
      const QPointF start = Point(r, false), end = Point(r, false);
      const QPointF centre = box.center();
      // Radii have a floor so that a flat box does not divide by zero.
      const double rx = std::max(box.width() / 2, 1e-9), ry = std::max(box.height() / 2, 1e-9);
      // Angles along the ellipse of the radials through the two points,
      // counter-clockwise as seen on a y-down page.
      auto angle = [&](QPointF p) {
        // Dividing by the radii gives the ellipse's parametric angle, which is what arcTo takes.
        // Example: box (0,0)-(200,100) and point (200,0) give atan2(1,1) = 45°.
        return std::atan2(-(p.y() - centre.y()) / ry, (p.x() - centre.x()) / rx) * 180 / M_PI;
      };
      const double from = angle(start);
      double sweep = angle(end) - from;
      // The sweep is forced into (0,360] counter-clockwise or [-360,0) clockwise. Equal angles
      // draw the full ellipse. Example: from 90 to 0 counter-clockwise gives -90 + 360 = 270.
      if (!dc_.clockwise && sweep <= 0) sweep += 360;
      if (dc_.clockwise && sweep >= 0) sweep -= 360;
      QPainterPath figure;
      if (type == kArcTo) {
        // arcTo draws a line from the current position to the arc's start, as ARCTO does. The
        // position ends where the arc ends.
        figure.moveTo(dc_.position);
        figure.arcTo(box, from, sweep);
        DrawFromPosition(figure, figure.currentPosition());
        return true;
      }
      // A pie closes through the centre, a chord with a straight line. A plain arc stays open and
      // unfilled.
      if (type == kPie)
        figure.moveTo(centre);
      else
        figure.arcMoveTo(box, from);
      figure.arcTo(box, from, sweep);
      if (type != kArc) figure.closeSubpath();
      Draw(figure, type != kArc);
      return true;
    }
    case kAngleArc: {
      const QPointF centre = Point(r, false);
      const double radius = r.U32();
      // The radius is unsigned, and the angles are floats in degrees. Non-finite angles or a
      // radius over 1e9 ignore the record. The sweep is clamped to ten turns either way.
      const double from = std::bit_cast<float>(r.U32()), sweep = std::bit_cast<float>(r.U32());
      if (!std::isfinite(from) || !std::isfinite(sweep) || radius > 1e9) return true;
      QPainterPath figure(dc_.position);
      const QRectF box(centre - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius));
      figure.arcTo(box, from, std::clamp(sweep, -3600.0, 3600.0));
      DrawFromPosition(figure, figure.currentPosition());
      return true;
    }
    case kSetPixel: {
      // The point is mapped to target pixels, and exactly one target pixel is filled whatever the
      // scale.
      const QPointF at = Map(Point(r, false));
      const QColor colour(ColorRef(r));
      const QRectF pixel(std::floor(at.x()), std::floor(at.y()), 1, 1);
      Paint(pixel, draw_cost::kFill, 0, [&](QPainter& p) { p.fillRect(pixel, colour); });
      return true;
    }
    case kFillRgn:
    case kFrameRgn:
    case kInvertRgn:
    case kPaintRgn: {
      r.Skip(16);
      const uint32_t size = r.U32();
      Brush brush = dc_.brush;
      QSizeF frame;
      if (type == kFillRgn || type == kFrameRgn) {
        // FillRgn and FrameRgn name a brush object. If that object is missing or not a brush, the
        // record is ignored. The other two use the selected brush.
        const Object* o = ObjectAt(r.U32());
        if (o == nullptr || !std::holds_alternative<Brush>(*o)) return true;
        brush = std::get<Brush>(*o);
      }
      if (type == kFrameRgn) {
        const int width = int32_t(r.U32());
        frame = QSizeF(width, int32_t(r.U32()));
      }
      std::optional<QRegion> area = ReadRegion(r, size);
      if (!area) return true;
      if (type == kFrameRgn) {
        // A frame of the given size inside the region's edges.
        const int w = std::max(1, SaturatedInt(std::abs(frame.width() * deviceToTarget_.m11())));
        const int h = std::max(1, SaturatedInt(std::abs(frame.height() * deviceToTarget_.m22())));
        // Inner points stay in the region when shifted w sideways and h up and down. Removing them
        // leaves an edge band w by h, in target pixels and at least one pixel. Example: width 2 at
        // scale 1.5 gives 3.
        const QRegion inner = area->translated(w, 0) & area->translated(-w, 0) & area->translated(0, h) &
                              area->translated(0, -h);
        *area -= inner;
        if (!Charge(5.0 * area->rectCount() * draw_cost::kEdge)) return true;
      }
      // InvertRgn XORs white over the region instead of filling with a brush.
      const QBrush fill = type == kInvertRgn ? QBrush(Qt::white) : DeviceBrush(brush);
      Paint(area->boundingRect(), BrushPixelCost(fill), area->rectCount() * draw_cost::kEdge,
            [&](QPainter& p) {
              if (type == kInvertRgn) p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
              // Region rectangles are whole pixels, so edges are not blended.
              p.setRenderHint(QPainter::Antialiasing, false);
              for (const QRect& rect : *area) p.fillRect(rect, fill);
            });
      return true;
    }
    default:
      return false;
  }
}

bool Player::PlayPathRecord(uint32_t type, ByteReader& r) {
  switch (type) {
    case kBeginPath:
      // BEGINPATH discards any earlier path.
      dc_.path = {};
      dc_.figureOpen = false;
      dc_.inPath = true;
      return true;
    case kEndPath:
      // The finished path stays in dc_ for a later fill, stroke, widen or clip.
      dc_.inPath = false;
      return true;
    case kAbortPath:
      dc_.path = {};
      dc_.inPath = false;
      return true;
    case kCloseFigure:
      // The figure is closed only while a path is being recorded, but the next positional figure
      // always starts a new subpath.
      if (dc_.inPath) dc_.path.closeSubpath();
      dc_.figureOpen = false;
      return true;
    case kFillPath:
    case kStrokeAndFillPath:
    case kStrokePath:
      dc_.inPath = false;
      // The path is already in target pixels, so it is drawn without mapping. It is used up by the
      // draw, even if no ENDPATH came first.
      DrawPath(dc_.path, type != kStrokePath, type != kFillPath);
      dc_.path = {};
      return true;
    case kFlattenPath:
      return true;  // curves are drawn as such
    case kWidenPath: {
      const QPen pen = DevicePen();
      // The path becomes the outline of the current pen, dashes included, in target pixels. A null
      // pen or a spent budget leaves it as it is.
      if (pen.style() == Qt::NoPen || !Charge(StrokeCost(dc_.path, pen, false, canvas_))) return true;
      QPainterPathStroker stroker(pen);
      dc_.path = stroker.createStroke(dc_.path);
      return true;
    }
    default:
      (void)r;
      // False for any type not handled here.
      return false;
  }
}

}  // namespace lumivane::platform::helper::emf
