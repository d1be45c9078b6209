#pragma once

// Limits shared by the metafile players. Outside files give coordinates of
// any size once mapped, so every conversion to integers saturates; and a
// small file can ask for endless drawing, so each picture has a budget of
// work, charged by what each record really costs.

#include <QPainterPath>
#include <QPen>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>
#include <algorithm>
#include <cmath>

namespace lumivane::platform::helper {

// Far beyond any canvas, with room left for sums and differences of two.
inline constexpr int kSaturatedLimit = 1 << 29;

// The nearest integer, held within +-kSaturatedLimit; NaN gives 0.
inline int SaturatedInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= kSaturatedLimit) return kSaturatedLimit;
  if (v <= -kSaturatedLimit) return -kSaturatedLimit;
  return int(std::lround(v));
}

inline QPoint SaturatedPoint(const QPointF& p) { return {SaturatedInt(p.x()), SaturatedInt(p.y())}; }

// As QRectF::toRect(), whose int conversions overflow on huge values.
inline QRect SaturatedRect(const QRectF& r) {
  const int left = SaturatedInt(r.left()), top = SaturatedInt(r.top());
  return {QPoint(left, top),
          QPoint(SaturatedInt(r.left() + r.width()) - 1, SaturatedInt(r.top() + r.height()) - 1)};
}

// The work one picture may cost, in units of about one destination pixel
// filled. Records charge what they cost before they draw; once the budget
// is spent the picture fails with DrawBudget::Error().
class DrawBudget {
 public:
  explicit DrawBudget(double units) : left_(units) {}
  // Charges `units` (NaN and negatives count as nothing). False once the
  // budget is spent, and from then on.
  bool Spend(double units) {
#if defined(LUMIVANE_HELPER_WITHOUT_BUDGET)
    // A test build of the helper: only its processor clock stops a drawing.
    return true;
#endif
    if (units > 0) left_ -= units;
    return left_ >= 0;
  }
  bool Exhausted() const { return left_ < 0; }
  static QString Error() { return QStringLiteral("the drawing is too costly to show"); }

 private:
  double left_;
};

// What drawing costs in budget units, measured with Qt's raster engine. A
// unit is about half a nanosecond here: one pixel of an anti-aliased solid
// fill.
namespace draw_cost {
inline constexpr double kFill = 1;            // a pixel of a solid fill
inline constexpr double kPatternFill = 8;     // a pixel of a hatched or bitmap-patterned fill
inline constexpr double kImage = 3;           // a pixel of a bitmap drawn at its own size
inline constexpr double kResizedImage = 8;    // of one drawn smoothed at up to 4 times its size either way
inline constexpr double kScaledImage = 30;    // of one drawn smoothed larger still, or far smaller
inline constexpr double kEdge = 600;          // each line or curve of a path, each rectangle of a region
inline constexpr double kEdgePixel = 20;      // each pixel along an edge
inline constexpr double kThinLinePixel = 40;  // each pixel along a line one pixel wide
inline constexpr double kDash = 2000;         // each dash of a dashed line
inline constexpr double kRoundDash = 15;      // times as much with round ends,
inline constexpr double kOpaqueDash = 6;      // and as much again with the gaps filled,
inline constexpr double kSlantedDash = 8;     // and again along a slanted line
// Edges that run through many rows where many others run too are what
// makes the rasteriser slow: a pixel along them costs this much for each
// edge crossing a row past the first few, up to kCrowdedPixelMost.
inline constexpr double kCrowding = 260;
inline constexpr double kCrowdedPixelMost = 12000;
}  // namespace draw_cost

// Under a second of drawing: with the rest of the work (starting, the
// canvas, the reply), a picture is shown or refused within about two
// seconds of processor time.
inline constexpr double kDrawBudgetUnits = 1.2e9;

// Calls `edge(dx, dy)` with the horizontal and vertical extent of each line
// of `path`; a curve counts as the lines through its control points.
template <typename Edge>
void ForEachEdge(const QPainterPath& path, Edge edge) {
  QPointF from;
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    const QPointF to(e.x, e.y);
    if (!e.isMoveTo()) edge(std::abs(to.x() - from.x()), std::abs(to.y() - from.y()));
    from = to;
  }
}

// The cost of the dashes of `pen` along `path` (in pixels); `opaque`: with
// the gaps filled.
inline double DashCost(const QPainterPath& path, const QPen& pen, bool opaque) {
  double period = 0;
  for (const double d : pen.dashPattern()) period += d;
  period = std::max(1.0, period * pen.widthF());
  const double each = draw_cost::kDash * (pen.capStyle() == Qt::RoundCap ? draw_cost::kRoundDash : 1) *
                      (opaque ? draw_cost::kOpaqueDash : 1);
  double cost = 0;
  ForEachEdge(path, [&](double dx, double dy) {
    const bool slanted = !(dx == 0 || dy == 0);
    cost += std::hypot(dx, dy) / period * each / (slanted ? 1 : draw_cost::kSlantedDash);
  });
  return cost;
}

// The cost of each pixel of a bitmap of `source` pixels drawn over `dest`.
inline double ImagePixelCost(const QSizeF& source, const QSizeF& dest) {
  if (source == dest) return draw_cost::kImage;
  const double sx = dest.width() / source.width(), sy = dest.height() / source.height();
  const auto modest = [](double s) { return s >= 0.25 && s <= 4; };
  return modest(sx) && modest(sy) ? draw_cost::kResizedImage : draw_cost::kScaledImage;
}

// What rasterising `path` (in pixels) within `canvas` costs beyond the
// pixels it covers: its edges, their lengths, and how crowded the rows
// they cross are. A stroke one pixel wide is drawn as lines, more cheaply;
// a wider one as the outline on both sides of the path.
inline double PathCost(const QPainterPath& path, const QRectF& canvas, double strokeWidth = 0) {
  const double span = canvas.width() + canvas.height();
  double edges = 0, length = 0, rows = 0;
  ForEachEdge(path, [&](double dx, double dy) {
    // NaN and infinities from hostile mappings count as the longest edge.
    const double along = std::max(dx, dy) + 1;
    edges += 1;
    length += along < span ? along : span;
    rows += dy < canvas.height() ? dy : canvas.height();
  });
  if (strokeWidth > 0 && strokeWidth <= 1)
    return edges * draw_cost::kEdge + length * draw_cost::kThinLinePixel;
  const double sides = strokeWidth > 0 ? 2 : 1;
  const double height =
      std::clamp(path.boundingRect().intersected(canvas).height(), 1.0, canvas.height() + 1);
  const double crowd = std::max(0.0, rows * sides / height - 8);
  const double perPixel =
      std::min(draw_cost::kEdgePixel + draw_cost::kCrowding * crowd, draw_cost::kCrowdedPixelMost);
  return sides * (edges * draw_cost::kEdge + length * perPixel);
}

}  // namespace lumivane::platform::helper
