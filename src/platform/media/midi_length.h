#pragma once

#include <QByteArray>
#include <cstdint>
#include <optional>

namespace lumivane::platform {

// Playing time in milliseconds of a Standard MIDI File (formats 0, 1 and 2,
// also inside a RIFF "RMID" wrapper), worked out from its tempo map: the
// synthesiser that plays MIDI reports no length of its own.
//
// Format 0 and 1 files are measured up to the last event of their longest
// track, with the tempo changes of every track applied to all; format 2
// tracks play one after another, each with its own tempos. SMPTE time
// divisions ignore tempo. Damaged tracks are measured up to the damage.
// nullopt when the bytes are not a MIDI file at all.
std::optional<int64_t> MidiLengthMs(const QByteArray& bytes);

// True when the bytes start like a MIDI file (plain or RIFF-wrapped).
bool LooksLikeMidi(const QByteArray& bytes);

}  // namespace lumivane::platform
