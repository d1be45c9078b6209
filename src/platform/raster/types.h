#pragma once

#include <cstdint>

namespace lumivane::platform::raster {

// An integer point (TPoint).
struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// A point with double coordinates (TDPoint), used by the shape outlines.
struct DPoint {
  double x = 0;
  double y = 0;
  friend bool operator==(const DPoint&, const DPoint&) = default;
};

// A rectangle (TRect): left and top inclusive, right and bottom exclusive.
// Nothing normalises it; a rectangle with right <= left or bottom <= top
// covers no pixel.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool empty() const { return right <= left || bottom <= top; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Intersection of two rectangles; empty (all zero) when they do not meet.
inline Rect Intersect(const Rect& a, const Rect& b) {
  Rect r{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
         a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
  if (r.empty()) return Rect{};
  return r;
}

// A colour as the settings and the parameters keep it: 0x00BBGGRR.
using TColor = int32_t;

constexpr TColor kColorBlack = 0x000000;
constexpr TColor kColorWhite = 0xFFFFFF;

constexpr int RedOf(TColor c) { return c & 0xFF; }
constexpr int GreenOf(TColor c) { return (c >> 8) & 0xFF; }
constexpr int BlueOf(TColor c) { return (c >> 16) & 0xFF; }

}  // namespace lumivane::platform::raster
