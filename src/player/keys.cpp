// The keyboard: the window's preview of keys, the view's two key events,
// the key guard and the key map; the Delete key with its confirmation.
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QToolBar>
#include <limits>

#include "platform/core/file_name.h"
#include "platform/core/vcl_timer.h"
#include "platform/imageview/image_view.h"
#include "platform/widgets/plain_text.h"
#include "player/main_window.h"
#include "show/key_map.h"
#include "show/slide_line.h"

namespace lumivane::player {
namespace {

constexpr int kDelayStep = 500;

int AddSaturated(int value, int step) {
  if (step > 0 && value > std::numeric_limits<int>::max() - step) return std::numeric_limits<int>::max();
  if (step < 0 && value < std::numeric_limits<int>::min() - step) return std::numeric_limits<int>::min();
  return value + step;
}

}  // namespace

void TFormMain::WireViewInput() {
  // Keys pressed in any widget of the window pass here first.
  qApp->installEventFilter(this);
  connect(ImageView1, &platform::TImageView::KeyDown, this, &TFormMain::ImageView1KeyDown);
  connect(ImageView1, &platform::TImageView::SpecialKey, this, &TFormMain::ImageView1SpecialKey);
  connect(ImageView1, &platform::TImageView::MouseMoved, this, &TFormMain::ImageView1MouseMove);
  connect(PopupMenu2, &QMenu::aboutToHide, this, [this] { menuCursor_.reset(); });
}

bool TFormMain::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->window() == this) {
    const auto* key = static_cast<QKeyEvent*>(event);
    FormMainKeyDown(key->key(), key->modifiers(), QGuiApplication::mouseButtons());
  }
  // The key goes on to its widget, as a previewed key does.
  return QMainWindow::eventFilter(watched, event);
}

void TFormMain::ImageView1KeyDown(int key, Qt::KeyboardModifiers modifiers) {
  if (!TimerKey->Enabled()) FormMainKeyDown(key, modifiers, QGuiApplication::mouseButtons());
}

void TFormMain::ImageView1SpecialKey(int key, Qt::KeyboardModifiers modifiers) {
  if (!state_.SpecialKeyToggle) FormMainKeyDown(key, modifiers, QGuiApplication::mouseButtons());
  state_.SpecialKeyToggle = !state_.SpecialKeyToggle;
}

void TFormMain::TimerKeyTimer() { TimerKey->SetEnabled(false); }

void TFormMain::FormMainKeyDown(int key, Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
  if (TimerKey->Enabled()) return;
  // Ctrl pressed on its way to Ctrl+Left must not hold off the Left.
  if (show::IsModifierKey(key)) return;
  TimerKey->SetEnabled(true);
  switch (show::KeyCommandFor(key, modifiers, buttons)) {
    case show::KeyCommand::Escape:
      if (InFullScreen())
        FullNormalScreenClick();
      else
        close();
      break;
    case show::KeyCommand::DelayDown:
      settings_.ShowDelay = AddSaturated(settings_.ShowDelay, -kDelayStep);
      break;
    case show::KeyCommand::Previous:
      ButtonLeftClick();
      break;
    case show::KeyCommand::DelayUp:
      settings_.ShowDelay = AddSaturated(settings_.ShowDelay, kDelayStep);
      break;
    case show::KeyCommand::Next:
      ButtonRightClick();
      break;
    case show::KeyCommand::StartStop:
      StartStopSlideShowClick();
      break;
    case show::KeyCommand::DeleteFile:
      DeleteShownFile();
      break;
    case show::KeyCommand::ZoomIn:
      ZoomIn1Click();
      break;
    case show::KeyCommand::ZoomOut:
      ZoomOut1Click();
      break;
    case show::KeyCommand::Help:
      Content1Click();
      break;
    case show::KeyCommand::None:
      break;
  }
}

void TFormMain::DeleteShownFile() {
  // A grid shows several files: none of them is "the" file to delete.
  if (settings_.ImagesPerSlide) return;
  // The file the slide on screen names, and its line, noted before asking.
  const QString file = state_.CurrentFile;
  const int index = state_.CurrentIndex;
  if (file.isEmpty() || index < 0 || index >= SlideCount() ||
      show::GetSlideField(state_.SlideList.at(index), show::kFieldPath) != file)
    return;

  const auto busy = Busy();
  const bool timerWasOn = Timer1->Enabled();
  Timer1->SetEnabled(false);
  QMessageBox::StandardButton answer = QMessageBox::No;
  {
    // The cursor shows over the question, also in full screen.
    const ScreenCursor arrow(Qt::ArrowCursor);
    // The name is shown as it stands, whatever it looks like.
    answer = platform::PlainMessageBox(this, QMessageBox::Question, title_,
                                       TranslateMessage(QStringLiteral("Are you sure you want to delete")) +
                                           ' ' + TranslateMessage(QStringLiteral("the file")) +
                                           QStringLiteral(", ") + file + QStringLiteral(" ?"),
                                       QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
  }
  Timer1->SetEnabled(timerWasOn);
  // The key that asked is still on its way to the view: the guard must
  // still hold it off, however long the question took.
  TimerKey->SetEnabled(false);
  TimerKey->SetEnabled(true);
  if (answer != QMessageBox::Yes) return;

  // The list may have changed while the question was open (a watched folder).
  int line = index;
  if (line >= SlideCount() || show::GetSlideField(state_.SlideList.at(line), show::kFieldPath) != file) {
    line = -1;
    for (int i = 0; i < SlideCount() && line < 0; ++i)
      if (show::GetSlideField(state_.SlideList.at(i), show::kFieldPath) == file) line = i;
  }
  if (line >= 0) {
    state_.SlideList.removeAt(line);
    // The picture stays on screen; Next shows the line that moved into its
    // place, Previous the one before.
    state_.CurrentIndex = line;
    shownSlideDeleted_ = true;
  }
  // Whether the file could go is not reported.
  platform::RemoveFile(file);
}

}  // namespace lumivane::player
