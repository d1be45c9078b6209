#include "transitions/effect_regions.h"

#include <algorithm>
#include <vector>

#include "platform/raster/types.h"
#include "transitions/toolkit.h"

namespace lumivane::transitions {

using platform::raster::EngineRandom;
using platform::raster::Point;

std::optional<Region> CreateBarsRegion(int RowReach, int ColumnReach, int W, int H, int RowMode,
                                       int ColumnMode, int Divisor) {
  const int R = RowReach, C = ColumnReach;
  const int T = std::min(W, H) / Divisor + 1;
  TComplexRegion list;
  if (R <= W) {
    for (int b = 0; b < H + T; b += 2 * T) {
      switch (RowMode) {
        case 1:
        case 5:
          list.AddRect(W - R, b, W, b + T);
          break;
        case 2:
        case 4:
          list.AddRect(0, b, R, b + T);
          break;
        case 3:
          list.AddRect(W - R, b, W, b + T);
          list.AddRect(0, b + T, R, b + 2 * T);
          break;
        default:
          break;
      }
    }
  } else {
    // The even bars are complete; the odd ones between them come in.
    for (int b = T; b < H + T; b += 2 * T) {
      if (RowMode == 1 || RowMode == 4) list.AddRect(2 * W - R, b, W, b + T);
      if (RowMode == 2 || RowMode == 5) list.AddRect(0, b, R - W, b + T);
      list.AddRect(0, b - T, W, b);
    }
  }
  if (C <= H) {
    for (int c = 0; c < W + T; c += 2 * T) {
      switch (ColumnMode) {
        case 1:
        case 5:
          list.AddRect(c, H - C, c + T, H);
          break;
        case 2:
        case 4:
          list.AddRect(c, 0, c + T, C);
          break;
        case 3:
          list.AddRect(c, H - C, c + T, H);
          list.AddRect(c + T, 0, c + 2 * T, C);
          break;
        default:
          break;
      }
    }
  } else {
    for (int c = T; c < W + T; c += 2 * T) {
      if (ColumnMode == 1 || ColumnMode == 4) list.AddRect(c, 2 * H - C, c + T, H);
      if (ColumnMode == 2 || ColumnMode == 5) list.AddRect(c, 0, c + T, C - H);
      list.AddRect(c - T, 0, c, H);
    }
  }
  return list.CreateRegion();
}

std::optional<Region> CreateShredRegion(EngineRandom& random, int RowReach, int ColumnReach, int W, int H,
                                        int RowMode, int ColumnMode, int Divisor) {
  const int R = RowReach, C = ColumnReach;
  const int T = std::min(W, H) / Divisor + 1;
  const int Hm = H % T, Wm = W % T;
  const int cx = W / 2, cy = H / 2;
  TComplexRegion list;
  // A strip whose drawn length is zero or negative gives an empty or
  // inverted rectangle, which the region leaves out.
  if (RowMode != 0) {
    const int J = R < W ? W / 10 : 0;
    for (int top = 0; top < H; top += T) {
      const int L = random.Random(2 * J) - J + R;
      const int bottom = top + T + Hm;
      switch (RowMode) {
        case 1:
          list.AddRect(W - L, top, W, bottom);
          break;
        case 2:
          list.AddRect(0, top, L, bottom);
          break;
        case 3:
          list.AddRect(cx - L / 2, top, cx, bottom);
          list.AddRect(cx, top, cx + L / 2, bottom);
          break;
        default:
          list.AddRect(W - L / 2, top, W, bottom);
          list.AddRect(0, top, L / 2, bottom);
          break;
      }
    }
  }
  if (ColumnMode != 0) {
    const int J = C < H ? H / 10 : 0;
    for (int left = 0; left < W; left += T) {
      const int L = random.Random(2 * J) - J + C;
      const int right = left + T + Wm;
      switch (ColumnMode) {
        case 1:
          list.AddRect(left, H - L, right, H);
          break;
        case 2:
          list.AddRect(left, 0, right, L);
          break;
        case 3:
          list.AddRect(left, cy - L / 2, right, cy);
          list.AddRect(left, cy, right, cy + L / 2);
          break;
        default:
          list.AddRect(left, H - L / 2, right, H);
          list.AddRect(left, 0, right, L / 2);
          break;
      }
    }
  }
  return list.CreateRegion();
}

namespace {

// Whether the speck `slot` squares ahead of the front is drawn: with odds
// 2 in `slot` up to the last three quarters of the zone, 1 in `slot` beyond.
bool SpeckDrawn(EngineRandom& random, int slot, int M) {
  const int r = random.Random(slot);
  return slot <= M ? r <= 1 : r == 0;
}

}  // namespace

std::optional<Region> CreateSpeckleRegion(EngineRandom& random, int RowReach, int ColumnReach, int W, int H,
                                          int RowMode, int ColumnMode, int Divisor) {
  const int R = RowReach, C = ColumnReach;
  TComplexRegion list;
  if (RowMode != 0) {
    const int E = R < W ? W / 10 : 0;
    const int S = std::max(E / Divisor, 2);
    const int N = E / S, M = (3 * E) / (4 * S);
    for (int top = 0; top < H; top += S / 2) {
      if (RowMode == 1) {
        const int front = W - R;
        list.AddRect(front, top, W, top + S);
        for (int i = N; i >= 1; --i)
          if (SpeckDrawn(random, i, M)) list.AddRect(front - i * S, top, front - i * S + S, top + S);
      } else {
        list.AddRect(0, top, R, top + S);
        for (int i = N; i >= 1; --i)
          if (SpeckDrawn(random, i, M)) list.AddRect(R + i * S - S, top, R + i * S, top + S);
      }
    }
  }
  if (ColumnMode != 0) {
    const int E = C < H ? H / 10 : 0;
    const int S = std::max(E / Divisor, 2);
    const int N = E / S, M = (3 * E) / (4 * S);
    for (int left = 0; left < W; left += S / 2) {
      if (ColumnMode == 1) {
        const int front = H - C;
        list.AddRect(left, front, left + S, H);
        for (int i = N; i >= 1; --i)
          if (SpeckDrawn(random, i, M)) list.AddRect(left, front - i * S, left + S, front - i * S + S);
      } else {
        list.AddRect(left, 0, left + S, C);
        for (int i = N; i >= 1; --i)
          if (SpeckDrawn(random, i, M)) list.AddRect(left, C + i * S - S, left + S, C + i * S);
      }
    }
  }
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
