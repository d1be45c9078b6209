// The options dialog in the real program: it opens with the stored values
// and its preview running, OK applies the background colour and the delay at
// once and writes OneCopy alone, Cancel keeps what a control stored at once,
// and closing the program saves the rest.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QThread>

#include "e2e/x_session.h"
#include "show/settings.h"

namespace lumivane::e2e {
namespace {

class OptionsE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    x_ = std::make_unique<XSession>();
    if (!x_->ok()) GTEST_FAIL() << "no X server: Xvfb did not start (scripts/setup installs it)";
  }
  void Click(qulonglong window, int x, int y) const {
    x_->run("xdotool", {"windowactivate", "--sync", QString::number(window)});
    x_->run("xdotool", {"mousemove", "--window", QString::number(window), QString::number(x),
                        QString::number(y), "click", "1"});
    QThread::msleep(150);
  }
  std::unique_ptr<XSession> x_;
  test::TempEnv env_;
};

// The share of a region's pixels that are pure red.
double RedShare(const QImage& shot, const QRect& area) {
  int red = 0, all = 0;
  const QRect r = area.intersected(shot.rect());
  for (int y = r.top(); y <= r.bottom(); y += 4)
    for (int x = r.left(); x <= r.right(); x += 4) {
      const QColor c = shot.pixelColor(x, y);
      red += c.red() > 200 && c.green() < 60 && c.blue() < 60;
      ++all;
    }
  return all ? double(red) / all : 0;
}

TEST_F(OptionsE2E, OkAppliesAtOnceCancelKeepsWhatWasStoredAtOnce) {
  // A red background with a red gradient end (0x00BBGGRR), a 4.5 s delay, effect 5 for 1.5 s.
  env_.write("config/Korvath/Lumivane.conf",
             "[Options]\nBackgroundColor=255\nBackgroundColor2=255\nShowDelay=4500\nEffect=5\nDuration="
             "1500\nOneCopy=0\n");
  Lumivane app(*x_, env_);
  app.start({});
  const auto main = x_->waitForWindow("^Lumivane ");
  ASSERT_TRUE(main) << app.output().toStdString();
  QThread::msleep(500);
  const QRect view(100, 120, 800, 300);
  // The stored background shows from the start.
  EXPECT_GT(RedShare(x_->screenshot(*main, "options-before"), view), 0.9);

  Click(*main, 270, 30);  // Options
  auto dialog = x_->waitForWindow("^Options$", 10000);
  ASSERT_TRUE(dialog) << app.output().toStdString();
  // The preview changes its picture on its own (every 4.5 s after its first second).
  const QRect preview(348, 200, 236, 176);
  QThread::msleep(300);
  const QImage first = x_->screenshot(*dialog, "options-preview-1").copy(preview);
  EXPECT_GT(DistinctColors(first), 50);
  QImage next = first;
  for (int i = 0; i < 25 && next == first; ++i) {
    QThread::msleep(300);
    next = x_->screenshot(*dialog, "options-preview-2").copy(preview);
  }
  EXPECT_NE(next, first);
  EXPECT_GT(DistinctColors(next), 50);

  Click(*dialog, 50, 295);  // the delay
  x_->key(*dialog, "ctrl+a");
  x_->run("xdotool", {"type", "--delay", "60", "2.5"});
  Click(*dialog, 148, 24);     // page "Appearance"
  Click(*dialog, 342, 273);    // one instance only
  x_->key(*dialog, "Return");  // OK
  QThread::msleep(600);
  EXPECT_FALSE(x_->waitForWindow("^Options$", 300));
  // OneCopy alone is written at once; the rest waits for the close.
  {
    show::SettingsStore store(env_.settingsPath());
    EXPECT_TRUE(store.ReadBool("OneCopy", false));
    EXPECT_EQ(store.ReadInteger("ShowDelay", 0), 4500);
  }
  // The view keeps the background colour.
  EXPECT_GT(RedShare(x_->screenshot(*main, "options-after-ok"), view), 0.9);

  Click(*main, 270, 30);
  dialog = x_->waitForWindow("^Options$", 10000);
  ASSERT_TRUE(dialog) << app.output().toStdString();
  QThread::msleep(300);
  Click(*dialog, 355, 84);  // transitions off: stored at once
  Click(*dialog, 50, 295);
  x_->key(*dialog, "ctrl+a");
  x_->run("xdotool", {"type", "--delay", "60", "9"});
  x_->screenshot(*dialog, "options-before-cancel");
  x_->key(*dialog, "Escape");  // Cancel
  QThread::msleep(600);
  EXPECT_FALSE(x_->waitForWindow("^Options$", 300));

  x_->key(*main, "alt+F4");
  ASSERT_TRUE(app.waitForExit(10000)) << app.output().toStdString();
  show::SettingsStore store(env_.settingsPath());
  EXPECT_EQ(store.ReadInteger("ShowDelay", 0), 2500);
  EXPECT_FALSE(store.ReadBool("Enable Transition", true));
  EXPECT_TRUE(store.ReadBool("OneCopy", false));
  EXPECT_EQ(store.ReadInteger("BackgroundColor", 0), 255);
  EXPECT_EQ(store.ReadInteger("Effect", -1), 5);
  EXPECT_EQ(store.ReadInteger("Duration", 0), 1500);
}

TEST_F(OptionsE2E, ANewDelayDrivesTheShowAtOnce) {
  const QString folder = env_.path() + "/show";
  QDir().mkpath(folder);
  for (const char* n : {"01-dusk.jpg", "02-moon.png", "03-meadow.bmp"})
    QFile::copy(test::SourceDir() + "/samples/" + n, folder + "/" + n);
  // A stopped show with a minute's delay.
  env_.write("config/Korvath/Lumivane.conf", "[Options]\nShowDelay=60000\nTimed=0\n");
  Lumivane app(*x_, env_);
  app.start({folder});
  const auto main = x_->waitForWindow("^Lumivane .*\\[1/3\\]");
  ASSERT_TRUE(main) << app.output().toStdString();
  QThread::msleep(500);

  Click(*main, 270, 30);  // Options
  const auto dialog = x_->waitForWindow("^Options$", 10000);
  ASSERT_TRUE(dialog) << app.output().toStdString();
  QThread::msleep(300);
  Click(*dialog, 40, 255);  // slide change: automatically after
  Click(*dialog, 50, 295);  // the delay
  x_->key(*dialog, "ctrl+a");
  x_->run("xdotool", {"type", "--delay", "60", "0.5"});
  x_->key(*dialog, "Return");  // OK
  // The show runs with the new delay as soon as the dialog is gone.
  EXPECT_TRUE(x_->waitForWindow("^Lumivane .*\\[2/3\\]", 5000));
  EXPECT_TRUE(x_->waitForWindow("^Lumivane .*\\[3/3\\]", 5000));

  x_->key(*main, "alt+F4");
  ASSERT_TRUE(app.waitForExit(10000)) << app.output().toStdString();
  show::SettingsStore store(env_.settingsPath());
  EXPECT_EQ(store.ReadInteger("ShowDelay", 0), 500);
  EXPECT_TRUE(store.ReadBool("Timed", false));
}

TEST_F(OptionsE2E, PreviewRunsTheChosenEffect) {
  // Wipe Left to Right over four seconds: the preview's change from one
  // picture to the other passes through frames that are new on the left and
  // old on the right.
  env_.write("config/Korvath/Lumivane.conf", "[Options]\nShowDelay=9000\nEffect=5\nDuration=4000\n");
  Lumivane app(*x_, env_);
  app.start({});
  const auto main = x_->waitForWindow("^Lumivane ");
  ASSERT_TRUE(main) << app.output().toStdString();
  QThread::msleep(500);
  Click(*main, 270, 30);  // Options
  const auto dialog = x_->waitForWindow("^Options$", 10000);
  ASSERT_TRUE(dialog) << app.output().toStdString();
  const QRect preview(348, 200, 236, 176);
  QList<QImage> frames;
  for (int i = 0; i < 24; ++i) {
    const QImage frame = x_->screenshot(*dialog, "options-preview-wipe").copy(preview);
    if (frames.isEmpty() || frames.last() != frame) frames << frame;
    QThread::msleep(250);
  }
  ASSERT_GE(frames.size(), 4) << "the preview changed in one step";
  // Some frame on the way is the final picture on the left and not yet on
  // the right: a wipe from left to right.
  const QImage& last = frames.last();
  const int w = last.width(), h = last.height();
  bool wiping = false;
  for (int i = 1; i + 1 < frames.size() && !wiping; ++i)
    wiping = frames[i].copy(2, 0, 4, h) == last.copy(2, 0, 4, h) &&
             frames[i].copy(w - 6, 0, 4, h) != last.copy(w - 6, 0, 4, h);
  EXPECT_TRUE(wiping);
  x_->key(*dialog, "Escape");
  x_->key(*main, "alt+F4");
  EXPECT_TRUE(app.waitForExit(10000)) << app.output().toStdString();
}

}  // namespace
}  // namespace lumivane::e2e
