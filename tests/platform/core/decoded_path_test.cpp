// Names handed back by Qt with their bytes made U+FFFD, matched back to the
// names on disk.
#include "platform/core/decoded_path.h"

#include <gtest/gtest.h>

#include <QFile>

#include "support/qt_printers.h"
#include "support/temp_env.h"

namespace lumivane::platform {
namespace {

// MatchDecodedPath takes a path as Qt shows it and returns each path on disk it could stand for.
// If no file matches, it returns the paths a new file could take under that name. An empty path
// gives an empty list.
TEST(MatchDecodedPath, FindsTheNameOnDiskOrSaysThatItCannot) {
  test::TempEnv env;
  const test::TempEnv::LookAlikes folders = env.makeLookAlikeFolders();
  // Both look-alike folders get files: one folder's name holds the byte 0xE9, and the other's
  // holds U+FFFD in UTF-8. The name "both.lmvp" exists in each folder, so that case expects two
  // answers.
  for (const char* name : {"caf\xE9/a.lmvp", "caf\xEF\xBF\xBD/b.lmvp", "caf\xE9/both.lmvp",
                           "caf\xEF\xBF\xBD/both.lmvp", "x\xE9.lmvp", "plain.txt"})
    env.writeRaw(name, "x");
  const QString base = env.path(), shownFolder = base + "/caf\uFFFD";
  // This is the form DecodeFileName gives to the lone byte 0xE9: 0xDC00 + 0xE9 = U+DCE9.
  const QString raw(QChar(0xDCE9));
  const struct {
    const char* what;
    QString shown;
    QStringList found;
  } cases[] = {
      {"no U+FFFD: as it stands", base + "/plain.txt", {base + "/plain.txt"}},
      {"only in the folder that is not UTF-8", shownFolder + "/a.lmvp", {folders.raw + "/a.lmvp"}},
      {"only in the U+FFFD folder", shownFolder + "/b.lmvp", {folders.replacement + "/b.lmvp"}},
      {"in both",
       shownFolder + "/both.lmvp",
       {folders.raw + "/both.lmvp", folders.replacement + "/both.lmvp"}},
      {"a new name in either",
       shownFolder + "/new.lmvp",
       {folders.raw + "/new.lmvp", folders.replacement + "/new.lmvp"}},
      {"a file name that is not UTF-8", base + "/x\uFFFD.lmvp", {base + "/x" + raw + ".lmvp"}},
      {"a new name holding U+FFFD", base + "/y\uFFFD.lmvp", {base + "/y\uFFFD.lmvp"}},
      {"nothing", "", {}},
  };
  for (const auto& c : cases) {
    QStringList found = MatchDecodedPath(c.shown);
    // The order of the candidates is not part of the contract, so both lists are sorted before
    // they are compared.
    found.sort();
    QStringList expected = c.found;
    expected.sort();
    EXPECT_EQ(found, expected) << c.what;
  }
}

}  // namespace
}  // namespace lumivane::platform
