#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace lumivane::platform {

// The format of a 16-bit PCM wave file.
struct WaveFormat {
  int sampleRate = 44100;
  int channels = 1;
};

// A complete RIFF/WAVE file: the 44-byte header of a 16-bit PCM "fmt "
// chunk, then the "data" chunk with the samples in little-endian order
// (interleaved when there is more than one channel).
QByteArray EncodeWave(const std::vector<int16_t>& samples, WaveFormat format);

// Writes EncodeWave's bytes through a temporary file renamed over `path`,
// so a failed write leaves any old file as it was. False on failure.
bool WriteWaveFile(const QString& path, const std::vector<int16_t>& samples, WaveFormat format);

}  // namespace lumivane::platform
