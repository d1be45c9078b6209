#pragma once

#include <QColor>
#include <QSize>
#include <QString>
#include <memory>

#include "platform/imageio/picture_formats.h"

namespace lumivane::platform {

class TImageView;
struct LoadedPicture;
struct LoadOptions;

// Loader parameters: what to do while loading, and what the picture last
// loaded carried. Every load resets the picture fields, also a failed one.
struct TIOParams {
  // Turn JPEGs upright by their EXIF orientation.
  bool JPEG_EnableAdjustOrientation = false;

  QString IPTC_Caption;           // IPTC record 2, dataset 120
  QString TIFF_ImageDescription;  // TIFF ImageDescription
  QString TGA_Descriptor;         // the Targa image ID
  QString GIF_Comments;           // the first GIF comment
  QString PXM_Comments;           // the first comment of a PBM/PGM/PPM header
  QString EXIF_XPTitle;           // EXIF XPTitle
  int EXIF_Orientation = 0;       // 1..8, 0 when absent
  QSize OriginalSize;             // full-resolution size, upright
  PictureFormat FileType = PictureFormat::Unknown;

  void ResetPictureFields();
};

// The loader of a view: decodes a file into the view's picture.
//
// A JPEG larger than the view shows it is decoded reduced (libjpeg-turbo's
// DCT scaling) at the smallest scale that covers the view in either
// orientation when the view fits pictures, or the zoom otherwise; the view
// reloads at full resolution when the user zooms past it. Views never shown
// nor resized get full resolution.
class TImageIO {
 public:
  explicit TImageIO(TImageView& view);
  ~TImageIO();

  TIOParams& Params() { return params_; }
  const TIOParams& Params() const { return params_; }

  // Transparent parts of pictures are blended onto this colour.
  QColor Background() const { return background_; }
  void SetBackground(const QColor& colour) { background_ = colour; }

  // Loads `path` into the view: by its extension, and by its content when
  // tryContentDetection is set and the extension is unknown or plainly
  // wrong. Returns false when nothing could be decoded; the view is then
  // blank and LastError() says why. Never throws. The same file, unchanged,
  // loaded again with the same settings is not decoded again (a slide shown
  // once more after opening, or after a resize): the last outcome stands.
  bool LoadFromFile(const QString& path, bool tryContentDetection = true);
  const QString& LastError() const { return lastError_; }
  // Set when the picture loaded with trouble (a file cut short...).
  const QString& LastWarning() const { return lastWarning_; }

 private:
  bool Take(const LoadedPicture& picture, const QString& path, const LoadOptions& options);

  TImageView& view_;
  TIOParams params_;
  QColor background_ = Qt::white;
  QString lastError_;
  QString lastWarning_;
  struct LastLoad;
  std::unique_ptr<LastLoad> last_;
};

}  // namespace lumivane::platform
