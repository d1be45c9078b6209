#include "platform/raster/scan.h"

#include <algorithm>

namespace lumivane::platform::raster::detail {

namespace {

long long Clamp(int v) { return std::clamp<long long>(v, -kCoordLimit, kCoordLimit); }

// Ceiling of n / d for d > 0.
long long CeilDiv(long long n, long long d) {
  long long q = n / d;
  if (n % d != 0 && n > 0) ++q;
  return q;
}

}  // namespace

std::vector<Edge> PolygonEdges(std::span<const Point> points) {
  std::vector<Edge> edges;
  const size_t n = points.size();
  if (n < 3) return edges;
  edges.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const Point& p = points[i];
    const Point& q = points[(i + 1) % n];
    if (p.y == q.y) continue;
    if (p.y < q.y) {
      edges.push_back({Clamp(p.x), Clamp(p.y), Clamp(q.x), Clamp(q.y), +1});
    } else {
      edges.push_back({Clamp(q.x), Clamp(q.y), Clamp(p.x), Clamp(p.y), -1});
    }
    if (edges.back().y0 == edges.back().y1) edges.pop_back();  // clamping flattened it
  }
  std::stable_sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
  return edges;
}

int EdgeColumn(const Edge& e, int y) {
  // In doubled coordinates the row's centre line is 2y + 1 and the edge
  // crosses it at X2 = 2x0 + (2y + 1 - 2y0)(x1 - x0) / (y1 - y0). Pixel px has
  // its centre at or right of that when 2px + 1 >= X2. Exact in integers, and
  // the same for every polygon that shares the edge.
  const long long dy = e.y1 - e.y0;
  const long long num = (2 * e.x0 - 1) * dy + (2LL * y + 1 - 2 * e.y0) * (e.x1 - e.x0);
  const long long col = CeilDiv(num, 2 * dy);
  return int(std::clamp<long long>(col, -kCoordLimit, kCoordLimit));
}

void CrossingsToSpans(std::vector<Crossing>& crossings, FillMode mode, std::vector<Span>& spans) {
  spans.clear();
  std::sort(crossings.begin(), crossings.end(),
            [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
  int wind = 0;
  bool inside = false;
  int start = 0;
  for (size_t i = 0; i < crossings.size();) {
    const int x = crossings[i].x;
    while (i < crossings.size() && crossings[i].x == x) wind += crossings[i++].dir;
    const bool now = mode == FillMode::kWinding ? wind != 0 : (wind & 1) != 0;
    if (now == inside) continue;
    if (now) {
      start = x;
    } else {
      spans.push_back({start, x});
    }
    inside = now;
  }
}

}  // namespace lumivane::platform::raster::detail
