// PNG, BMP (with its RLE forms) and ICO/CUR through Qt's own readers, which
// are complete for these formats.
#include <QBuffer>
#include <QImageReader>

#include "platform/imageio/decoders.h"

namespace lumivane::platform::decoders {

void DecodeWithQt(QByteArrayView data, const char* qtFormat, LoadedPicture& out) {
  QByteArray bytes = QByteArray::fromRawData(data.data(), data.size());
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, qtFormat);
  reader.setAutoTransform(false);
  // Our own size check decides; Qt's default cap is lower than ours.
  reader.setAllocationLimit(int(kMaxPicturePixels * 4 / (1024 * 1024)) + 1);
  const bool icon = qstrcmp(qtFormat, "ico") == 0;
  if (icon) {
    // An icon holds several sizes: show the largest.
    int best = -1;
    qint64 bestArea = 0;
    const int count = std::min(reader.imageCount(), 256);
    for (int i = 0; i < count; ++i) {
      if (!reader.jumpToImage(i)) break;
      const QSize s = reader.size();
      const qint64 area = qint64(s.width()) * s.height();
      if (area > bestArea) best = i, bestArea = area;
    }
    if (best >= 0) reader.jumpToImage(best);
  }
  const QSize size = reader.size();
  if (size.isValid() && !CheckSize(size.width(), size.height(), out)) return;
  QImage image;
  if (!reader.read(&image) || image.isNull()) {
    if (out.error.isEmpty()) out.error = reader.errorString();
    return;
  }
  if (!CheckSize(image.width(), image.height(), out)) return;
  out.image = image;
}

}  // namespace lumivane::platform::decoders
