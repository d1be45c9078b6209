#pragma once

#include <initializer_list>
#include <optional>
#include <span>

#include "platform/raster/arith.h"
#include "platform/raster/region.h"

namespace lumivane::transitions {

using platform::raster::Region;

// The clip regions of the bar, shred and speckle effects, and the polygons
// of the angled ones. A builder returns no region (nullopt) when it added no
// rectangle at all; a region whose rectangles are all empty is empty.
//
// "Rows" are horizontal strips that grow sideways, RowReach pixels so far;
// "columns" are vertical strips that grow up or down, ColumnReach pixels.
// The modes of each:
//   0 none
//   1 from the right (rows) or the bottom (columns)
//   2 from the left or the top
//   3 both ends at once (bars: even bars from one end, odd from the other)
//   4 bars: even from the left (top), then odd from the right (bottom)
//   5 bars: even from the right (bottom), then odd from the left (top)
// Shreds read any mode above 3 as "in from both ends"; speckles read any
// mode but 1 as "from the left (top)".

// Bars of thickness min(W, H) div Divisor + 1. Up to a reach of W (or H) the
// even bars come in; beyond it the even bars stand complete and the odd bars
// come in, so a two-phase pattern is complete at twice the side.
std::optional<Region> CreateBarsRegion(int RowReach, int ColumnReach, int W, int H, int RowMode,
                                       int ColumnMode, int Divisor);

// Strips of thickness min(W, H) div Divisor + 1 (the last one reaching the
// far edge) whose ends jitter by a random amount up to a tenth of the side
// around the reach, one draw per strip, rows first. No jitter once the reach
// is the whole side.
std::optional<Region> CreateShredRegion(platform::raster::EngineRandom& random, int RowReach, int ColumnReach,
                                        int W, int H, int RowMode, int ColumnMode, int Divisor);

// A solid band from one edge up to the reach, and squares scattered in the
// tenth of the side ahead of it, denser near the front; one draw per slot.
std::optional<Region> CreateSpeckleRegion(platform::raster::EngineRandom& random, int RowReach,
                                          int ColumnReach, int W, int H, int RowMode, int ColumnMode,
                                          int Divisor);

// The polygon through the points x0, y0, x1, y1, ... (winding fill).
Region CreatePolygonRegion(std::initializer_list<int> coordinates);

// The union of all the regions.
Region OrRegions(std::span<const Region> regions);

}  // namespace lumivane::transitions
