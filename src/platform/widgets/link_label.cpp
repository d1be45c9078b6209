/*
 * Shows plain text styled as a link and emits Clicked when the left button is released inside the
 * label's rectangle.
 */
#include "platform/widgets/link_label.h"

#include <QMouseEvent>

namespace lumivane::platform {

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
  setTextFormat(Qt::PlainText);
  QFont f = font();
  f.setBold(true);
  f.setUnderline(true);
  setFont(f);
  QPalette p = palette();
  p.setColor(QPalette::WindowText, Qt::blue);
  setPalette(p);
  setCursor(Qt::PointingHandCursor);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  // Testing the release position lets the user call off a click by moving off the label before
  // letting go.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit Clicked();
}

}  // namespace lumivane::platform
