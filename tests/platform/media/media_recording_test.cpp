/*
 * Records from SDL's disk audio driver into a MediaDevice and checks the saved wave file field by
 * field; a second test checks that saving into a missing folder fails and leaves no file. The
 * order of steps matters. The driver variables are set before MediaDevice opens audio.
 * OpenForRecording must come before StartRecording. The wave file appears only when Save runs
 * after Stop.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "platform/media/media_device.h"
#include "platform/media/media_fixtures.h"

namespace lumivane::platform {
namespace {

// Reads n bytes at offset `at` as a little-endian unsigned value, shifting in the last byte first.
uint32_t Le(const QByteArray& b, int at, int n) {
  uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | uint8_t(b[at + i]);
  return v;
}

// SDL's disk driver reads capture input from a raw file in the format the
// device was opened with: here 16-bit mono at 44100 Hz. SDL 2.26 names the
// file in SDL_DISKAUDIOFILEIN (later versions SDL_DISKAUDIOINFILE): both set.
TEST(MediaRecordingTest, RecordsTheInputIntoAWaveFile) {
  QTemporaryDir dir;
  std::vector<int16_t> input(44100);
  // A repeating ramp stepping by 37 within -10000..9999, so the first 1000 recorded samples can be
  // matched one by one.
  for (size_t i = 0; i < input.size(); ++i) input[i] = int16_t((int(i) * 37) % 20000 - 10000);
  QByteArray raw;
  // Bytes are copied in host order, while Samples16 reads them back little-endian.
  for (int16_t s : input) raw += QByteArray(reinterpret_cast<const char*>(&s), 2);
  // The ScopedEnv objects restore the environment in reverse order when the test ends.
  test::ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  test::ScopedEnv out("SDL_DISKAUDIOFILE", QFile::encodeName(dir.filePath("out.raw")));
  const QByteArray inFile = QFile::encodeName(test::WriteFile(dir.filePath("in.raw"), raw));
  test::ScopedEnv in("SDL_DISKAUDIOFILEIN", inFile);
  test::ScopedEnv inNewName("SDL_DISKAUDIOINFILE", inFile);

  const QString take = dir.filePath("take.wav");
  MediaDevice device;
  device.SetFileName(take);
  ASSERT_TRUE(device.OpenForRecording()) << device.ErrorMessage().toStdString();
  EXPECT_NE(device.DeviceID(), 0);
  EXPECT_EQ(device.Mode(), TMPModes::mpStopped);
  EXPECT_FALSE(QFile::exists(take));  // nothing is written before Save
  ASSERT_TRUE(device.StartRecording());
  EXPECT_EQ(device.Mode(), TMPModes::mpRecording);
  // About 400 ms of capture, leaving a margin above the 150 ms that the length check requires.
  QTest::qWait(400);
  ASSERT_TRUE(device.Stop());
  EXPECT_EQ(device.Mode(), TMPModes::mpStopped);
  const int64_t length = device.Length();
  EXPECT_GT(length, 150);
  ASSERT_TRUE(device.Save()) << device.ErrorMessage().toStdString();

  QFile f(take);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray wav = f.readAll();
  ASSERT_GT(wav.size(), 44 + 2000);
  EXPECT_EQ(wav.left(4), "RIFF");
  EXPECT_EQ(Le(wav, 4, 4), uint32_t(wav.size() - 8));
  EXPECT_EQ(wav.mid(8, 8), "WAVEfmt ");
  EXPECT_EQ(Le(wav, 20, 2), 1u);      // PCM
  EXPECT_EQ(Le(wav, 22, 2), 1u);      // mono
  EXPECT_EQ(Le(wav, 24, 4), 44100u);  // rate
  EXPECT_EQ(Le(wav, 34, 2), 16u);     // bits
  EXPECT_EQ(wav.mid(36, 4), "data");
  EXPECT_EQ(Le(wav, 40, 4), uint32_t(wav.size() - 44));
  // Length is the sample count converted to milliseconds and rounded to nearest: 17640 samples
  // give (17640000 + 22050) / 44100 = 400.
  EXPECT_EQ((int64_t(Le(wav, 40, 4)) / 2 * 1000 + 22050) / 44100, length);
  const std::vector<int16_t> recorded = test::Samples16(wav.mid(44, 2000));
  // Capture starts at the beginning of the input file, so the first 1000 recorded samples equal
  // the first 1000 written.
  EXPECT_EQ(recorded, std::vector<int16_t>(input.begin(), input.begin() + 1000));
}

TEST(MediaRecordingTest, SaveThatCannotWriteFailsAndLeavesNoFile) {
  QTemporaryDir dir;
  // These folders do not exist, so opening and recording still succeed and only Save fails.
  const QString take = dir.filePath("no/such/folder/take.wav");
  MediaDevice device;
  device.SetFileName(take);
  ASSERT_TRUE(device.OpenForRecording()) << device.ErrorMessage().toStdString();
  ASSERT_TRUE(device.StartRecording());
  QTest::qWait(100);
  ASSERT_TRUE(device.Stop());
  EXPECT_FALSE(device.Save());
  EXPECT_EQ(device.Error(), kMediaCannotWrite);
  EXPECT_FALSE(QFile::exists(take));
}

}  // namespace
}  // namespace lumivane::platform
