#include "platform/media/audio_system.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <QFile>
#include <atomic>

#include "platform/media/media_device.h"

namespace lumivane::platform {
namespace {

AudioSystem* g_system = nullptr;
int g_holders = 0;
// Read by SDL_mixer's audio thread in the finished hook.
std::atomic<AudioSystem*> g_hookTarget{nullptr};

// The General MIDI sound fonts Debian installs, best first.
void ChooseSoundFont() {
  if (!qEnvironmentVariableIsEmpty("SDL_SOUNDFONTS")) return;
  for (const char* path : {"/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/default-GM.sf2",
                           "/usr/share/sounds/sf3/default-GM.sf3"}) {
    if (QFile::exists(QString::fromLatin1(path))) {
      Mix_SetSoundFonts(path);
      return;
    }
  }
}

bool OpenMixer(QString* error) {
  // SDL would otherwise take SIGINT and SIGTERM for its own event queue,
  // which nothing reads here: the program could no longer be stopped.
  SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    *error = QString::fromUtf8(SDL_GetError());
    return false;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 2048) != 0) {
    *error = QString::fromUtf8(Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

}  // namespace

AudioSystem* AudioSystem::Acquire(QString* error) {
  if (!g_system) {
    auto* system = new AudioSystem;
    if (!system->Open(error)) {
      delete system;
      return nullptr;
    }
    g_system = system;
  }
  ++g_holders;
  return g_system;
}

void AudioSystem::Release() {
  if (!g_system || --g_holders > 0) return;
  g_system->Close();
  delete g_system;
  g_system = nullptr;
}

bool AudioSystem::Open(QString* error) {
  QString firstError;
  if (!OpenMixer(&firstError)) {
    // No usable sound device: the dummy driver keeps the program working.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    const bool ok = OpenMixer(error);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!ok) return false;
    fellBack_ = true;
  }
  Mix_Init(MIX_INIT_MP3 | MIX_INIT_MID);
  ChooseSoundFont();
  g_hookTarget = this;
  Mix_HookMusicFinished(&AudioSystem::MusicFinishedHook);
  return true;
}

void AudioSystem::Close() {
  Mix_HookMusicFinished(nullptr);
  g_hookTarget = nullptr;
  Mix_HaltMusic();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioSystem::MusicFinishedHook() {
  // SDL_mixer's audio thread (or the caller of Mix_HaltMusic): only post.
  if (AudioSystem* target = g_hookTarget.load())
    QMetaObject::invokeMethod(target, &AudioSystem::CheckMusicFinished, Qt::QueuedConnection);
}

void AudioSystem::CheckMusicFinished() {
  // A stale report (the device stopped or started another file since) finds
  // the music playing again, or the owner no longer playing, and is dropped.
  if (owner_ && !Mix_PlayingMusic()) owner_->MusicFinished();
}

void AudioSystem::ClaimMusic(MediaDevice* device) {
  if (owner_ && owner_ != device) owner_->MusicLost();
  owner_ = device;
}

void AudioSystem::ReleaseMusic(MediaDevice* device) {
  if (owner_ == device) owner_ = nullptr;
}

}  // namespace lumivane::platform
