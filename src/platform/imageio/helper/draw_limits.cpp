// The cost model behind the drawing budget. Qt's raster engine fills an
// outline with a rasteriser that works in bands of rows: a band holds a
// fixed number of cells (pixels along edges), so crowded rows split the
// outline into many bands, and every band walks every element of the
// outline again, and every edge crossing it row by row. That, not the
// pixels, is what makes a small file slow; so each outline is charged by
// the bands its edges make.
#include "platform/imageio/helper/draw_limits.h"

#include <limits>
#include <vector>

namespace lumivane::platform::helper {
namespace {

// `count` edges alike, each crossing `rows` rows with `cellsPerRow` cells in
// each, spread over the rows from `top` to `bottom`; `elements` lines and
// curves of the outline.
struct EdgeGroup {
  double top = 0, bottom = 0, rows = 0, cellsPerRow = 1, count = 1, elements = 1;
};

// A line from `a` to `b`.
EdgeGroup Line(QPointF a, QPointF b, double elements = 1) {
  const double dx = std::abs(b.x() - a.x()), dy = std::abs(b.y() - a.y());
  return {std::min(a.y(), b.y()), std::max(a.y(), b.y()), dy, dy >= 1 ? 1 + dx / dy : dx + 1, 1, elements};
}

// The rasteriser's work for the edges that `edges(add)` gives (each time
// alike: it is called three times) within `canvas`.
template <typename Edges>
double RasterWork(const Edges& edges, const QRectF& canvas) {
  double lo = std::numeric_limits<double>::infinity(), hi = -lo, elements = 0;
  edges([&](const EdgeGroup& g) {
    lo = std::min(lo, g.top);
    hi = std::max(hi, g.bottom);
    elements += g.elements;
  });
  const double top = canvas.top(), bottom = canvas.bottom();
  const double first = std::floor(std::clamp(lo, top, bottom)), last = std::ceil(std::clamp(hi, top, bottom));
  const double each = draw_cost::kEdge + draw_cost::kBandElement;
  if (!(last > first)) return elements * each;  // outside the canvas's rows: each looked at once
  const int rows = int(last - first);
  // Rows of the canvas the group covers, from `first`; none for NaN.
  auto span = [&](const EdgeGroup& g, double& a, double& b) {
    a = std::clamp(g.top, first, last) - first;
    b = std::clamp(g.bottom, first, last) - first;
    return b >= a && g.count > 0;
  };
  std::vector<double> cells(size_t(rows) + 1, 0);
  double pixels = 0;
  edges([&](const EdgeGroup& g) {
    double a, b;
    if (!span(g, a, b)) return;
    const double height = g.bottom - g.top;
    if (height < 1) {  // a level edge: its cells in one row
      const size_t row = std::min(size_t(a), size_t(rows) - 1);
      const double amount = g.count * std::min(g.cellsPerRow, canvas.width() + 1);
      cells[row] += amount, cells[row + 1] -= amount, pixels += amount;
      return;
    }
    const double density = g.count * std::min(g.rows, height) / height * g.cellsPerRow;
    const size_t from = size_t(a), to = std::min(std::max(from + 1, size_t(std::ceil(b))), size_t(rows));
    cells[from] += density, cells[to] -= density;
    pixels += density * double(to - from);
  });
  // Bands as the rasteriser makes them: a new one once the cells would
  // overflow this one, at least a row each.
  std::vector<int> band(static_cast<size_t>(rows));
  double inRow = 0, held = 0;
  int index = 0;
  for (size_t r = 0; r < size_t(rows); ++r) {
    inRow += cells[r];
    if (held > 0 && held + inRow > draw_cost::kBandCells) ++index, held = 0;
    held += inRow;
    band[r] = index;
  }
  double steps = 0;
  edges([&](const EdgeGroup& g) {
    double a, b;
    if (!span(g, a, b)) return;
    const size_t from = std::min(size_t(a), size_t(rows) - 1);
    const size_t to = std::clamp(size_t(std::ceil(b)), from + 1, size_t(rows));
    const double crossed = band[to - 1] - band[from] + 1, visible = double(to - from);
    const double each = std::clamp(std::min(g.rows, visible), 1.0, visible);
    // A band walks each cell of the edge: a slanted edge has several a row.
    steps += g.count * each * std::min(crossed, 1 + crossed * each / visible) * g.cellsPerRow;
  });
  return elements * (draw_cost::kEdge + draw_cost::kBandElement * (index + 1)) + steps * draw_cost::kBandRow +
         pixels * draw_cost::kEdgePixel;
}

// Calls `line(a, b, elements)` for each line of `path`, a curve as the
// lines through its control points (one element in all), and for the line
// that closes each subpath.
template <typename LineTo>
void ForEachLine(const QPainterPath& path, bool close, LineTo line) {
  QPointF start, from;
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    const QPointF to(e.x, e.y);
    if (e.isMoveTo()) {
      if (close && i > 0 && from != start) line(from, start, 1.0);
      start = to;
    } else {
      line(from, to, e.type == QPainterPath::CurveToDataElement ? 0.0 : 1.0);
    }
    from = to;
  }
  if (close && path.elementCount() > 0 && from != start) line(from, start, 1.0);
}

// The part of the line from `a` to `b` within `box`, as a fraction of it.
double FractionWithin(QPointF a, QPointF b, const QRectF& box) {
  double t0 = 0, t1 = 1;
  const double d[2] = {b.x() - a.x(), b.y() - a.y()};
  const double p[2] = {a.x(), a.y()}, low[2] = {box.left(), box.top()}, high[2] = {box.right(), box.bottom()};
  for (int k = 0; k < 2; ++k) {
    if (d[k] == 0) {
      if (p[k] < low[k] || p[k] > high[k]) return 0;
      continue;
    }
    double u = (low[k] - p[k]) / d[k], v = (high[k] - p[k]) / d[k];
    if (u > v) std::swap(u, v);
    t0 = std::max(t0, u), t1 = std::min(t1, v);
  }
  return t1 > t0 ? t1 - t0 : 0;
}

}  // namespace

double FillWork(const QPainterPath& path, const QRectF& canvas) {
  return RasterWork(
      [&](const auto& add) {
        ForEachLine(path, true, [&](QPointF a, QPointF b, double n) { add(Line(a, b, n)); });
      },
      canvas);
}

double StrokeCost(const QPainterPath& path, const QPen& pen, bool opaque, const QRectF& canvas) {
  if (pen.style() == Qt::NoPen || path.isEmpty()) return 0;
  const double width = pen.widthF();
  const bool dashed = pen.style() != Qt::SolidLine;
  const double span = canvas.width() + canvas.height();
  double length = 0, edges = 0;
  ForEachEdge(path, [&](double dx, double dy) {
    // NaN and infinities from hostile mappings count as the longest edge.
    const double along = std::hypot(dx, dy) + 1;
    length += along < span ? along : span;
    edges += 1;
  });
  const double reach = width / 2 + 1;
  const QRectF covered = path.controlPointRect().adjusted(-reach, -reach, reach, reach).intersected(canvas);
  double cost = std::min(length * (width + 2), covered.width() * covered.height()) * draw_cost::kFill;
  if (dashed) cost += DashCost(path, pen, opaque);
  if (width <= 1) return cost + edges * draw_cost::kEdge + length * draw_cost::kThinLinePixel;

  // A wider pen is filled as its outline: both sides of each line, and
  // across each join and cap, or each dash's two ends.
  const bool round = pen.capStyle() == Qt::RoundCap || pen.joinStyle() == Qt::RoundJoin;
  double period = 0, on = 0;
  int pairs = 0;
  if (dashed) {
    const QList<qreal> pattern = pen.dashPattern();
    for (qsizetype i = 0; i < pattern.size(); ++i) {
      period += pattern[i] * width;
      if (i % 2 == 0) on += pattern[i] * width, ++pairs;
    }
  }
  const QRectF near = canvas.adjusted(-width, -width, width, width);
  const double capReach = pen.capStyle() == Qt::FlatCap ? 0 : width;
  const auto outline = [&](const auto& add) {
    ForEachLine(path, false, [&](QPointF a, QPointF b, double) {
      const double dx = std::abs(b.x() - a.x()), dy = std::abs(b.y() - a.y());
      const double length = std::hypot(dx, dy);
      if (!std::isfinite(length)) return add(EdgeGroup{a.y(), b.y(), span, 1, 1, 1});
      const double across = length > 0 ? width * dx / length : width;  // rows a perpendicular crosses
      const double sideways = length > 0 ? width * dy / length : width;
      const double endRows = round ? width : across;
      const double endCells = round ? 2 : 1 + sideways / std::max(across, 1.0);
      const double top = std::min(a.y(), b.y()) - width / 2, bottom = std::max(a.y(), b.y()) + width / 2;
      // The two sides of a narrow line fall in the same cells.
      const double sideCells = 1 + dx / std::max(dy, 1.0);
      const double sidesCells = (sideCells + std::min(sideCells, width + 1)) / 2;
      if (!dashed || !(period > 0)) {
        add(EdgeGroup{top, bottom, dy, sidesCells, 2, 2});
        add(EdgeGroup{b.y() - width / 2, b.y() + width / 2, endRows, endCells, 2, round ? 3.0 : 2.0});
        return;
      }
      // Dashes outside the canvas are left out by the stroker.
      const double dashes = length * FractionWithin(a, b, near) / period * pairs;
      if (!(dashes > 0)) return;
      const double dash = std::min(on / pairs + capReach, length + capReach);
      add(EdgeGroup{top, bottom, dash * dy / std::max(length, 1.0), sidesCells, 2 * dashes, 2 * dashes});
      add(EdgeGroup{top, bottom, endRows, endCells, 2 * dashes, (round ? 3.0 : 2.0) * dashes});
    });
  };
  return cost + RasterWork(outline, canvas);
}

double ShapeCost(const QPainterPath& area, const QBrush& brush, const QPainterPath& outline, const QPen& pen,
                 bool opaqueGaps, const QRectF& canvas) {
  double cost = 0;
  if (brush.style() != Qt::NoBrush && !area.isEmpty()) {
    const QRectF box = area.controlPointRect().intersected(canvas);
    cost += box.width() * box.height() * BrushPixelCost(brush) + FillWork(area, canvas);
  }
  return cost + StrokeCost(outline, pen, opaqueGaps, canvas);
}

bool IsRectangle(const QPainterPath& p) {
  if (p.elementCount() < 4 || p.elementCount() > 6) return false;
  const QRectF box = p.controlPointRect();
  for (int i = 0; i < p.elementCount(); ++i) {
    const QPainterPath::Element e = p.elementAt(i);
    if (e.isCurveTo() || (e.x != box.left() && e.x != box.right()) ||
        (e.y != box.top() && e.y != box.bottom()))
      return false;
    if (i > 0 && e.x != p.elementAt(i - 1).x && e.y != p.elementAt(i - 1).y) return false;
  }
  return true;
}

double PathOpCost(const QPainterPath& a, const QPainterPath& b, bool intersect) {
  const double n = double(a.elementCount()) + b.elementCount();
  if (intersect && (IsRectangle(a) || IsRectangle(b))) return n * draw_cost::kEdge;
  return draw_cost::kPathOpElement * n * std::log2(n + 2);
}

double SimplifyCost(const QPainterPath& path) {
  struct Segment {
    QPointF a, b;
  };
  std::vector<Segment> segments;
  const double n = path.elementCount();
  // Past what the budget could pay whatever the crossings: no need to count.
  const double most = std::sqrt(kDrawBudgetUnits / draw_cost::kCrossing);
  auto cost = [&](double crossings) {
    return draw_cost::kPathOpElement * n * std::log2(n + 2) +
           draw_cost::kCrossing * (n + crossings) * (n + crossings);
  };
  if (n > most) return cost(0);
  QRectF box;
  ForEachLine(path, true, [&](QPointF a, QPointF b, double) {
    if (a != b) segments.push_back({a, b});
  });
  if (segments.size() < 3) return cost(0);
  box = path.controlPointRect();
  if (!std::isfinite(box.width()) || !std::isfinite(box.height())) return cost(most);
  // Crossings counted in a grid of cells: each pair of lines tested in a
  // cell the two share, and counted in the cell where they cross.
  const int grid = std::clamp(int(std::sqrt(double(segments.size()))), 1, 64);
  const double cw = std::max(box.width(), 1e-9) / grid, ch = std::max(box.height(), 1e-9) / grid;
  auto cell = [&](double v, double origin, double size) {
    return std::clamp(int((v - origin) / size), 0, grid - 1);
  };
  std::vector<std::vector<int>> cells(size_t(grid) * grid);
  double placed = 0;
  for (size_t i = 0; i < segments.size(); ++i) {
    const Segment& s = segments[i];
    const int x0 = cell(std::min(s.a.x(), s.b.x()), box.left(), cw),
              x1 = cell(std::max(s.a.x(), s.b.x()), box.left(), cw);
    const int y0 = cell(std::min(s.a.y(), s.b.y()), box.top(), ch),
              y1 = cell(std::max(s.a.y(), s.b.y()), box.top(), ch);
    placed += double(x1 - x0 + 1) * (y1 - y0 + 1);
    if (placed > 4e6) return cost(most);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) cells[size_t(y) * grid + size_t(x)].push_back(int(i));
  }
  double crossings = 0, tests = 0;
  for (size_t c = 0; c < cells.size(); ++c) {
    const std::vector<int>& in = cells[c];
    tests += double(in.size()) * double(in.size()) / 2;
    if (tests > 3e7) return cost(most);
    const QRectF here(box.left() + double(c % size_t(grid)) * cw, box.top() + double(c / size_t(grid)) * ch,
                      cw, ch);
    for (size_t i = 0; i < in.size(); ++i)
      for (size_t j = i + 1; j < in.size(); ++j) {
        const Segment &p = segments[size_t(in[i])], &q = segments[size_t(in[j])];
        const QPointF r = p.b - p.a, s = q.b - q.a, pq = q.a - p.a;
        const double denominator = r.x() * s.y() - r.y() * s.x();
        if (denominator == 0) continue;
        const double t = (pq.x() * s.y() - pq.y() * s.x()) / denominator;
        const double u = (pq.x() * r.y() - pq.y() * r.x()) / denominator;
        // Crossing inside both lines, not where a figure's lines meet.
        if (t <= 1e-9 || t >= 1 - 1e-9 || u <= 1e-9 || u >= 1 - 1e-9) continue;
        const QPointF at = p.a + t * r;
        const bool last = c % size_t(grid) == size_t(grid) - 1, bottom = c / size_t(grid) == size_t(grid) - 1;
        if (at.x() >= here.left() && (at.x() < here.right() || last) && at.y() >= here.top() &&
            (at.y() < here.bottom() || bottom))
          crossings += 1;
      }
    if (crossings > most) return cost(most);
  }
  return cost(crossings);
}

double ClipPathCost(const QPainterPath& clip, const QRectF& canvas) {
  const QRectF spanned = clip.controlPointRect().intersected(canvas);
  return FillWork(clip, canvas) + spanned.width() * spanned.height() * draw_cost::kFill;
}

double TextCost(qsizetype glyphs, double height, double advance, const QRectF& run, const QRectF& canvas) {
  if (glyphs <= 0) return 0;
  const double n = double(glyphs);
  double cost = n * draw_cost::kGlyph;
  const QRectF visible = run.intersected(canvas);
  if (visible.isEmpty() || !std::isfinite(height) || !std::isfinite(advance)) return cost;
  // Glyphs laid one after another show only those whose origins fall
  // within a glyph of the canvas; glyphs laid over each other show every one.
  const bool level = run.width() >= run.height();
  const double along = level ? run.width() : run.height();
  const double shownAlong = level ? visible.width() : visible.height();
  const double glyph = std::max(advance, 1.0);
  const double from = level ? run.left() : run.top(), to = from + along;
  const double near = (level ? canvas.left() : canvas.top()) - glyph;
  const double reach = std::min(to, level ? canvas.right() : canvas.bottom()) - std::max(from, near);
  const double shown = along > 1 ? std::clamp(n * (reach + 1) / along, 0.0, n) : n;
  const double area =
      std::min(height, std::max(visible.width(), visible.height())) * std::min(glyph, shownAlong);
  const double each = (height > draw_cost::kCachedGlyphPixels ? draw_cost::kGlyphOutline : 0) +
                      std::min(area, visible.width() * visible.height()) * draw_cost::kGlyphPixel;
  return cost + shown * each;
}

}  // namespace lumivane::platform::helper
