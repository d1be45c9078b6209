// Where the show's slides come from: the command line, the last folder,
// Open Folder after its dialog, and the folder monitor's rescan.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include "editor/core/project_file.h"
#include "platform/core/folder_monitor.h"
#include "platform/core/vcl_timer.h"
#include "show/settings.h"
#include "show/slide_line.h"
#include "show_fixture.h"
#include "support/qt_printers.h"

namespace lumivane::player {
namespace {

using test_support::ShowFixture;
using test_support::WritePicture;

TEST(Opening, CommandLineFolderAndPicture) {
  struct Case {
    QString argument;  // relative to the fixture's folder, "" for the folder itself
    int expectedIndex;
  };
  const Case cases[] = {{"", 0}, {"/p2.png", 2}, {"/p1.png", 1}, {"/absent.png", -1}};
  for (const Case& c : cases) {
    test::TempEnv env;
    const QString folder = env.path() + "/pics";
    for (int i = 0; i < 3; ++i) WritePicture(folder + QStringLiteral("/p%1.png").arg(i), Qt::green);
    // A missing picture in an existing folder is taken for a folder: nothing found.
    QApplication::setQuitOnLastWindowClosed(false);
    TFormMain w(StartContext{{folder + c.argument}, env.settingsPath()});
    w.FormActivate();
    SCOPED_TRACE(c.argument.toStdString());
    EXPECT_EQ(w.state().CurrentIndex, c.expectedIndex);
    EXPECT_EQ(w.state().SlideList.size(), c.expectedIndex < 0 ? 0 : 3);
    // The first activation shows the slide once more, so the caption names it.
    if (c.expectedIndex < 0)
      EXPECT_EQ(w.windowTitle(), w.Title() + " [0/0] " + folder + c.argument);
    else
      EXPECT_EQ(w.windowTitle(), w.PositionCaption(w.state().SlideList.at(c.expectedIndex)));
    EXPECT_EQ(w.ButtonLeft->isEnabled(), c.expectedIndex >= 0);
    EXPECT_FALSE(w.state().FirstActivation);
  }
}

TEST(Opening, ListFileInCapitalsWithMusic) {
  ShowFixture f0;
  const QStringList pics = f0.MakePictures(2);
  const QString list = f0.env_.write("Show.TXT", ("\"" + pics[1] + "\",p90,5,2000\r\n" + pics[0] +
                                                  "\r\n/music/Song One.MP3\r\nnotes.doc\r\n"
                                                  "\"/music/Two.wav\",,,\r\n")
                                                     .toUtf8());
  QApplication::setQuitOnLastWindowClosed(false);
  TFormMain w(StartContext{{list}, f0.env_.settingsPath()});
  QStringList appended;
  w.SetMusicWindow({nullptr, [] { return false; }, [] {}, [](bool) {}, nullptr,
                    [&](const QStringList& paths) {
                      appended << paths;
                      return QStringList();
                    }});
  w.FormActivate();
  EXPECT_EQ(w.state().SlideList, QStringList({"\"" + pics[1] + "\",p90,5,2000", pics[0]}));
  // Music keeps its case and the file's order; a field-form music line counts too.
  EXPECT_EQ(appended, QStringList({"/music/Song One.MP3", "/music/Two.wav"}));
  EXPECT_EQ(w.state().CurrentIndex, 0);

  // A later activation (after a dialog) does not open the argument again.
  w.state().SlideList = {pics[0]};
  w.FormActivate();
  EXPECT_EQ(w.state().SlideList, QStringList({pics[0]}));
  EXPECT_EQ(appended.size(), 2);
}

TEST(Opening, LastFolderAtStart) {
  struct Case {
    bool folderExists;
    bool random;
    QString autoFolder;  // file name in the folder
    QString expected;    // the file shown first
  };
  const Case cases[] = {
      {true, false, "", "a.png"},
      {true, false, "B.png", "B.png"},     // exactly that file, not b.png
      {true, false, "gone.png", "a.png"},  // not listed: the first
      {true, true, "", "c.png"},           // a random start
      {false, false, "", ""},              // a deleted folder opens nothing
  };
  for (const Case& c : cases) {
    ShowFixture f;
    for (const char* n : {"c.png", "a.png", "b.png"}) WritePicture(f.folder() + "/" + n, Qt::gray);
    test_support::ScriptedRandom random({2});
    f.w().SetRandomSource(&random);
    f.settings().AutoOpenFolder = true;
    f.settings().LastFolder = c.folderExists ? f.folder() : f.folder() + "/deleted";
    f.settings().Random = c.random;
    f.settings().AutoFolder = c.autoFolder.isEmpty() ? QString() : f.folder() + "/" + c.autoFolder;
    if (c.autoFolder == "B.png") WritePicture(f.settings().AutoFolder, Qt::gray);
    f.w().FormActivate();
    if (!c.folderExists) {
      EXPECT_TRUE(f.state().SlideList.isEmpty());
      continue;
    }
    // Sorted without regard to case.
    EXPECT_EQ(QFileInfo(f.state().SlideList.first()).fileName(), "a.png");
    EXPECT_EQ(f.state().CurrentFile, f.folder() + "/" + c.expected) << c.autoFolder.toStdString();
    EXPECT_EQ(f.state().OpenedPath, f.folder());
  }
}

// The last folder and picture a former run stored, and a list given on the
// command line, in a folder whose name is not UTF-8 beside the folder Qt
// would take it for: the show opens that folder's pictures and list.
TEST(Opening, StoredFoldersAndListsReachTheRightOneOfTwoLookAlikeFolders) {
  test::TempEnv env;
  const test::TempEnv::LookAlikes folders = env.makeLookAlikeFolders();
  env.writeRaw("caf\xE9/a.png", test_support::PngBytes(Qt::red, QSize(40, 30)));
  env.writeRaw("caf\xE9/b.png", test_support::PngBytes(Qt::green, QSize(41, 30)));
  env.writeRaw("caf\xEF\xBF\xBD/a.png", test_support::PngBytes(Qt::blue, QSize(42, 30)));
  // No b.png here: the stored picture is found only where it is.
  env.writeRaw("caf\xEF\xBF\xBD/c.png", test_support::PngBytes(Qt::blue, QSize(44, 30)));
  const QString a = folders.raw + "/a.png", b = folders.raw + "/b.png";
  {
    show::SettingsStore store(env.settingsPath());
    show::Settings s;
    show::ReadSettings(store, s, QString());
    s.AutoOpenFolder = true;
    s.LastFolder = folders.raw;
    s.AutoFolder = b;
    ASSERT_TRUE(show::WriteSettings(store, s));
  }
  QApplication::setQuitOnLastWindowClosed(false);
  {
    TFormMain w(StartContext{{}, env.settingsPath()});
    w.FormActivate();
    EXPECT_EQ(w.state().SlideList, QStringList({a, b}));
    EXPECT_EQ(w.state().CurrentFile, b);
    EXPECT_EQ(w.ImageView1->PictureSize(), QSize(41, 30));
  }
  ASSERT_TRUE(
      editor::WriteProjectFile(folders.replacement + "/show.lmvp", {folders.replacement + "/c.png"}, {})
          .written);
  ASSERT_TRUE(editor::WriteProjectFile(folders.raw + "/show.lmvp", {"\"" + a + "\",,0,1"}, {}).written);
  TFormMain w(StartContext{{folders.raw + "/show.lmvp"}, env.settingsPath()});
  w.FormActivate();
  EXPECT_EQ(w.state().SlideList, QStringList({"\"" + a + "\",,0,1"}));
  EXPECT_EQ(w.ImageView1->PictureSize(), QSize(40, 30));
}

TEST(Opening, CommandLinePathIsMadeAbsoluteAndFoundExactly) {
  struct Case {
    QString workingFolder;  // under the test's folder
    QString argument;
    QString opened;  // OpenedPath under the test's folder; empty: nothing
    QString shown;   // the file shown first, under the test's folder
  };
  const Case cases[] = {
      {"pics", "green.png", "/pics/green.png", "/pics/green.png"},
      {"", "pics/../pics/./green.png", "/pics/green.png", "/pics/green.png"},
      {"pics", ".", "/pics", "/pics/green.png"},
      // Two files whose names differ only in case.
      {"pics", "photo.png", "/pics/photo.png", "/pics/photo.png"},
      {"pics", "Photo.png", "/pics/Photo.png", "/pics/Photo.png"},
      // A link is kept as typed.
      {"", "link/green.png", "/link/green.png", "/link/green.png"},
      // An empty argument names nothing: the working folder is not scanned.
      {"pics", "", "", ""},
  };
  const QString cwd = QDir::currentPath();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument.toStdString());
    test::TempEnv env;
    ASSERT_TRUE(QDir::setCurrent(env.path()));
    const QString root = QDir::currentPath();
    for (const char* n : {"Photo.png", "photo.png", "green.png"})
      WritePicture(root + "/pics/" + n, Qt::green);
    ASSERT_TRUE(QFile::link(root + "/pics", root + "/link"));
    ASSERT_TRUE(QDir::setCurrent(root + "/" + c.workingFolder));
    QApplication::setQuitOnLastWindowClosed(false);
    TFormMain w(StartContext{{c.argument}, env.settingsPath()});
    w.FormActivate();
    QDir::setCurrent(cwd);
    if (c.opened.isEmpty()) {
      EXPECT_TRUE(w.state().OpenedPath.isEmpty());
      EXPECT_TRUE(w.state().SlideList.isEmpty());
      EXPECT_EQ(w.state().CurrentIndex, -1);
      EXPECT_EQ(w.windowTitle(), w.Title() + " [0/0] ");
      continue;
    }
    EXPECT_EQ(w.state().OpenedPath, root + c.opened);
    EXPECT_EQ(w.state().CurrentFile, root + c.shown);
    EXPECT_EQ(w.settings().AutoFolder, root + c.shown);
    EXPECT_EQ(w.state().SlideList.size(), 3);
  }
}

TEST(Opening, OpenChosenFolderSortsAndStarts) {
  ShowFixture f;
  for (const char* n : {"b.png", "A.png", "c.png"}) WritePicture(f.folder() + "/" + n, Qt::gray);
  f.state().OpenedPath = f.folder();
  f.settings().file_mask = "*.png";
  f.w().OpenChosenFolder();
  QStringList names;
  for (const QString& p : f.state().SlideList) names << QFileInfo(p).fileName();
  EXPECT_EQ(names, QStringList({"A.png", "b.png", "c.png"}));
  EXPECT_EQ(f.state().CurrentIndex, 0);
  EXPECT_EQ(f.w().windowTitle(), f.w().Title() + " [1/3] " + f.folder());
}

// Names that the scan writes in field form (a quote, a comma)
// sort by their names among the others and are found by the command line.
TEST(Opening, FieldFormLinesSortAndAreFoundByTheirPath) {
  ShowFixture f;
  const QStringList names = {"b.png", "say \"hi\".png", "a.png", "c,d.png"};
  for (const QString& n : names) WritePicture(f.folder() + "/" + n, Qt::gray);
  f.state().OpenedPath = f.folder();
  f.settings().file_mask = "*.*";
  f.w().OpenChosenFolder();
  QStringList sorted;
  for (const QString& line : f.state().SlideList)
    sorted << QFileInfo(show::GetSlideField(line, show::kFieldPath)).fileName();
  EXPECT_EQ(sorted, QStringList({"a.png", "b.png", "c,d.png", "say \"hi\".png"}));

  for (const QString& n : {QStringLiteral("say \"hi\".png"), QStringLiteral("c,d.png")}) {
    QApplication::setQuitOnLastWindowClosed(false);
    TFormMain w(StartContext{{f.folder() + "/" + n}, f.env_.settingsPath()});
    w.FormActivate();
    EXPECT_EQ(w.state().CurrentFile, f.folder() + "/" + n) << n.toStdString();
  }
}

TEST(Opening, OpenChosenFolderWithMonitorStartsTheShow) {
  ShowFixture f;
  f.MakePictures(2);
  f.state().OpenedPath = f.folder();
  f.settings().FolderMonitor = true;
  f.settings().Timed = false;
  f.w().OpenChosenFolder();
  EXPECT_TRUE(f.settings().Timed);
  EXPECT_TRUE(f.w().FolderMonitor1->Active());
  EXPECT_EQ(f.w().FolderMonitor1->Folder(), f.folder());
}

TEST(FolderMonitor, NewPictureJoinsTheShowOnce) {
  ShowFixture f;
  f.MakePictures(2);
  f.state().OpenedPath = f.folder();
  f.settings().FolderMonitor = true;
  f.w().OpenChosenFolder();
  ASSERT_EQ(f.state().SlideList.size(), 2);
  WritePicture(f.folder() + "/new.png", Qt::red);
  for (int i = 0; i < 100 && f.state().SlideList.size() < 3; ++i) QTest::qWait(20);
  EXPECT_EQ(f.state().SlideList.size(), 3);
  QTest::qWait(platform::FolderMonitor::kMaxDelayMs + 200);
  EXPECT_EQ(f.state().SlideList.size(), 3);
  EXPECT_EQ(f.state().SlideList.count(f.folder() + "/new.png"), 1);
  EXPECT_TRUE(f.state().AvoidDuplicates);
}

TEST(FolderMonitor, ChangeWithAnEmptyShowStartsIt) {
  ShowFixture f;
  QDir().mkpath(f.folder());
  f.state().OpenedPath = f.folder();
  f.settings().FolderMonitor = true;
  f.w().OpenChosenFolder();
  EXPECT_EQ(f.state().CurrentIndex, -1);
  WritePicture(f.folder() + "/first.png", Qt::red);
  for (int i = 0; i < 100 && f.state().CurrentIndex != 0; ++i) QTest::qWait(20);
  EXPECT_EQ(f.state().CurrentIndex, 0);
  EXPECT_EQ(f.state().CurrentFile, f.folder() + "/first.png");
  EXPECT_TRUE(f.w().ButtonRight->isEnabled());
}

}  // namespace
}  // namespace lumivane::player
