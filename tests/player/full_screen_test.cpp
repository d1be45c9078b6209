// Full screen on and off, and the cursor that hides in it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QToolBar>

#include "platform/core/vcl_timer.h"
#include "platform/imageview/image_view.h"
#include "show_fixture.h"
#include "support/qt_printers.h"

namespace lumivane::player {
namespace {

using test_support::FakeDriver;
using test_support::ShowFixture;

// The cursor the whole screen shows: none set, or the override's shape.
std::optional<Qt::CursorShape> ScreenCursor() {
  if (const QCursor* c = QGuiApplication::overrideCursor()) return c->shape();
  return std::nullopt;
}

class FullScreen : public ::testing::Test {
 protected:
  FullScreen() {
    f_.state().SlideList = f_.MakePictures(3);
    f_.w().show();
    f_.w().setGeometry(50, 60, 700, 500);
    f_.w().ShowSlide();
  }
  ~FullScreen() override { EXPECT_FALSE(ScreenCursor()) << "the screen's cursor stayed set"; }
  TFormMain& w() { return f_.w(); }
  void MoveMouse(int x, int y) {
    QMouseEvent move(QEvent::MouseMove, QPointF(x, y), w().ImageView1->mapToGlobal(QPointF(x, y)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w().ImageView1, &move);
  }
  bool CursorHidden() {
    return w().ImageView1->cursor().shape() == Qt::BlankCursor && ScreenCursor() == Qt::BlankCursor;
  }
  ShowFixture f_;
};

TEST_F(FullScreen, OnAndOffRestoresTheWindow) {
  FakeDriver driver;
  driver.Attach(w());
  driver.running = true;
  const QRect normal = w().geometry();
  w().ButtonFullscrClick();
  EXPECT_EQ(driver.aborts, 1);  // a running transition is cut short first
  EXPECT_TRUE(w().InFullScreen());
  EXPECT_TRUE(w().isFullScreen());
  EXPECT_TRUE(w().TBToolbar1->isHidden());
  EXPECT_EQ(f_.state().NormalBounds, normal);
  // Hidden over the whole screen; the display that follows sets the view's own.
  EXPECT_EQ(ScreenCursor(), Qt::BlankCursor);
  EXPECT_TRUE(w().TimerHideCursor->Enabled());
  EXPECT_EQ(driver.prepares, 1);  // the slide is shown again

  w().FullNormalScreenClick();
  EXPECT_FALSE(w().InFullScreen());
  EXPECT_FALSE(w().isFullScreen());
  EXPECT_TRUE(w().TBToolbar1->isVisibleTo(&w()));
  EXPECT_EQ(w().geometry(), normal);
  EXPECT_EQ(w().ImageView1->cursor().shape(), Qt::ArrowCursor);
  EXPECT_FALSE(ScreenCursor());
  EXPECT_FALSE(w().TimerHideCursor->Enabled());
  EXPECT_EQ(driver.prepares, 2);

  // The popup menu's command switches both ways.
  w().FullNormalScreen->trigger();
  EXPECT_TRUE(w().InFullScreen());
  w().FullNormalScreen->trigger();
  EXPECT_FALSE(w().InFullScreen());
}

TEST_F(FullScreen, LeavingBringsTheStartItemInLineWithTheShow) {
  for (const bool timed : {true, false}) {
    w().ButtonFullscrClick();
    f_.settings().Timed = timed;
    // The item shows the other state.
    w().ButtonStart->setText(timed ? "Start" : "Stop");
    TFormMain::SetImageIndex(w().ButtonStart, timed ? 10 : 9);
    w().FullNormalScreenClick();
    EXPECT_EQ(w().ButtonStart->text(), timed ? "Stop" : "Start");
    EXPECT_EQ(f_.settings().Timed, timed);
    EXPECT_EQ(w().Timer1->Enabled(), timed);
  }
}

TEST_F(FullScreen, SidewaysMoveShowsTheCursorAndTheTimerHidesItAgain) {
  w().ButtonFullscrClick();
  MoveMouse(100, 100);
  // Until the hide timer's tick the view keeps the cursor the display gave it.
  MoveMouse(200, 100);
  EXPECT_EQ(ScreenCursor(), Qt::BlankCursor);
  w().TimerHideCursorTimer();
  ASSERT_TRUE(CursorHidden());
  // Up and down, however far: still hidden; five pixels sideways: too.
  MoveMouse(200, 400);
  MoveMouse(200, 5);
  MoveMouse(205, 5);
  EXPECT_TRUE(CursorHidden());
  // Six pixels to the left.
  MoveMouse(199, 5);
  EXPECT_EQ(w().ImageView1->cursor().shape(), Qt::ArrowCursor);
  EXPECT_FALSE(ScreenCursor());
  EXPECT_TRUE(w().TimerHideCursor->Enabled());
  // The hide timer's tick.
  w().TimerHideCursorTimer();
  EXPECT_TRUE(CursorHidden());
  EXPECT_EQ(f_.state().LastMouseX, 199);
  // Each display gives the view its cursor again; the screen's stays hidden.
  w().ButtonRightClick();
  EXPECT_EQ(ScreenCursor(), Qt::BlankCursor);
  w().FullNormalScreenClick();
}

TEST_F(FullScreen, CursorStaysInTheNormalWindow) {
  MoveMouse(10, 10);
  MoveMouse(300, 10);
  w().TimerHideCursorTimer();
  EXPECT_FALSE(ScreenCursor());
  EXPECT_NE(w().ImageView1->cursor().shape(), Qt::BlankCursor);
}

TEST_F(FullScreen, TheViewsMenuShowsTheCursorWhileItIsOpen) {
  w().ButtonFullscrClick();
  ASSERT_EQ(ScreenCursor(), Qt::BlankCursor);
  emit w().PopupMenu2->aboutToShow();
  EXPECT_EQ(ScreenCursor(), Qt::ArrowCursor);
  emit w().PopupMenu2->aboutToHide();
  EXPECT_EQ(ScreenCursor(), Qt::BlankCursor);
  w().FullNormalScreenClick();
}

TEST_F(FullScreen, StartsFromTheCommandLineSwitchOnce) {
  ShowFixture g({f_.folder(), "/fullscr"});
  g.MakePictures(2);
  g.w().show();
  g.w().FormActivate();
  EXPECT_TRUE(g.w().InFullScreen());
  g.w().FullNormalScreenClick();
  g.w().FormActivate();  // after a dialog
  EXPECT_FALSE(g.w().InFullScreen());
}

}  // namespace
}  // namespace lumivane::player
