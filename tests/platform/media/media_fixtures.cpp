/*
 * Builds byte-exact media inputs for the platform media tests: Standard MIDI files assembled from
 * chained MidiTrack calls, optionally wrapped in RIFF, and sine-tone wave files encoded by
 * EncodeWave. Each MidiTrack call appends a variable-length delta and one event to the public
 * events buffer. Chunk or TruncatedChunk frame that buffer only when called, so all events must be
 * added first. Smaller helpers scope an environment variable, decode and measure 16-bit samples,
 * and write bytes to disk.
 */
#include "platform/media/media_fixtures.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/media/wave_file.h"

namespace lumivane::test {
namespace {

// Writes v in 7-bit groups, most significant first, with the high bit set on every byte but the
// last: 200 becomes 0x81 0x48, and 0 a single zero byte.
QByteArray VarLen(uint32_t v) {
  QByteArray out(1, char(v & 0x7F));
  while (v >>= 7) out.prepend(char((v & 0x7F) | 0x80));
  return out;
}

QByteArray Be32(uint32_t v) {
  QByteArray out;
  for (int shift = 24; shift >= 0; shift -= 8) out.append(char((v >> shift) & 0xFF));
  return out;
}

QByteArray Le32(uint32_t v) {
  QByteArray out;
  for (int shift = 0; shift <= 24; shift += 8) out.append(char((v >> shift) & 0xFF));
  return out;
}

}  // namespace

// The microsecond count follows as three big-endian bytes, so only its low 24 bits are kept.
MidiTrack& MidiTrack::Tempo(uint32_t delta, uint32_t us) {
  events += VarLen(delta) + QByteArray("\xFF\x51\x03", 3);
  events += char((us >> 16) & 0xFF);
  events += char((us >> 8) & 0xFF);
  events += char(us & 0xFF);
  return *this;
}

MidiTrack& MidiTrack::NoteOn(uint32_t delta, int key) {
  events += VarLen(delta) + char(0x90) + char(key) + char(100);
  return *this;
}

// Writes only key and velocity, so a reader must carry over the status of the preceding note
// event.
MidiTrack& MidiTrack::RunningNoteOff(uint32_t delta, int key) {
  events += VarLen(delta) + char(key) + char(0);
  return *this;
}

MidiTrack& MidiTrack::NoteOff(uint32_t delta, int key) {
  events += VarLen(delta) + char(0x80) + char(key) + char(0);
  return *this;
}

MidiTrack& MidiTrack::ProgramChange(uint32_t delta, int program) {
  events += VarLen(delta) + char(0xC0) + char(program);
  return *this;
}

// The written size counts the closing byte, so only length - 1 filler bytes come before it.
MidiTrack& MidiTrack::SysEx(uint32_t delta, int length) {
  events +=
      VarLen(delta) + char(0xF0) + VarLen(uint32_t(length)) + QByteArray(length - 1, '\x01') + char(0xF7);
  return *this;
}

MidiTrack& MidiTrack::End(uint32_t delta) {
  events += VarLen(delta) + QByteArray("\xFF\x2F\x00", 3);
  return *this;
}

QByteArray MidiTrack::Chunk() const { return "MTrk" + Be32(uint32_t(events.size())) + events; }

// The length field claims `missing` more bytes than are present, so a reader runs past the end of
// the chunk.
QByteArray MidiTrack::TruncatedChunk(int missing) const {
  return "MTrk" + Be32(uint32_t(events.size() + missing)) + events;
}

// The header always declares 6 bytes. The format, the track count taken from the list's size, and
// the division are each written big-endian in 16 bits, with the format's high byte always zero.
QByteArray MidiFile(int format, uint16_t division, std::initializer_list<QByteArray> trackChunks) {
  QByteArray out = "MThd" + Be32(6);
  out += char(0) + QByteArray(1, char(format));
  out += char(trackChunks.size() >> 8) + QByteArray(1, char(trackChunks.size() & 0xFF));
  out += char(division >> 8) + QByteArray(1, char(division & 0xFF));
  for (const QByteArray& chunk : trackChunks) out += chunk;
  return out;
}

// An odd-sized file gets one zero pad byte. The data length leaves the pad out but the RIFF size
// counts it: 23 bytes give a data length of 23 and a RIFF size of 4 + 8 + 24 = 36.
QByteArray RiffMidi(const QByteArray& smf) {
  QByteArray data = "data" + Le32(uint32_t(smf.size())) + smf;
  if (smf.size() & 1) data += '\0';
  return "RIFF" + Le32(uint32_t(4 + data.size())) + "RMID" + data;
}

QByteArray SimpleMidi(int ms) {
  // 480 ticks a quarter note at 500000 us: one tick is 1.0417 ms.
  const uint32_t ticks = uint32_t(std::llround(ms * 480.0 / 500.0));
  // 300 ms becomes 300 * 480 / 500 = 288 ticks between NoteOn and NoteOff, so the track lasts that
  // long.
  return MidiFile(0, 480, {MidiTrack().Tempo(0, 500000).NoteOn(0).NoteOff(ticks).End().Chunk()});
}

QByteArray ToneWav(int ms, int sampleRate, int amplitude) {
  // Rate times ms is computed in 64 bits before dividing, so it cannot overflow; 1000 ms at 22050
  // Hz gives 22050 samples.
  std::vector<int16_t> samples(size_t(int64_t(sampleRate) * ms / 1000));
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = int16_t(std::lround(amplitude * std::sin(2 * M_PI * 440.0 * double(i) / sampleRate)));
  return platform::EncodeWave(samples, {sampleRate, 1});
}

// The previous value is saved before it is overwritten. name_ keeps the caller's pointer, so the
// name must outlive this object.
ScopedEnv::ScopedEnv(const char* name, const QByteArray& value) : name_(name), old_(qgetenv(name)) {
  qputenv(name, value);
}

ScopedEnv::~ScopedEnv() {
  // A null saved value is taken as unset, so the variable is removed instead of being left set to
  // empty.
  if (old_.isNull())
    qunsetenv(name_);
  else
    qputenv(name_, old_);
}

// Byte pairs are read low byte first; an odd trailing byte is dropped.
std::vector<int16_t> Samples16(const QByteArray& bytes) {
  std::vector<int16_t> out(size_t(bytes.size() / 2));
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = int16_t(uint8_t(bytes[qsizetype(2 * i)]) | uint8_t(bytes[qsizetype(2 * i + 1)]) << 8);
  return out;
}

int Peak(const std::vector<int16_t>& samples) {
  int peak = 0;
  // Magnitudes are taken as int, so -32768 yields 32768; an empty vector gives 0.
  for (int16_t s : samples) peak = std::max(peak, std::abs(int(s)));
  return peak;
}

QString WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  // The path is returned whether or not the file opened, so a failed write shows only when the
  // file is read back.
  if (f.open(QIODevice::WriteOnly)) f.write(bytes);
  return path;
}

QString Mp3Fixture() {
  // The source directory macro joins the relative path by literal concatenation at compile time.
  return QStringLiteral(LUMIVANE_SOURCE_DIR "/tests/platform/media/data/tone_300ms.mp3");
}

}  // namespace lumivane::test
