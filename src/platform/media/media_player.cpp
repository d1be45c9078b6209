/*
 * A widget of three tool buttons in a row that passes the user's presses to the MediaDevice it
 * owns. Each press emits OnClick first and then runs the matching device command. The device's
 * StateChanged signal re-enables the buttons through UpdateButtons, and its OnNotify is passed on
 * unchanged as the player's own signal.
 */
#include "platform/media/media_player.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

namespace lumivane::platform {
namespace {

// The object name makes the button findable through findChild.
QToolButton* MakeButton(QWidget* parent, QStyle::StandardPixmap icon, const QString& name) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setIcon(parent->style()->standardIcon(icon));
  button->setIconSize(QSize(20, 20));
  button->setAutoRaise(false);
  return button;
}

}  // namespace

// The device is a QObject child of this widget, so Qt deletes it together with the player.
TMediaPlayer::TMediaPlayer(QWidget* parent) : QWidget(parent), device_(new MediaDevice(this)) {
  play_ = MakeButton(this, QStyle::SP_MediaPlay, QStringLiteral("btPlay"));
  pause_ = MakeButton(this, QStyle::SP_MediaPause, QStringLiteral("btPause"));
  stop_ = MakeButton(this, QStyle::SP_MediaStop, QStringLiteral("btStop"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(1);
  row->addWidget(play_);
  row->addWidget(pause_);
  row->addWidget(stop_);
  connect(play_, &QToolButton::clicked, this, [this] { Click(TMPBtnType::btPlay); });
  connect(pause_, &QToolButton::clicked, this, [this] { Click(TMPBtnType::btPause); });
  connect(stop_, &QToolButton::clicked, this, [this] { Click(TMPBtnType::btStop); });
  // A signal-to-signal connection: the device's notification is re-emitted as the player's
  // OnNotify.
  connect(device_, &MediaDevice::OnNotify, this, &TMediaPlayer::OnNotify);
  connect(device_, &MediaDevice::StateChanged, this, &TMediaPlayer::UpdateButtons);
  // Sets the first enabled state; before any Open the mode is mpNotReady, so only Play is enabled.
  UpdateButtons();
}

QToolButton* TMediaPlayer::Button(TMPBtnType button) const {
  switch (button) {
    case TMPBtnType::btPlay:
      return play_;
    case TMPBtnType::btPause:
      return pause_;
    case TMPBtnType::btStop:
      return stop_;
  }
  // Reached only for a value outside the enumeration; falls back to the Play button.
  return play_;
}

void TMediaPlayer::Click(TMPBtnType button) {
  // Emitted before the action, so a handler that sets FileName and opens a file has finished
  // before Play runs.
  emit OnClick(button);
  // A failure here has already been reported by the click handler, or is
  // the user pressing a button with nothing to act on.
  switch (button) {
    case TMPBtnType::btPlay:
      Play();
      break;
    case TMPBtnType::btPause:
      // One button toggles: Resume when paused, Pause otherwise.
      Mode() == TMPModes::mpPaused ? Resume() : Pause();
      break;
    case TMPBtnType::btStop:
      Stop();
      break;
  }
}

void TMediaPlayer::UpdateButtons() {
  const TMPModes mode = Mode();
  const bool playing = mode == TMPModes::mpPlaying;
  const bool recording = mode == TMPModes::mpRecording;
  const bool paused = mode == TMPModes::mpPaused;
  // Play stays enabled while paused or stopped, so pressing it after Pause carries on from where
  // playback stood.
  play_->setEnabled(!playing && !recording);
  pause_->setEnabled(playing || recording || paused);
  stop_->setEnabled(playing || recording || paused);
}

}  // namespace lumivane::platform
