#include "platform/core/folder_monitor.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include "support/temp_env.h"

namespace lumivane::platform {
namespace {

struct Fixture {
  test::TempEnv env;
  QString folder = env.path() + "/watched";
  FolderMonitor monitor;
  QSignalSpy spy{&monitor, &FolderMonitor::Change};
  Fixture() {
    QDir().mkpath(folder + "/sub");
    env.write("watched/old.jpg", "x");
    monitor.SetFolder(folder);
  }
  // Waits past the longest delay and returns how many changes came.
  int changes() {
    QTest::qWait(FolderMonitor::kMaxDelayMs + 300);
    const int n = spy.count();
    spy.clear();
    return n;
  }
};

TEST(FolderMonitor, ReportsABurstOnceAndIgnoresReads) {
  Fixture f;
  f.monitor.SetActive(true);
  for (int i = 0; i < 20; ++i) f.env.write(QStringLiteral("watched/new%1.jpg").arg(i), "y");
  EXPECT_EQ(f.changes(), 1);

  QFile read(f.folder + "/old.jpg");
  ASSERT_TRUE(read.open(QIODevice::ReadOnly));
  read.readAll();
  read.close();
  EXPECT_EQ(f.changes(), 0);

  ASSERT_TRUE(QFile::rename(f.folder + "/old.jpg", f.folder + "/renamed.jpg"));
  EXPECT_EQ(f.changes(), 1);
  ASSERT_TRUE(QFile::remove(f.folder + "/renamed.jpg"));
  EXPECT_EQ(f.changes(), 1);
}

TEST(FolderMonitor, SubfoldersOnlyWhenAsked) {
  Fixture f;
  f.monitor.SetActive(true);
  f.env.write("watched/sub/a.jpg", "y");
  EXPECT_EQ(f.changes(), 0);
  f.monitor.SetWatchSubtree(true);
  f.env.write("watched/sub/b.jpg", "y");
  EXPECT_EQ(f.changes(), 1);
  QDir().mkpath(f.folder + "/made");
  EXPECT_EQ(f.changes(), 1);
  f.env.write("watched/made/c.jpg", "y");  // a folder made later is watched too
  EXPECT_EQ(f.changes(), 1);
}

// A watched folder whose name is not UTF-8 beside the folder Qt would take
// it for: changes in it are reported, changes in the other are not; so for
// sub-folders with such names, also those made while watching.
TEST(FolderMonitor, WatchesTheRightOneOfTwoLookAlikeFolders) {
  test::TempEnv env;
  const test::TempEnv::LookAlikes folders = env.makeLookAlikeFolders();
  FolderMonitor monitor;
  QSignalSpy spy(&monitor, &FolderMonitor::Change);
  auto changes = [&spy] {
    QTest::qWait(FolderMonitor::kMaxDelayMs + 300);
    const int n = spy.count();
    spy.clear();
    return n;
  };
  monitor.SetFolder(folders.raw);
  monitor.SetWatchSubtree(true);
  monitor.SetActive(true);
  env.writeRaw("caf\xEF\xBF\xBD/other.jpg", "y");
  EXPECT_EQ(changes(), 0);
  env.writeRaw("caf\xE9/a.jpg", "y");
  EXPECT_EQ(changes(), 1);
  const QByteArray sub = QFile::encodeName(env.path()) + "/caf\xE9/sub\xFF";
  ASSERT_EQ(::mkdir(sub.constData(), 0755), 0);
  EXPECT_EQ(changes(), 1);
  env.writeRaw("caf\xE9/sub\xFF/b.jpg", "y");
  EXPECT_EQ(changes(), 1);
}

TEST(FolderMonitor, InactiveOrMissingFolderIsQuiet) {
  Fixture f;
  f.env.write("watched/new.jpg", "y");
  EXPECT_EQ(f.changes(), 0);
  f.monitor.SetFolder(f.env.path() + "/nothing");
  f.monitor.SetActive(true);
  EXPECT_EQ(f.changes(), 0);
  f.monitor.SetFolder("");
  EXPECT_EQ(f.changes(), 0);
}

}  // namespace
}  // namespace lumivane::platform
