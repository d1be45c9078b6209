#pragma once

#include <QObject>
#include <QString>

namespace lumivane::platform {

class MediaDevice;

// The process's one SDL audio set-up and its one music channel, shared by
// every MediaDevice. It opens on the first Acquire and closes when the last
// holder releases it, so the driver (SDL_AUDIODRIVER) is read afresh each
// time it opens.
//
// When no sound device can be opened it falls back to SDL's dummy driver:
// everything still opens, measures and "plays", silently; recording is then
// refused, since it would only capture silence.
class AudioSystem : public QObject {
  Q_OBJECT

 public:
  // Opens the audio system when needed; nullptr (with `error` set) only when
  // even the dummy driver fails.
  static AudioSystem* Acquire(QString* error);
  static void Release();

  // True when the real driver failed and the dummy driver stands in.
  bool FellBack() const { return fellBack_; }

  // The music channel: a device claims it before it starts its music; the
  // device that held it before is told it lost it.
  void ClaimMusic(MediaDevice* device);
  void ReleaseMusic(MediaDevice* device);
  MediaDevice* MusicOwner() const { return owner_; }

 private:
  AudioSystem() = default;
  bool Open(QString* error);
  void Close();
  // Runs on the GUI thread after SDL_mixer reported the end of the music.
  void CheckMusicFinished();
  static void MusicFinishedHook();

  MediaDevice* owner_ = nullptr;
  bool fellBack_ = false;
};

}  // namespace lumivane::platform
