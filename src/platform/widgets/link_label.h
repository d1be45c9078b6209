#pragma once

#include <QLabel>

namespace lumivane::platform {

// A label that reads as a link (blue, bold, underlined, hand cursor) and
// reports a click of the left button released over it.
class LinkLabel : public QLabel {
  Q_OBJECT
 public:
  explicit LinkLabel(const QString& text = QString(), QWidget* parent = nullptr);

 signals:
  void Clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace lumivane::platform
