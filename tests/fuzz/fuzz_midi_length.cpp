// libFuzzer entry for the MIDI length reader (plain and RIFF-wrapped files).
#include <cstddef>
#include <cstdint>

#include "platform/media/midi_length.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  (void)lumivane::platform::LooksLikeMidi(bytes);
  const auto ms = lumivane::platform::MidiLengthMs(bytes);
  return ms && *ms < 0 ? 1 : 0;
}
