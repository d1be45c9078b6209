/*
 * Gives decoders pictures backed by an anonymous mapping of their own, unmapped by QImage's
 * cleanup callback once the image data is released, and turns premultiplied rows into plain ARGB32
 * in place.
 */
#include "platform/imageio/helper/mapped_picture.h"

#include <sys/mman.h>

#include <algorithm>

namespace lumivane::platform::helper {

QImage MappedPicture(int width, int height, QImage::Format format, bool populate) {
  if (width <= 0 || height <= 0) return {};
  // Always 4 bytes a pixel, so 1000 x 500 maps 2,000,000 bytes.
  const size_t bytes = size_t(width) * size_t(height) * 4;
  void* at = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (at == MAP_FAILED) return {};
  // Advice only: without it the pages come on first touch as usual.
  madvise(at, bytes, MADV_HUGEPAGE);
  if (populate) madvise(at, bytes, MADV_POPULATE_WRITE);
  struct Mapping {
    void* at;
    size_t bytes;
  };
  auto* mapping = new Mapping{at, bytes};
  QImage image(
      static_cast<uchar*>(at), width, height, qsizetype(width) * 4, format,
      [](void* info) {
        auto* m = static_cast<Mapping*>(info);
        munmap(m->at, m->bytes);
        delete m;
      },
      mapping);
  // A null QImage never calls the cleanup, so the mapping and its record are released here.
  if (image.isNull()) munmap(at, bytes), delete mapping;
  return image;
}

void UnpremultiplyInPlace(QImage& image, int from, int to) {
  const int width = image.width();
  uchar* const bits = image.bits();
  for (int y = std::max(0, from); y < std::min(to, image.height()); ++y) {
    auto* row = reinterpret_cast<QRgb*>(bits + qsizetype(y) * image.bytesPerLine());
    for (int x = 0; x < width; ++x) {
      const QRgb p = row[x];
      const uint alpha = qAlpha(p);
      // Transparent and opaque pixels read the same either way; skipping them leaves their pages
      // unwritten.
      if (alpha != 0 && alpha != 255) row[x] = qUnpremultiply(p);
    }
  }
  // Relabels the pixels without copying them.
  image.reinterpretAsFormat(QImage::Format_ARGB32);
}

}  // namespace lumivane::platform::helper
