/*
 * Plays or records one sound file through the shared AudioSystem, keeping a device id, mode and
 * position for its caller. Open measures the file (MIDI from its tempo map, other formats through
 * SDL_mixer) without playing it; Play claims the process's single music channel, and the previous
 * owner hears of it through MusicLost. The end of the music arrives at MusicFinished, and an armed
 * Play ends in at most one queued OnNotify carrying successful, aborted or superseded. Commands
 * report through Succeed or Fail, which set the error code and message.
 */
#include "platform/media/media_device.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <QFile>
#include <cmath>

#include "platform/core/file_name.h"
#include "platform/media/audio_system.h"
#include "platform/media/midi_length.h"

namespace lumivane::platform {
namespace {

// Shared by all devices: each successful Open or OpenForRecording takes the next id, and 0 means
// closed.
int g_lastDeviceId = 0;
// MIDI files are small; anything larger is not one worth reading whole.
constexpr qint64 kMaxMidiBytes = 64 << 20;
constexpr WaveFormat kRecordingFormat{44100, 1};

QString Quoted(const QString& path) { return QStringLiteral("\"%1\"").arg(path); }

}  // namespace

MediaDevice::MediaDevice(QObject* parent) : QObject(parent) {}

MediaDevice::~MediaDevice() {
  Close();
  // Only a device that acquired the audio system releases it, keeping AudioSystem's holder count
  // balanced.
  if (audio_) AudioSystem::Release();
}

bool MediaDevice::Fail(MediaError code, const QString& message) {
  error_ = code;
  errorMessage_ = message;
  return false;
}

bool MediaDevice::Succeed() {
  error_ = kMediaNoError;
  errorMessage_.clear();
  return true;
}

bool MediaDevice::EnsureAudio() {
  if (audio_) return true;
  QString why;
  audio_ = AudioSystem::Acquire(&why);
  if (!audio_) return Fail(kMediaNoSoundDevice, QStringLiteral("The sound system cannot be opened: ") + why);
  return true;
}

void MediaDevice::SetMode(TMPModes mode) {
  if (mode_ == mode) return;
  mode_ = mode;
  emit StateChanged();
}

bool MediaDevice::Open() {
  Close();
  if (fileName_.isEmpty()) return Fail(kMediaFileNotFound, QStringLiteral("No file name is given."));
  if (!IsFile(fileName_))
    return Fail(kMediaFileNotFound, QStringLiteral("The file %1 was not found.").arg(Quoted(fileName_)));
  // Acquired only once the file is known to exist, and then held until destruction; Close does not
  // release it.
  if (!EnsureAudio()) return false;

  QFile file;
  if (!OpenFile(file, fileName_, QIODevice::ReadOnly))
    return Fail(kMediaCannotRead, QStringLiteral("The file %1 cannot be read.").arg(Quoted(fileName_)));
  if (LooksLikeMidi(file.peek(12))) {
    // The synthesiser is loaded only when the file plays: measuring needs
    // nothing but the file's tempo map.
    const std::optional<int64_t> length =
        file.size() <= kMaxMidiBytes ? MidiLengthMs(file.readAll()) : std::nullopt;
    // Files over kMaxMidiBytes and ones MidiLengthMs cannot read both fail here; for MIDI music_
    // stays null until Play loads it.
    if (!length)
      return Fail(kMediaCannotRead,
                  QStringLiteral("The file %1 is not a valid MIDI file.").arg(Quoted(fileName_)));
    isMidi_ = true;
    length_ = *length;
  } else {
    file.close();
    if (!LoadMusic()) return false;
    const double seconds = Mix_MusicDuration(music_);
    // A non-positive duration means unknown; length_ is then 0, which Position treats as having no
    // upper bound.
    length_ = seconds > 0 ? std::llround(seconds * 1000.0) : 0;
  }
  deviceId_ = ++g_lastDeviceId;
  heldPosition_ = 0;
  atEnd_ = false;
  SetMode(TMPModes::mpStopped);
  // SetMode emits only on a change, so this makes sure listeners hear of the new file even when
  // the mode was already stopped.
  emit StateChanged();
  return Succeed();
}

bool MediaDevice::LoadMusic() {
  music_ = Mix_LoadMUS(EncodeFileName(fileName_).constData());
  if (!music_)
    return Fail(kMediaCannotRead, QStringLiteral("The file %1 cannot be played: %2")
                                      .arg(Quoted(fileName_), QString::fromUtf8(Mix_GetError())));
  return true;
}

void MediaDevice::FreeMusic() {
  if (!music_) return;
  // Only the channel's owner halts it, so another device's music keeps playing while this one's
  // data is freed.
  if (audio_->MusicOwner() == this) {
    Mix_HaltMusic();
    audio_->ReleaseMusic(this);
  }
  Mix_FreeMusic(music_);
  music_ = nullptr;
}

bool MediaDevice::OpenForRecording() {
  Close();
  if (fileName_.isEmpty()) return Fail(kMediaFileNotFound, QStringLiteral("No file name is given."));
  if (!EnsureAudio()) return false;
  // On the dummy driver recording is refused rather than capturing silence.
  if (audio_->FellBack())
    return Fail(kMediaNoRecordingDevice, QStringLiteral("No recording device is available."));
  auto capture = std::make_unique<AudioCapture>();
  QString why;
  if (!capture->Open(kRecordingFormat, &why))
    return Fail(kMediaNoRecordingDevice, QStringLiteral("The recording device cannot be opened: ") + why);
  capture_ = std::move(capture);
  recording_ = true;
  deviceId_ = ++g_lastDeviceId;
  length_ = 0;
  heldPosition_ = 0;
  SetMode(TMPModes::mpStopped);
  emit StateChanged();
  return Succeed();
}

void MediaDevice::Close() {
  // Close leaves no error set; a device that is not open stops here.
  Succeed();
  if (deviceId_ == 0) return;
  // The pending notification is posted as aborted before the music is halted and freed.
  EndArmedPlay(TMPNotifyValues::nvAborted);
  FreeMusic();
  capture_.reset();
  recording_ = false;
  isMidi_ = false;
  atEnd_ = false;
  length_ = 0;
  heldPosition_ = 0;
  deviceId_ = 0;
  SetMode(TMPModes::mpNotReady);
  emit StateChanged();
}

int64_t MediaDevice::Length() const {
  // While recording, the length grows with the captured samples and equals the position.
  if (recording_) return capture_->Milliseconds();
  return deviceId_ ? length_ : 0;
}

int64_t MediaDevice::ClockPosition() const {
  const auto elapsed = std::chrono::steady_clock::now() - playStarted_;
  return heldPosition_ + std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
}

int64_t MediaDevice::Position() const {
  if (deviceId_ == 0) return 0;
  if (recording_) return capture_->Milliseconds();
  if (atEnd_) return length_;
  int64_t at = heldPosition_;
  if (mode_ == TMPModes::mpPlaying) {
    // SDL_mixer's position is used only for non-MIDI music on a channel this device holds;
    // otherwise, or when it returns -1, the held position plus the time since play began is used.
    const double seconds = isMidi_ || audio_->MusicOwner() != this ? -1 : Mix_GetMusicPosition(music_);
    at = seconds >= 0 ? std::llround(seconds * 1000.0) : ClockPosition();
  }
  // Clamped to a known length, so a clock running past the end still reads the end: length 3000
  // and clock 3050 give 3000.
  return length_ > 0 ? std::min(at, length_) : at;
}

void MediaDevice::FreezePosition() { heldPosition_ = Position(); }

bool MediaDevice::Play() {
  if (deviceId_ == 0 || recording_) return Fail(kMediaNotOpen, QStringLiteral("No sound file is open."));
  // Play while playing keeps the sound going: the earlier command's notification is posted as
  // superseded and this one is armed instead.
  if (mode_ == TMPModes::mpPlaying) {
    // Goes on playing; the notification now belongs to this command.
    EndArmedPlay(TMPNotifyValues::nvSuperseded);
    armed_ = notify_;
    return Succeed();
  }
  if (!music_ && !LoadMusic()) return false;
  // Resuming needs this device still to own the paused channel before the end; checked before
  // ClaimMusic, which would tell any other owner it lost the channel.
  const bool resumable = audio_->MusicOwner() == this && Mix_PausedMusic() && !atEnd_;
  audio_->ClaimMusic(this);
  if (resumable) {
    Mix_ResumeMusic();
  } else {
    // After the end play restarts from 0; otherwise a held position from a stop or a lost channel
    // is sought, and a failed seek sets the clock base back to 0.
    if (atEnd_) heldPosition_ = 0;
    if (Mix_PlayMusic(music_, 0) != 0)
      return Fail(kMediaCannotRead, QStringLiteral("The file %1 cannot be played: %2")
                                        .arg(Quoted(fileName_), QString::fromUtf8(Mix_GetError())));
    if (heldPosition_ > 0 && Mix_SetMusicPosition(heldPosition_ / 1000.0) != 0) heldPosition_ = 0;
  }
  playStarted_ = std::chrono::steady_clock::now();
  atEnd_ = false;
  armed_ = notify_;
  SetMode(TMPModes::mpPlaying);
  if (wait_) {
    while (mode_ == TMPModes::mpPlaying && audio_->MusicOwner() == this && Mix_PlayingMusic()) SDL_Delay(5);
    MusicFinished();
  }
  return Succeed();
}

void MediaDevice::Halt() {
  if (recording_) {
    capture_->Stop();
  } else if (mode_ == TMPModes::mpPlaying) {
    // Frozen before pausing, so Position keeps reporting it while paused and Play can resume or
    // seek from it.
    FreezePosition();
    Mix_PauseMusic();
    EndArmedPlay(TMPNotifyValues::nvAborted);
  }
}

bool MediaDevice::Pause() {
  if (deviceId_ == 0) return Fail(kMediaNotOpen, QStringLiteral("No sound file is open."));
  if (mode_ == TMPModes::mpPlaying || mode_ == TMPModes::mpRecording) {
    Halt();
    SetMode(TMPModes::mpPaused);
  }
  return Succeed();
}

bool MediaDevice::Resume() {
  if (deviceId_ == 0) return Fail(kMediaNotOpen, QStringLiteral("No sound file is open."));
  if (recording_) {
    if (mode_ == TMPModes::mpPaused) {
      capture_->Resume();
      SetMode(TMPModes::mpRecording);
    }
    return Succeed();
  }
  // Stopped plays as well: Play resumes the paused channel or restarts from the held position.
  return mode_ == TMPModes::mpPaused || mode_ == TMPModes::mpStopped ? Play() : Succeed();
}

bool MediaDevice::Stop() {
  if (deviceId_ == 0) return Fail(kMediaNotOpen, QStringLiteral("No sound file is open."));
  Halt();
  SetMode(TMPModes::mpStopped);
  return Succeed();
}

bool MediaDevice::StartRecording() {
  if (!recording_) return Fail(kMediaNotRecording, QStringLiteral("The device is not open for a recording."));
  capture_->Start();
  SetMode(TMPModes::mpRecording);
  return Succeed();
}

bool MediaDevice::Save() {
  if (!recording_) return Fail(kMediaNotRecording, QStringLiteral("The device is not open for a recording."));
  if (!WriteWaveFile(fileName_, capture_->Samples(), capture_->Format()))
    return Fail(kMediaCannotWrite, QStringLiteral("The file %1 cannot be written.").arg(Quoted(fileName_)));
  return Succeed();
}

void MediaDevice::MusicFinished() {
  // A report that comes when this device is not playing is ignored.
  if (mode_ != TMPModes::mpPlaying) return;
  atEnd_ = true;
  heldPosition_ = length_;
  audio_->ReleaseMusic(this);
  SetMode(TMPModes::mpStopped);
  EndArmedPlay(TMPNotifyValues::nvSuccessful);
}

void MediaDevice::MusicLost() {
  if (mode_ == TMPModes::mpPlaying) FreezePosition();
  if (mode_ == TMPModes::mpPlaying || mode_ == TMPModes::mpPaused) SetMode(TMPModes::mpStopped);
  // Does nothing when no notification is armed, for example after a pause already posted it as
  // aborted.
  EndArmedPlay(TMPNotifyValues::nvSuperseded);
}

void MediaDevice::EndArmedPlay(TMPNotifyValues value) {
  if (!armed_) return;
  armed_ = false;
  PostNotify(value);
}

void MediaDevice::PostNotify(TMPNotifyValues value) {
  // Queued, so OnNotify reaches listeners after the current command has returned; notifyValue_ is
  // set just before the signal so a handler reads the matching value.
  QMetaObject::invokeMethod(
      this,
      [this, value] {
        notifyValue_ = value;
        emit OnNotify();
      },
      Qt::QueuedConnection);
}

}  // namespace lumivane::platform
