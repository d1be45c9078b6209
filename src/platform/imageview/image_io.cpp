/*
 * Loads a picture file into a view and keeps the last outcome, so an unchanged file loaded again
 * with the same options is not decoded again. LoadFromFile builds the LoadOptions and asks
 * LastLoad::Serves whether the kept result still fits. If it does not, it decodes through
 * LoadPicture. Either way the result goes to Take, which copies the metadata into the parameters
 * and hands the view either the picture or a blank.
 */
#include "platform/imageview/image_io.h"

#include <sys/stat.h>

#include <optional>

#include "platform/core/file_name.h"
#include "platform/imageio/failed_pictures.h"
#include "platform/imageio/file_identity.h"
#include "platform/imageio/helper_protocol.h"
#include "platform/imageio/picture_loader.h"
#include "platform/imageview/image_view.h"

namespace lumivane::platform {
namespace {

// Identity of the file on disk, used for cache checks. It is nullopt when stat fails, which keeps
// Serves from ever matching.
std::optional<FileIdentity> StampOf(const QString& path) {
  struct stat st {};
  if (::stat(EncodeFileName(path).constData(), &st) != 0) return std::nullopt;
  return FileIdentity::Of(st);
}

}  // namespace

struct TImageIO::LastLoad {
  QString path;
  FileIdentity stamp;
  bool tryContentDetection, adjustOrientation;
  QColor background;
  LoadedPicture picture;

  // Matches only when the path, the file identity and all three options are the same. A kept
  // failure still serves when its format has no helper argument, or when a failure is remembered
  // for this stamp, format and requested scale.
  bool Serves(const QString& p, const std::optional<FileIdentity>& s, const LoadOptions& o) const {
    if (p != path || !s || !(*s == stamp) || o.tryContentDetection != tryContentDetection ||
        o.adjustJpegOrientation != adjustOrientation || o.background != background)
      return false;
    // A failure of the helper stands while the loader would meet it again:
    // a metafile too costly to draw at one scale is drawn at a smaller one.
    if (!picture.ok())
      return helper_protocol::FormatArgument(picture.format) == nullptr ||
             RememberedFailure(stamp, picture.format, o.minimumScale).has_value();
    // A full-resolution picture serves any scale.
    if (picture.image.size() == picture.fullSize) return true;
    // Decoded reduced: enough while the view needs no more.
    const double held = double(picture.image.width()) / picture.fullSize.width();
    return !o.minimumScale || held >= o.minimumScale(picture.fullSize) * 0.9999;
  }
};

TImageIO::TImageIO(TImageView& view) : view_(view) {}
TImageIO::~TImageIO() = default;

void TIOParams::ResetPictureFields() {
  // JPEG_EnableAdjustOrientation is a setting rather than a picture field, so it survives the
  // reset.
  const bool adjust = JPEG_EnableAdjustOrientation;
  *this = TIOParams();
  JPEG_EnableAdjustOrientation = adjust;
}

bool TImageIO::LoadFromFile(const QString& path, bool tryContentDetection) {
  params_.ResetPictureFields();
  lastError_.clear();
  lastWarning_.clear();
  LoadOptions options;
  options.tryContentDetection = tryContentDetection;
  options.adjustJpegOrientation = params_.JPEG_EnableAdjustOrientation;
  options.background = background_;
  // The scale is asked of the view when the decode runs, so it follows the view's current size and
  // zoom; Serves also checks the kept picture against it afresh.
  options.minimumScale = [this](QSize fullSize) { return view_.NeededScale(fullSize); };
  // The file is stamped before and after the decode. Only a matching pair lets the result be kept;
  // otherwise it is used once and dropped.
  const std::optional<FileIdentity> stamp = StampOf(path);
  if (!last_ || !last_->Serves(path, stamp, options)) {
    last_.reset();
    LoadedPicture loaded = LoadPicture(path, options);
    // A file that changed while it loaded may give another outcome next time.
    if (stamp && StampOf(path) == stamp)
      last_ = std::make_unique<LastLoad>(LastLoad{path, *stamp, options.tryContentDetection,
                                                  options.adjustJpegOrientation, options.background,
                                                  std::move(loaded)});
    else
      return Take(loaded, path, options);
  }
  // Take runs for a kept result too, so the parameters and the view are refreshed on every load.
  return Take(last_->picture, path, options);
}

bool TImageIO::Take(const LoadedPicture& picture, const QString& path, const LoadOptions& options) {
  // The picture fields were reset on entry to LoadFromFile, so a failed load leaves them empty.
  if (!picture.ok()) {
    lastError_ = picture.error;
    view_.Blank();
    return false;
  }
  const PictureMetadata& m = picture.metadata;
  params_.IPTC_Caption = m.iptcCaption;
  params_.TIFF_ImageDescription = m.tiffDescription;
  params_.TGA_Descriptor = m.tgaDescriptor;
  params_.GIF_Comments = m.gifComment;
  params_.PXM_Comments = m.pnmComment;
  params_.EXIF_XPTitle = m.exifXPTitle;
  params_.EXIF_Orientation = m.exifOrientation;
  params_.OriginalSize = picture.fullSize;
  params_.FileType = picture.format;
  lastWarning_ = picture.warning;
  view_.SetLoadedPicture(picture, path, options);
  return true;
}

}  // namespace lumivane::platform
