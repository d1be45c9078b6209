#pragma once

#include <span>
#include <vector>

#include "platform/raster/scan.h"
#include "platform/raster/types.h"

namespace lumivane::platform::raster {

// A box of a region: [x1, x2) x [y1, y2).
struct Box {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
  friend bool operator==(const Box&, const Box&) = default;
};

// How a rectangle lies against a region.
enum class Overlap { kOut, kIn, kPart };

// The kind of region CombineRgn reports.
enum class RegionKind { kError = 0, kNull = 1, kSimple = 2, kComplex = 3 };

// CombineRgn's modes, with GDI's numbers.
enum class CombineMode { kAnd = 1, kOr = 2, kXor = 3, kDiff = 4, kCopy = 5 };

// A set of pixels kept as sorted bands of half-open boxes (a GDI or X11
// region). Invariants, checked by SelfCheck():
//
//        x1    x2   x1  x2
//   y1   +-----+    +---+     one band: every box has the band's y1 and y2,
//        |     |    |   |     boxes sorted by x, none empty, none touching
//   y2   +-----+    +---+     (x2 < next x1)
//   y1'  +--------+           bands sorted by y and not overlapping (y2 <= y1')
//   y2'  +--------+           a band is never the vertical continuation of
//                             an identical one (those are merged)
//
// So every pixel set has exactly one form, and equal sets compare equal.
// extents() is the bounding box; an empty region has no boxes and extents
// (0, 0, 0, 0). An empty or one-box region allocates nothing.
//
// Every shape follows the pixel rule of scan.h (pixel centres; right and
// bottom edges excluded), so shapes sharing an edge tile exactly.
class Region {
 public:
  Region() = default;

  // CreateRectRgn: the corners are put in order; a rectangle with no width or
  // no height gives an empty region.
  static Region FromRect(int left, int top, int right, int bottom);
  static Region FromRect(const Rect& r) { return FromRect(r.left, r.top, r.right, r.bottom); }
  // ExtCreateRegion from a list of rectangles: their union. Empty and
  // inverted rectangles add nothing. Fast for tens of thousands of
  // overlapping rectangles (one scan over their edges).
  static Region FromRects(std::span<const Rect> rects);
  // CreateEllipticRgn: the ellipse inscribed in the rectangle (corners put in
  // order).
  static Region Ellipse(int left, int top, int right, int bottom);
  // CreateRoundRectRgn: the rectangle with its corners rounded by quarters of
  // an ellipse ellipse_width x ellipse_height, clamped to the rectangle's size.
  static Region RoundRect(int left, int top, int right, int bottom, int ellipse_width, int ellipse_height);
  // CreatePolygonRgn: the polygon through the points in order, closed
  // implicitly, filled by the rule of `mode`. Fewer than 3 points give an
  // empty region.
  static Region Polygon(std::span<const Point> points, FillMode mode = FillMode::kWinding);

  bool empty() const { return count_ == 0; }
  int box_count() const { return count_; }
  Rect extents() const { return Rect{extents_.x1, extents_.y1, extents_.x2, extents_.y2}; }
  std::span<const Box> boxes() const;
  // The kind GDI would report: null, simple (one box) or complex.
  RegionKind kind() const;

  // PtInRegion.
  bool Contains(int x, int y) const;
  // RectInRegion, told apart: wholly inside, partly, or not at all.
  Overlap ContainsRect(const Rect& r) const;
  // The number of pixels.
  long long Area() const;

  // OffsetRgn.
  void Translate(int dx, int dy);

  Region Union(const Region& other) const;
  Region Intersect(const Region& other) const;
  Region Subtract(const Region& other) const;
  Region Xor(const Region& other) const;

  // Calls f(box) for every box of the region cut to `clip`, top to bottom.
  template <class F>
  void ForEachBoxIn(const Rect& clip, F&& f) const;

  // True when the invariants above hold; asserted after every operation in
  // debug builds.
  bool SelfCheck() const;

  friend bool operator==(const Region& a, const Region& b);

 private:
  friend class RegionWriter;

  Box extents_{};
  int count_ = 0;
  std::vector<Box> boxes_;  // holds the boxes when there are two or more
};

// CombineRgn: dest becomes src1 op src2 (src2 is ignored for kCopy); returns
// the kind of the result. dest may be src1 or src2.
RegionKind CombineRgn(Region& dest, const Region& src1, const Region& src2, CombineMode mode);

template <class F>
void Region::ForEachBoxIn(const Rect& clip, F&& f) const {
  if (clip.empty() || count_ == 0) return;
  if (clip.right <= extents_.x1 || clip.left >= extents_.x2 || clip.bottom <= extents_.y1 ||
      clip.top >= extents_.y2) {
    return;
  }
  const std::span<const Box> all = boxes();
  // Skip the bands above the clip: bands are sorted by y2 as well as y1.
  auto it = std::partition_point(all.begin(), all.end(), [&](const Box& b) { return b.y2 <= clip.top; });
  for (; it != all.end() && it->y1 < clip.bottom; ++it) {
    if (it->x2 <= clip.left || it->x1 >= clip.right) continue;
    f(Box{std::max(it->x1, clip.left), std::max(it->y1, clip.top), std::min(it->x2, clip.right),
          std::min(it->y2, clip.bottom)});
  }
}

}  // namespace lumivane::platform::raster
