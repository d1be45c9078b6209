/*
 * Records from SDL's default capture device into a growing vector of 16-bit samples. Open sets the
 * device up paused; Start clears and unpauses; Stop and Resume pause and unpause; SDL's audio
 * thread appends through Callback. While a device is open, readers of samples_ take SDL's device
 * lock, which SDL holds around each callback.
 */
#include "platform/media/audio_capture.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>

namespace lumivane::platform {
namespace {

// About 6 hours of mono at 44100 Hz: the data chunk stays within the 32-bit
// sizes of a wave header and memory stays bounded.
constexpr size_t kMaxSamples = 0x3FFFFFF0;

}  // namespace

AudioCapture::~AudioCapture() { Close(); }

bool AudioCapture::Open(WaveFormat format, QString* error) {
  Close();
  SDL_AudioSpec want{};
  want.freq = format.sampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = uint8_t(format.channels);
  want.samples = 2048;
  want.callback = &AudioCapture::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // The second argument 1 asks for a capture device; with no allowed-changes flag SDL converts to
  // the requested rate, channels and S16 format.
  device_ = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);
  if (device_ == 0) {
    *error = QString::fromUtf8(SDL_GetError());
    return false;
  }
  format_ = format;
  samples_.clear();
  return true;
}

void AudioCapture::Close() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
}

void AudioCapture::Start() {
  if (device_ == 0) return;
  SDL_LockAudioDevice(device_);
  samples_.clear();
  SDL_UnlockAudioDevice(device_);
  SDL_PauseAudioDevice(device_, 0);
}

void AudioCapture::Resume() {
  if (device_ != 0) SDL_PauseAudioDevice(device_, 0);
}

void AudioCapture::Stop() {
  if (device_ != 0) SDL_PauseAudioDevice(device_, 1);
}

std::vector<int16_t> AudioCapture::Samples() const {
  // With no device open no audio thread writes, so the vector is read without locking.
  if (device_ == 0) return samples_;
  SDL_LockAudioDevice(device_);
  std::vector<int16_t> copy = samples_;
  SDL_UnlockAudioDevice(device_);
  return copy;
}

int64_t AudioCapture::Milliseconds() const {
  if (device_ != 0) SDL_LockAudioDevice(device_);
  // Frames are samples per channel; the result rounds to the nearest millisecond, so 22050 frames
  // at 44100 Hz give (22050000 + 22050) / 44100 = 500.
  const size_t frames = samples_.size() / size_t(std::max(1, format_.channels));
  if (device_ != 0) SDL_UnlockAudioDevice(device_);
  // Rounded as the length of the saved file reads when it is opened again.
  return (int64_t(frames) * 1000 + format_.sampleRate / 2) / format_.sampleRate;
}

void AudioCapture::Callback(void* self, uint8_t* stream, int length) {
  auto* capture = static_cast<AudioCapture*>(self);
  // Takes length / 2 samples of 2 bytes each, but no more than the room left below kMaxSamples;
  // the inner min keeps the subtraction from wrapping, so at the cap count is 0 and further data
  // is dropped.
  const size_t count =
      std::min(size_t(length) / 2, kMaxSamples - std::min(kMaxSamples, capture->samples_.size()));
  const size_t at = capture->samples_.size();
  capture->samples_.resize(at + count);
  std::memcpy(capture->samples_.data() + at, stream, count * 2);
}

}  // namespace lumivane::platform
