#pragma once

#include <QObject>
#include <QString>
#include <chrono>
#include <cstdint>
#include <memory>

#include "platform/media/audio_capture.h"

struct _Mix_Music;

namespace lumivane::platform {

class AudioSystem;

enum class TMPModes { mpNotReady, mpStopped, mpPlaying, mpRecording, mpSeeking, mpPaused, mpOpen };

// How the command that asked for a notification ended.
enum class TMPNotifyValues { nvSuccessful, nvSuperseded, nvAborted, nvFailure };

// Error codes of the media device (Error()); ErrorMessage() says more.
enum MediaError : int {
  kMediaNoError = 0,
  kMediaNotOpen = 1,
  kMediaFileNotFound = 2,
  kMediaCannotRead = 3,
  kMediaNoSoundDevice = 4,
  kMediaNoRecordingDevice = 5,
  kMediaNotRecording = 6,
  kMediaCannotWrite = 7,
};

// The media device behind the player: one sound file (WAV, MP3, MIDI and
// whatever else SDL_mixer reads) or one recording at a time, on SDL2 and
// SDL2_mixer. Needs no widgets; TMediaPlayer puts buttons on it.
//
// Every time is in milliseconds. Open is synchronous and knows the length
// at once (MIDI lengths come from the file's tempo map). Commands never
// throw: they return false and leave a code in Error() and a text in
// ErrorMessage(); a successful command clears both.
//
// Notification: a Play started while Notify is on reports how it ended
// through OnNotify, exactly once, on the thread that owns the device (the
// GUI thread): nvSuccessful when the file played to its end (Position then
// equals Length), nvAborted when Stop, Pause or Close cut it short,
// nvSuperseded when another Play or Open replaced it. The signal is always
// posted, never emitted inside the command that caused it.
class MediaDevice : public QObject {
  Q_OBJECT

 public:
  explicit MediaDevice(QObject* parent = nullptr);
  ~MediaDevice() override;

  QString FileName() const { return fileName_; }
  void SetFileName(const QString& path) { fileName_ = path; }
  bool Notify() const { return notify_; }
  void SetNotify(bool on) { notify_ = on; }
  // With Wait on, Play returns only when the file has played to its end.
  bool Wait() const { return wait_; }
  void SetWait(bool on) { wait_ = on; }

  // Opens FileName, closing any open file first. Stopped at position 0.
  bool Open();
  // Opens the recording device for a new recording into FileName; the file
  // is written only by Save. Stopped, length 0.
  bool OpenForRecording();
  void Close();
  // Not 0 while a file or the recording device is open.
  int DeviceID() const { return deviceId_; }

  TMPModes Mode() const { return mode_; }
  int64_t Length() const;
  int64_t Position() const;
  TMPNotifyValues NotifyValue() const { return notifyValue_; }

  // From the beginning after Open or after the end; from where it stood
  // after Stop or Pause.
  bool Play();
  bool Pause();
  bool Resume();
  // Stops without rewinding; also ends a recording, keeping what it took.
  bool Stop();
  bool StartRecording();
  // Writes the recording to FileName as 16-bit PCM WAV, 44100 Hz, mono.
  bool Save();

  int Error() const { return error_; }
  QString ErrorMessage() const { return errorMessage_; }

 signals:
  void OnNotify();
  // Mode or open state changed (for the buttons of a player).
  void StateChanged();

 private:
  friend class AudioSystem;
  bool Fail(MediaError code, const QString& message);
  bool Succeed();
  bool EnsureAudio();
  bool LoadMusic();
  void FreeMusic();
  void SetMode(TMPModes mode);
  // Ends the armed play's notification with `value`.
  void EndArmedPlay(TMPNotifyValues value);
  void PostNotify(TMPNotifyValues value);
  int64_t ClockPosition() const;
  void FreezePosition();
  // Stops the sound or the capture where it stands, keeping the mode.
  void Halt();
  // Called by the audio system on the GUI thread.
  void MusicFinished();
  void MusicLost();

  QString fileName_;
  bool notify_ = false;
  bool wait_ = false;
  int deviceId_ = 0;
  TMPModes mode_ = TMPModes::mpNotReady;
  TMPNotifyValues notifyValue_ = TMPNotifyValues::nvSuccessful;
  int error_ = kMediaNoError;
  QString errorMessage_;

  AudioSystem* audio_ = nullptr;
  _Mix_Music* music_ = nullptr;
  bool isMidi_ = false;
  bool recording_ = false;  // opened for recording
  bool armed_ = false;      // the running play reports its end
  bool atEnd_ = false;
  int64_t length_ = 0;
  // Position kept by the clock where SDL_mixer cannot tell (MIDI).
  int64_t heldPosition_ = 0;
  std::chrono::steady_clock::time_point playStarted_;
  std::unique_ptr<AudioCapture> capture_;
};

}  // namespace lumivane::platform
