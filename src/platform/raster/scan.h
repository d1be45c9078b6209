#pragma once

#include <algorithm>
#include <span>
#include <vector>

#include "platform/raster/types.h"

namespace lumivane::platform::raster {

// The one pixel rule of every shape in this layer: pixel (x, y) belongs to a
// shape when its centre (x + 0.5, y + 0.5) lies inside it. A centre exactly on
// a left or top edge is inside, one on a right or bottom edge is outside. Two
// shapes that share an edge therefore tile with no gap and no overlap, and a
// rectangle (l, t, r, b) covers the columns l to r - 1 and rows t to b - 1.

// A run of pixels [x1, x2) on one row.
struct Span {
  int x1 = 0;
  int x2 = 0;
  friend bool operator==(const Span&, const Span&) = default;
};

enum class FillMode { kAlternate = 1, kWinding = 2 };

// Coordinates of the shapes are limited to this magnitude (GDI's own limit is
// 2^27); larger values are clamped. Rows farther out than kRasterRowLimit are
// not scanned, which no picture can show.
constexpr int kCoordLimit = 1 << 27;
constexpr int kRasterRowLimit = 1 << 20;

// Scan-converts the polygon `points` (closed implicitly) with the fill mode,
// for rows from row_begin up to row_end (exclusive). For each row that has
// pixels, calls on_row(y, spans) with the row's spans sorted, disjoint and not
// touching. Rows come in increasing order.
template <class Emit>
void ScanPolygon(std::span<const Point> points, FillMode mode, int row_begin, int row_end, Emit&& on_row);

namespace detail {

struct Edge {
  long long x0, y0, x1, y1;  // y0 < y1: the upper end first, whatever the drawing order
  int dir;                   // +1 when the polygon runs downward along it
};

struct Crossing {
  int x;
  int dir;
};

std::vector<Edge> PolygonEdges(std::span<const Point> points);
// First pixel column whose centre lies at or right of the edge on row y.
int EdgeColumn(const Edge& e, int y);
// Turns the crossings of one row into spans; sorts `crossings` in place.
void CrossingsToSpans(std::vector<Crossing>& crossings, FillMode mode, std::vector<Span>& spans);

}  // namespace detail

template <class Emit>
void ScanPolygon(std::span<const Point> points, FillMode mode, int row_begin, int row_end, Emit&& on_row) {
  std::vector<detail::Edge> edges = detail::PolygonEdges(points);
  if (edges.empty()) return;
  std::vector<const detail::Edge*> active;
  std::vector<detail::Crossing> crossings;
  std::vector<Span> spans;
  size_t next = 0;
  long long y = std::max<long long>(row_begin, edges.front().y0);
  while (y < row_end) {
    while (next < edges.size() && edges[next].y0 <= y) {
      if (edges[next].y1 > y) active.push_back(&edges[next]);
      ++next;
    }
    std::erase_if(active, [y](const detail::Edge* e) { return e->y1 <= y; });
    if (active.empty()) {
      if (next >= edges.size()) break;
      y = edges[next].y0;
      continue;
    }
    crossings.clear();
    for (const detail::Edge* e : active) crossings.push_back({detail::EdgeColumn(*e, int(y)), e->dir});
    detail::CrossingsToSpans(crossings, mode, spans);
    if (!spans.empty()) on_row(int(y), std::span<const Span>(spans));
    ++y;
  }
}

}  // namespace lumivane::platform::raster
