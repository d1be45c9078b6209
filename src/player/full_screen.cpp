// Full screen on and off, and the cursor that hides in full screen.
#include <QAction>
#include <QGuiApplication>
#include <QToolBar>
#include <cstdlib>

#include "platform/core/vcl_timer.h"
#include "platform/imageview/image_view.h"
#include "player/main_window.h"

namespace lumivane::player {

TFormMain::ScreenCursor::ScreenCursor(Qt::CursorShape shape) { QGuiApplication::setOverrideCursor(shape); }

TFormMain::ScreenCursor::~ScreenCursor() { QGuiApplication::restoreOverrideCursor(); }

bool TFormMain::InFullScreen() const { return TBToolbar1->isHidden(); }

void TFormMain::ButtonFullscrClick() {
  if (TransitionRunning()) AbortTransition();
  // Entering twice keeps the bounds of the normal window.
  if (!InFullScreen()) state_.NormalBounds = geometry();
  TBToolbar1->hide();
  showFullScreen();
  SetCursorHidden(true);
  TimerHideCursor->SetEnabled(true);
  raise();
  activateWindow();
  ShowSlideInNewSize();
  ImageView1->setFocus();
}

void TFormMain::FullNormalScreenClick() {
  if (!InFullScreen()) {
    ButtonFullscrClick();
    return;
  }
  showNormal();
  TBToolbar1->show();
  SetCursorHidden(false);
  TimerHideCursor->SetEnabled(false);
  if (state_.NormalBounds.isValid()) setGeometry(state_.NormalBounds);
  ShowSlideInNewSize();
  // The Start/Stop item follows the show's state again.
  const QString text = ButtonStart->text();
  if ((settings_.Timed && text == TranslateMessage(QStringLiteral("Start"))) ||
      (!settings_.Timed && text == TranslateMessage(QStringLiteral("Stop"))))
    ButtonStartClick();
}

void TFormMain::SetCursorHidden(bool hidden) {
  ImageView1->setCursor(hidden ? Qt::BlankCursor : Qt::ArrowCursor);
  if (hidden && !hiddenCursor_)
    hiddenCursor_.emplace(Qt::BlankCursor);
  else if (!hidden)
    hiddenCursor_.reset();
}

void TFormMain::TimerHideCursorTimer() {
  if (!InFullScreen() || ImageView1->cursor().shape() == Qt::BlankCursor) return;
  SetCursorHidden(true);
}

void TFormMain::ImageView1MouseMove(int x, int /*y*/) {
  // Only a sideways move counts: a vertical one alone never brings the cursor back.
  if (InFullScreen() && ImageView1->cursor().shape() == Qt::BlankCursor &&
      std::abs(state_.LastMouseX - x) > 5) {
    TimerHideCursor->SetEnabled(false);
    SetCursorHidden(false);
    TimerHideCursor->SetEnabled(true);
  }
  state_.LastMouseX = x;
}

void TFormMain::PopupMenu2Popup() {
  // The menu is used with the mouse: its cursor shows while it is open,
  // also when full screen had hidden it.
  if (hiddenCursor_ && !menuCursor_) menuCursor_.emplace(Qt::ArrowCursor);
}

}  // namespace lumivane::player
