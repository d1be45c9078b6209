/*
 * Tests MediaDevice against sound files written into a temporary folder: opening each format,
 * failed opens and their error codes, play, stop, pause, wait and close, and the OnNotify signal
 * that reports how a play armed with SetNotify ended. Fixtures build WAV tones, MIDI files and an
 * MP3. Some tests point SDL's disk audio driver at a file through ScopedEnv, so the played samples
 * can be read back and measured. The tests expect one notification per armed play, whose
 * NotifyValue says whether it ended successfully, was aborted or was superseded.
 */
#include "platform/media/media_device.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "platform/media/media_fixtures.h"

namespace lumivane::platform {
namespace {

using test::WriteFile;

class MediaDeviceTest : public ::testing::Test {
 protected:
  // A tone at 22050 Hz lasting ms milliseconds; an amplitude of 0 gives a silent file of the same
  // length.
  QString Wav(const QString& name, int ms, int amplitude = 8000) {
    return WriteFile(dir_.filePath(name), test::ToneWav(ms, 22050, amplitude));
  }
  // A MIDI file whose expected length is ms milliseconds.
  QString Midi(const QString& name, int ms) { return WriteFile(dir_.filePath(name), test::SimpleMidi(ms)); }
  QString Path(const QString& name) const { return dir_.filePath(name); }

  QTemporaryDir dir_;
};

struct FormatCase {
  QString name;
  QString path;
  // The accepted range of Length() in milliseconds: exact for MIDI, about a millisecond either way
  // for WAV, and wide for MP3.
  int64_t minMs, maxMs;
};

TEST_F(MediaDeviceTest, OpensEachFormatStoppedAtZeroWithItsLength) {
  const std::vector<FormatCase> cases = {
      {"wav", Wav("a.wav", 200), 199, 201},
      {"midi", Midi("b.mid", 1000), 1000, 1000},
      {"midi named otherwise", Midi("b.bin", 500), 500, 500},
      {"mp3 (encoder padding included)", test::Mp3Fixture(), 280, 420},
  };
  MediaDevice device;
  // One device is reused for every format, so each Open must replace the previously opened file.
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    device.SetFileName(c.path);
    ASSERT_TRUE(device.Open()) << device.ErrorMessage().toStdString();
    EXPECT_NE(device.DeviceID(), 0);
    EXPECT_EQ(device.Mode(), TMPModes::mpStopped);
    EXPECT_EQ(device.Position(), 0);
    EXPECT_GE(device.Length(), c.minMs);
    EXPECT_LE(device.Length(), c.maxMs);
    EXPECT_EQ(device.Error(), kMediaNoError);
  }
}

TEST_F(MediaDeviceTest, OpenFailuresLeaveTheDeviceClosedWithAnError) {
  QByteArray badMidi = test::SimpleMidi(100);
  // In a standard MIDI file the header's 16-bit format field is bytes 8 and 9, big-endian, so this
  // sets it to 7, outside the defined formats 0 to 2.
  badMidi[9] = 7;  // format 7
  const std::vector<std::tuple<const char*, QString, int>> cases = {
      {"missing file", Path("missing.wav"), kMediaFileNotFound},
      {"no file name", QString(), kMediaFileNotFound},
      {"a folder", dir_.path(), kMediaFileNotFound},
      {"not sound", WriteFile(Path("text.wav"), "just some text, not a wave file"), kMediaCannotRead},
      {"broken MIDI header", WriteFile(Path("bad.mid"), badMidi), kMediaCannotRead},
  };
  MediaDevice device;
  for (const auto& [name, path, code] : cases) {
    SCOPED_TRACE(name);
    // A good file is opened first, so each failure must also clear the earlier state: device ID 0,
    // not ready, length 0.
    device.SetFileName(Wav("good.wav", 100));
    ASSERT_TRUE(device.Open());
    device.SetFileName(path);
    EXPECT_FALSE(device.Open());
    EXPECT_EQ(device.Error(), code);
    EXPECT_FALSE(device.ErrorMessage().isEmpty());
    EXPECT_EQ(device.DeviceID(), 0);
    EXPECT_EQ(device.Mode(), TMPModes::mpNotReady);
    EXPECT_EQ(device.Length(), 0);
  }
}

TEST_F(MediaDeviceTest, EndOfTrackNotifiesOnceAtFullLength) {
  MediaDevice device;
  QSignalSpy spy(&device, &MediaDevice::OnNotify);
  device.SetFileName(Wav("a.wav", 200));
  ASSERT_TRUE(device.Open());
  device.SetNotify(true);
  ASSERT_TRUE(device.Play());
  EXPECT_EQ(device.Mode(), TMPModes::mpPlaying);
  // The notification is expected to arrive later through the event loop, not while Play is still
  // running.
  EXPECT_EQ(spy.count(), 0);  // posted, never inside the command
  ASSERT_TRUE(spy.wait(3000));
  EXPECT_EQ(device.NotifyValue(), TMPNotifyValues::nvSuccessful);
  EXPECT_EQ(device.Mode(), TMPModes::mpStopped);
  EXPECT_EQ(device.Position(), device.Length());
  // Waits well past the end to show that no second notification follows.
  QTest::qWait(300);
  EXPECT_EQ(spy.count(), 1);
}

TEST_F(MediaDeviceTest, PlayWithoutNotifyEndsQuietly) {
  MediaDevice device;
  QSignalSpy spy(&device, &MediaDevice::OnNotify);
  device.SetFileName(Wav("a.wav", 150));
  ASSERT_TRUE(device.Open());
  ASSERT_TRUE(device.Play());
  QTest::qWait(600);
  EXPECT_EQ(spy.count(), 0);
  // Without notification the play still runs to the end, stops and leaves the position at the full
  // length.
  EXPECT_EQ(device.Mode(), TMPModes::mpStopped);
  EXPECT_EQ(device.Position(), device.Length());
  // Play at the end starts over.
  ASSERT_TRUE(device.Play());
  EXPECT_EQ(device.Mode(), TMPModes::mpPlaying);
  EXPECT_LT(device.Position(), device.Length());
}

TEST_F(MediaDeviceTest, StopAbortsWithoutRewindAndPlayGoesOn) {
  MediaDevice device;
  QSignalSpy spy(&device, &MediaDevice::OnNotify);
  device.SetFileName(Wav("long.wav", 2000));
  ASSERT_TRUE(device.Open());
  device.SetNotify(true);
  ASSERT_TRUE(device.Play());
  QTest::qWait(250);
  ASSERT_TRUE(device.Stop());
  EXPECT_EQ(device.Mode(), TMPModes::mpStopped);
  const int64_t stoppedAt = device.Position();
  // After about 250 ms of a 2000 ms tone, Stop must leave the position somewhere in between rather
  // than rewinding to zero.
  EXPECT_GT(stoppedAt, 100);
  EXPECT_LT(stoppedAt, 2000);
  ASSERT_TRUE(spy.wait(1000));
  // Stopping an armed play ends it as aborted, and the position must not move afterwards.
  EXPECT_EQ(device.NotifyValue(), TMPNotifyValues::nvAborted);
  QTest::qWait(200);
  EXPECT_EQ(device.Position(), stoppedAt);

  device.SetNotify(false);
  ASSERT_TRUE(device.Play());
  QTest::qWait(150);
  // Play resumes from where Stop left off rather than from the start.
  EXPECT_GT(device.Position(), stoppedAt);
  ASSERT_TRUE(device.Pause());
  EXPECT_EQ(device.Mode(), TMPModes::mpPaused);
  EXPECT_EQ(spy.count(), 1);  // that play did not ask for a notification
}

TEST_F(MediaDeviceTest, CloseAndAnotherDeviceEndAnArmedPlay) {
  MediaDevice first, second;
  QSignalSpy spyFirst(&first, &MediaDevice::OnNotify);
  first.SetFileName(Wav("a.wav", 2000));
  second.SetFileName(Wav("b.wav", 2000));
  ASSERT_TRUE(first.Open());
  ASSERT_TRUE(second.Open());
  first.SetNotify(true);
  ASSERT_TRUE(first.Play());
  ASSERT_TRUE(second.Play());
  // Starting the second device stops the first, and the first's armed play is reported as
  // superseded.
  EXPECT_EQ(first.Mode(), TMPModes::mpStopped);
  ASSERT_TRUE(spyFirst.wait(1000));
  EXPECT_EQ(first.NotifyValue(), TMPNotifyValues::nvSuperseded);

  QSignalSpy spySecond(&second, &MediaDevice::OnNotify);
  second.SetNotify(true);
  ASSERT_TRUE(second.Play());  // already playing: this command now reports the end
  ASSERT_TRUE(second.Play());  // and is replaced by this one
  ASSERT_TRUE(spySecond.wait(1000));
  EXPECT_EQ(second.NotifyValue(), TMPNotifyValues::nvSuperseded);
  // Close ends the armed play as aborted and returns the device to not ready with device ID 0.
  second.Close();
  ASSERT_TRUE(spySecond.wait(1000));
  EXPECT_EQ(second.NotifyValue(), TMPNotifyValues::nvAborted);
  EXPECT_EQ(second.DeviceID(), 0);
  EXPECT_EQ(second.Mode(), TMPModes::mpNotReady);
}

TEST_F(MediaDeviceTest, WaitReturnsAtTheEnd) {
  MediaDevice device;
  QSignalSpy spy(&device, &MediaDevice::OnNotify);
  device.SetFileName(Wav("a.wav", 250));
  ASSERT_TRUE(device.Open());
  device.SetWait(true);
  device.SetNotify(true);
  QElapsedTimer clock;
  clock.start();
  // With SetWait on, Play blocks until the sound has played out, so the mode and position below
  // are already final when it returns.
  ASSERT_TRUE(device.Play());
  EXPECT_GE(clock.elapsed(), 150);  // the mixer decodes a buffer ahead
  EXPECT_EQ(device.Mode(), TMPModes::mpStopped);
  EXPECT_EQ(device.Position(), device.Length());
  ASSERT_TRUE(spy.wait(1000));
  EXPECT_EQ(device.NotifyValue(), TMPNotifyValues::nvSuccessful);
}

TEST_F(MediaDeviceTest, MidiPlaysToItsEndThroughTheSynth) {
  const QString out = Path("midi.raw");
  {
    // The disk driver writes what it plays to out; the block ends before the file is read, so the
    // device is gone by then.
    test::ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    test::ScopedEnv file("SDL_DISKAUDIOFILE", QFile::encodeName(out));
    MediaDevice device;
    QSignalSpy spy(&device, &MediaDevice::OnNotify);
    device.SetFileName(Midi("a.mid", 300));
    ASSERT_TRUE(device.Open());
    device.SetNotify(true);
    ASSERT_TRUE(device.Play()) << device.ErrorMessage().toStdString();
    // The timeout is much longer than the 300 ms of music.
    ASSERT_TRUE(spy.wait(20000));
    EXPECT_EQ(device.NotifyValue(), TMPNotifyValues::nvSuccessful);
    EXPECT_EQ(device.Position(), 300);
  }
  // The synth found its General MIDI sound font: the note is heard.
  QFile f(out);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // A peak above 500 means the note was rendered and not silence.
  EXPECT_GT(test::Peak(test::Samples16(f.readAll())), 500);
}

TEST_F(MediaDeviceTest, CommandsOnAClosedDeviceFail) {
  MediaDevice device;
  // Pointers to member functions, so each command runs on the same unopened device and must fail
  // with an error set.
  for (auto command : {&MediaDevice::Play, &MediaDevice::Pause, &MediaDevice::Stop,
                       &MediaDevice::StartRecording, &MediaDevice::Save}) {
    EXPECT_FALSE((device.*command)());
    EXPECT_NE(device.Error(), kMediaNoError);
  }
  device.SetFileName(Wav("a.wav", 100));
  ASSERT_TRUE(device.Open());
  // An opened file still fails StartRecording, with the not-recording error.
  EXPECT_FALSE(device.StartRecording());  // a file is not a recording
  EXPECT_EQ(device.Error(), kMediaNotRecording);
}

TEST_F(MediaDeviceTest, WithoutASoundDeviceItPlaysSilentlyButRefusesToRecord) {
  // An unknown driver name leaves no sound device: opening and playing must still work and notify,
  // but recording must fail.
  test::ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  MediaDevice device;
  QSignalSpy spy(&device, &MediaDevice::OnNotify);
  device.SetFileName(Wav("a.wav", 150));
  ASSERT_TRUE(device.Open()) << device.ErrorMessage().toStdString();
  EXPECT_EQ(device.Length(), 150);
  device.SetNotify(true);
  ASSERT_TRUE(device.Play());
  ASSERT_TRUE(spy.wait(3000));
  device.SetFileName(Path("take.wav"));
  EXPECT_FALSE(device.OpenForRecording());
  EXPECT_EQ(device.Error(), kMediaNoRecordingDevice);
  EXPECT_EQ(device.DeviceID(), 0);
}

// SDL's disk driver writes what it plays to a file.
TEST_F(MediaDeviceTest, PlaybackReachesTheSoundDevice) {
  const std::vector<std::tuple<const char*, QString, bool>> cases = {
      {"wave tone", Wav("tone.wav", 200), true},
      {"wave silence", Wav("silence.wav", 200, 0), false},
      {"mp3 tone", test::Mp3Fixture(), true},
  };
  // Gives each case its own output file.
  int n = 0;
  for (const auto& [name, path, loud] : cases) {
    SCOPED_TRACE(name);
    const QString out = Path(QStringLiteral("out%1.raw").arg(n++));
    test::ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    test::ScopedEnv file("SDL_DISKAUDIOFILE", QFile::encodeName(out));
    {
      MediaDevice device;
      QSignalSpy spy(&device, &MediaDevice::OnNotify);
      device.SetFileName(path);
      ASSERT_TRUE(device.Open());
      device.SetNotify(true);
      ASSERT_TRUE(device.Play());
      ASSERT_TRUE(spy.wait(3000));
    }  // the last device closes the audio system, which flushes the file
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const std::vector<int16_t> samples = test::Samples16(f.readAll());
    ASSERT_FALSE(samples.empty());
    // A loud tone must peak above 4000, half its amplitude of 8000, while the silent file must
    // peak at exactly 0.
    if (loud)
      EXPECT_GT(test::Peak(samples), 4000);
    else
      EXPECT_EQ(test::Peak(samples), 0);
  }
}

}  // namespace
}  // namespace lumivane::platform
