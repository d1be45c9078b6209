// A show on a real X server: every slide in order, the end of the show with
// "/exit", and a picture copied into a watched folder joining the show.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QThread>

#include "e2e/x_session.h"

namespace lumivane::e2e {
namespace {

// Each test gets its own TempEnv, while all of this suite's tests share one X session.
class ShowE2E : public ::testing::Test {
 protected:
  // The session is created before the suite's first test and deleted after its last.
  static void SetUpTestSuite() { x_ = new XSession(); }
  static void TearDownTestSuite() { delete x_; }
  void SetUp() override {
    if (!x_->ok()) GTEST_FAIL() << "no X server: Xvfb did not start (scripts/setup installs it)";
  }
  // Samples copied into a folder of the test's own.
  QString CopySamples(const QStringList& names) {
    const QString folder = env_.path() + "/show";
    QDir().mkpath(folder);
    // Copy results are not checked; a name missing from samples simply leaves the folder one
    // picture short.
    for (const QString& n : names) QFile::copy(test::SourceDir() + "/samples/" + n, folder + "/" + n);
    return folder;
  }
  static XSession* x_;
  test::TempEnv env_;
};
XSession* ShowE2E::x_ = nullptr;

// Window titles seen while the program runs, each once, in order.
QStringList WatchTitles(const XSession& x, Lumivane& app, qulonglong window, int timeoutMs) {
  QStringList seen;
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < timeoutMs) {
    const QString title = x.windowTitle(window);
    if (!title.isEmpty() && (seen.isEmpty() || seen.last() != title)) seen << title;
    // The 30 ms wait for exit also paces the polling.
    if (app.waitForExit(30)) break;
  }
  return seen;
}

TEST_F(ShowE2E, EveryPictureInOrderThenExit) {
  const QStringList names = {"01-dusk.jpg", "02-moon.png", "03-meadow.bmp", "04-sun.gif", "05-orchid.tif"};
  const QString folder = CopySamples(names);
  // Without repeat the show stops after the fifth slide, which with /exit ends the program.
  env_.write("config/Korvath/Lumivane.conf", "[Options]\nRepeat=0\n");
  Lumivane app(*x_, env_);
  app.start({folder, "/start", "/showdelay=200", "/exit"});
  const auto win = x_->waitForWindow("^Lumivane ");
  ASSERT_TRUE(win) << app.output().toStdString();
  const QStringList titles = WatchTitles(*x_, app, *win, 60000);
  // WatchTitles may have stopped at its timeout; this checks that the program ended on its own.
  ASSERT_TRUE(app.waitForExit(10000)) << "the show did not end by itself";
  EXPECT_EQ(app.exitCode(), 0);
  QStringList shown;
  // A name counts once, the first time a title shows it at its own position, so shown lists the
  // first appearances in order.
  for (const QString& t : titles)
    for (int i = 0; i < names.size(); ++i)
      if (t.endsWith("] " + folder + "/" + names[i]) && t.contains(QStringLiteral("[%1/5]").arg(i + 1)) &&
          !shown.contains(names[i]))
        shown << names[i];
  EXPECT_EQ(shown, names) << titles.join('\n').toStdString();
}

TEST_F(ShowE2E, WatchedFolderTakesACopiedPicture) {
  const QString folder = CopySamples({"01-dusk.jpg", "02-moon.png"});
  // Repeat keeps the show running until the new picture arrives.
  env_.write("config/Korvath/Lumivane.conf", "[Options]\nRepeat=1\n");
  Lumivane app(*x_, env_);
  app.start({folder, "/start", "/showdelay=300", "/foldermonitor"});
  const auto win = x_->waitForWindow("^Lumivane ");
  ASSERT_TRUE(win) << app.output().toStdString();
  QThread::msleep(800);
  ASSERT_TRUE(QFile::copy(test::SourceDir() + "/samples/04-sun.gif", folder + "/04-sun.gif"));
  bool seen = false;
  QElapsedTimer t;
  t.start();
  while (!seen && t.elapsed() < 20000) {
    // "/3]" means the list has grown from two slides to three.
    seen = x_->windowTitle(*win).endsWith("/3] " + folder + "/04-sun.gif");
    QThread::msleep(50);
  }
  EXPECT_TRUE(seen) << "the copied picture never showed";
  EXPECT_TRUE(app.running());
}

}  // namespace
}  // namespace lumivane::e2e
