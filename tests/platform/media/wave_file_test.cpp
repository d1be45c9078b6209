/*
 * Checks the 44-byte header and sample bytes that EncodeWave produces for mono and stereo formats.
 * Also checks that WriteWaveFile replaces an existing file and reports failure when the path's
 * folder is missing or a folder stands at the path.
 */
#include "platform/media/wave_file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace lumivane::platform {
namespace {

TEST(WaveFileTest, HeaderAndSamplesOfMono16Bit) {
  // Samples are stored little-endian in two's complement, so -2 becomes fe ff.
  const QByteArray bytes = EncodeWave({1, -2, 0x1234}, {44100, 1});
  const QByteArray expected = QByteArray::fromHex(
      "52494646"  // RIFF
      "2a000000"  // 36 + 6
      "57415645"  // WAVE
      "666d7420"  // "fmt "
      "10000000"  // 16
      "0100"      // PCM
      "0100"      // mono
      "44ac0000"  // 44100
      "88580100"  // 88200 bytes a second
      "0200"      // block
      "1000"      // 16 bits
      "64617461"  // data
      "06000000"  // 6 bytes
      "0100feff3412");
  EXPECT_EQ(bytes.toHex(), expected.toHex());
}

TEST(WaveFileTest, StereoRateAndBlockFollowTheFormat) {
  const QByteArray bytes = EncodeWave({0, 0, 0, 0}, {22050, 2});
  auto le = [&](int at, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | uint8_t(bytes[at + i]);
    return v;
  };
  EXPECT_EQ(le(22, 2), 2u);
  EXPECT_EQ(le(24, 4), 22050u);
  // The byte rate is 22050 Hz times 2 channels times 2 bytes; four samples make 8 data bytes.
  EXPECT_EQ(le(28, 4), 88200u);
  EXPECT_EQ(le(32, 2), 4u);
  EXPECT_EQ(le(40, 4), 8u);
}

TEST(WaveFileTest, WriteReplacesTheFileOrFailsWithoutOne) {
  QTemporaryDir dir;
  const QString path = dir.filePath("take.wav");
  ASSERT_TRUE(WriteWaveFile(path, {1, 2, 3}, {}));
  // The file read back equals EncodeWave({4}), so the longer first file was replaced as a whole,
  // not partly overwritten.
  ASSERT_TRUE(WriteWaveFile(path, {4}, {}));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), EncodeWave({4}, {}));

  EXPECT_FALSE(WriteWaveFile(dir.filePath("missing/take.wav"), {1}, {}));
  EXPECT_FALSE(QFile::exists(dir.filePath("missing/take.wav")));
  EXPECT_FALSE(WriteWaveFile(dir.path(), {1}, {}));  // a folder stands there
}

}  // namespace
}  // namespace lumivane::platform
