#include "show/settings.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <functional>

#include "show/grid_layout.h"
#include "show/slide_rules.h"
#include "show/startup.h"
#include "support/temp_env.h"

namespace lumivane::show {
namespace {

using test::TempEnv;

// Writes a settings file by hand, as a user or an old version would leave it.
QString WriteConf(const TempEnv& env, const QByteArray& options) {
  return env.write("config/Korvath/Lumivane.conf", "[Options]\n" + options);
}

Settings Load(const QString& path, const QString& bg = "/prog/back4.jpg") {
  const SettingsStore store(path);
  Settings s;
  ReadSettings(store, s, bg);
  return s;
}

TEST(Settings, EmptyStoreGivesEveryDefault) {
  TempEnv env;
  const Settings s = Load(env.settingsPath());
  EXPECT_TRUE(s.Repeat);
  EXPECT_TRUE(s.Forward);
  EXPECT_FALSE(s.Revers);
  EXPECT_FALSE(s.Random);
  EXPECT_EQ(s.Effect, 0);
  EXPECT_EQ(s.Duration, 1000);
  EXPECT_FALSE(s.Timed);
  EXPECT_EQ(s.ShowDelay, 3000);
  EXPECT_TRUE(s.Reduce);
  EXPECT_FALSE(s.Enlarge);
  EXPECT_EQ(s.BackgroundColor, 16768959);
  EXPECT_EQ(s.BackgroundColor2, 16744448);
  EXPECT_EQ(s.ThumbWidth, 5);
  EXPECT_EQ(s.ThumbHeight, 3);
  EXPECT_FALSE(s.ImagesPerSlide);
  EXPECT_FALSE(s.ShowCaption);
  EXPECT_EQ(s.CaptionSelection, 0);
  EXPECT_EQ(s.GlobalCaption, "MyGlobalCaption");
  EXPECT_EQ(s.CaptionColor, 0);
  EXPECT_EQ(s.CaptionFontName, "Arial");
  EXPECT_EQ(s.CaptionFontSize, 10);
  EXPECT_EQ(s.CaptionFontStyle, "0000");
  EXPECT_EQ(s.CaptionFontStyles, 0u);
  EXPECT_FALSE(s.SoundEnable);
  EXPECT_FALSE(s.BackgroundImage);
  EXPECT_EQ(s.BackgroundImageMode, 0);
  EXPECT_EQ(s.BackgroundImageFile, "/prog/back4.jpg");
  EXPECT_EQ(s.Language, "English.lng");
  EXPECT_FALSE(s.InfoIniError);
  EXPECT_TRUE(s.EnableTransition);
  EXPECT_FALSE(s.IncludeSubfolders);
  EXPECT_EQ(s.FileFilter, 0);
  EXPECT_FALSE(s.FolderMonitor);
  EXPECT_EQ(s.LastFolder, "");
  EXPECT_EQ(s.file_mask, "*.*");
  EXPECT_FALSE(s.AutoOpenFolder);
  EXPECT_EQ(s.AutoFolder, "");
  EXPECT_TRUE(s.ShowThePromptBar);
  EXPECT_FALSE(s.OneCopy);  // while the start-up test reads true
  EXPECT_TRUE(ReadOneCopyAtStart(env.settingsPath()));
  EXPECT_EQ(s.ToolbarPos, 0);
  EXPECT_EQ(s.WindowState, 0);
  EXPECT_EQ(s.WindowWidth, 0);
  EXPECT_EQ(s.WindowHeight, 0);
  EXPECT_EQ(s.WindowLeft, 0);
  EXPECT_EQ(s.WindowTop, 0);
  EXPECT_EQ(s.ZoomFilter, 5);
}

// One stored value per row: it is read, used as the show uses it, and the
// save writes it back (unchanged, but for the read rules that change it:
// the Duration x100 rule, ZoomFilter 4, the style digits, Boolean 2, and
// the few bounds that keep a use from overflowing or exhausting memory).
TEST(Settings, StoredValuesAreReadUsedAndSavedBack) {
  struct Case {
    QByteArray stored;  // the line in the file
    QByteArray saved;   // the line the save writes; empty: the stored one
    std::function<void(const Settings&)> use;
  };
  auto effect = [](const Settings& s) {
    return ChooseSlideEffect("", s.Effect, false, true, [] { return 77; });
  };
  auto caption = [](const Settings& s) { return CaptionText(s.CaptionSelection, "/a/b.jpg", "global", {}); };
  auto timer = [](const Settings& s) { return SlideTimerInterval(0, s.ShowDelay); };
  const QSize view(1000, 600);
  const Case cases[] = {
      // ShowDelay: any value; the slide timer waits at least its shortest interval.
      {"ShowDelay=0", "", [&](const Settings& s) { EXPECT_EQ(timer(s), kMinSlideInterval); }},
      {"ShowDelay=-2147483648", "", [&](const Settings& s) { EXPECT_EQ(timer(s), kMinSlideInterval); }},
      {"ShowDelay=250", "", [&](const Settings& s) { EXPECT_EQ(timer(s), 250); }},
      {"ShowDelay=2147483647", "", [&](const Settings& s) { EXPECT_EQ(timer(s), 2147483647); }},
      {"ShowDelay=abc", "ShowDelay=3000", [&](const Settings& s) { EXPECT_EQ(timer(s), 3000); }},
      // Effect: any value, used through its low 8 bits.
      {"Effect=273", "", [&](const Settings& s) { EXPECT_EQ(effect(s), 17); }},
      {"Effect=0", "", [&](const Settings& s) { EXPECT_EQ(effect(s), 77); }},  // random
      {"Effect=256", "", [&](const Settings& s) { EXPECT_EQ(effect(s), 1); }},
      {"Effect=250", "", [&](const Settings& s) { EXPECT_EQ(effect(s), 249); }},
      {"Effect=-1", "", [&](const Settings& s) { EXPECT_EQ(effect(s), 249); }},
      {"Effect=2147483647", "", [&](const Settings& s) { EXPECT_EQ(effect(s), 249); }},
      // Caption Selection: any value; other than 0 to 3 shows no caption.
      {"Caption%20Selection=9", "", [&](const Settings& s) { EXPECT_EQ(caption(s), ""); }},
      {"Caption%20Selection=-1", "", [&](const Settings& s) { EXPECT_EQ(caption(s), ""); }},
      {"Caption%20Selection=2", "", [&](const Settings& s) { EXPECT_EQ(caption(s), "global"); }},
      // File Filter: any value (the folder dialog selects no filter for a
      // negative one, and the first for one past its list).
      {"File%20Filter=-1", "", [](const Settings& s) { EXPECT_EQ(s.FileFilter, -1); }},
      {"File%20Filter=-2147483648", "", [](const Settings& s) { EXPECT_EQ(s.FileFilter, INT32_MIN); }},
      {"File%20Filter=300", "", [](const Settings& s) { EXPECT_EQ(s.FileFilter, 300); }},
      // ThumbWidth and ThumbHeight: any count from 1; the grid keeps the
      // columns and rows the view has pixels for.
      {"ThumbWidth=150", "",
       [&](const Settings& s) {
         const auto grid = MakeGridCells(view, s.ThumbWidth, s.ThumbHeight);
         ASSERT_TRUE(grid);
         EXPECT_EQ(grid->cols, 150);
         EXPECT_EQ(grid->cellW, 6);
         EXPECT_TRUE(grid->CellsHoldPictures());
       }},
      {"ThumbHeight=2147483647", "",
       [&](const Settings& s) {
         const auto grid = MakeGridCells(view, s.ThumbWidth, s.ThumbHeight);
         ASSERT_TRUE(grid);
         EXPECT_EQ(grid->rows, 600);
         EXPECT_EQ(grid->cellH, 1);
         EXPECT_FALSE(grid->CellsHoldPictures());
         // Previous from line 5000 steps back by two grids of 5 x 600.
         EXPECT_EQ(PreviousGridStart(5000, view, s.ThumbWidth, s.ThumbHeight), 0);
         EXPECT_EQ(PreviousGridStart(9000, view, s.ThumbWidth, s.ThumbHeight), 3001);
       }},
      {"ThumbWidth=0", "ThumbWidth=5", [](const Settings& s) { EXPECT_EQ(s.ThumbWidth, 5); }},
      {"ThumbHeight=-2", "ThumbHeight=3", [](const Settings& s) { EXPECT_EQ(s.ThumbHeight, 3); }},
      // Duration: below 100 it is read x100 (saturating); the show runs at
      // most the longest transition, and leaves 0 and below to the view.
      {"Duration=20", "Duration=2000",
       [](const Settings& s) { EXPECT_EQ(TransitionDuration(s.Duration), 2000); }},
      {"Duration=99", "Duration=9900", [](const Settings& s) { EXPECT_EQ(s.Duration, 9900); }},
      {"Duration=100", "", [](const Settings& s) { EXPECT_EQ(TransitionDuration(s.Duration), 100); }},
      {"Duration=-3", "Duration=-300",
       [](const Settings& s) { EXPECT_EQ(TransitionDuration(s.Duration), -300); }},
      {"Duration=-21474837", "Duration=-2147483648",
       [](const Settings& s) { EXPECT_EQ(s.Duration, INT32_MIN); }},
      {"Duration=5000000", "",
       [](const Settings& s) { EXPECT_EQ(TransitionDuration(s.Duration), kMaxTransitionDuration); }},
      // ZoomFilter: 8 bits; 4 becomes 5; a filter the view lacks reads as the default.
      {"ZoomFilter=4", "ZoomFilter=5", [](const Settings& s) { EXPECT_EQ(s.ZoomFilter, 5); }},
      {"ZoomFilter=9", "", [](const Settings& s) { EXPECT_EQ(s.ZoomFilter, 9); }},
      {"ZoomFilter=0", "", [](const Settings& s) { EXPECT_EQ(s.ZoomFilter, 0); }},
      {"ZoomFilter=260", "ZoomFilter=5",
       [](const Settings& s) { EXPECT_EQ(s.ZoomFilter, 5); }},  // low 8 bits: 4
      {"ZoomFilter=19", "ZoomFilter=5", [](const Settings& s) { EXPECT_EQ(s.ZoomFilter, 5); }},
      {"ZoomFilter=-1", "ZoomFilter=5", [](const Settings& s) { EXPECT_EQ(s.ZoomFilter, 5); }},
      // The style digits.
      {"Caption%20Font%20style=1010", "",
       [](const Settings& s) { EXPECT_EQ(s.CaptionFontStyles, unsigned(kBold | kUnderline)); }},
      {"Caption%20Font%20style=11", "Caption%20Font%20style=1100",
       [](const Settings& s) { EXPECT_EQ(s.CaptionFontStyles, unsigned(kBold | kItalic)); }},
      {"Caption%20Font%20style=abcd", "Caption%20Font%20style=0000",
       [](const Settings& s) { EXPECT_EQ(s.CaptionFontStyles, 0u); }},
      {"Caption%20Font%20style=", "Caption%20Font%20style=0000",
       [](const Settings& s) { EXPECT_EQ(s.CaptionFontStyles, 0u); }},
      // Booleans: any integer but 0 is true; text that is none, the default.
      {"Repeat=2", "Repeat=1", [](const Settings& s) { EXPECT_TRUE(s.Repeat); }},
      {"Repeat=0", "", [](const Settings& s) { EXPECT_FALSE(s.Repeat); }},
      {"Random=yes", "Random=0", [](const Settings& s) { EXPECT_FALSE(s.Random); }},
      {"Repeat=yes", "Repeat=1", [](const Settings& s) { EXPECT_TRUE(s.Repeat); }},
      // Values the show reads by an "any other value" rule.
      {"Background%20Image%20Mode=3", "", [](const Settings& s) { EXPECT_EQ(s.BackgroundImageMode, 3); }},
      {"ToolbarPos=4", "", [](const Settings& s) { EXPECT_EQ(s.ToolbarPos, 4); }},
      {"WindowState=7", "", [](const Settings& s) { EXPECT_EQ(s.WindowState, 7); }},
      // The bounds that remain: a huge caption font, a huge window.
      {"Caption%20Font%20size=100000", "Caption%20Font%20size=10",
       [](const Settings& s) { EXPECT_EQ(s.CaptionFontSize, 10); }},
      {"Caption%20Font%20size=128", "", [](const Settings& s) { EXPECT_EQ(s.CaptionFontSize, 128); }},
      {"WindowWidth=2147483647", "WindowWidth=0",
       [](const Settings& s) {
         EXPECT_FALSE(PlanGeometry(0, 0, s.WindowWidth, 600, 0, QRect(0, 0, 1280, 800)).apply);
       }},
      {"WindowLeft=-40000", "WindowLeft=0", [](const Settings& s) { EXPECT_EQ(s.WindowLeft, 0); }},
      // Texts.
      {"GlobalCaption=\"Hello, world\"", "GlobalCaption=\"Hello, world\"",
       [](const Settings& s) { EXPECT_EQ(s.GlobalCaption, "Hello, world"); }},
      {"GlobalCaption=Hello, world", "GlobalCaption=\"Hello, world\"",
       [](const Settings& s) { EXPECT_EQ(s.GlobalCaption, "Hello, world"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.toStdString());
    TempEnv env;
    const QString path = WriteConf(env, c.stored + "\n");
    Settings s = Load(path);
    c.use(s);
    {
      SettingsStore store(path);
      ASSERT_TRUE(WriteSettings(store, s));
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray saved = c.saved.isEmpty() ? c.stored : c.saved;
    EXPECT_TRUE(f.readAll().contains("\n" + saved + "\n")) << saved.toStdString();
  }
}

TEST(Settings, InfoIniErrorIsRead) {
  TempEnv env;
  EXPECT_TRUE(Load(WriteConf(env, "Info%20Ini%20Error=1\n")).InfoIniError);
}

TEST(Settings, StyleTexts) {
  EXPECT_EQ(StyleToText(kBold | kStrikeOut), "1001");
  EXPECT_EQ(StyleToText(0), "0000");
  EXPECT_EQ(StyleToText(kBold | kItalic | kUnderline | kStrikeOut), "1111");
  EXPECT_EQ(StyleFromText("00011"), unsigned(kStrikeOut));  // characters after the fourth ignored
  EXPECT_EQ(StyleFromText("0100"), unsigned(kItalic));
}

TEST(Settings, RoundTripWritesEverythingButInfoIniError) {
  TempEnv env;
  Settings s = Load(env.settingsPath());
  s.Repeat = false;
  s.Effect = 42;
  s.Duration = 2500;
  s.ShowDelay = 1234;
  s.GlobalCaption = QString::fromUtf8("Ünïcode, with \"quotes\" and ; = signs");
  s.CaptionFontStyles = kBold | kStrikeOut;
  s.ZoomFilter = 9;
  s.LastFolder = "/home/user/My Pictures";
  s.file_mask = "*.jpg;*.png";
  s.WindowLeft = -20;
  s.InfoIniError = true;
  {
    SettingsStore store(env.settingsPath());
    ASSERT_TRUE(WriteSettings(store, s));
  }
  const Settings r = Load(env.settingsPath());
  EXPECT_FALSE(r.Repeat);
  EXPECT_EQ(r.Effect, 42);
  EXPECT_EQ(r.Duration, 2500);
  EXPECT_EQ(r.ShowDelay, 1234);
  EXPECT_EQ(r.GlobalCaption, s.GlobalCaption);
  EXPECT_EQ(r.CaptionFontStyle, "1001");
  EXPECT_EQ(r.CaptionFontStyles, unsigned(kBold | kStrikeOut));
  EXPECT_EQ(r.ZoomFilter, 9);
  EXPECT_EQ(r.LastFolder, s.LastFolder);
  EXPECT_EQ(r.file_mask, s.file_mask);
  EXPECT_EQ(r.WindowLeft, -20);
  EXPECT_FALSE(r.InfoIniError);  // never written

  QFile f(env.settingsPath());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray text = f.readAll();
  EXPECT_FALSE(text.contains("Info%20Ini%20Error"));
  EXPECT_EQ(text.count('\n') - 1, 44);  // the group line and 44 values
}

// Paths whose names are not UTF-8 come back byte for byte after a save and
// a new start, beside the look-alike folder Qt would take them for; plain
// names stay plain text in the file, and a text that only looks like
// stored bytes stays that text.
TEST(Settings, StoredPathsKeepTheirBytes) {
  TempEnv env;
  const TempEnv::LookAlikes folders = env.makeLookAlikeFolders();
  Settings s = Load(env.settingsPath());
  s.AutoFolder = folders.raw + "/a.jpg";
  s.LastFolder = folders.raw;
  s.BackgroundImageFile = folders.replacement + "/back.jpg";
  s.Language = "caf" + QString(QChar(0xDCE9)) + ".lng";
  s.GlobalCaption = "@ByteArray(caf\\xe9)";
  {
    SettingsStore store(env.settingsPath());
    ASSERT_TRUE(WriteSettings(store, s));
  }
  QFile f(env.settingsPath());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray text = f.readAll();
  const QByteArray base = QFile::encodeName(env.path());
  EXPECT_TRUE(text.contains("\nLastFolder=@ByteArray(" + base + "/caf\\xe9)\n")) << text.toStdString();
  EXPECT_TRUE(text.contains("\nAutoFolder=@ByteArray(" + base + "/caf\\xe9/a.jpg)\n"));
  EXPECT_TRUE(text.contains("=" + base + "/caf\xEF\xBF\xBD/back.jpg\n"));  // plain UTF-8 text

  // A new start: the same bytes under a name QSettings has not seen.
  const QString copy = env.write("copy.conf", text);
  const Settings r = Load(copy);
  EXPECT_EQ(r.AutoFolder, s.AutoFolder);
  EXPECT_EQ(r.LastFolder, s.LastFolder);
  EXPECT_EQ(r.BackgroundImageFile, s.BackgroundImageFile);
  EXPECT_EQ(r.Language, s.Language);
  EXPECT_EQ(r.GlobalCaption, s.GlobalCaption);
}

// Every stored number at the 32-bit limits, both signs, and just past each
// bound: a value within its bounds reads as stored, one outside as the
// default, with no overflow on the way (the sanitized build checks that).
TEST(Settings, StoredNumbersKeepTheirValueWithinTheirBounds) {
  constexpr int kMin = INT32_MIN, kMax = INT32_MAX;
  struct Case {
    const char* name;
    int Settings::*field;
    int min, max;
  };
  const Case cases[] = {
      {"Effect", &Settings::Effect, kMin, kMax},
      {"ShowDelay", &Settings::ShowDelay, kMin, kMax},
      {"ThumbWidth", &Settings::ThumbWidth, 1, kMax},
      {"ThumbHeight", &Settings::ThumbHeight, 1, kMax},
      {"Caption%20Selection", &Settings::CaptionSelection, kMin, kMax},
      {"Caption%20Font%20size", &Settings::CaptionFontSize, 1, kMaxCaptionFontSize},
      {"Background%20Image%20Mode", &Settings::BackgroundImageMode, kMin, kMax},
      {"File%20Filter", &Settings::FileFilter, kMin, kMax},
      {"ToolbarPos", &Settings::ToolbarPos, kMin, kMax},
      {"WindowState", &Settings::WindowState, kMin, kMax},
      {"WindowWidth", &Settings::WindowWidth, 0, 32767},
      {"WindowHeight", &Settings::WindowHeight, 0, 32767},
      {"WindowLeft", &Settings::WindowLeft, -32768, 32767},
      {"WindowTop", &Settings::WindowTop, -32768, 32767},
  };
  const Settings defaults;
  for (const Case& c : cases) {
    for (const int64_t stored :
         {int64_t{kMin}, int64_t{kMin} + 1, int64_t{-1}, int64_t{0}, int64_t{c.min}, int64_t{c.max},
          int64_t{c.min} - 1, int64_t{c.max} + 1, int64_t{kMax} - 1, int64_t{kMax}, int64_t{kMax} + 1}) {
      TempEnv env;
      const QByteArray line = QByteArray(c.name) + '=' + QByteArray::number(stored) + '\n';
      const int read = Load(WriteConf(env, line)).*c.field;
      SCOPED_TRACE(line.toStdString());
      // Beyond 32 bits the text is no integer at all: the default.
      if (stored >= c.min && stored <= c.max)
        EXPECT_EQ(read, stored);
      else
        EXPECT_EQ(read, defaults.*c.field);
    }
  }
}

// Duration's x100 rule saturates: a huge negative value cannot wrap round
// to weeks. Every value is kept; the show bounds it when it runs.
TEST(Settings, DurationRuleSaturates) {
  const std::pair<QByteArray, int> cases[] = {
      {"-21474837", INT32_MIN},
      {"-21474836", -2147483600},
      {"-2147483648", INT32_MIN},
      {"-1", -100},
      {"0", 0},
      {"1", 100},
      {"99", 9900},
      {"1000000", 1000000},
      {"2147483647", INT32_MAX},
      {"2147483648", 1000},  // no 32-bit integer: the default
  };
  for (const auto& [stored, ms] : cases) {
    TempEnv env;
    EXPECT_EQ(Load(WriteConf(env, "Duration=" + stored + "\n")).Duration, ms) << stored.toStdString();
  }
}

// Saves ShowDelay 999 over a settings file holding `old`, with the file size
// limited so that every write fails when asked (root or not): what the save
// said, and what the file holds afterwards.
std::pair<bool, QByteArray> SaveOver(const QByteArray& old, bool failWrites) {
  TempEnv env;
  const QString path = WriteConf(env, old);
  Settings s = Load(path);
  s.ShowDelay = 999;
  rlimit before{};
  getrlimit(RLIMIT_FSIZE, &before);
  const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit tiny = before;
  tiny.rlim_cur = 16;
  if (failWrites) setrlimit(RLIMIT_FSIZE, &tiny);
  bool ok;
  {
    SettingsStore store(path);
    ok = WriteSettings(store, s);
  }
  setrlimit(RLIMIT_FSIZE, &before);
  signal(SIGXFSZ, oldHandler);
  // The file itself (this process's settings cache may hold the new value).
  QFile f(path);
  return {ok, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray()};
}

TEST(Settings, FailedSaveKeepsTheOldFile) {
  const auto [ok, file] = SaveOver("ShowDelay=4321\n", true);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(file.contains("ShowDelay=4321"));
}

// A save says it failed exactly when the file was not written: a malformed
// line met when the file was read is no failure of the save.
TEST(Settings, SaveReportsFailureOnlyWhenTheWriteFailed) {
  const QByteArray malformed = "ShowDelay=4321\nthis line is malformed\n[broken\n";
  const struct {
    QByteArray old;
    bool failWrites;
    bool ok;
    const char* showDelay;
  } cases[] = {
      {"ShowDelay=4321\n", false, true, "ShowDelay=999"},
      {malformed, false, true, "ShowDelay=999"},
      {malformed, true, false, "ShowDelay=4321"},
  };
  for (const auto& c : cases) {
    const auto [ok, file] = SaveOver(c.old, c.failWrites);
    EXPECT_EQ(ok, c.ok) << c.old.toStdString() << c.failWrites;
    EXPECT_TRUE(file.contains(c.showDelay)) << file.toStdString();
    EXPECT_EQ(file.contains("malformed"), c.failWrites && c.old == malformed);
  }
}

TEST(Settings, OneCopyAloneWrittenAndRead) {
  TempEnv env;
  ASSERT_TRUE(WriteOneCopy(false, env.settingsPath()));
  EXPECT_FALSE(ReadOneCopyAtStart(env.settingsPath()));
  EXPECT_FALSE(Load(env.settingsPath()).OneCopy);
  ASSERT_TRUE(WriteOneCopy(true, env.settingsPath()));
  EXPECT_TRUE(Load(env.settingsPath()).OneCopy);
}

TEST(Settings, CorruptFileGivesDefaults) {
  TempEnv env;
  const QString path = env.write("config/Korvath/Lumivane.conf",
                                 QByteArray("\x00\xff\xfe garbage [[[ ==\n[Options\nShowDelay\n", 36));
  const Settings s = Load(path);
  EXPECT_EQ(s.ShowDelay, 3000);
  EXPECT_TRUE(s.Repeat);
}

}  // namespace
}  // namespace lumivane::show
