#pragma once

#include <QImage>
#include <QPointF>
#include <QWidget>

namespace lumivane::editor {

// The list editor's preview: one picture, fitted when it is loaded. A left
// click zooms in at the mouse, a right click zooms out, and dragging with
// the left button moves a picture larger than the view.
class PreviewView : public QWidget {
  Q_OBJECT
 public:
  explicit PreviewView(QWidget* parent = nullptr);

  void SetPicture(const QImage& picture);
  const QImage& Picture() const { return picture_; }
  bool IsEmpty() const { return picture_.isNull(); }
  void Clear();
  // Zooms so the whole picture fits the view, never above 100%.
  void Fit();
  // Zoom in percent.
  double Zoom() const { return zoom_; }
  void SetZoom(double percent, QPointF anchor);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QRectF PictureRect() const;
  void KeepInView();

  QImage picture_;
  double zoom_ = 100.0;
  bool fitted_ = false;
  QPointF offset_;  // top-left of the picture in view coordinates
  QPointF pressAt_;
  QPointF pressOffset_;
  bool dragging_ = false;
};

}  // namespace lumivane::editor
