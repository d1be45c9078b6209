// Paths made absolute and clean by their text.
#include "platform/core/paths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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

}  // namespace
}  // namespace lumivane::platform
