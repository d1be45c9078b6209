// Recording a WAV file into the play list.
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "platform/core/vcl_timer.h"
#include "sound/form_sound.h"

namespace lumivane::sound {

using platform::TMPModes;

void TFormSound::ButtonRecClick() {
  // The player's mode, not the button's caption, tells whether a recording runs.
  if (MediaPlayer1->Mode() == TMPModes::mpRecording)
    StopRecording();
  else
    StartRecording();
}

// Timer1 makes the "Recording ..." label blink through Timer1Timer; hiding the player and
// disabling OK keeps the recording from being disturbed until Stop Rec.
void TFormSound::SetRecordingLook(bool recording) {
  Timer1->SetEnabled(recording);
  ButtonRec->setText(recording ? QStringLiteral("Stop Rec") : QStringLiteral("Record ..."));
  MediaPlayer1->setVisible(!recording);
  if (recording) {
    LabelWait->setText(QStringLiteral("Recording ..."));
    LabelWait->setEnabled(true);
  }
  LabelWait->setVisible(recording);
  OkBtn->setEnabled(!recording);
}

void TFormSound::StartRecording() {
  if (!SaveDialog1->Execute(this)) return;
  const QString path = SaveDialog1->FileName;

  // The new recording replaces every entry of that name.
  for (int row = 0; row < TrackCount();) {
    if (Track(row) != path) {
      ++row;
      continue;
    }
    MediaPlayer1->SetFileName(path);
    // Only an entry that opens has its length taken back out of TotalMusicLength, as it was only
    // counted when it opened.
    if (MediaPlayer1->Open()) state_.TotalMusicLength -= MediaPlayer1->Length();
    if (MediaPlayer1->DeviceID() != 0) MediaPlayer1->Close();
    // Removing a row can change the selection; the flag keeps that change from opening a file.
    selectingByCode_ = true;
    ListView1->removeRow(row);
    selectingByCode_ = false;
  }
  SetLengthCaption(false);
  if (MediaPlayer1->DeviceID() != 0) MediaPlayer1->Close();

  MediaPlayer1->SetFileName(path);
  if (!MediaPlayer1->OpenForRecording()) {
    ReportPlayerError();
    return;
  }
  // The recording look is set before the recording starts and undone if the start fails.
  SetRecordingLook(true);
  if (!MediaPlayer1->StartRecording()) {
    ReportPlayerError();
    MediaPlayer1->Close();
    SetRecordingLook(false);
  }
}

void TFormSound::StopRecording() {
  MediaPlayer1->Stop();
  SetRecordingLook(false);
  // Only a recording that reached its file joins the list.
  if (MediaPlayer1->Save()) {
    AddRow(MediaPlayer1->FileName());
    state_.TotalMusicLength += CountedLength(*MediaPlayer1);
  } else {
    ReportPlayerError();
  }
  if (MediaPlayer1->DeviceID() != 0) MediaPlayer1->Close();
  // With true, a list left empty after a failed save resets TotalMusicLength to 0.
  SetLengthCaption(true);
}

void TFormSound::Timer1Timer() { LabelWait->setEnabled(!LabelWait->isEnabled()); }

void TFormSound::done(int result) {
  if (MediaPlayer1->Mode() == TMPModes::mpRecording) StopRecording();
  QDialog::done(result);
}

}  // namespace lumivane::sound
