/*
 * Shows one picture, kept as a zoom in percent and the offset of the picture's top-left in view
 * coordinates, from which PictureRect derives the drawn rectangle. Fit chooses the zoom that shows
 * the whole picture centred and stays in force across resizes until SetZoom clears it. A press
 * records the point and the offset; a left-button move past the threshold drags, a left release
 * without a drag zooms in by one step at the pointer, and a right press zooms out. After each
 * zoom, drag and resize, KeepInView bounds the offset.
 */
#include "editor/preview_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace lumivane::editor {
namespace {
constexpr double kZoomStep = 1.25;
constexpr double kMinZoom = 1.0;
constexpr double kMaxZoom = 3200.0;
// Manhattan distance in pixels below which a left press still counts as a click.
constexpr int kDragThreshold = 4;
}  // namespace

PreviewView::PreviewView(QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Dark);
  setMinimumSize(120, 90);
}

void PreviewView::SetPicture(const QImage& picture) {
  picture_ = picture;
  Fit();
}

void PreviewView::Clear() {
  picture_ = QImage();
  update();
}

void PreviewView::Fit() {
  fitted_ = true;
  if (picture_.isNull() || width() <= 0 || height() <= 0) {
    update();
    return;
  }
  // An 800x600 picture in a 400x400 view gives sx 50 and sy 66.7, so the zoom is 50 and the offset
  // (0, 50).
  const double sx = 100.0 * width() / picture_.width();
  const double sy = 100.0 * height() / picture_.height();
  zoom_ = std::min({sx, sy, 100.0});
  offset_ = QPointF((width() - picture_.width() * zoom_ / 100.0) / 2,
                    (height() - picture_.height() * zoom_ / 100.0) / 2);
  update();
}

void PreviewView::SetZoom(double percent, QPointF anchor) {
  if (picture_.isNull()) return;
  fitted_ = false;
  const double z = std::clamp(percent, kMinZoom, kMaxZoom);
  // The picture point under the anchor stays under it.
  const QPointF onPicture = (anchor - offset_) / (zoom_ / 100.0);
  zoom_ = z;
  offset_ = anchor - onPicture * (zoom_ / 100.0);
  KeepInView();
  update();
}

QRectF PreviewView::PictureRect() const {
  return QRectF(offset_, QSizeF(picture_.width(), picture_.height()) * (zoom_ / 100.0));
}

void PreviewView::KeepInView() {
  // Smaller than the view on an axis: centred there; larger: no gap at the edges.
  const QRectF r = PictureRect();
  auto place = [](double pos, double size, double view) {
    if (size <= view) return (view - size) / 2;
    // A 1000-wide picture in a 400-wide view keeps its x offset between -600 and 0.
    return std::clamp(pos, view - size, 0.0);
  };
  offset_ = QPointF(place(r.x(), r.width(), width()), place(r.y(), r.height(), height()));
}

void PreviewView::paintEvent(QPaintEvent*) {
  if (picture_.isNull()) return;
  QPainter p(this);
  // Smoothing only when shrinking; enlarged pixels stay sharp.
  p.setRenderHint(QPainter::SmoothPixmapTransform, zoom_ < 100.0);
  p.drawImage(PictureRect(), picture_);
}

void PreviewView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (fitted_)
    Fit();
  else
    KeepInView();
}

void PreviewView::mousePressEvent(QMouseEvent* event) {
  pressAt_ = event->position();
  pressOffset_ = offset_;
  dragging_ = false;
  // Zoom out acts on the press itself, while zoom in waits for the left release.
  if (event->button() == Qt::RightButton) SetZoom(zoom_ / kZoomStep, event->position());
}

void PreviewView::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton) || picture_.isNull()) return;
  const QPointF moved = event->position() - pressAt_;
  if (!dragging_ && moved.manhattanLength() < kDragThreshold) return;
  dragging_ = true;
  // The drag is measured from the offset at the press, not added up move by move.
  offset_ = pressOffset_ + moved;
  KeepInView();
  update();
}

void PreviewView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && !dragging_) SetZoom(zoom_ * kZoomStep, event->position());
  dragging_ = false;
}

}  // namespace lumivane::editor
