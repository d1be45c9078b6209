#include "dialogs/options_preview.h"

#include "platform/imageview/image_proc.h"

// The resources live in this library; a static library has to register them itself.
static void InitPreviewResources() { Q_INIT_RESOURCE(preview); }

namespace lumivane::dialogs {

QImage PreviewPhoto(int n) {
  static const bool registered = (InitPreviewResources(), true);
  (void)registered;
  return QImage(n == 1 ? QStringLiteral(":/preview/PHOTO_1.png") : QStringLiteral(":/preview/PHOTO_2.png"))
      .convertToFormat(QImage::Format_RGB32);
}

PreviewImageView::PreviewImageView(QWidget* parent) : platform::TImageView(parent) {
  SetScrollBarsAllowed(false);
  SetInteraction(platform::MouseInteraction::None);
  SetZoomFilter(platform::rfFastLinear);
  SetBackground(palette().color(QPalette::Window));
}

void PreviewImageView::LoadPicture(const QImage& picture) {
  SetBitmap(picture);
  // The picture takes the view's width; its height follows.
  Proc().Resample(width(), -1, ZoomFilter());
}

}  // namespace lumivane::dialogs
