#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace lumivane::test {

// Builds the events of one MIDI track, each after a delta time in ticks.
class MidiTrack {
 public:
  MidiTrack& Tempo(uint32_t delta, uint32_t usPerQuarter);
  MidiTrack& NoteOn(uint32_t delta, int key = 60);
  // A note-off written with running status after a NoteOn (no status byte).
  MidiTrack& RunningNoteOff(uint32_t delta, int key = 60);
  MidiTrack& NoteOff(uint32_t delta, int key = 60);
  MidiTrack& ProgramChange(uint32_t delta, int program);
  MidiTrack& SysEx(uint32_t delta, int length);
  MidiTrack& End(uint32_t delta = 0);
  // The MTrk chunk.
  QByteArray Chunk() const;
  // The MTrk chunk whose length field claims more bytes than follow.
  QByteArray TruncatedChunk(int missing) const;

  QByteArray events;
};

// A Standard MIDI File of the given format and division (ticks per quarter
// note, or an SMPTE division written as its 16-bit field).
QByteArray MidiFile(int format, uint16_t division, std::initializer_list<QByteArray> trackChunks);
// The same wrapped in a RIFF "RMID" file.
QByteArray RiffMidi(const QByteArray& smf);
// One note of `ms` milliseconds at 120 bpm, division 480.
QByteArray SimpleMidi(int ms);

// A mono 16-bit wave file of a sine tone (amplitude 0 gives silence).
QByteArray ToneWav(int ms, int sampleRate = 22050, int amplitude = 8000);

// Sets an environment variable while it lives (SDL reads its driver
// choice when the audio system opens).
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const QByteArray& value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  QByteArray old_;
};

// Reads little-endian 16-bit samples from raw bytes.
std::vector<int16_t> Samples16(const QByteArray& bytes);
// The largest magnitude among the samples.
int Peak(const std::vector<int16_t>& samples);

// Writes bytes to a file, returns the path.
QString WriteFile(const QString& path, const QByteArray& bytes);

// The small MP3 committed with the tests: a 300 ms tone.
QString Mp3Fixture();

}  // namespace lumivane::test
