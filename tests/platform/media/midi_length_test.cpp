/*
 * Checks MidiLengthMs against hand-built MIDI files. Playing time must follow the tempo map for
 * each format, for SMPTE division and inside RIFF. Malformed headers must give no value. A damaged
 * track must end its own measurement without failing the file. The files come from the MidiTrack
 * and MidiFile fixtures, so each expected length can be traced tick by tick.
 */
#include "platform/media/midi_length.h"

#include <gtest/gtest.h>

#include "platform/media/media_fixtures.h"

namespace lumivane::platform {
namespace {

using test::MidiFile;
using test::MidiTrack;

// One table row: a trace label, the file bytes and the milliseconds they must measure.
struct LengthCase {
  const char* name;
  QByteArray file;
  int64_t expectedMs;
};

// 480 ticks a quarter note: at 500000 us a quarter, 480 ticks = 500 ms;
// at 250000 us, 250 ms; at 1000000 us, 1000 ms.
std::vector<LengthCase> LengthCases() {
  // In format 1, track 0's tempo map governs track 1's 1440 ticks: 480 at 1000000 us give 1000 ms,
  // and the other 960 at 250000 us give 500. In format 2 the sum 1000 + 500 shows that track 1
  // runs at the default tempo, not at track 0's. For SMPTE, 25 frames times 40 ticks make 1000
  // ticks a second, so 2000 ticks last 2000 ms.
  return {
      {"no tempo event plays at 120 bpm",
       MidiFile(0, 480, {MidiTrack().NoteOn(0).NoteOff(960).End().Chunk()}), 1000},
      {"tempo change halfway",
       MidiFile(0, 480,
                {MidiTrack().Tempo(0, 500000).NoteOn(0).Tempo(480, 250000).NoteOff(480).End().Chunk()}),
       750},
      {"end of track counts after the last note",
       MidiFile(0, 480, {MidiTrack().NoteOn(0).NoteOff(480).End(480).Chunk()}), 1000},
      {"running status and other events",
       MidiFile(0, 96,
                {MidiTrack().ProgramChange(0, 5).SysEx(0, 6).NoteOn(0).RunningNoteOff(96).End().Chunk()}),
       500},
      {"format 1: tempo map of track 0 applies to the longer track 1",
       MidiFile(1, 480,
                {MidiTrack().Tempo(0, 1000000).Tempo(480, 250000).End().Chunk(),
                 MidiTrack().NoteOn(0).NoteOff(1440).End().Chunk()}),
       1000 + 500},
      {"format 1: tempo set in a later track applies to all",
       MidiFile(
           1, 480,
           {MidiTrack().NoteOn(0).NoteOff(960).End().Chunk(), MidiTrack().Tempo(0, 1000000).End().Chunk()}),
       2000},
      {"format 2: tracks play one after another",
       MidiFile(2, 480,
                {MidiTrack().Tempo(0, 1000000).NoteOn(0).NoteOff(480).End().Chunk(),
                 MidiTrack().NoteOn(0).NoteOff(480).End().Chunk()}),
       1000 + 500},
      {"SMPTE 25 fps, 40 ticks a frame",
       MidiFile(0, 0xE728, {MidiTrack().NoteOn(0).NoteOff(2000).End().Chunk()}), 2000},
      {"wrapped in RIFF RMID",
       test::RiffMidi(MidiFile(0, 480, {MidiTrack().NoteOn(0).NoteOff(480).End().Chunk()})), 500},
      {"truncated track counts up to the damage",
       MidiFile(0, 480, {MidiTrack().NoteOn(0).NoteOff(480).TruncatedChunk(100)}), 500},
      {"no tracks", MidiFile(1, 480, {}), 0},
  };
}

TEST(MidiLengthTest, MeasuresByTempoMap) {
  for (const LengthCase& c : LengthCases()) {
    SCOPED_TRACE(c.name);
    const std::optional<int64_t> ms = MidiLengthMs(c.file);
    ASSERT_TRUE(ms.has_value());
    EXPECT_EQ(*ms, c.expectedMs);
    // Even the file with no tracks, which measures 0, must count as MIDI.
    EXPECT_TRUE(LooksLikeMidi(c.file));
  }
}

TEST(MidiLengthTest, RejectsWhatIsNoMidiFile) {
  QByteArray shortHeader = MidiFile(0, 480, {});
  // Byte 7 is the low byte of the header's length field.
  shortHeader[7] = 4;  // header length 4
  QByteArray format3 = MidiFile(0, 480, {});
  // Byte 9 is the low byte of the format field.
  format3[9] = 3;
  const std::vector<std::pair<const char*, QByteArray>> cases = {
      {"empty", QByteArray()},
      {"wave file", test::ToneWav(10)},
      {"header cut short", MidiFile(0, 480, {}).left(10)},
      {"header length below 6", shortHeader},
      {"unknown format", format3},
      {"division 0", MidiFile(0, 0, {})},
      {"RIFF RMID without data chunk", QByteArray("RIFF\x04\x00\x00\x00RMID", 12)},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(MidiLengthMs(bytes).has_value());
  }
}

TEST(MidiLengthTest, EndlessDeltaOrGarbageEndsTheTrack) {
  // A delta of five continuation bytes and a stray data byte with no status.
  MidiTrack garbage = MidiTrack().NoteOn(0).NoteOff(480);
  garbage.events += QByteArray("\x81\x81\x81\x81\x81\x00", 6);
  MidiTrack noStatus;
  noStatus.events = QByteArray("\x00\x3C\x40", 3);
  // Measuring stops at the bad delta and keeps the 480 ticks before it; neither track here needs
  // an end-of-track event.
  EXPECT_EQ(MidiLengthMs(MidiFile(0, 480, {garbage.Chunk()})), 500);
  // Data bytes with no earlier status end the track at once, giving 0 ms.
  EXPECT_EQ(MidiLengthMs(MidiFile(0, 480, {noStatus.Chunk()})), 0);
}

}  // namespace
}  // namespace lumivane::platform
