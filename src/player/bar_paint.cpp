/*
 * Paints a window or its toolbars flat in one colour, or lays a picture as the window's brush with
 * the toolbars made transparent over it.
 */
#include "player/bar_paint.h"

#include <QMainWindow>
#include <QPixmap>
#include <QToolBar>

namespace lumivane::player {

void PaintFlat(QWidget* widget, const QColor& colour) {
  // Toolbars also get a style sheet, because the palette alone does not replace the style's own
  // bar background.
  if (qobject_cast<QToolBar*>(widget))
    widget->setStyleSheet(
        QStringLiteral("QToolBar { background-color: %1; border: 0px; }").arg(colour.name()));
  QPalette p = widget->palette();
  p.setColor(QPalette::Window, colour);
  p.setColor(QPalette::Button, colour);
  widget->setPalette(p);
  widget->setAutoFillBackground(true);
}

void SetDockBackground(QMainWindow* window, const QList<QToolBar*>& bars, const QImage& picture) {
  // A null picture leaves the colours that PaintFlat set untouched.
  if (picture.isNull()) return;
  QPalette p = window->palette();
  p.setBrush(QPalette::Window, QBrush(QPixmap::fromImage(picture)));
  window->setPalette(p);
  window->setAutoFillBackground(true);
  for (QToolBar* bar : bars) {
    // This replaces the colour style sheet from PaintFlat, so the window's picture brush shows
    // through the bars; calling PaintFlat again brings the colour back.
    bar->setStyleSheet(QStringLiteral("QToolBar { background: transparent; border: 0px; }"));
    bar->setAutoFillBackground(false);
  }
}

}  // namespace lumivane::player
