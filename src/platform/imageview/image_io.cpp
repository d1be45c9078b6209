#include "platform/imageview/image_io.h"

#include "platform/imageio/picture_loader.h"
#include "platform/imageview/image_view.h"

namespace lumivane::platform {

void TIOParams::ResetPictureFields() {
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
  options.minimumScale = [this](QSize fullSize) { return view_.NeededScale(fullSize); };
  const LoadedPicture picture = LoadPicture(path, options);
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
