/*
 * Measures the playing time of a Standard MIDI File by walking its chunks and events. MidiLengthMs
 * unwraps an RMID container and reads the header. It hands each MTrk chunk to ParseTrack, which
 * records the tick of the track's last event and its tempo changes. Ticks are then turned into
 * microseconds, either by integrating a tempo map in TickSpanUs or, for SMPTE divisions, at a
 * fixed tick rate. Every read is checked against the end of the buffer, so a damaged track simply
 * ends early.
 */
#include "platform/media/midi_length.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace lumivane::platform {
namespace {

constexpr uint32_t kDefaultTempo = 500000;  // microseconds per quarter note (120 bpm)

struct TempoChange {
  uint64_t tick;
  uint32_t usPerQuarter;
};

struct Track {
  uint64_t endTick = 0;
  std::vector<TempoChange> tempos;
};

// Reads n bytes, most significant first, as MIDI header and length fields are stored; n must be at
// most 4.
uint32_t BigEndian(const uint8_t* p, int n) {
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) v = (v << 8) | p[i];
  return v;
}

// RIFF chunk sizes are stored little-endian.
uint32_t LittleEndian32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Reads a variable-length quantity of at most four bytes.
bool ReadVarLen(const uint8_t*& p, const uint8_t* end, uint32_t& value) {
  // Seven bits per byte, with the high bit set on every byte but the last: 0x81 0x00 gives 128. A
  // fifth byte would only be needed beyond 28 bits, so it counts as damage.
  value = 0;
  for (int i = 0; i < 4; ++i) {
    if (p >= end) return false;
    const uint8_t b = *p++;
    value = (value << 7) | (b & 0x7F);
    if (!(b & 0x80)) return true;
  }
  return false;
}

// Walks one track's events; stops quietly at its end or at the first damage.
Track ParseTrack(const uint8_t* p, const uint8_t* end) {
  Track track;
  uint64_t tick = 0;
  uint8_t runningStatus = 0;
  while (p < end) {
    uint32_t delta;
    // A delta time with no event byte after it ends the track.
    if (!ReadVarLen(p, end, delta) || p >= end) break;
    tick += delta;
    uint8_t status = *p;
    if (status & 0x80) {
      ++p;
    } else if (runningStatus) {
      status = runningStatus;  // the byte is data of a repeated status
    } else {
      // A data byte with no earlier status to repeat cannot be read, so the track ends here.
      break;
    }
    if (status == 0xFF) {
      // Meta events cancel running status, so a data byte that follows cannot reuse it.
      runningStatus = 0;
      if (p >= end) break;
      const uint8_t type = *p++;
      uint32_t length;
      if (!ReadVarLen(p, end, length) || length > uint32_t(end - p)) break;
      // Tempo event: three bytes of microseconds per quarter note; a shorter payload is ignored.
      if (type == 0x51 && length >= 3) track.tempos.push_back({tick, BigEndian(p, 3)});
      p += length;
      // Meta events count as the track's last event too, so an end-of-track marker with a delta
      // extends the length.
      track.endTick = tick;
      // End of track; any bytes after it are ignored.
      if (type == 0x2F) break;
      continue;
    }
    if (status == 0xF0 || status == 0xF7) {
      runningStatus = 0;
      uint32_t length;
      if (!ReadVarLen(p, end, length) || length > uint32_t(end - p)) break;
      p += length;
      track.endTick = tick;
      continue;
    }
    if (status >= 0xF0) break;  // system messages have no place in a file
    runningStatus = status;
    // Program change (0xC_) and channel pressure (0xD_) carry one data byte; the other channel
    // messages carry two.
    const int dataBytes = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
    if (end - p < dataBytes) break;
    p += dataBytes;
    track.endTick = tick;
  }
  return track;
}

// Microseconds from tick 0 to endTick under a tempo map sorted by tick.
long double TickSpanUs(const std::vector<TempoChange>& tempos, uint64_t endTick, int ticksPerQuarter) {
  long double us = 0;
  uint64_t at = 0;
  uint32_t tempo = kDefaultTempo;
  for (const TempoChange& change : tempos) {
    // Changes at or after endTick no longer affect the span.
    if (change.tick >= endTick) break;
    // Each segment adds ticks times microseconds per quarter divided by ticks per quarter: 960
    // ticks at 480 per quarter under the default tempo give 1,000,000 us.
    us += static_cast<long double>(change.tick - at) * tempo / ticksPerQuarter;
    at = change.tick;
    tempo = change.usPerQuarter;
  }
  us += static_cast<long double>(endTick - at) * tempo / ticksPerQuarter;
  return us;
}

// The SMF inside a RIFF "RMID" file, or the bytes themselves.
QByteArray Unwrap(const QByteArray& bytes) {
  // Anything that is not RIFF/RMID is passed through unchanged, so plain SMF bytes go straight to
  // the parser.
  if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "RMID") return bytes;
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
  qsizetype at = 12;
  while (at + 8 <= bytes.size()) {
    const uint32_t length = LittleEndian32(data + at + 4);
    const qsizetype body = at + 8;
    // A data chunk whose declared size runs past the file is cut to the bytes present.
    if (bytes.mid(at, 4) == "data") return bytes.mid(body, std::min<qsizetype>(length, bytes.size() - body));
    // RIFF chunks are padded to an even length, hence the extra byte after an odd size.
    at = body + length + (length & 1);
  }
  // No data chunk: the empty result fails MidiLengthMs's size check and gives nullopt.
  return {};
}

}  // namespace

bool LooksLikeMidi(const QByteArray& bytes) {
  // Checks only the signature; MidiLengthMs may still return nullopt for these bytes.
  return bytes.startsWith("MThd") || (bytes.startsWith("RIFF") && bytes.mid(8, 4) == "RMID");
}

std::optional<int64_t> MidiLengthMs(const QByteArray& raw) {
  const QByteArray bytes = Unwrap(raw);
  if (bytes.size() < 14 || !bytes.startsWith("MThd")) return std::nullopt;
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
  const uint8_t* const end = data + bytes.size();
  const uint32_t headerLength = BigEndian(data + 4, 4);
  // The header length counts from offset 8 and must cover format, track count and division (six
  // bytes); a longer header is skipped whole.
  if (headerLength < 6) return std::nullopt;
  const int format = int(BigEndian(data + 8, 2));
  const uint16_t division = uint16_t(BigEndian(data + 12, 2));
  if (format > 2 || division == 0) return std::nullopt;

  std::vector<Track> tracks;
  const uint8_t* p = data + 8;
  if (headerLength > uint32_t(end - p)) return std::nullopt;
  p += headerLength;
  while (end - p >= 8) {
    const uint32_t length = BigEndian(p + 4, 4);
    const uint8_t* body = p + 8;
    // A track whose declared length runs past the file is parsed up to the end of the buffer.
    const uint8_t* bodyEnd = length > uint32_t(end - body) ? end : body + length;
    // Chunks other than MTrk are stepped over by their length.
    if (std::equal(p, p + 4, "MTrk")) tracks.push_back(ParseTrack(body, bodyEnd));
    p = bodyEnd;
  }

  long double us = 0;
  if (division & 0x8000) {
    // SMPTE: frames per second (29 stands for 29.97) times ticks per frame.
    const int fps = -static_cast<int8_t>(division >> 8);
    const int ticksPerFrame = division & 0xFF;
    if (fps <= 0 || ticksPerFrame == 0) return std::nullopt;
    const long double rate = (fps == 29 ? 29.97L : fps) * ticksPerFrame;
    uint64_t ticks = 0;
    // Format 2 tracks play one after another, so their tick counts add; otherwise they play
    // together and the longest counts.
    for (const Track& t : tracks) ticks = format == 2 ? ticks + t.endTick : std::max(ticks, t.endTick);
    us = ticks * 1e6L / rate;
  } else if (format == 2) {
    for (const Track& t : tracks) us += TickSpanUs(t.tempos, t.endTick, division);
  } else {
    std::vector<TempoChange> tempos;
    uint64_t endTick = 0;
    for (const Track& t : tracks) {
      tempos.insert(tempos.end(), t.tempos.begin(), t.tempos.end());
      endTick = std::max(endTick, t.endTick);
    }
    // Stable, so changes at the same tick keep track order, and the one from the later track is
    // applied last and wins.
    std::stable_sort(tempos.begin(), tempos.end(),
                     [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
    us = TickSpanUs(tempos, endTick, division);
  }
  // Microseconds to milliseconds, rounded to the nearest with halves away from zero.
  return static_cast<int64_t>(std::llround(us / 1000.0L));
}

}  // namespace lumivane::platform
