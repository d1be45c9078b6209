/*
 * Tests the picture viewer widget: zoom arithmetic under the automatic shrink and stretch rules,
 * centring and scrolling, scroll-bar visibility and dragging, off-screen rendering that must match
 * the screen, paint locking, signals and input forwarding. Most tests size the widget, set a
 * bitmap and then read Zoom, PictureRect or ScrollPosition. Others compare RenderView with a grab
 * of the shown widget. Tests that depend on a resize call show() first.
 */
#include "platform/imageview/image_view.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "platform/imageview/image_proc.h"

namespace lumivane::platform {
namespace {

// An opaque picture of one colour, for tests where only size and zoom matter.
QImage Solid(int w, int h, QRgb colour) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

// A picture whose every pixel differs, so any shift or scaling shows.
QImage Ramp(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, (x + y) % 256));
  return image;
}

// Grabs what the widget painted and converts it to RGB32 so it can be compared with rendered
// images pixel for pixel.
QImage Grab(QWidget& w) { return w.grab().toImage().convertToFormat(QImage::Format_RGB32); }

TEST(TImageView, FitAndZoomArithmetic) {
  TImageView view;
  view.resize(400, 300);
  view.show();  // a hidden widget learns of a resize only when shown
  view.SetAutoShrink(true);
  view.SetBitmap(Solid(800, 600, 0xff808080));
  // 800x600 in 400x300 halves on both axes, so shrinking gives 50% and the picture fills the whole
  // view.
  EXPECT_DOUBLE_EQ(view.Zoom(), 50);
  EXPECT_EQ(view.PictureRect(), QRect(0, 0, 400, 300));

  view.SetAutoStretch(true);
  view.SetBitmap(Solid(100, 50, 0xff808080));
  // Stretching 100x50 into 400x300 takes the smaller ratio, min(4, 6) = 4, so 400% and 400x200,
  // centred vertically at (300 - 200) / 2 = 50.
  EXPECT_DOUBLE_EQ(view.Zoom(), 400);
  EXPECT_EQ(view.PictureRect(), QRect(0, 50, 400, 200));

  // Zoom commands switch the automatic rules off first, as the player does.
  view.SetAutoShrink(false);
  view.SetAutoStretch(false);
  view.SetZoom(100);
  // Two steps of √2 from 100 reach 200 only up to floating-point error, hence the tolerance below.
  view.SetZoom(view.Zoom() * 1.4142135623730951);
  view.SetZoom(view.Zoom() * 1.4142135623730951);
  EXPECT_NEAR(view.Zoom(), 200, 1e-9);
  view.SetBitmap(Solid(1000, 1000, 0xff808080));
  EXPECT_NEAR(view.Zoom(), 200, 1e-9) << "no automatic rule: the zoom stays";
  view.Fit();
  // Fit takes the smaller ratio for 1000x1000 in 400x300, min(0.4, 0.3), so 30%.
  EXPECT_DOUBLE_EQ(view.Zoom(), 30);
  view.resize(500, 300);
  EXPECT_DOUBLE_EQ(view.Zoom(), 30) << "Fit is not a rule; resizing keeps the zoom";
  view.SetAutoShrink(true);
  EXPECT_DOUBLE_EQ(view.Zoom(), 30);
  view.resize(1000, 500);
  // With shrinking back on, a resize applies it again: 1000x1000 in 1000x500 gives min(1, 0.5), so
  // 50%.
  EXPECT_DOUBLE_EQ(view.Zoom(), 50);
}

TEST(TImageView, ZoomKeepsTheCentreAndScrollsOnlyWhenLarger) {
  TImageView view;
  view.SetScrollBarsAllowed(false);
  view.resize(200, 100);
  view.SetBitmap(Ramp(200, 100));
  EXPECT_EQ(view.PictureRect(), QRect(0, 0, 200, 100));
  view.SetZoom(200);
  // At 200% the display is 400x200 on a 200x100 viewport; centring puts its corner at (-100, -50).
  EXPECT_EQ(view.PictureRect(), QRect(-100, -50, 400, 200)) << "the centre stays at the centre";
  view.SetScrollPosition({1000, 1000});
  // The scroll offset is clamped to display size minus viewport size: 400 - 200 = 200 and 200 -
  // 100 = 100.
  EXPECT_EQ(view.ScrollPosition(), QPoint(200, 100));
  view.SetZoom(50);
  // At 50% the 100x50 picture is smaller than the view, so it is centred at ((200 - 100) / 2, (100
  // - 50) / 2) and the scroll offset drops back to zero.
  EXPECT_EQ(view.PictureRect(), QRect(50, 25, 100, 50));
  EXPECT_EQ(view.ScrollPosition(), QPoint(0, 0));
}

TEST(TImageView, ScrollBarsAndDragOnlyForALargerPicture) {
  TImageView view;
  view.resize(200, 100);
  view.show();
  view.SetBitmap(Ramp(150, 80));
  // Counts the visible child widgets, taken here to be the scroll bars.
  auto bars = [&] {
    int visible = 0;
    for (auto* bar : view.findChildren<QWidget*>()) visible += bar->isVisible();
    return visible;
  };
  EXPECT_EQ(bars(), 0);
  view.SetZoom(400);
  // 150x80 at 400% displays as 600x320, larger than 200x100 on both axes, so both bars appear.
  EXPECT_EQ(bars(), 2);
  const QPoint before = view.ScrollPosition();
  QTest::mousePress(&view, Qt::LeftButton, {}, {50, 40});
  QMouseEvent move(QEvent::MouseMove, QPointF(30, 30), QPointF(30, 30), Qt::NoButton, Qt::LeftButton, {});
  QCoreApplication::sendEvent(&view, &move);
  QTest::mouseRelease(&view, Qt::LeftButton, {}, {30, 30});
  // The pointer moved by (-20, -10) from (50, 40) to (30, 30), and the scroll offset moves the
  // opposite way, so the picture follows the pointer.
  EXPECT_EQ(view.ScrollPosition(), before + QPoint(20, 10));
  view.SetScrollBarsAllowed(false);
  EXPECT_EQ(bars(), 0);
  view.SetZoom(50);
  const QPoint still = view.ScrollPosition();
  QTest::mousePress(&view, Qt::LeftButton, {}, {50, 40});
  QCoreApplication::sendEvent(&view, &move);
  // At 50% the picture is smaller than the view, so the same drag must leave the scroll offset
  // where it was.
  EXPECT_EQ(view.ScrollPosition(), still);
}

TEST(TImageView, RenderedViewEqualsTheScreen) {
  TImageView view;
  view.resize(320, 200);
  view.SetScrollBarsAllowed(false);
  view.SetBackground(QColor(155, 205, 255));
  view.SetGradientEndColor(QColor(20, 40, 60));
  view.SetBackgroundStyle(iebsGradient);
  view.SetWallpaper(Ramp(37, 23));
  view.SetZoomFilter(rfLanczos3);
  view.SetBitmap(Ramp(90, 70));
  view.SetZoom(170);
  view.show();
  // For each wallpaper style, the off-screen rendering with gradient, wallpaper and Lanczos zoom
  // filter must equal the screen exactly.
  for (const TIEWallpaperStyle style : {iewoTile, iewoStretch, iewoNormal}) {
    view.SetWallpaperStyle(style);
    const QImage rendered = view.RenderView();
    ASSERT_EQ(rendered.size(), QSize(320, 200));
    EXPECT_EQ(Grab(view), rendered) << "wallpaper style " << style;
  }
  // The gradient runs from the background colour down to the end colour.
  view.SetWallpaper({});
  view.SetBitmap({});
  const QImage plain = view.RenderView();
  EXPECT_EQ(plain.pixel(5, 0), QColor(155, 205, 255).rgb());
  // The bottom row is near the end colour, whose red is 20.
  EXPECT_LT(qRed(plain.pixel(5, 199)), 30);
}

TEST(TImageView, FramesStayUntilUpdate) {
  TImageView view;
  view.resize(64, 48);
  view.SetBackground(Qt::white);
  view.SetBitmap(Solid(64, 48, 0xff0000ff));
  view.show();
  const QImage own = view.RenderView();
  EXPECT_EQ(Grab(view), own);
  view.LockPaint();
  // While locked, the widget shows the frame given to PaintFrame instead of its own content.
  view.PaintFrame(Solid(64, 48, 0xffff0000));
  EXPECT_EQ(Grab(view).pixel(10, 10), 0xffff0000u);
  view.SetZoom(200);  // changes while locked do not show
  EXPECT_EQ(Grab(view).pixel(10, 10), 0xffff0000u);
  view.NPUnlockPaint();
  EXPECT_FALSE(view.PaintLocked());
  EXPECT_EQ(Grab(view).pixel(10, 10), 0xffff0000u) << "the last frame stays after the unlock";
  // Only Update brings back the view's own content after the lock ends.
  view.Update();
  EXPECT_EQ(Grab(view).pixel(10, 10), 0xff0000ffu);
  // Locks nest.
  view.LockPaint();
  view.LockPaint();
  view.NPUnlockPaint();
  EXPECT_TRUE(view.PaintLocked());
  view.NPUnlockPaint();
  // This third unlock has no lock left to undo, and the view must still end up unlocked.
  view.NPUnlockPaint();
  EXPECT_FALSE(view.PaintLocked());
}

TEST(TImageView, ResizeAndBlankAreAnnounced) {
  TImageView view;
  QSignalSpy resized(&view, &TImageView::Resized);
  QSignalSpy blanked(&view, &TImageView::Blanked);
  view.show();
  // Drops the resize signals that show() may have caused, so only the explicit resize is counted.
  resized.clear();
  view.resize(100, 80);
  EXPECT_EQ(resized.count(), 1);
  view.SetBackground(Qt::green);
  view.SetBitmap(Solid(10, 10, 0xffff0000));
  EXPECT_FALSE(view.IsEmpty());
  // Clear keeps the bitmap's size but paints it in the background colour, while Blank empties the
  // view and emits Blanked once.
  view.Clear();
  EXPECT_EQ(view.Bitmap().size(), QSize(10, 10));
  EXPECT_EQ(view.Bitmap().pixel(3, 3), QColor(Qt::green).rgb());
  view.Blank();
  EXPECT_TRUE(view.IsEmpty());
  EXPECT_EQ(blanked.count(), 1);
  EXPECT_EQ(view.RenderView().pixel(50, 40), QColor(Qt::green).rgb());
}

TEST(TImageView, DrawingOnTheBitmapShowsAfterUpdate) {
  TImageView view;
  view.resize(40, 30);
  view.SetBackground(Qt::black);
  view.SetBitmap(Solid(40, 30, 0xffffffff));
  view.RenderView();  // fills the caches
  // IEBitmap returns a reference to the view's own image, so this assignment and the painting
  // below change it directly; Update makes the view take up the new size.
  QImage& canvas = view.IEBitmap();
  canvas = Solid(80, 60, 0xff00ff00);  // a new size, as a grid slide sets it
  QPainter(&canvas).fillRect(0, 0, 40, 30, Qt::red);
  view.Update();
  EXPECT_EQ(view.PictureSize(), QSize(80, 60));
  view.Fit();
  const QImage shown = view.RenderView();
  // After Fit, 80x60 in 40x30 is shown at 50%, so (5, 5) lands in the red top-left corner and (35,
  // 25) maps to (70, 50) in the green part.
  EXPECT_EQ(shown.pixel(5, 5), 0xffff0000u);
  EXPECT_EQ(shown.pixel(35, 25), 0xff00ff00u);
}

TEST(TImageView, KeysAndMouseMovesAreForwarded) {
  TImageView view;
  view.resize(50, 50);
  view.show();
  QSignalSpy keys(&view, &TImageView::KeyDown);
  QSignalSpy special(&view, &TImageView::SpecialKey);
  QSignalSpy moves(&view, &TImageView::MouseMoved);
  // Each key with whether SpecialKey must also fire: arrow, page and End keys do; Space, Escape
  // and letter keys do not.
  const std::pair<Qt::Key, bool> cases[] = {{Qt::Key_Left, true},    {Qt::Key_PageDown, true},
                                            {Qt::Key_End, true},     {Qt::Key_Space, false},
                                            {Qt::Key_Escape, false}, {Qt::Key_A, false}};
  for (const auto& [key, isSpecial] : cases) {
    keys.clear();
    special.clear();
    QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
    QCoreApplication::sendEvent(&view, &press);
    ASSERT_EQ(keys.count(), 1) << key;
    // KeyDown carries the key code and the modifiers as its first two arguments.
    EXPECT_EQ(keys[0][0].toInt(), key);
    EXPECT_EQ(keys[0][1].value<Qt::KeyboardModifiers>(), Qt::ControlModifier);
    EXPECT_EQ(special.count(), isSpecial ? 1 : 0) << key;
  }
  QTest::mouseMove(&view, {17, 23});
  ASSERT_GE(moves.count(), 1);
  EXPECT_EQ(moves.last()[0].toInt(), 17);
  EXPECT_EQ(moves.last()[1].toInt(), 23);
}

TEST(TImageView, ClickZoomWhenAsked) {
  TImageView view;
  view.resize(100, 100);
  view.SetBitmap(Ramp(100, 100));
  QTest::mouseClick(&view, Qt::LeftButton, {}, {50, 50});
  // In the default interaction mode a click does not change the zoom.
  EXPECT_DOUBLE_EQ(view.Zoom(), 100) << "scrolling only by default";
  view.SetInteraction(MouseInteraction::ZoomScroll);
  QTest::mouseClick(&view, Qt::LeftButton, {}, {50, 50});
  // In ZoomScroll mode a left click zooms in by √2, and the right click below zooms out by the
  // same factor back to 100%.
  EXPECT_NEAR(view.Zoom(), 141.42, 0.01);
  QTest::mouseClick(&view, Qt::RightButton, {}, {50, 50});
  EXPECT_NEAR(view.Zoom(), 100, 1e-9);
}

}  // namespace
}  // namespace lumivane::platform
