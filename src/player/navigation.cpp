// Moving through the slides: Next, Previous, the random step, the slide
// timer, the Start/Stop item and the music start.
#include <QAction>

#include "platform/core/vcl_timer.h"
#include "platform/imageview/image_view.h"
#include "player/main_window.h"
#include "show/grid_layout.h"
#include "show/slide_rules.h"

namespace lumivane::player {
namespace {

constexpr int kStartImage = 10;
constexpr int kStopImage = 9;

}  // namespace

int TFormMain::SlideCount() const { return static_cast<int>(state_.SlideList.size()); }

void TFormMain::ButtonRightClick() {
  // After Delete the line after the deleted slide has moved into its place
  // and has not been shown yet: step onto it, not past it. A step that does
  // not move leaves the index and the mark as they are, so Previous still
  // goes to the line before the deleted one.
  const int from = shownSlideDeleted_ ? state_.CurrentIndex - 1 : state_.CurrentIndex;
  const int count = SlideCount();
  if (from < count - 1 || settings_.Repeat) {
    state_.CurrentIndex = from < count - 1 ? from + 1 : 0;
    if (count > 0)
      ShowSlide();
    else
      state_.CurrentIndex = 0;
  } else if (!settings_.FolderMonitor) {
    // A monitored show waits on its last slide for new files.
    EndOfListStop();
  }
  state_.FirstActivation = false;
}

void TFormMain::ButtonLeftClick() {
  const int count = SlideCount();
  if (state_.CurrentIndex > 0 || settings_.Repeat) {
    if (state_.CurrentIndex <= 0) {
      state_.CurrentIndex = count - 1;
    } else if (settings_.ImagesPerSlide) {
      // From the last picture of the grid on screen to the first of the grid before.
      state_.CurrentIndex = show::PreviousGridStart(state_.CurrentIndex, ImageView1->size(),
                                                    settings_.ThumbWidth, settings_.ThumbHeight);
    } else {
      state_.CurrentIndex -= 1;
    }
    if (count > 0)
      ShowSlide();
    else
      state_.CurrentIndex = 0;
  } else {
    EndOfListStop();
  }
  state_.FirstActivation = false;
}

void TFormMain::EndOfListStop() {
  Timer1->SetEnabled(false);
  SetStartItem(false);
  settings_.Timed = false;
  StopMusicIfPlaying();
  if (state_.ExitAtEnd) close();
}

void TFormMain::ShowRandomSlide() {
  const int count = SlideCount();
  auto draw = [&] { return count > 0 ? random_->Next() % count : 0; };
  const int r = draw();
  // A draw of the slide on screen is drawn again, once; after Delete no line
  // is on screen.
  state_.CurrentIndex = r != state_.CurrentIndex || shownSlideDeleted_ ? r : draw();
  ShowSlide();
  state_.FirstActivation = false;
}

void TFormMain::Timer1Timer() {
  Timer1->SetInterval(SlideTimerInterval());
  state_.FirstActivation = false;
  if (TransitionRunning()) return;
  if (settings_.FolderMonitor) {
    ButtonRightClick();
    return;
  }
  if (settings_.Forward) ButtonRightClick();
  if (settings_.Revers) ButtonLeftClick();
  if (settings_.Random) ShowRandomSlide();
}

int TFormMain::SlideTimerInterval() const {
  return show::SlideTimerInterval(state_.SlideInterval, settings_.ShowDelay);
}

void TFormMain::ButtonStartClick() {
  const QString start = TranslateMessage(QStringLiteral("Start"));
  const QString stop = TranslateMessage(QStringLiteral("Stop"));
  if (ButtonStart->text() == start || ImageIndex(ButtonStart) == kStartImage) {
    SetStartItem(true);
    settings_.Timed = true;
    UpdateShowState();
  } else if (ButtonStart->text() == stop || ImageIndex(ButtonStart) == kStopImage) {
    SetStartItem(false);
    settings_.Timed = false;
    Timer1->SetEnabled(false);
  }
}

void TFormMain::StartStopSlideShowClick() {
  settings_.Timed = !settings_.Timed;
  UpdateShowState();
}

void TFormMain::SetStartItem(bool running) {
  ButtonStart->setText(TranslateMessage(running ? QStringLiteral("Stop") : QStringLiteral("Start")));
  SetImageIndex(ButtonStart, running ? kStopImage : kStartImage);
}

void TFormMain::UpdateShowState() {
  state_.RotationMarker.clear();
  SetStartItem(settings_.Timed);
  if (!state_.SlideList.isEmpty()) {
    if (settings_.Timed) {
      Timer1->SetInterval(SlideTimerInterval());
      Timer1->SetEnabled(true);
    } else {
      Timer1->SetEnabled(false);
    }
  }
  if (music_.startShowMusic) music_.startShowMusic();
}

void TFormMain::StopMusicIfPlaying() {
  if (music_.playing && music_.playing() && music_.stop) music_.stop();
}

}  // namespace lumivane::player
