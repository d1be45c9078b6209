#pragma once

#include <QByteArrayView>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <functional>

#include "platform/imageio/picture_formats.h"

namespace lumivane::platform {

// The largest picture the loader hands out, in pixels (256 MB at 32 bits).
// Larger JPEGs are decoded reduced to fit; other formats fail.
inline constexpr qint64 kMaxPicturePixels = qint64(64) * 1024 * 1024;

// Text fields a picture file can carry. Each is empty when the file has none.
struct PictureMetadata {
  QString iptcCaption;      // IPTC record 2, dataset 120
  QString tiffDescription;  // TIFF ImageDescription
  QString tgaDescriptor;    // Targa image ID field
  QString gifComment;       // first GIF comment extension
  QString pnmComment;       // first comment of a portable any-map header
  QString exifXPTitle;      // EXIF XPTitle (UCS-2 in the file)
  int exifOrientation = 0;  // EXIF orientation 1..8, 0 when absent
};

struct LoadOptions {
  // When the name's extension is unknown, or the content plainly belongs to
  // another format, choose the decoder by the content.
  bool tryContentDetection = true;
  // Turn JPEGs upright by their EXIF orientation.
  bool adjustJpegOrientation = false;
  // Transparent parts of the picture are blended onto this colour.
  QColor background = Qt::white;
  // Given the picture's full-resolution size (upright), the smallest scale
  // (1 = full resolution) that is still enough for the caller. Formats that
  // can decode reduced (JPEG) use the smallest reduction that reaches it.
  // Unset: full resolution.
  std::function<double(QSize fullSize)> minimumScale;
};

// The outcome of one load. On failure image is null and error says why.
struct LoadedPicture {
  QImage image;    // Format_RGB32, opaque
  QSize fullSize;  // size at full resolution, upright; image.size() unless reduced
  PictureFormat format = PictureFormat::Unknown;
  PictureMetadata metadata;
  QString error;
  QString warning;  // decoded, but with trouble (data ended early...)
  bool ok() const { return !image.isNull(); }
};

// Loads a picture file: by its extension, by content when options allow.
// Never throws; bad input of any kind gives a result with an error.
LoadedPicture LoadPicture(const QString& path, const LoadOptions& options = {});

// Decodes bytes already in memory; formatByName is what the file's name
// says (Unknown when nothing).
LoadedPicture DecodePicture(QByteArrayView bytes, PictureFormat formatByName,
                            const LoadOptions& options = {});

}  // namespace lumivane::platform
