// The play list as the rest of the program uses it: the show's music start
// and end-of-track advance, the pause around modal windows, and the
// list-file readers' appends.
#include "sound/form_sound.h"

namespace lumivane::sound {

using platform::TMPModes;
using platform::TMPNotifyValues;

QStringList TFormSound::AppendTracks(const QStringList& paths) {
  QStringList errors;
  for (const QString& path : paths) {
    AddRow(path);
    MediaPlayer1->SetFileName(path);
    if (MediaPlayer1->Open())
      state_.TotalMusicLength += CountedLength(*MediaPlayer1);
    else
      errors << PlayerError();
  }
  if (MediaPlayer1->DeviceID() != 0) MediaPlayer1->Close();
  return errors;
}

void TFormSound::PauseMusic() {
  state_.MusicAutoAdvance = false;
  MediaPlayer1->SetNotify(false);
  if (MediaPlayer1->Mode() == TMPModes::mpPlaying) MediaPlayer1->Stop();
}

void TFormSound::ResumeMusic() {
  state_.MusicAutoAdvance = true;
  state_.MusicTrackIndex = -1;
  MediaPlayer1->SetNotify(true);
}

bool TFormSound::OpenTrackFrom(int first) {
  const int count = TrackCount();
  for (int step = 0; step < count; ++step) {
    const int index = (first + step) % count;
    MediaPlayer1->SetFileName(Track(index));
    if (MediaPlayer1->Open()) {
      state_.MusicTrackIndex = index;
      return true;
    }
  }
  return false;
}

void TFormSound::StartShowMusic() {
  const int count = TrackCount();
  if (count >= 1 && state_.MusicTrackIndex == -1) {
    state_.MusicTrackIndex = 0;
    if (MediaPlayer1->DeviceID() != 0) MediaPlayer1->Close();
    MediaPlayer1->SetWait(false);
    if (!OpenTrackFrom(0)) return;  // no entry opens: no music until the list is started again
    MediaPlayer1->SetNotify(true);
    if (settings_.SoundEnable)
      MediaPlayer1->Play();
    else if (MediaPlayer1->Mode() == TMPModes::mpPlaying)
      MediaPlayer1->Close();
  } else if (count == 1 && MediaPlayer1->Mode() == TMPModes::mpStopped && settings_.SoundEnable) {
    MediaPlayer1->Play();
  }
}

void TFormSound::MediaPlayer1Notify() {
  const int count = TrackCount();
  // Only a track that played to its end moves the list on; a Stop, a Pause
  // or a Close also notifies, short of the end.
  if (!state_.MusicAutoAdvance || MediaPlayer1->DeviceID() == 0 || count == 0 ||
      MediaPlayer1->NotifyValue() != TMPNotifyValues::nvSuccessful ||
      MediaPlayer1->Position() < MediaPlayer1->Length())
    return;
  const int next = state_.MusicTrackIndex + 1 < count ? state_.MusicTrackIndex + 1 : 0;
  state_.MusicTrackIndex = next;
  MediaPlayer1->Close();
  MediaPlayer1->SetWait(false);
  // Entries that cannot be opened are skipped, at most once round the list.
  if (!OpenTrackFrom(next)) return;
  MediaPlayer1->SetNotify(true);
  // A single entry stays open and stopped; the show plays it again when it
  // next updates its state.
  if (count > 1) MediaPlayer1->Play();
}

}  // namespace lumivane::sound
