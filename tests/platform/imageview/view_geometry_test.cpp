/*
 * Tests the widget-free geometry helpers that turn a picture size, a viewport size, a zoom
 * percentage and a scroll offset into a zoom, a displayed size, the picture's rectangle in the
 * viewport and the scroll bars needed.
 */
#include "platform/imageview/view_geometry.h"

#include <gtest/gtest.h>

namespace lumivane::platform {
namespace {

TEST(ViewGeometry, AutoZoomShrinksStretchesOrKeeps) {
  struct Case {
    QSize picture;
    bool shrink, stretch;
    double current, zoom;
  };
  // Every AutoZoom case below is fitted into this 400x300 viewport.
  const QSize area(400, 300);
  // Shrinking reacts when either side is too large, stretching when both sides fit; a picture that
  // needs neither gets 100, both rules off keep the current zoom, and an empty picture gets 100.
  const Case cases[] = {
      {{800, 600}, true, false, 100, 50},  {{800, 300}, true, false, 100, 50},   // wider only
      {{400, 600}, true, false, 100, 50},  {{800, 600}, false, true, 100, 100},  // stretch does not shrink
      {{200, 100}, false, true, 100, 200}, {{200, 300}, false, true, 100, 100},  // touches one side
      {{200, 100}, true, false, 70, 100},  {{800, 600}, false, false, 70, 70},   // both off keep
      {{400, 300}, true, true, 33, 100},   {{0, 0}, true, true, 33, 100},
  };
  // Worked values: 400x600 shrinks by 300/600 to 50%; 200x100 stretches by min(2, 3) to 200%;
  // 200x300 already fills the height, so it stays at 100.
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(AutoZoom(c.picture, area, c.shrink, c.stretch, c.current), c.zoom)
        << c.picture.width() << "x" << c.picture.height() << " " << c.shrink << c.stretch;
  // 1600x900 into 1920x1080 gives 1.2 on both axes, so 120; 6000x4000 gives min(0.32, 0.27), so
  // 27.
  EXPECT_DOUBLE_EQ(FitZoom({1600, 900}, {1920, 1080}), 120);
  EXPECT_DOUBLE_EQ(FitZoom({6000, 4000}, {1920, 1080}), 27);
}

TEST(ViewGeometry, DisplayRectCentresOrScrolls) {
  // 6000 and 4000 at 27% give 1620x1080.
  EXPECT_EQ(DisplaySize({6000, 4000}, 27), QSize(1620, 1080));
  // 10x10 at 0.01% would round to nothing, but the displayed size is kept at least 1x1.
  EXPECT_EQ(DisplaySize({10, 10}, 0.01), QSize(1, 1));
  // Smaller than the viewport: centred, scrolling ignored.
  EXPECT_EQ(PictureRect({200, 100}, {400, 300}, {50, 50}), QRect(100, 100, 200, 100));
  // Larger: shifted by the clamped scroll offset.
  EXPECT_EQ(PictureRect({800, 600}, {400, 300}, {100, 20}), QRect(-100, -20, 800, 600));
  // Each axis is clamped on its own: x 1000 becomes 800 - 400 = 400 and y -5 becomes 0.
  EXPECT_EQ(PictureRect({800, 600}, {400, 300}, {1000, -5}), QRect(-400, 0, 800, 600));
  EXPECT_EQ(ClampScroll({-3, 900}, {800, 600}, {400, 300}), QPoint(0, 300));
}

TEST(ViewGeometry, ScrollBarsOnlyWhenLarger) {
  struct Case {
    QSize display;
    bool horizontal, vertical;
  };
  // With 15-pixel bars one bar can force the other: 401x290 needs a horizontal bar, which leaves
  // 285 rows, so a vertical one too; 390x301 needs a vertical bar, which leaves 385 columns, so a
  // horizontal one too, while 380 still fits.
  const Case cases[] = {{{400, 300}, false, false}, {{401, 100}, true, false}, {{401, 290}, true, true},
                        {{390, 301}, true, true},   {{380, 301}, false, true}, {{900, 900}, true, true}};
  for (const auto& c : cases) {
    const ScrollNeed n = NeededScrollBars(c.display, {400, 300}, 15);
    EXPECT_EQ(n.horizontal, c.horizontal) << c.display.width() << "x" << c.display.height();
    EXPECT_EQ(n.vertical, c.vertical) << c.display.width() << "x" << c.display.height();
  }
}

}  // namespace
}  // namespace lumivane::platform
