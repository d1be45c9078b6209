#pragma once

#include <QColor>
#include <QImage>
#include <QList>

class QMainWindow;
class QToolBar;
class QWidget;

namespace lumivane::player {

// Draws a bar, or the window behind its docks, flat in one colour (bars
// without the style's gradient).
void PaintFlat(QWidget* widget, const QColor& colour);

// The docks' background picture: tiled over the window's edges where the
// docks are, and seen through the bars in them. A null picture changes
// nothing; PaintFlat gives the plain colours back.
void SetDockBackground(QMainWindow* window, const QList<QToolBar*>& bars, const QImage& picture);

}  // namespace lumivane::player
