#include "show/settings.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <functional>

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

TEST(Settings, SpecialReadRules) {
  struct Case {
    QByteArray line;
    std::function<void(const Settings&)> check;
  };
  const Case cases[] = {
      {"Duration=20", [](const Settings& s) { EXPECT_EQ(s.Duration, 2000); }},
      {"Duration=99", [](const Settings& s) { EXPECT_EQ(s.Duration, 9900); }},
      {"Duration=100", [](const Settings& s) { EXPECT_EQ(s.Duration, 100); }},
      {"Duration=5", [](const Settings& s) { EXPECT_EQ(s.Duration, 500); }},
      {"Duration=-3", [](const Settings& s) { EXPECT_EQ(s.Duration, 1000); }},  // below 1 after x100
      {"Duration=0", [](const Settings& s) { EXPECT_EQ(s.Duration, 1000); }},
      {"ZoomFilter=4", [](const Settings& s) { EXPECT_EQ(s.ZoomFilter, 5); }},
      {"ZoomFilter=9", [](const Settings& s) { EXPECT_EQ(s.ZoomFilter, 9); }},
      {"ZoomFilter=0", [](const Settings& s) { EXPECT_EQ(s.ZoomFilter, 0); }},
      {"ZoomFilter=19", [](const Settings& s) { EXPECT_EQ(s.ZoomFilter, 5); }},
      {"ZoomFilter=260", [](const Settings& s) { EXPECT_EQ(s.ZoomFilter, 5); }},  // low 8 bits: 4, then 5
      {"ZoomFilter=-1", [](const Settings& s) { EXPECT_EQ(s.ZoomFilter, 5); }},
      {"Caption%20Font%20style=1010",
       [](const Settings& s) { EXPECT_EQ(s.CaptionFontStyles, unsigned(kBold | kUnderline)); }},
      {"Caption%20Font%20style=11",
       [](const Settings& s) { EXPECT_EQ(s.CaptionFontStyles, unsigned(kBold | kItalic)); }},
      {"Caption%20Font%20style=abcd", [](const Settings& s) { EXPECT_EQ(s.CaptionFontStyles, 0u); }},
      {"Caption%20Font%20style=", [](const Settings& s) { EXPECT_EQ(s.CaptionFontStyles, 0u); }},
      {"Repeat=2", [](const Settings& s) { EXPECT_TRUE(s.Repeat); }},
      {"Repeat=0", [](const Settings& s) { EXPECT_FALSE(s.Repeat); }},
      {"Random=yes", [](const Settings& s) { EXPECT_FALSE(s.Random); }},  // not an integer: default
      {"Repeat=yes", [](const Settings& s) { EXPECT_TRUE(s.Repeat); }},
      {"ShowDelay=abc", [](const Settings& s) { EXPECT_EQ(s.ShowDelay, 3000); }},
      {"ShowDelay=0", [](const Settings& s) { EXPECT_EQ(s.ShowDelay, 3000); }},
      {"ShowDelay=250", [](const Settings& s) { EXPECT_EQ(s.ShowDelay, 250); }},
      {"ThumbWidth=0", [](const Settings& s) { EXPECT_EQ(s.ThumbWidth, 5); }},
      {"ThumbHeight=-2", [](const Settings& s) { EXPECT_EQ(s.ThumbHeight, 3); }},
      {"WindowState=7", [](const Settings& s) { EXPECT_EQ(s.WindowState, 0); }},
      {"ToolbarPos=4", [](const Settings& s) { EXPECT_EQ(s.ToolbarPos, 0); }},
      {"ToolbarPos=2", [](const Settings& s) { EXPECT_EQ(s.ToolbarPos, 2); }},
      {"Caption%20Selection=9", [](const Settings& s) { EXPECT_EQ(s.CaptionSelection, 0); }},
      {"Background%20Image%20Mode=3", [](const Settings& s) { EXPECT_EQ(s.BackgroundImageMode, 0); }},
      {"GlobalCaption=\"Hello, world\"",
       [](const Settings& s) { EXPECT_EQ(s.GlobalCaption, "Hello, world"); }},
      {"GlobalCaption=Hello, world", [](const Settings& s) { EXPECT_EQ(s.GlobalCaption, "Hello, world"); }},
      {"Info%20Ini%20Error=1", [](const Settings& s) { EXPECT_TRUE(s.InfoIniError); }},
  };
  for (const auto& c : cases) {
    TempEnv env;
    SCOPED_TRACE(c.line.toStdString());
    c.check(Load(WriteConf(env, c.line + "\n")));
  }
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

TEST(Settings, ZoomFilterFourIsSavedAsFive) {
  TempEnv env;
  Settings s = Load(WriteConf(env, "ZoomFilter=4\n"));
  SettingsStore store(env.settingsPath());
  ASSERT_TRUE(WriteSettings(store, s));
  EXPECT_EQ(SettingsStore(env.settingsPath()).ReadInteger("ZoomFilter", -1), 5);
}

TEST(Settings, BooleanTextTwoIsSavedAsOne) {
  TempEnv env;
  Settings s = Load(WriteConf(env, "Repeat=2\n"));
  SettingsStore store(env.settingsPath());
  ASSERT_TRUE(WriteSettings(store, s));
  EXPECT_EQ(SettingsStore(env.settingsPath()).ReadString("Repeat", ""), "1");
}

// Every stored number at the 32-bit limits, both signs, and just past each
// bound: each reads as a value within its bounds, with no overflow on the way
// (the sanitized build checks that), and values the dialogs store read as
// stored.
TEST(Settings, StoredNumbersAreBoundedBeforeUse) {
  struct Case {
    const char* name;
    int Settings::*field;
    int min, max;
  };
  const Case cases[] = {
      {"Effect", &Settings::Effect, 0, 255},
      {"Duration", &Settings::Duration, 100, 1000000},  // below 100 the x100 rule applies
      {"ShowDelay", &Settings::ShowDelay, 1, 2147483647},
      {"ThumbWidth", &Settings::ThumbWidth, 1, 100},
      {"ThumbHeight", &Settings::ThumbHeight, 1, 100},
      {"Caption%20Selection", &Settings::CaptionSelection, 0, 3},
      {"Caption%20Font%20size", &Settings::CaptionFontSize, 1, kMaxCaptionFontSize},
      {"Background%20Image%20Mode", &Settings::BackgroundImageMode, 0, 2},
      {"File%20Filter", &Settings::FileFilter, 0, 255},
      {"ToolbarPos", &Settings::ToolbarPos, 0, 3},
      {"WindowState", &Settings::WindowState, 0, 2},
      {"WindowWidth", &Settings::WindowWidth, 0, 32767},
      {"WindowHeight", &Settings::WindowHeight, 0, 32767},
      {"WindowLeft", &Settings::WindowLeft, -32768, 32767},
      {"WindowTop", &Settings::WindowTop, -32768, 32767},
  };
  const Settings defaults;
  for (const Case& c : cases) {
    for (const int64_t stored : {int64_t{INT32_MIN}, int64_t{INT32_MIN} + 1, int64_t{-1}, int64_t{0},
                                 int64_t{c.min}, int64_t{c.max}, int64_t{c.min} - 1, int64_t{c.max} + 1,
                                 int64_t{INT32_MAX} - 1, int64_t{INT32_MAX}, int64_t{INT32_MAX} + 1}) {
      TempEnv env;
      const QByteArray line = QByteArray(c.name) + '=' + QByteArray::number(stored) + '\n';
      const int read = Load(WriteConf(env, line)).*c.field;
      SCOPED_TRACE(line.toStdString());
      EXPECT_GE(read, c.min);
      EXPECT_LE(read, c.max);
      if (stored >= c.min && stored <= c.max) {
        EXPECT_EQ(read, stored);
      } else if (QByteArray(c.name) != "Duration" || stored >= 100) {
        EXPECT_EQ(read, defaults.*c.field);
      }
    }
  }
}

// Duration's x100 rule saturates: a huge negative value cannot wrap round
// to weeks; it reads as the default like any value out of bounds.
TEST(Settings, DurationRuleSaturates) {
  const std::pair<QByteArray, int> cases[] = {
      {"-21474837", 1000}, {"-21474836", 1000}, {"-2147483648", 1000}, {"-1", 1000},
      {"1", 100},          {"99", 9900},        {"1000000", 1000000},  {"1000001", 1000},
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
