// Open Folder through the folder dialog on a real X server: the dialog
// opens at the last folder, OK takes the folder and the filter's masks,
// and closing the program saves them.
#include <gtest/gtest.h>

#include <QDir>
#include <QThread>

#include "e2e/x_session.h"
#include "show/settings.h"

namespace lumivane::e2e {
namespace {

class WindowCommandsE2E : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { x_ = new XSession(); }
  static void TearDownTestSuite() { delete x_; }
  void SetUp() override {
    if (!x_->ok()) GTEST_FAIL() << "no X server: Xvfb did not start (scripts/setup installs it)";
  }
  void Click(qulonglong window, int x, int y) const {
    x_->run("xdotool", {"windowactivate", "--sync", QString::number(window)});
    x_->run("xdotool", {"mousemove", "--window", QString::number(window), QString::number(x),
                        QString::number(y), "click", "1"});
  }
  static XSession* x_;
  test::TempEnv env_;
};
XSession* WindowCommandsE2E::x_ = nullptr;

TEST_F(WindowCommandsE2E, OpenFolderTakesTheChosenFolderAndFilter) {
  const QString samples = QDir::cleanPath(test::SourceDir() + "/samples");
  env_.write("config/Korvath/Lumivane.conf",
             ("[Options]\nLastFolder=" + samples + "\nFile%20Filter=2\n").toUtf8());
  Lumivane app(*x_, env_);
  app.start({});
  const auto main = x_->waitForWindow("^Lumivane ");
  ASSERT_TRUE(main) << app.output().toStdString();
  QThread::msleep(500);

  Click(*main, 30, 30);  // the first toolbar item, Open Folder
  const auto dialog = x_->waitForWindow("^Browse for Folder$", 10000);
  ASSERT_TRUE(dialog) << app.output().toStdString();
  QThread::msleep(400);
  const QImage shot = x_->screenshot(*dialog, "folder-dialog");
  EXPECT_GT(DistinctColors(shot), 20);
  x_->key(*dialog, "Return");  // the default button, OK
  QThread::msleep(500);
  EXPECT_FALSE(x_->waitForWindow("^Browse for Folder$", 500));
  // The folder is open: its only JPEG is on screen, the caption names the folder.
  EXPECT_TRUE(x_->windowTitle(*main).endsWith("[1/1] " + samples)) << x_->windowTitle(*main).toStdString();
  EXPECT_GT(DistinctColors(x_->screenshot(*main, "open-folder-shown")), 500);

  x_->key(*main, "alt+F4");
  ASSERT_TRUE(app.waitForExit(10000)) << app.output().toStdString();
  show::SettingsStore store(env_.settingsPath());
  EXPECT_EQ(store.ReadString("LastFolder", ""), samples);
  EXPECT_EQ(store.ReadString("file_mask", ""), "*.jpg;*.jpeg;*.jpe");
  EXPECT_EQ(store.ReadInteger("File Filter", -1), 2);
}

}  // namespace
}  // namespace lumivane::e2e
