#pragma once

#include <QDialog>
#include <QStringList>
#include <cstdint>
#include <functional>

#include "platform/media/media_player.h"
#include "platform/widgets/file_dialog.h"
#include "show/run_state.h"
#include "show/settings.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace lumivane::platform {
class VclTimer;
}

namespace lumivane::sound {

// The counted length of the file open in the player, in milliseconds: the
// length the player reports. Every window that adds or removes play-list
// entries adds or subtracts it from TotalMusicLength.
int64_t CountedLength(const platform::TMediaPlayer& player);

// The music window "Sound Playback": the program's one play list (the rows
// of ListView1, in play order) and its one media player MediaPlayer1, which
// serves the show's music, the preview of one file and WAV recording.
//
// Created once, right after the main window, with references to the main
// window's run state (MusicTrackIndex, MusicAutoAdvance, TotalMusicLength)
// and settings (SoundEnable); it lives for the whole run and is only shown.
// Its length caption and its error box are not translated.
class TFormSound : public QDialog {
  Q_OBJECT

 public:
  TFormSound(show::RunState& state, show::Settings& settings, QWidget* parent = nullptr);

  QTableWidget* ListView1 = nullptr;
  platform::TMediaPlayer* MediaPlayer1 = nullptr;
  QPushButton* ButtonAdd = nullptr;
  QPushButton* ButtonDelete = nullptr;
  QPushButton* BtnUp = nullptr;
  QPushButton* BtnDown = nullptr;
  QPushButton* ButtonRec = nullptr;
  QPushButton* OkBtn = nullptr;
  QLabel* LabelWait = nullptr;
  platform::VclTimer* Timer1 = nullptr;
  platform::TFileDialog* OpenDialog1 = nullptr;
  platform::TFileDialog* SaveDialog1 = nullptr;

  // The play list.
  int TrackCount() const;
  QString Track(int index) const;
  QStringList Tracks() const;
  // Appends entries without a duplicate test, as the list-file readers do:
  // each is measured (CountedLength into TotalMusicLength) and the player is
  // left closed. An entry that cannot be opened is listed all the same,
  // with no length counted; the others still go on. Returns the player's
  // error texts ("Error N: message") of those entries, for the caller to
  // report once.
  QStringList AppendTracks(const QStringList& paths);

  // Caption "Sound Playback :: N sec" from TotalMusicLength; with
  // `resetWhenEmpty` an empty list first sets TotalMusicLength to 0.
  void SetLengthCaption(bool resetWhenEmpty);

  // Around a modal window that must not be disturbed by the music (the main
  // window's Options and Music, the editor's Sound): Pause blocks the
  // end-of-track advance, switches the notification off and stops a playing
  // track; Resume allows the advance again, switches the notification on
  // and sets MusicTrackIndex to -1, so the next show start plays the list
  // from its first track.
  void PauseMusic();
  void ResumeMusic();

  // The show's music start, run by the main window after every display and
  // change of the running state: when the list has entries and no track is
  // chosen yet, opens the first (skipping entries that cannot be opened) and
  // plays it when SoundEnable is on; a single entry that has ended plays
  // again. Longer lists move on through MediaPlayer1Notify.
  void StartShowMusic();

  // Handlers.
  void ButtonAddClick();
  void ButtonDeleteClick();
  void BtnUpClick();
  void BtnDownClick();
  void OkBtnClick();
  void ListView1SelectItem(int row, bool selected);
  void MediaPlayer1Click(platform::TMPBtnType button);
  // The end-of-track advance: when a track played with notification has
  // played to its end and MusicAutoAdvance is set, opens the next entry
  // (wrapping after the last, skipping at most one lap of entries that
  // cannot be opened) and plays it when the list has more than one entry.
  void MediaPlayer1Notify();
  void FormShow();
  void ButtonRecClick();
  void Timer1Timer();

  // Shows the window's messages (tests replace it).
  std::function<void(const QString&)> ShowMessage;

  // Closing the window while recording first stops and saves the recording.
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildLayout();
  void AddRow(const QString& path);
  bool IsRowSelected(int row) const;
  void SetRowSelected(int row, bool selected);
  void SwapRows(int a, int b);
  int FirstSelectedRow() const;
  QString PlayerError() const;
  void ReportPlayerError();
  // Opens the first entry from `first` on, wrapping, that the player can
  // open; sets MusicTrackIndex to it. False when none opens.
  bool OpenTrackFrom(int first);
  void StartRecording();
  void StopRecording();
  void SetRecordingLook(bool recording);

  show::RunState& state_;
  show::Settings& settings_;
  // Set while the window itself changes the selection (Up, Down, Delete):
  // those changes open no file.
  bool selectingByCode_ = false;
};

}  // namespace lumivane::sound
