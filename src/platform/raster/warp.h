#pragma once

#include <array>

#include "platform/raster/canvas.h"

namespace lumivane::platform::raster {

// IEPerspectiveTransform: the whole of `source` mapped with perspective onto
// the quadrilateral of `corners` (top-left, top-right, bottom-right,
// bottom-left), covering it opaquely. Pixels whose centre lies inside the
// quadrilateral take the source pixel under their mapped centre; the
// destination outside it is left as it was. A quadrilateral of the source's
// size at the origin copies it exactly. One without area, or whose mapping
// cannot be inverted, draws nothing (returns false); a crossed one draws the
// parts that map into the source.
bool PerspectiveTransform(Canvas& dest, const Bitmap& source, const std::array<Point, 4>& corners);
// The same for the part `source_rect` of `source` (cut to the bitmap), as if
// it were a bitmap of its own; an empty part draws nothing.
bool PerspectiveTransform(Canvas& dest, const Bitmap& source, const Rect& source_rect,
                          const std::array<Point, 4>& corners);

// The same with the image pack's argument order.
inline bool IEPerspectiveTransform(const Bitmap& source, Canvas& dest, int x0, int y0, int x1, int y1, int x2,
                                   int y2, int x3, int y3) {
  return PerspectiveTransform(dest, source, {Point{x0, y0}, Point{x1, y1}, Point{x2, y2}, Point{x3, y3}});
}

}  // namespace lumivane::platform::raster
