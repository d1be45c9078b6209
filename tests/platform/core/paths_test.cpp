// Paths made absolute and clean by their text.
#include "platform/core/paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/temp_env.h"

namespace lumivane::platform {
namespace {

TEST(AbsolutePath, CleanByTheTextAlone) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString cwd = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir.path()));
  const QString here = QDir::currentPath();
  ASSERT_TRUE(QDir().mkpath("real/pics"));
  ASSERT_TRUE(QFile::link(here + "/real/pics", here + "/link"));
  struct Case {
    QString path;
    QString expected;
  };
  const Case cases[] = {
      {"", ""},  // names nothing, not the working folder
      {"green.jpg", here + "/green.jpg"},
      {"./pics/../pics/./green.jpg", here + "/pics/green.jpg"},
      {".", here},
      {"/a/./b/../c/", "/a/c"},
      {"//a//b", "/a/b"},
      {"/..", "/"},
      {"/../../x", "/x"},
      {"/", "/"},
      // A link stays as written: ".." after it climbs the typed path.
      {"link/../green.jpg", here + "/green.jpg"},
      {"link/p.jpg", here + "/link/p.jpg"},
      {"Photo.JPG", here + "/Photo.JPG"},  // case kept
  };
  for (const Case& c : cases) EXPECT_EQ(AbsolutePath(c.path), c.expected) << c.path.toStdString();
  QDir::setCurrent(cwd);
}

// A working folder whose name is not UTF-8, beside the folder Qt would
// take it for: relative paths are made absolute in the right one.
TEST(AbsolutePath, KeepsTheBytesOfTheWorkingFolder) {
  test::TempEnv env;
  const test::TempEnv::LookAlikes folders = env.makeLookAlikeFolders();
  const QString cwd = QDir::currentPath();
  ASSERT_EQ(::chdir((QFile::encodeName(env.path()) + "/caf\xE9").constData()), 0);
  EXPECT_EQ(CurrentFolder(), folders.raw);
  EXPECT_EQ(AbsolutePath("a.jpg"), folders.raw + "/a.jpg");
  EXPECT_EQ(AbsolutePath("../caf\uFFFD/a.jpg"), folders.replacement + "/a.jpg");
  QDir::setCurrent(cwd);
}

}  // namespace
}  // namespace lumivane::platform
