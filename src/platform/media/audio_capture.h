#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "platform/media/wave_file.h"

namespace lumivane::platform {

// Records from SDL's default capture device into memory as 16-bit samples
// in the format asked for (SDL converts from whatever the device gives).
// The samples arrive on SDL's audio thread; Samples() and Milliseconds()
// take SDL's device lock to read them.
class AudioCapture {
 public:
  AudioCapture() = default;
  ~AudioCapture();
  AudioCapture(const AudioCapture&) = delete;
  AudioCapture& operator=(const AudioCapture&) = delete;

  // Opens the device paused; false with `error` set when there is none.
  bool Open(WaveFormat format, QString* error);
  void Close();
  bool IsOpen() const { return device_ != 0; }

  // Start drops what an earlier take recorded; Stop keeps it and Resume
  // goes on adding to it.
  void Start();
  void Stop();
  void Resume();

  std::vector<int16_t> Samples() const;
  int64_t Milliseconds() const;
  WaveFormat Format() const { return format_; }

 private:
  static void Callback(void* self, uint8_t* stream, int length);

  uint32_t device_ = 0;
  WaveFormat format_;
  std::vector<int16_t> samples_;
};

}  // namespace lumivane::platform
