// A show with a play list of two tracks plays the first, then the second:
// SDL's disk driver writes what the program plays to a file, and the two
// tracks are told apart by their loudness.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include "e2e/x_session.h"
#include "platform/media/media_fixtures.h"

namespace lumivane::e2e {
namespace {

// Peak of each 10 ms window of 16-bit samples at the device's rate.
std::vector<int> WindowPeaks(const std::vector<int16_t>& samples, int windowSamples) {
  std::vector<int> peaks;
  for (size_t start = 0; start + windowSamples <= samples.size(); start += windowSamples) {
    int peak = 0;
    for (size_t i = start; i < start + windowSamples; ++i) peak = std::max(peak, std::abs(int(samples[i])));
    peaks.push_back(peak);
  }
  return peaks;
}

TEST(MusicShowE2E, TwoTrackPlayListPlaysInTurn) {
  XSession x;
  if (!x.ok()) GTEST_FAIL() << "no X server: Xvfb did not start (scripts/setup installs it)";
  test::TempEnv env;
  const QString out = env.file("played.raw");
  test::ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  test::ScopedEnv file("SDL_DISKAUDIOFILE", QFile::encodeName(out));

  const QString quiet = test::WriteFile(env.file("one.wav"), test::ToneWav(700, 22050, 2500));
  const QString loud = test::WriteFile(env.file("two.wav"), test::ToneWav(700, 22050, 14000));
  const QString folder = CopySamples(env, {"01-dusk.jpg", "02-moon.png"});
  const QString dusk = folder + "/01-dusk.jpg";
  const QString moon = folder + "/02-moon.png";
  const QString list = env.write(
      "show.lmvp",
      ("\"" + dusk + "\",,1,\r\n\"" + moon + "\",,1,\r\n" + quiet + "\r\n" + loud + "\r\n").toUtf8());
  env.write("config/Korvath/Lumivane.conf", "[Options]\nSound%20Enable=1\nRepeat=1\n");

  Lumivane app(x, env);
  app.start({list, "/start", "/showdelay=1000"});
  const auto win = x.waitForWindow("^Lumivane ");
  ASSERT_TRUE(win) << app.output().toStdString();
  // Both tracks and the gap between them: 1.7 s of sound at the device's
  // rate (44.1 kHz stereo, 16-bit), however busy the machine is.
  for (int i = 0; i < 200 && QFileInfo(out).size() < 176400 * 17 / 10; ++i) QThread::msleep(50);
  x.key(*win, "alt+F4");
  ASSERT_TRUE(app.waitForExit(10000)) << app.output().toStdString();

  QFile f(out);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "nothing was played";
  // Mixed to stereo at the device's rate: 10 ms windows are small enough.
  const std::vector<int> peaks = WindowPeaks(test::Samples16(f.readAll()), 441);
  auto first = [&](auto pred, size_t from) {
    for (size_t i = from; i < peaks.size(); ++i)
      if (pred(peaks[i])) return i;
    return peaks.size();
  };
  const size_t quietAt = first([](int p) { return p > 800; }, 0);
  const size_t loudAt = first([](int p) { return p > 6000; }, 0);
  ASSERT_LT(quietAt, peaks.size()) << "the first track was not heard";
  ASSERT_LT(loudAt, peaks.size()) << "the second track was not heard";
  EXPECT_LT(quietAt, loudAt);
  // The first track sounds for most of its 700 ms before the second begins.
  EXPECT_GE(loudAt - quietAt, 50u);
  EXPECT_LT(peaks[quietAt + 20], 6000);
}

}  // namespace
}  // namespace lumivane::e2e
