/*
 * Builds a 16-bit PCM WAVE file in memory, field by field in little-endian order, and writes it to
 * disk through WriteFileAtomically.
 */
#include "platform/media/wave_file.h"

#include "platform/core/text_file.h"

namespace lumivane::platform {
namespace {

// Low byte first, as RIFF requires.
void Put16(QByteArray& out, uint16_t v) {
  out.append(char(v & 0xFF));
  out.append(char(v >> 8));
}

void Put32(QByteArray& out, uint32_t v) {
  Put16(out, uint16_t(v & 0xFFFF));
  Put16(out, uint16_t(v >> 16));
}

}  // namespace

QByteArray EncodeWave(const std::vector<int16_t>& samples, WaveFormat format) {
  const uint32_t dataBytes = uint32_t(samples.size() * 2);
  const uint16_t blockAlign = uint16_t(format.channels * 2);
  QByteArray out;
  out.reserve(44 + qsizetype(dataBytes));
  out.append("RIFF");
  // The RIFF size counts everything after this field: the 36 remaining header bytes plus the
  // sample bytes.
  Put32(out, 36 + dataBytes);
  out.append("WAVE");
  out.append("fmt ");
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, uint16_t(format.channels));
  Put32(out, uint32_t(format.sampleRate));
  // Bytes per second: 44100 Hz mono with two bytes per frame gives 88200.
  Put32(out, uint32_t(format.sampleRate) * blockAlign);
  Put16(out, blockAlign);
  Put16(out, 16);
  out.append("data");
  Put32(out, dataBytes);
  // The cast keeps the two's-complement bit pattern of negative samples.
  for (int16_t s : samples) Put16(out, uint16_t(s));
  return out;
}

bool WriteWaveFile(const QString& path, const std::vector<int16_t>& samples, WaveFormat format) {
  return WriteFileAtomically(path, EncodeWave(samples, format));
}

}  // namespace lumivane::platform
