// Start-up on a real X server: the main window, the single instance, the
// screen-saver quit and the settings saved at close.
#include <gtest/gtest.h>

#include <QFile>
#include <QThread>

#include "e2e/x_session.h"
#include "show/settings.h"

namespace lumivane::e2e {
namespace {

class StartupE2E : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { x_ = new XSession(); }
  static void TearDownTestSuite() { delete x_; }
  void SetUp() override {
    if (!x_->ok()) GTEST_FAIL() << "no X server: Xvfb did not start (scripts/setup installs it)";
  }
  static XSession* x_;
  test::TempEnv env_;
};
XSession* StartupE2E::x_ = nullptr;

QString Samples() { return test::SourceDir() + "/samples"; }

TEST_F(StartupE2E, MainWindowShowsToolbarCaptionBarAndStatusBar) {
  // The bars take the background colour; a large caption font makes the
  // caption bar 70 pixels high, and the view's gradient leaves that colour
  // at once (its end colour is black).
  env_.write("config/Korvath/Lumivane.conf",
             "[Options]\nShow%20Caption=1\nCaption%20Font%20size=30\nBackgroundColor=2652360\n"
             "BackgroundColor2=0\n");
  Lumivane app(*x_, env_);
  app.start({Samples()});
  const auto win = x_->waitForWindow("^Lumivane ");
  ASSERT_TRUE(win) << app.output().toStdString();
  QThread::msleep(800);
  const QImage shot = x_->screenshot(*win, "startup-main-window");
  ASSERT_FALSE(shot.isNull());
  EXPECT_GE(shot.width(), 600);
  EXPECT_GE(shot.height(), 300);

  // The toolbar's icons and captions make the top band colourful.
  EXPECT_GT(DistinctColors(shot.copy(0, 0, shot.width(), 70)), 40);
  // The caption bar: a band of the bars' colour below the toolbar, at the
  // right where no toolbar item is.
  int barRows = 0;
  for (int y = 0; y < 250 && y < shot.height(); ++y)
    if (shot.pixelColor(shot.width() - 10, y) == QColor(200, 120, 40)) ++barRows;
  EXPECT_GE(barRows, 110);
  // The status bar's text at the bottom.
  EXPECT_GT(DistinctColors(shot.copy(0, shot.height() - 22, 600, 20)), 3);
  EXPECT_GT(DistinctColors(shot), 60);
}

TEST_F(StartupE2E, SecondStartIsRefusedWhileOneCopyIsOn) {
  Lumivane first(*x_, env_);
  first.start({Samples()});
  ASSERT_TRUE(x_->waitForWindow("^Lumivane "));

  Lumivane second(*x_, env_);
  second.start({Samples()});
  QThread::msleep(1500);
  EXPECT_TRUE(second.output().contains("This application is already running."));
  // Dismiss the message box; the second process then ends with 0.
  const QString ids = x_->run("xdotool", {"search", "--pid", QString::number(second.pid())});
  for (const QString& id : ids.split('\n', Qt::SkipEmptyParts)) x_->key(id.toULongLong(), "Return");
  ASSERT_TRUE(second.waitForExit(10000));
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_TRUE(first.running());
}

TEST_F(StartupE2E, SecondStartRunsWhenOneCopyIsOff) {
  env_.write("config/Korvath/Lumivane.conf", "[Options]\nOneCopy=0\n");
  Lumivane first(*x_, env_);
  first.start({Samples()});
  ASSERT_TRUE(x_->waitForWindow("^Lumivane "));
  Lumivane second(*x_, env_);
  second.start({Samples()});
  QThread::msleep(2000);
  EXPECT_TRUE(second.running());
  EXPECT_FALSE(second.output().contains("already running"));
}

TEST_F(StartupE2E, ScreenSaverPreviewQuitsWithoutSaving) {
  const QString scr = env_.file("lumivane.scr");
  ASSERT_TRUE(QFile::link(LumivanePath(), scr));
  QProcess p;
  QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
  e.insert("DISPLAY", x_->display());
  e.insert("QT_QPA_PLATFORM", "xcb");
  e.insert("XDG_CONFIG_HOME", env_.file("config"));
  e.insert("XDG_RUNTIME_DIR", env_.file("runtime"));
  p.setProcessEnvironment(e);
  p.start(scr, {"/p", "1234"});
  ASSERT_TRUE(p.waitForFinished(10000));
  EXPECT_EQ(p.exitCode(), 0);
  EXPECT_FALSE(QFile::exists(env_.settingsPath()));
}

TEST_F(StartupE2E, SwitchesAreSavedAtClose) {
  Lumivane app(*x_, env_);
  app.start({Samples(), "/showdelay=1234", "/start"});
  const auto win = x_->waitForWindow("^Lumivane ");
  ASSERT_TRUE(win);
  QThread::msleep(500);
  x_->key(*win, "alt+F4");
  ASSERT_TRUE(app.waitForExit(10000)) << app.output().toStdString();
  show::SettingsStore store(env_.settingsPath());
  EXPECT_EQ(store.ReadInteger("ShowDelay", 0), 1234);
  EXPECT_TRUE(store.ReadBool("Timed", false));
}

// Stored values that no control of the program shows as they are come back
// from a start and a close unchanged, and are used meanwhile: a grid of 150
// columns draws the eight pictures into the narrow cells at the view's left
// and leaves the rest to the background; a delay of 0 with the show running
// neither stops the show nor keeps the window from closing.
TEST_F(StartupE2E, StoredValuesComeBackUnchangedAfterAStartAndAClose) {
  env_.write("config/Korvath/Lumivane.conf",
             "[Options]\nShowDelay=0\nEffect=273\nCaption%20Selection=9\nFile%20Filter=-1\nThumbWidth=150\n"
             "ImagesPerSlide=1\nDuration=100\nBackgroundColor=2652360\n");
  Lumivane app(*x_, env_);
  app.start({Samples()});
  const auto win = x_->waitForWindow("^Lumivane ");
  ASSERT_TRUE(win) << app.output().toStdString();
  ASSERT_TRUE(x_->waitForTitle(*win, " [1-8/8]", 10000)) << x_->windowTitle(*win).toStdString();
  QThread::msleep(800);
  const QImage shot = x_->screenshot(*win, "startup-grid-of-150-columns");
  ASSERT_FALSE(shot.isNull());
  // Eight pictures a few pixels wide at the view's left, below the tool
  // bar; the view's middle, across from an eighth of its width, is the
  // background alone (a grid of 5 x 3 would fill it with pictures).
  const QRgb background = qRgb(200, 120, 40);
  const int w = shot.width(), h = shot.height();
  int pictures = 0, elsewhere = 0;
  for (int y = 100; y < h - 30; ++y)
    for (int x = 0; x < w / 8; ++x) pictures += shot.pixel(x, y) != background;
  for (int y = h / 3; y < h * 3 / 4; ++y)
    for (int x = w / 8; x < w - 3; ++x) elsewhere += shot.pixel(x, y) != background;
  EXPECT_GT(pictures, 40);
  EXPECT_EQ(elsewhere, 0);

  // The show runs with the delay of 0.
  x_->key(*win, "Down");
  QThread::msleep(1500);
  EXPECT_TRUE(app.running());
  x_->key(*win, "alt+F4");
  ASSERT_TRUE(app.waitForExit(10000)) << app.output().toStdString();
  show::SettingsStore store(env_.settingsPath());
  EXPECT_EQ(store.ReadString("ShowDelay", ""), "0");
  EXPECT_EQ(store.ReadString("Effect", ""), "273");
  EXPECT_EQ(store.ReadString("Caption Selection", ""), "9");
  EXPECT_EQ(store.ReadString("File Filter", ""), "-1");
  EXPECT_EQ(store.ReadString("ThumbWidth", ""), "150");
  EXPECT_TRUE(store.ReadBool("Timed", false));
}

}  // namespace
}  // namespace lumivane::e2e
