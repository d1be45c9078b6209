#include "transitions/effect_regions.h"

#include <algorithm>
#include <vector>

#include "platform/raster/types.h"
#include "transitions/toolkit.h"

namespace lumivane::transitions {

using platform::raster::EngineRandom;
using platform::raster::Point;

namespace {

// Rectangles of a row or a column given along its length (`along`, x for a
// row) and across it (`across`, y for a row): the column builders are the row
// builders with the axes swapped.
struct AxisRects {
  TComplexRegion& list;
  bool columns;
  void Add(int along1, int across1, int along2, int across2) {
    if (columns)
      list.AddRect(across1, along1, across2, along2);
    else
      list.AddRect(along1, across1, along2, across2);
  }
};

// Bars T thick across `extent`, travelling `reach` along `side`; `mode` as
// for rows (1 and 5 from the far end).
void AddBars(AxisRects out, int reach, int side, int extent, int mode, int T) {
  const int R = reach, W = side;
  if (R <= W) {
    for (int b = 0; b < extent + T; b += 2 * T) {
      switch (mode) {
        case 1:
        case 5:
          out.Add(W - R, b, W, b + T);
          break;
        case 2:
        case 4:
          out.Add(0, b, R, b + T);
          break;
        case 3:
          out.Add(W - R, b, W, b + T);
          out.Add(0, b + T, R, b + 2 * T);
          break;
        default:
          break;
      }
    }
    return;
  }
  // The even bars are complete; the odd ones between them come in.
  for (int b = T; b < extent + T; b += 2 * T) {
    if (mode == 1 || mode == 4) out.Add(2 * W - R, b, W, b + T);
    if (mode == 2 || mode == 5) out.Add(0, b, R - W, b + T);
    out.Add(0, b - T, W, b);
  }
}

// Strips T thick (the last one reaching the far edge of `extent`), each as
// long as the reach give or take a tenth of `side`, one draw per strip.
void AddShreds(AxisRects out, EngineRandom& random, int reach, int side, int extent, int mode, int T) {
  const int J = reach < side ? side / 10 : 0;
  const int thickness = T + extent % T, middle = side / 2;
  // A strip whose drawn length is zero or negative gives an empty or
  // inverted rectangle, which the region leaves out.
  for (int top = 0; top < extent; top += T) {
    const int L = random.Random(2 * J) - J + reach;
    const int bottom = top + thickness;
    switch (mode) {
      case 1:
        out.Add(side - L, top, side, bottom);
        break;
      case 2:
        out.Add(0, top, L, bottom);
        break;
      case 3:
        out.Add(middle - L / 2, top, middle, bottom);
        out.Add(middle, top, middle + L / 2, bottom);
        break;
      default:
        out.Add(side - L / 2, top, side, bottom);
        out.Add(0, top, L / 2, bottom);
        break;
    }
  }
}

// A band from one end up to the reach, and squares in the tenth of `side`
// ahead of it: slot i drawn with odds 2 in i up to three quarters of the
// zone, 1 in i beyond. One draw per slot, from the farthest in.
void AddSpeckles(AxisRects out, EngineRandom& random, int reach, int side, int extent, int mode,
                 int Divisor) {
  const int R = reach;
  const int E = R < side ? side / 10 : 0;
  const int S = std::max(E / Divisor, 2);
  const int N = E / S, M = (3 * E) / (4 * S);
  for (int top = 0; top < extent; top += S / 2) {
    const bool fromFar = mode == 1;
    const int front = fromFar ? side - R : R;
    if (fromFar)
      out.Add(front, top, side, top + S);
    else
      out.Add(0, top, R, top + S);
    for (int i = N; i >= 1; --i) {
      const int r = random.Random(i);
      if (!(i <= M ? r <= 1 : r == 0)) continue;
      if (fromFar)
        out.Add(front - i * S, top, front - i * S + S, top + S);
      else
        out.Add(front + i * S - S, top, front + i * S, top + S);
    }
  }
}

}  // namespace

std::optional<Region> CreateBarsRegion(int RowReach, int ColumnReach, int W, int H, int RowMode,
                                       int ColumnMode, int Divisor) {
  const int T = std::min(W, H) / Divisor + 1;
  TComplexRegion list;
  AddBars({list, false}, RowReach, W, H, RowMode, T);
  AddBars({list, true}, ColumnReach, H, W, ColumnMode, T);
  return list.CreateRegion();
}

std::optional<Region> CreateShredRegion(EngineRandom& random, int RowReach, int ColumnReach, int W, int H,
                                        int RowMode, int ColumnMode, int Divisor) {
  const int T = std::min(W, H) / Divisor + 1;
  TComplexRegion list;
  if (RowMode != 0) AddShreds({list, false}, random, RowReach, W, H, RowMode, T);
  if (ColumnMode != 0) AddShreds({list, true}, random, ColumnReach, H, W, ColumnMode, T);
  return list.CreateRegion();
}

std::optional<Region> CreateSpeckleRegion(EngineRandom& random, int RowReach, int ColumnReach, int W, int H,
                                          int RowMode, int ColumnMode, int Divisor) {
  TComplexRegion list;
  if (RowMode != 0) AddSpeckles({list, false}, random, RowReach, W, H, RowMode, Divisor);
  if (ColumnMode != 0) AddSpeckles({list, true}, random, ColumnReach, H, W, ColumnMode, Divisor);
  return list.CreateRegion();
}

Region CreatePolygonRegion(std::initializer_list<int> coordinates) {
  std::vector<Point> points;
  points.reserve(coordinates.size() / 2);
  for (auto it = coordinates.begin(); it + 1 < coordinates.end(); it += 2)
    points.push_back(Point{it[0], it[1]});
  return Region::Polygon(points, platform::raster::FillMode::kWinding);
}

Region OrRegions(std::span<const Region> regions) {
  if (regions.empty()) return Region();
  // Pairwise, so each pixel row is merged about log2(n) times rather than
  // once per region: many overlapping shapes stay cheap.
  std::vector<Region> level(regions.begin(), regions.end());
  while (level.size() > 1) {
    std::vector<Region> next;
    next.reserve((level.size() + 1) / 2);
    for (size_t i = 0; i + 1 < level.size(); i += 2) next.push_back(level[i].Union(level[i + 1]));
    if (level.size() % 2) next.push_back(std::move(level.back()));
    level.swap(next);
  }
  return std::move(level.front());
}

}  // namespace lumivane::transitions
