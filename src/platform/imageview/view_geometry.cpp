/*
 * Pure arithmetic for placing a picture in a view: the zoom that fits it, the zoom an automatic
 * fit leaves, its size on screen, which scroll bars it needs, and where it lands. PictureRect
 * clamps through ClampScroll, so callers may pass any offset.
 */
#include "platform/imageview/view_geometry.h"

#include <algorithm>
#include <cmath>

namespace lumivane::platform {

// The smaller of the two side ratios makes both sides fit; a 2000 x 1000 picture in 800 x 600
// gives min(0.4, 0.6), so 40 %.
double FitZoom(QSize picture, QSize area) {
  if (picture.isEmpty() || area.isEmpty()) return 100.0;
  return 100.0 * std::min(double(area.width()) / picture.width(), double(area.height()) / picture.height());
}

double AutoZoom(QSize picture, QSize area, bool autoShrink, bool autoStretch, double current) {
  if (!autoShrink && !autoStretch) return current;
  if (picture.isEmpty() || area.isEmpty()) return 100.0;
  // A picture equal to the area on one side and smaller on the other is neither larger nor
  // smaller, so it gets 100 %.
  const bool larger = picture.width() > area.width() || picture.height() > area.height();
  const bool smaller = picture.width() < area.width() && picture.height() < area.height();
  if ((larger && autoShrink) || (smaller && autoStretch)) return FitZoom(picture, area);
  return 100.0;
}

QSize DisplaySize(QSize picture, double zoomPercent) {
  if (picture.isEmpty()) return {};
  const double f = zoomPercent / 100.0;
  // Rounded to the nearest pixel and then at least 1, so a tiny zoom never yields an empty size; 3
  // x 3 at 10 % gives 1 x 1.
  return {std::max(1, int(std::lround(picture.width() * f))),
          std::max(1, int(std::lround(picture.height() * f)))};
}

ScrollNeed NeededScrollBars(QSize display, QSize client, int barExtent) {
  ScrollNeed need;
  need.horizontal = display.width() > client.width();
  need.vertical = display.height() > client.height();
  // A bar narrows the other side, which may now need its own bar.
  if (need.horizontal && !need.vertical) need.vertical = display.height() > client.height() - barExtent;
  // One recheck per side is enough: display 790 x 610 in 800 x 600 with 17-pixel bars needs a
  // vertical bar, which leaves 783 wide, so a horizontal one too.
  if (need.vertical && !need.horizontal) need.horizontal = display.width() > client.width() - barExtent;
  return need;
}

QPoint ClampScroll(QPoint scroll, QSize display, QSize viewport) {
  return {std::clamp(scroll.x(), 0, std::max(0, display.width() - viewport.width())),
          std::clamp(scroll.y(), 0, std::max(0, display.height() - viewport.height()))};
}

QRect PictureRect(QSize display, QSize viewport, QPoint scroll) {
  const QPoint s = ClampScroll(scroll, display, viewport);
  // A side that fits is centred, with integer halving; otherwise the picture moves left or up by
  // the clamped offset.
  const int x = display.width() <= viewport.width() ? (viewport.width() - display.width()) / 2 : -s.x();
  const int y = display.height() <= viewport.height() ? (viewport.height() - display.height()) / 2 : -s.y();
  return {QPoint(x, y), display};
}

}  // namespace lumivane::platform
