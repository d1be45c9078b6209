#pragma once

#include <QImage>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/raster/types.h"

namespace lumivane::platform::raster {

// A working bitmap of the transition engine.
//
// Rows are addressed top-down (row 0 is the top). A pixel is four bytes in
// memory: blue, green, red and a fourth byte that is always 0xFF, so that the
// same memory is a QImage of Format_RGB32 and reaches the screen without a
// conversion. As a 32-bit value a pixel reads 0xFFRRGGBB. The effects'
// 24-bit rules apply to the first three bytes unchanged; anything that writes
// pixels leaves the fourth byte at 0xFF.
//
// The rows lie back to back in one block, stride() bytes apart (4 * width,
// no padding), so bitmaps of one size can be copied as a single block.
class Bitmap {
 public:
  static constexpr int kBytesPerPixel = 4;
  static constexpr uint32_t kOpaque = 0xFF000000u;

  Bitmap() = default;
  // A width x height bitmap filled with black. Sizes below 0 count as 0.
  Bitmap(int width, int height);

  Bitmap(const Bitmap& other);
  Bitmap& operator=(const Bitmap& other);
  Bitmap(Bitmap&&) noexcept = default;
  Bitmap& operator=(Bitmap&&) noexcept = default;

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ <= 0 || height_ <= 0; }
  Rect bounds() const { return Rect{0, 0, width_, height_}; }
  int stride() const { return width_ * kBytesPerPixel; }
  // Size of the whole pixel block in bytes (stride * height).
  size_t byte_size() const { return size_t(stride()) * size_t(height_); }

  // Reallocates to width x height and fills with black. Row pointers taken
  // before are no longer valid. The same size keeps the storage and pixels.
  void SetSize(int width, int height);

  uint32_t* Row(int y) { return pixels_.get() + size_t(y) * size_t(width_); }
  const uint32_t* Row(int y) const { return pixels_.get() + size_t(y) * size_t(width_); }
  // Row y as bytes: blue, green, red, 0xFF per pixel.
  uint8_t* RowBytes(int y) { return reinterpret_cast<uint8_t*>(Row(y)); }
  const uint8_t* RowBytes(int y) const { return reinterpret_cast<const uint8_t*>(Row(y)); }
  uint32_t* data() { return pixels_.get(); }
  const uint32_t* data() const { return pixels_.get(); }

  uint32_t Pixel(int x, int y) const { return Row(y)[x]; }
  void SetPixel(int x, int y, uint32_t p) { Row(y)[x] = p | kOpaque; }

  // The row table of this bitmap: for each row y from the top, the address
  // of its first byte. Valid while the bitmap keeps its size.
  std::vector<uint8_t*> RowTable();

  // Fills every pixel with one value (the fourth byte forced to 0xFF).
  void Fill(uint32_t pixel);

  // A QImage of Format_RGB32 sharing this bitmap's memory: no copy. It is
  // valid while the bitmap lives and keeps its size.
  QImage AsQImage();
  QImage AsQImage() const;
  // A deep copy as a QImage of Format_RGB32.
  QImage ToQImage() const;
  // Becomes a copy of `image` (any format, converted; alpha is dropped).
  void Assign(const QImage& image);
  static Bitmap FromQImage(const QImage& image);

 private:
  int width_ = 0;
  int height_ = 0;
  std::unique_ptr<uint32_t[]> pixels_;
};

// A pixel value from a colour 0x00BBGGRR.
constexpr uint32_t PixelFromColor(TColor c) {
  return Bitmap::kOpaque | (uint32_t(RedOf(c)) << 16) | (uint32_t(GreenOf(c)) << 8) | uint32_t(BlueOf(c));
}
// The colour 0x00BBGGRR of a pixel value.
constexpr TColor ColorFromPixel(uint32_t p) {
  return TColor(((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16));
}

}  // namespace lumivane::platform::raster
