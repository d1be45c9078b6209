/*
 * Implements storage and Qt interop for the engine's bitmaps. SetSize handles allocation and the
 * black fill. The copy operations reuse it, then copy the whole block across threads with
 * ParallelRows. The QImage conversions either share the pixel block or copy through Format_RGB32,
 * forcing the fourth byte to 0xFF.
 */
#include "platform/raster/bitmap.h"

#include <algorithm>
#include <cstring>

#include "platform/raster/parallel_rows.h"

namespace lumivane::platform::raster {

namespace {

// A whole frame copied by several threads: one alone does not reach the
// memory's speed.
void CopyPixels(uint32_t* to, const uint32_t* from, int width, int height) {
  const size_t row = size_t(width);
  // Rows lie back to back, so each run of rows from first up to last is one contiguous memcpy of 4
  // bytes per pixel.
  ParallelRows(0, height, (long long)width * height, [&](int first, int last) {
    std::memcpy(to + row * size_t(first), from + row * size_t(first), row * size_t(last - first) * 4);
  });
}

}  // namespace

Bitmap::Bitmap(int width, int height) { SetSize(width, height); }

Bitmap::Bitmap(const Bitmap& other) {
  SetSize(other.width_, other.height_);
  // An empty bitmap has no block, so the copy is skipped rather than given null pointers.
  if (byte_size() > 0) CopyPixels(pixels_.get(), other.pixels_.get(), width_, height_);
}

Bitmap& Bitmap::operator=(const Bitmap& other) {
  // Guards self-assignment, where the source and target of the copy would be the same block.
  if (this != &other) {
    SetSize(other.width_, other.height_);
    if (byte_size() > 0) CopyPixels(pixels_.get(), other.pixels_.get(), width_, height_);
  }
  return *this;
}

void Bitmap::SetSize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  // An unchanged size keeps the block and its pixels, so the copy operations overwrite them in
  // place without reallocating.
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  const size_t count = size_t(width) * size_t(height);
  // Zero pixels leave no block; fill_n of zero elements writes nothing.
  pixels_.reset(count > 0 ? new uint32_t[count] : nullptr);
  std::fill_n(pixels_.get(), count, kOpaque);
}

std::vector<uint8_t*> Bitmap::RowTable() {
  std::vector<uint8_t*> rows(static_cast<size_t>(height_));
  for (int y = 0; y < height_; ++y) rows[size_t(y)] = RowBytes(y);
  return rows;
}

void Bitmap::Fill(uint32_t pixel) {
  ParallelRows(0, height_, (long long)width_ * height_, [&](int first, int last) {
    // One fill covers the whole run of rows because the rows have no padding between them.
    std::fill(Row(first), Row(first) + size_t(width_) * size_t(last - first), pixel | kOpaque);
  });
}

QImage Bitmap::AsQImage() {
  if (empty()) return QImage();
  // Drawing on this image writes straight into the bitmap's pixels.
  return QImage(reinterpret_cast<uchar*>(pixels_.get()), width_, height_, stride(), QImage::Format_RGB32);
}

QImage Bitmap::AsQImage() const {
  if (empty()) return QImage();
  // Built on const memory, so Qt copies the data before any write instead of changing the bitmap.
  return QImage(reinterpret_cast<const uchar*>(pixels_.get()), width_, height_, stride(),
                QImage::Format_RGB32);
}

QImage Bitmap::ToQImage() const { return AsQImage().copy(); }

void Bitmap::Assign(const QImage& image) {
  if (image.isNull()) {
    SetSize(0, 0);
    return;
  }
  // Converts only when needed, which saves a copy for RGB32 input.
  const QImage rgb =
      image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
  SetSize(rgb.width(), rgb.height());
  // Copied row by row through constScanLine, since the source's bytes per line need not equal
  // stride().
  for (int y = 0; y < height_; ++y) {
    const auto* src = reinterpret_cast<const uint32_t*>(rgb.constScanLine(y));
    uint32_t* dst = Row(y);
    // Forces the fourth byte to 0xFF, whatever the source held there.
    for (int x = 0; x < width_; ++x) dst[x] = src[x] | kOpaque;
  }
}

Bitmap Bitmap::FromQImage(const QImage& image) {
  Bitmap b;
  b.Assign(image);
  return b;
}

}  // namespace lumivane::platform::raster
