#include "dialogs/options_preview.h"

#include <QPainter>

// The resources live in this library; a static library has to register them itself.
static void InitPreviewResources() { Q_INIT_RESOURCE(preview); }

namespace lumivane::dialogs {

QImage PreviewPhoto(int n) {
  static const bool registered = (InitPreviewResources(), true);
  (void)registered;
  return QImage(n == 1 ? QStringLiteral(":/preview/PHOTO_1.png") : QStringLiteral(":/preview/PHOTO_2.png"))
      .convertToFormat(QImage::Format_RGB32);
}

StillPreviewView::StillPreviewView(QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(true);
  setMinimumSize(160, 120);
}

void StillPreviewView::LoadPicture(const QImage& picture) {
  picture_ =
      picture.isNull() || width() <= 0 ? picture : picture.scaledToWidth(width(), Qt::SmoothTransformation);
}

void StillPreviewView::paintEvent(QPaintEvent*) {
  if (picture_.isNull()) return;
  QPainter p(this);
  // A picture smaller than the view sits in its middle.
  p.drawImage(QPoint((width() - picture_.width()) / 2, (height() - picture_.height()) / 2), picture_);
}

}  // namespace lumivane::dialogs
