#pragma once

#include <QWidget>

#include "platform/media/media_device.h"

class QToolButton;

namespace lumivane::platform {

// The player's buttons (only these three are shown).
enum class TMPBtnType { btPlay, btPause, btStop };

// The media player control: a strip of Play, Pause and Stop buttons over a
// MediaDevice, whose commands it offers under the same names.
//
// A pressed button first emits OnClick (connected handlers run at once and
// may open a file), then does its own action: Play plays, Pause pauses (or
// resumes when paused), Stop stops. The buttons enable themselves from the
// mode: Play unless playing or recording, Pause and Stop while playing,
// paused or recording.
class TMediaPlayer : public QWidget {
  Q_OBJECT

 public:
  explicit TMediaPlayer(QWidget* parent = nullptr);

  QString FileName() const { return device_->FileName(); }
  void SetFileName(const QString& path) { device_->SetFileName(path); }
  bool Notify() const { return device_->Notify(); }
  void SetNotify(bool on) { device_->SetNotify(on); }
  bool Wait() const { return device_->Wait(); }
  void SetWait(bool on) { device_->SetWait(on); }

  bool Open() { return device_->Open(); }
  bool OpenForRecording() { return device_->OpenForRecording(); }
  void Close() { device_->Close(); }
  int DeviceID() const { return device_->DeviceID(); }
  TMPModes Mode() const { return device_->Mode(); }
  int64_t Length() const { return device_->Length(); }
  int64_t Position() const { return device_->Position(); }
  TMPNotifyValues NotifyValue() const { return device_->NotifyValue(); }

  bool Play() { return device_->Play(); }
  bool Pause() { return device_->Pause(); }
  bool Resume() { return device_->Resume(); }
  bool Stop() { return device_->Stop(); }
  bool StartRecording() { return device_->StartRecording(); }
  bool Save() { return device_->Save(); }
  int Error() const { return device_->Error(); }
  QString ErrorMessage() const { return device_->ErrorMessage(); }

  MediaDevice& Device() { return *device_; }
  QToolButton* Button(TMPBtnType button) const;
  // Presses a button as the user would.
  void Click(TMPBtnType button);

 signals:
  void OnClick(lumivane::platform::TMPBtnType button);
  void OnNotify();

 private:
  void UpdateButtons();

  MediaDevice* device_;
  QToolButton* play_;
  QToolButton* pause_;
  QToolButton* stop_;
};

}  // namespace lumivane::platform
