#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace lumivane::platform {

// Where a picture goes in a view: pure arithmetic, shared by the view's
// layout and the loader's choice of a reduced decode.

// The zoom, in percent, at which `picture` just fits `area` (both sides
// within it, proportions kept). 100 for an empty picture or area.
double FitZoom(QSize picture, QSize area);

// The zoom a picture change leaves: fitted when the picture is larger than
// the area and autoShrink is on, or smaller on both sides and autoStretch is
// on; 100 when either is on but neither applies; `current` when both are off.
double AutoZoom(QSize picture, QSize area, bool autoShrink, bool autoStretch, double current);

// The picture's size on screen at `zoomPercent`, at least 1 x 1.
QSize DisplaySize(QSize picture, double zoomPercent);

// Which scroll bars a displayed size needs in a client area; a bar takes
// `barExtent` pixels from the other direction, which may call for the other bar.
struct ScrollNeed {
  bool horizontal = false;
  bool vertical = false;
};
ScrollNeed NeededScrollBars(QSize display, QSize client, int barExtent);

// The rectangle of the displayed picture in viewport coordinates: centred
// along a side where it is smaller than the viewport, else shifted by the
// scroll offset (which is clamped into range first).
QRect PictureRect(QSize display, QSize viewport, QPoint scroll);

// The scroll offset clamped to 0..display-viewport on each side.
QPoint ClampScroll(QPoint scroll, QSize display, QSize viewport);

}  // namespace lumivane::platform
