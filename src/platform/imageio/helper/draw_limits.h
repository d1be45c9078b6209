#pragma once

// Limits shared by the metafile players. Outside files give coordinates of
// any size once mapped, so every conversion to integers saturates; and a
// small file can ask for endless drawing, so each picture has a budget of
// work, charged by what each record really costs. Both players charge
// through the one cost model here.

#include <QPainterPath>
#include <QPen>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QRegion>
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

// What drawing costs in budget units, measured with Qt's raster engine on
// crowded, wide, dashed and clipped drawings and ordinary ones (the rows of
// bm_picture_helper's BM_CostlyDrawingInProcess draw such files). A unit is
// about half a nanosecond here: one pixel of an anti-aliased solid fill.
namespace draw_cost {
inline constexpr double kFill = 1;            // a pixel of a solid fill
inline constexpr double kPatternFill = 8;     // a pixel of a hatched or bitmap-patterned fill
inline constexpr double kImage = 3;           // a pixel of a bitmap drawn at its own size
inline constexpr double kResizedImage = 8;    // of one drawn smoothed at up to 4 times its size either way
inline constexpr double kScaledImage = 30;    // of one drawn smoothed larger still, or far smaller
inline constexpr double kDecodePixel = 10;    // a pixel of a bitmap read from the file (its first touch)
inline constexpr double kEdge = 100;          // each line or curve of an outline, each rectangle of a region
inline constexpr double kEdgePixel = 20;      // each pixel along an edge
inline constexpr double kThinLinePixel = 40;  // each pixel along a line one pixel wide
// The rasteriser fills an outline in bands of rows, each band holding
// about kBandCells pixels along edges: crowded rows make many bands. For
// every band it walks every line and curve of the outline again, and the
// whole of each edge that crosses the band, cell by cell.
inline constexpr double kBandCells = 256;
inline constexpr double kBandElement = 32;  // each line or curve, for each band
inline constexpr double kBandRow = 24;      // each pixel along an edge, for each band it crosses
// Dashes, as the stroker lays them: each along a slanted line, an eighth
// of that along a level or plumb one or one pixel wide; with round ends
// each costs as much as a few flat ones, and more the wider it is; with
// the gaps filled, twice as much.
inline constexpr double kDash = 2000;
inline constexpr double kLevelDash = 8;
inline constexpr double kRoundDash = 6;
inline constexpr double kRoundDashWidth = 0.6;  // per pixel of the pen's width
inline constexpr double kOpaqueDash = 2;
// Joining, cutting or simplifying outlines: each element of both, times
// the logarithm of their sum (cutting to a rectangle: kEdge for each);
// where edges cross (a path made a region), the square of elements and
// crossings together.
inline constexpr double kPathOpElement = 500;
inline constexpr double kCrossing = 3;
inline constexpr double kClipRect = 600;  // each rectangle of a region clip, for each drawing through it
// Text: each glyph drawn from the glyph cache, each larger one drawn from
// its outline, and each pixel of a glyph's cell within the canvas.
inline constexpr double kGlyph = 2000;
inline constexpr double kGlyphOutline = 100000;
inline constexpr double kGlyphPixel = 8;
// Glyphs up to this many pixels tall come from the glyph cache.
inline constexpr double kCachedGlyphPixels = 64;
}  // namespace draw_cost

// About 1.2 s of drawing: with the rest of the work (starting, the canvas,
// the reply), a picture is shown or refused well within two seconds of
// processor time.
inline constexpr double kDrawBudgetUnits = 2.4e9;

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

// The cost of the dashes of `pen` along `path` (in pixels) as the stroker
// lays them, by their count; `opaque`: with the gaps filled. What filling
// their outlines costs is StrokeCost's.
inline double DashCost(const QPainterPath& path, const QPen& pen, bool opaque) {
  double period = 0;
  for (const double d : pen.dashPattern()) period += d;
  period = std::max(1.0, period * pen.widthF());
  const bool thin = pen.widthF() <= 1, round = !thin && pen.capStyle() == Qt::RoundCap;
  const double each = draw_cost::kDash *
                      (round ? draw_cost::kRoundDash + draw_cost::kRoundDashWidth * pen.widthF() : 1) *
                      (opaque ? draw_cost::kOpaqueDash : 1);
  double cost = 0;
  ForEachEdge(path, [&](double dx, double dy) {
    const bool level = thin || (!round && (dx == 0 || dy == 0));
    cost += std::hypot(dx, dy) / period * each / (level ? draw_cost::kLevelDash : 1);
  });
  return cost;
}

// The cost of each pixel filled with `brush`.
inline double BrushPixelCost(const QBrush& brush) {
  return brush.style() == Qt::SolidPattern ? draw_cost::kFill : draw_cost::kPatternFill;
}

// The cost of each pixel of a bitmap of `source` pixels drawn over `dest`.
inline double ImagePixelCost(const QSizeF& source, const QSizeF& dest) {
  if (source == dest) return draw_cost::kImage;
  const double sx = dest.width() / source.width(), sy = dest.height() / source.height();
  const auto modest = [](double s) { return s >= 0.25 && s <= 4; };
  return modest(sx) && modest(sy) ? draw_cost::kResizedImage : draw_cost::kScaledImage;
}

// What rasterising the outline `path` (in pixels) within `canvas` costs
// beyond the pixels it covers: its edges, and the bands of rows their
// crowding makes. Subpaths are closed, as a fill closes them.
double FillWork(const QPainterPath& path, const QRectF& canvas);

// What stroking `path` (in pixels) with `pen` costs within `canvas`, pixels
// included: a line one pixel wide as lines; a wider one as the fill of its
// outline, charged by the rows that outline crosses (a wide pen's caps and
// joins, each dash's ends); dashes besides by their count. `opaque`: the
// gaps are filled.
double StrokeCost(const QPainterPath& path, const QPen& pen, bool opaque, const QRectF& canvas);

// What filling `area` with `brush` and stroking `outline` with `pen`
// costs within `canvas`, as GDI draws a closed figure (an open one has no
// brush).
double ShapeCost(const QPainterPath& area, const QBrush& brush, const QPainterPath& outline, const QPen& pen,
                 bool opaqueGaps, const QRectF& canvas);

// Whether `p` is an upright rectangle: its corners only, joined by level
// and plumb edges.
bool IsRectangle(const QPainterPath& p);

// Joining, cutting or (`intersect`) intersecting outlines `a` and `b`; an
// intersection with a rectangle is a quick cut.
double PathOpCost(const QPainterPath& a, const QPainterPath& b, bool intersect = false);

// Simplifying `path` (a path made a region): the more its edges cross, the
// more it costs. Counts crossings only as far as that cost could be paid.
double SimplifyCost(const QPainterPath& path);

// Drawing once through the clip `clip` (in pixels), which is not a
// rectangle: the painter lays it out as a fill for every drawing.
double ClipPathCost(const QPainterPath& clip, const QRectF& canvas);
inline double ClipRegionCost(const QRegion& clip) {
  return clip.rectCount() > 1 ? clip.rectCount() * draw_cost::kClipRect : 0;
}

// Drawing a run of `glyphs` glyphs, each `height` pixels tall and about
// `advance` wide, whose cells together span `run` (in pixels, the text's
// bounds) within `canvas`: by the area of the glyphs that fall within the
// canvas, overlapping or not.
double TextCost(qsizetype glyphs, double height, double advance, const QRectF& run, const QRectF& canvas);

}  // namespace lumivane::platform::helper
