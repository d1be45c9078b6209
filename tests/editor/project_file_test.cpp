// Project files: the writer's bytes, the reader's encodings and line ends,
// music told from slides, and a byte-identical open-save cycle.
#include "editor/core/project_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "editor/core/row_model.h"
#include "platform/core/file_name.h"
#include "show/folder_scan.h"
#include "support/qt_printers.h"
#include "support/temp_env.h"

namespace lumivane::editor {
namespace {

TEST(ProjectFileBytes, WritesEveryLineWithCrLf) {
  EXPECT_EQ(ProjectFileBytes({}, {}).bytes, QByteArray());
  EXPECT_EQ(ProjectFileBytes({}, {"/m/a.mp3"}).bytes, QByteArray("/m/a.mp3\r\n"));
  EXPECT_EQ(ProjectFileBytes({"\"/p/a.jpg\",,0,3000", "\"/p/b.jpg\",m90,5,2500"}, {"/m/Song.MP3", "/m/b.mid"})
                .bytes,
            QByteArray("\"/p/a.jpg\",,0,3000\r\n\"/p/b.jpg\",m90,5,2500\r\n/m/Song.MP3\r\n/m/b.mid\r\n"));
  // UTF-8 without a byte-order mark.
  EXPECT_EQ(ProjectFileBytes({"\"/p/\u00e9t\u00e9.jpg\",,0,1"}, {}).bytes,
            QByteArray("\"/p/\xc3\xa9t\xc3\xa9.jpg\",,0,1\r\n"));
}

TEST(WriteProjectFile, TheExtensionChangesNothing) {
  test::TempEnv env;
  const QStringList slides = {"\"/p/a.jpg\",p90,5,2500"};
  const QStringList music = {"/m/a.wav"};
  ASSERT_TRUE(WriteProjectFile(env.file("show.lmvp"), slides, music).written);
  ASSERT_TRUE(WriteProjectFile(env.file("show.txt"), slides, music).written);
  QFile a(env.file("show.lmvp")), b(env.file("show.txt"));
  ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
  EXPECT_EQ(a.readAll(), b.readAll());
  EXPECT_FALSE(WriteProjectFile(env.file("no/such/folder/show.lmvp"), slides, music).written);
}

TEST(DecodeProjectLines, MarksAndLineEnds) {
  struct Case {
    const char* what;
    QByteArray bytes;
    QStringList lines;
  };
  const Case cases[] = {
      {"CR LF", "a\r\nb\r\n", {"a", "b"}},
      {"lone LF, no final end", "a\nb", {"a", "b"}},
      {"lone CR", "a\rb\r", {"a", "b"}},
      {"mixed, empty lines kept", "a\r\n\nb\r\r\n", {"a", "", "b", ""}},
      {"empty file", "", {}},
      {"only a line end", "\r\n", {""}},
      {"UTF-8 mark", "\xEF\xBB\xBF\xC3\xA9\r\n", {"\u00e9"}},
      {"UTF-8 without mark", "\xC3\xA9\r\n", {"\u00e9"}},
      {"UTF-16 LE mark",
       QByteArray("\xFF\xFE"
                  "a\0\r\0\n\0\xE9\0",
                  10),
       {"a", "\u00e9"}},
      {"UTF-16 BE mark", QByteArray("\xFE\xFF\0a\0\n\0\xE9", 8), {"a", "\u00e9"}},
      {"Windows-1252", "caf\xE9 \x80\r\n", {"caf\u00e9 \u20ac"}},
      {"UTF-16 LE without mark", QByteArray("\"\0/\0a\0\"\0,\0\r\0\n\0b\0", 16), {"\"/a\",", "b"}},
      {"UTF-16 BE without mark", QByteArray("\0\"\0/\0a\0\"\0,\0\r\0\n\0b", 16), {"\"/a\",", "b"}},
      {"a stray NUL keeps UTF-8",
       QByteArray("\"/p/a.jpg\",p90\0,0,3000\r\n/p/\xC3\xA9.jpg\r\n", 35),
       {"\"/p/a.jpg\",p90", "/p/\u00e9.jpg"}},
      {"UTF-8 mark keeps a raw name byte",
       "\xEF\xBB\xBF/p/caf\xE9.jpg\n",
       {"/p/caf" + QString(QChar(0xDCE9)) + ".jpg"}},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeProjectLines(c.bytes), c.lines) << c.what;
}

TEST(SplitProjectLines, MusicByExtensionWhereverItStands) {
  const QStringList lines = {
      "/m/First.MP3",          // capitals: music, case kept
      "\"/p/a.jpg\",,0,3000",  //
      "/m/b.wma",              // another sound format: a slide
      "\"/m/quoted.mp3\",,,",  // field form: a slide for the editor
      "/m/x.mp3/cover.jpg",    // the extension is the last name's
      "",                      // an empty line is a slide
      "/m/last.wav",           //
      "/m/c.mid",              //
      "/m.mp3/noext",          //
  };
  const ProjectContent whole = SplitProjectLines(lines, MusicTest::kWholeLine);
  EXPECT_EQ(whole.musicPaths, QStringList({"/m/First.MP3", "/m/last.wav", "/m/c.mid"}));
  EXPECT_EQ(whole.slideLines, QStringList({"\"/p/a.jpg\",,0,3000", "/m/b.wma", "\"/m/quoted.mp3\",,,",
                                           "/m/x.mp3/cover.jpg", "", "/m.mp3/noext"}));

  // The command-line open looks at field 0 and takes the quoted entry too.
  const ProjectContent field = SplitProjectLines(lines, MusicTest::kPathField);
  EXPECT_EQ(field.musicPaths, QStringList({"/m/First.MP3", "/m/quoted.mp3", "/m/last.wav", "/m/c.mid"}));
  EXPECT_EQ(field.slideLines.size(), 5);
}

// A music path a bare line would misread still reads as music in the player.
TEST(SplitProjectLines, BareMusicWithAQuoteStaysWhole) {
  const QStringList lines = {"/m/say \"hi\".mp3", "\"/m/q.mp3\",,,", "\"/p/a.jpg\",,0,3000"};
  for (const MusicTest test : {MusicTest::kWholeLine, MusicTest::kPathField})
    EXPECT_EQ(SplitProjectLines(lines, test).musicPaths.first(), "/m/say \"hi\".mp3");
}

// Names with quotes, commas, blanks, line breaks and bytes that are not
// UTF-8, from a folder scan through the editor's rows, Save and Open: every
// name that fits on a line comes back in its place and reaches its file;
// the ones holding a line break are named, and no row shifts.
TEST(ProjectFile, ScannedNamesSurviveSaveAndOpen) {
  test::TempEnv env;
  QDir().mkpath(env.path() + "/pics");
  const QByteArray names[] = {"a.jpg",    "say \"hi\".jpg", "b,c.jpg",  " d.jpg",
                              "e\nf.jpg", "caf\xE9.jpg",    "g\rh.jpg", "z.jpg"};
  for (const QByteArray& name : names) env.writeRaw("pics/" + name, "x");
  show::ScanHooks hooks;
  hooks.isKnownFormat = [](const QString&) { return true; };
  QStringList slideList;
  show::ScanFolder(env.path() + "/pics", slideList, hooks);
  ASSERT_EQ(slideList.size(), std::size(names));

  const QString music = env.path() + "/say \"hi\".mp3";
  const RowsFromLines rows = RowsFromSlideLines(slideList, RowDefaults{3000, 0});
  RowModel model;
  model.SetRows(rows.rows);
  const ProjectFileText saved = ProjectFileBytes(model.SlideLines(), {music});
  QStringList fitting, breaking;
  for (const EditorRow& row : rows.rows)
    (row.fileName.contains('\n') || row.fileName.contains('\r') ? breaking : fitting) << row.fileName;
  EXPECT_EQ(saved.leftOut, breaking);
  EXPECT_TRUE(saved.bytes.startsWith("\xEF\xBB\xBF"));  // the Latin-1 name's byte is kept

  for (const MusicTest test : {MusicTest::kWholeLine, MusicTest::kPathField}) {
    const ProjectContent read = SplitProjectLines(DecodeProjectLines(saved.bytes), test);
    EXPECT_EQ(read.musicPaths, QStringList({music}));
    const RowsFromLines back = RowsFromSlideLines(read.slideLines, RowDefaults{3000, 0});
    QStringList paths;
    for (const EditorRow& row : back.rows) {
      paths << row.fileName;
      EXPECT_TRUE(platform::IsFile(row.fileName)) << row.fileName.toStdString();
    }
    EXPECT_EQ(paths, fitting);
  }
}

// A name that starts with U+FEFF, first in the file, is not a byte-order
// mark: the file gets a mark of its own, so the name comes back whole.
// Files without such a name are written, and read, as before.
TEST(ProjectFile, AFirstNameStartingWithUfeffKeepsIt) {
  const QString feff(QChar(0xFEFF));
  struct Case {
    const char* what;
    QStringList slides, music;
    bool marked;
  };
  const Case cases[] = {
      {"music only", {}, {feff + "song.mp3", "/m/b.wav"}, true},
      {"a bare slide line", {feff + "a.jpg", "\"/p/b.jpg\",,0,1"}, {}, true},
      {"a quoted slide line", {"\"" + feff + "a.jpg\",,0,1"}, {feff + "song.mp3"}, false},
      {"U+FEFF later in the name", {}, {"song" + feff + ".mp3"}, false},
      {"a second line", {}, {"/m/a.mp3", feff + "b.mp3"}, false},
  };
  for (const Case& c : cases) {
    const QByteArray bytes = ProjectFileBytes(c.slides, c.music).bytes;
    EXPECT_EQ(bytes.startsWith("\xEF\xBB\xBF\xEF\xBB\xBF"), c.marked) << c.what;
    EXPECT_EQ(bytes.startsWith("\xEF\xBB\xBF"), c.marked) << c.what;
    const ProjectContent back = SplitProjectLines(DecodeProjectLines(bytes), MusicTest::kWholeLine);
    EXPECT_EQ(back.slideLines, c.slides) << c.what;
    EXPECT_EQ(back.musicPaths, c.music) << c.what;
  }
  // A file that starts with the mark, then a name, still reads as it did.
  EXPECT_EQ(DecodeProjectLines("\xEF\xBB\xBF/m/a.mp3\r\n"), QStringList({"/m/a.mp3"}));
}

// Saved into a folder whose name is not UTF-8, beside the folder Qt would
// take it for: each list is written and read back in its own folder.
TEST(ProjectFile, SavesAndOpensTheRightOneOfTwoLookAlikeFolders) {
  test::TempEnv env;
  const test::TempEnv::LookAlikes folders = env.makeLookAlikeFolders();
  const QString raw = folders.raw + "/show.lmvp", other = folders.replacement + "/show.lmvp";
  ASSERT_TRUE(WriteProjectFile(other, {"\"/p/other.jpg\",,0,1"}, {}).written);
  ASSERT_TRUE(WriteProjectFile(raw, {"\"" + folders.raw + "/a.jpg\",,0,1"}, {"/m/a.mp3"}).written);
  EXPECT_EQ(ReadProjectLines(raw), QStringList({"\"" + folders.raw + "/a.jpg\",,0,1", "/m/a.mp3"}));
  EXPECT_EQ(ReadProjectLines(other), QStringList({"\"/p/other.jpg\",,0,1"}));
  EXPECT_FALSE(ReadProjectLines(env.path() + "/caf/show.lmvp").has_value());
}

TEST(IsProjectFile, ByExtensionInAnyCase) {
  for (const char* yes : {"/a/show.lmvp", "/a/LIST.TXT", "rel.Txt", "/a.b/c.LMVP"})
    EXPECT_TRUE(IsProjectFile(yes)) << yes;
  for (const char* no : {"/a/show.lmvp.jpg", "/a.txt/folder", "/a/txt", "", "/a/show.lmv"})
    EXPECT_FALSE(IsProjectFile(no)) << no;
}

TEST(ProjectFile, AnOpenSaveCycleIsByteIdentical) {
  // Every interval the writer can write, every rotation, an empty
  // transition, and paths with quotes, commas, blanks and accents.
  const QByteArray original =
      "\"/p/a.jpg\",,0,3000\r\n"
      "\"/p/b c.jpg\",m90,17,2500\r\n"
      "\"/p/say \"\"hi\"\", you.jpg\",p180,,1\r\n"
      "\"/p/\xC3\xA9t\xC3\xA9.png\",p90,249,2555\r\n"
      "\"/p/d.jpg\",,5,0\r\n"
      "\"/p/e.jpg\",,5,999\r\n"
      "\"/p/f.jpg\",,5,1150\r\n"
      "/m/Song One.mp3\r\n"
      "/m/b.MID\r\n";
  for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)}) {
    const ProjectContent content = SplitProjectLines(DecodeProjectLines(original), MusicTest::kWholeLine);
    const RowsFromLines read =
        RowsFromSlideLines(content.slideLines, RowDefaults{3000, std::nullopt}, locale);
    ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
    RowModel rows;
    rows.SetRows(read.rows);
    EXPECT_EQ(ProjectFileBytes(rows.SlideLines(locale), content.musicPaths).bytes, original);
  }
}

}  // namespace
}  // namespace lumivane::editor
