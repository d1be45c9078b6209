#pragma once

#include "platform/raster/bitmap.h"

namespace lumivane::platform::raster::testing {

// A picture whose every pixel names its own position: x in bits 12 to 23, y
// in bits 0 to 11, so a warped copy shows where each pixel came from.
inline uint32_t Code(int x, int y) { return Bitmap::kOpaque | (uint32_t(x) << 12) | uint32_t(y); }
inline int CodeX(uint32_t p) { return int((p >> 12) & 0xFFF); }
inline int CodeY(uint32_t p) { return int(p & 0xFFF); }

inline Bitmap CodedPicture(int width, int height) {
  Bitmap b(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) b.Row(y)[x] = Code(x, y);
  return b;
}

// A pixel value no drawing produces in these tests: what still holds it was
// left alone.
constexpr uint32_t kUntouched = 0xFF123456;

// A bitmap filled with one marker value, to see what a drawing left alone.
inline Bitmap Filled(int width, int height, uint32_t pixel) {
  Bitmap b(width, height);
  b.Fill(pixel);
  return b;
}

}  // namespace lumivane::platform::raster::testing
