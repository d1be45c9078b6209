// Slide changes with transition effects on a real X server: a cross fade
// seen frame by frame, a show of random effects, and a close that meets a
// running transition.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QThread>
#include <cmath>

#include "e2e/x_session.h"
#include "show/settings.h"

namespace lumivane::e2e {
namespace {

class TransitionE2E : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { x_ = new XSession(); }
  static void TearDownTestSuite() { delete x_; }
  void SetUp() override {
    if (!x_->ok()) GTEST_FAIL() << "no X server: Xvfb did not start (scripts/setup installs it)";
  }
  QString CopySamples(const QStringList& names) { return e2e::CopySamples(env_, names); }
  // Waits until the window's title ends with `suffix`.
  bool WaitForTitle(qulonglong window, const QString& suffix, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
      if (x_->windowTitle(window).endsWith(suffix)) return true;
      QThread::msleep(20);
    }
    return false;
  }
  static XSession* x_;
  test::TempEnv env_;
};
XSession* TransitionE2E::x_ = nullptr;

// Mean absolute difference of two screenshots over every channel, 0 to 255.
double Distance(const QImage& a, const QImage& b) {
  if (a.size() != b.size() || a.isNull()) return 255;
  const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
  double sum = 0;
  for (int row = 0; row < x.height(); ++row) {
    const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
    const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
    for (int i = 0; i < x.width(); ++i)
      sum += std::abs(qRed(p[i]) - qRed(q[i])) + std::abs(qGreen(p[i]) - qGreen(q[i])) +
             std::abs(qBlue(p[i]) - qBlue(q[i]));
  }
  return sum / (3.0 * x.width() * x.height());
}

TEST_F(TransitionE2E, CrossFadeBlendsTheSlidesFrameByFrame) {
  const QString folder = CopySamples({"01-dusk.jpg", "02-moon.png"});
  env_.write("config/Korvath/Lumivane.conf",
             "[Options]\nRepeat=0\nEffect=1\nDuration=4000\nShow%20the%20Prompt%20Bar=false\n");
  Lumivane app(*x_, env_);
  app.start({folder, "/start", "/showdelay=2500"});
  const auto win = x_->waitForWindow("^Lumivane ");
  ASSERT_TRUE(win) << app.output().toStdString();
  ASSERT_TRUE(WaitForTitle(*win, "[1/2] " + folder + "/01-dusk.jpg", 15000));
  QThread::msleep(1000);
  const QImage before = x_->screenshot(*win, "crossfade-before");
  ASSERT_TRUE(WaitForTitle(*win, "[2/2] " + folder + "/02-moon.png", 15000));
  // The transition runs from here for four seconds.
  std::vector<QImage> frames;
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 3500)
    frames.push_back(x_->screenshot(*win, QStringLiteral("crossfade-%1").arg(frames.size())));
  QThread::msleep(1500);
  const QImage after = x_->screenshot(*win, "crossfade-after");
  const double apart = Distance(before, after);
  ASSERT_GT(apart, 20) << "the two slides look alike";

  // A cross fade lies on the line between the two pictures: its distances
  // to them add up to theirs, and it moves from the first to the second.
  int blends = 0;
  double last_share = 0;
  for (size_t i = 0; i < frames.size(); ++i) {
    const double from = Distance(frames[i], before), to = Distance(frames[i], after);
    if (from < 2 || to < 2) continue;  // a shot of one end
    EXPECT_NEAR(from + to, apart, apart * 0.08) << "frame " << i;
    const double share = from / apart;
    EXPECT_GE(share, last_share - 0.02) << "frame " << i << " went back";
    last_share = share;
    ++blends;
  }
  EXPECT_GE(blends, 4) << "too few frames between the slides";
  EXPECT_TRUE(app.running());
}

TEST_F(TransitionE2E, RandomEffectsChangeEverySlide) {
  const QStringList names = {"01-dusk.jpg", "02-moon.png", "03-meadow.bmp", "04-sun.gif", "05-orchid.tif"};
  const QString folder = CopySamples(names);
  env_.write("config/Korvath/Lumivane.conf", "[Options]\nRepeat=1\nEffect=0\nDuration=500\n");
  Lumivane app(*x_, env_);
  app.start({folder, "/start", "/showdelay=700"});
  const auto win = x_->waitForWindow("^Lumivane ");
  ASSERT_TRUE(win) << app.output().toStdString();
  // Two rounds of the show: every slide comes, each with its own effect.
  QStringList seen;
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 25000 && seen.size() < 2 * names.size()) {
    const QString title = x_->windowTitle(*win);
    if (!title.isEmpty() && (seen.isEmpty() || seen.last() != title)) seen << title;
    QThread::msleep(20);
  }
  EXPECT_GE(seen.size(), 2 * names.size()) << seen.join('\n').toStdString();
  for (const QString& n : names)
    EXPECT_TRUE(seen.filter("] " + folder + "/" + n).size() >= 1) << n.toStdString();
  ASSERT_TRUE(app.running()) << app.output().toStdString();
  EXPECT_GT(DistinctColors(x_->screenshot(*win, "random-effects")), 500);
}

TEST_F(TransitionE2E, CloseDuringATransitionEndsItThenCloses) {
  const QString folder = CopySamples({"01-dusk.jpg", "02-moon.png"});
  env_.write("config/Korvath/Lumivane.conf", "[Options]\nRepeat=1\nEffect=1\nDuration=20000\n");
  Lumivane app(*x_, env_);
  app.start({folder, "/start", "/showdelay=500"});
  const auto win = x_->waitForWindow("^Lumivane ");
  ASSERT_TRUE(win) << app.output().toStdString();
  QElapsedTimer t;
  t.start();
  // The first activation shows the first slide once more, with its effect:
  // a twenty-second cross fade runs from here.
  ASSERT_TRUE(WaitForTitle(*win, "[1/2] " + folder + "/01-dusk.jpg", 15000));
  QThread::msleep(1000);
  x_->key(*win, "alt+F4");
  EXPECT_TRUE(app.waitForExit(5000)) << "the close waited for the transition's end";
  EXPECT_LT(t.elapsed(), 15000);
  EXPECT_EQ(app.exitCode(), 0);
  // The settings were saved by that close.
  show::SettingsStore store(env_.settingsPath());
  EXPECT_EQ(store.ReadInteger("ShowDelay", 0), 500);
  EXPECT_TRUE(store.ReadBool("Timed", false));
  EXPECT_EQ(store.ReadInteger("Duration", 0), 20000);
}

}  // namespace
}  // namespace lumivane::e2e
