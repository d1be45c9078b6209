/*
 * Checks the language file reader outside forms: message lookup with its section order and blank
 * handling, the normalisation done by SetLangFile, the fallbacks for separator and postfix,
 * listing a section's keys, and how the language setting becomes a path. The fixture points the
 * program folder at a temporary folder for each test and clears it afterwards, so LanguageFilePath
 * resolves there and no later test sees the folder.
 */
#include "lang/lang_changer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include "lang/lang_test_util.h"
#include "platform/core/paths.h"
#include "platform/core/text_file.h"

namespace lumivane::lang {
namespace {

using test::Utf16;

// Each test gets its own temporary folder, which is deleted with the fixture.
class LangChangerTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetProgramFolder(dir_.path()); }
  void TearDown() override { platform::SetProgramFolder(QString()); }
  QString Write(const QString& name, const QByteArray& bytes) {
    return test::WriteBytes(dir_.filePath(name), bytes);
  }
  QTemporaryDir dir_;
};

TEST_F(LangChangerTest, MessagesTranslateAroundTheirBlanks) {
  const QString path = Write("m.lng", Utf16("[LngCaptions]\r\n"
                                            "Stop=Caption stop\r\n"
                                            "Open=Offnen\r\n"
                                            "#Hash=Raute\r\n"
                                            "[Messages]\r\n"
                                            "stop=Halt\r\n"
                                            "One{\\n}Two=Eins{\\n}Zwei\r\n"
                                            "Silent=\r\n"
                                            "Twice=first\r\n"
                                            "Twice=second\r\n"));
  struct Case {
    QString message, result;
  };
  // An empty value translates to an empty message; of two equal keys the later wins; an unknown
  // message with {\n} still turns it into CRLF; an all-blank message comes back unchanged.
  const Case cases[] = {
      {" Stop ", " Halt "},  // Messages before LngCaptions, any case, blanks kept once
      {"Open", "Offnen"},    // LngCaptions also serves messages
      {"  Unknown\t", "  Unknown\t"},
      {"One\r\nTwo", "Eins\r\nZwei"},
      {"Silent", ""},
      {"#Hash", "Raute"},  // "#" keys still serve messages
      {"Twice", "second"},
      {"A{\\n}B", "A\r\nB"},
      {"   ", "   "},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LngTranslateMessage(path, c.message), c.result) << c.message.toStdString();

  TLangChanger changer;
  // Even without a language file, {\n} is expanded and the trailing blank kept.
  EXPECT_EQ(changer.TranslateMessage("A{\\n}B "), "A\r\nB ");  // no file yet
  changer.SetLangFile(path);
  EXPECT_EQ(changer.TranslateMessage(" Stop "), " Halt ");
  // A missing file returns the message unchanged, blanks included.
  EXPECT_EQ(LngTranslateMessage(dir_.filePath("missing.lng"), " Stop "), " Stop ");
}

TEST_F(LangChangerTest, SettingTheSameFileTwiceReadsNothing) {
  const QString path = Write("German.lng", Utf16("[LngCaptions]\r\nOpen\r\n"));
  TLangChanger changer;
  // The path is trimmed before it is stored, and reading the file rewrites a key without "=" as
  // "Key=".
  changer.SetLangFile("  " + path + " ");
  EXPECT_EQ(changer.LangFile(), path);
  EXPECT_EQ(platform::ReadFileBytes(path), Utf16("[LngCaptions]\r\nOpen=\r\n"));

  // A file put back by hand is not normalised again for the same path.
  const QByteArray handMade = Utf16("[LngCaptions]\r\nSave\r\n");
  Write("German.lng", handMade);
  // The argument is compared as given, before trimming, so repeating the same padded string reads
  // nothing and the hand-made file stays.
  changer.SetLangFile("  " + path + " ");
  EXPECT_EQ(platform::ReadFileBytes(path), handMade);
  changer.SetLangFile(path);  // a different text: normalised again
  EXPECT_EQ(platform::ReadFileBytes(path), Utf16("[LngCaptions]\r\nSave=\r\n"));

  // A path to a missing file is still stored and reported.
  changer.SetLangFile(dir_.filePath("none.lng"));
  EXPECT_EQ(changer.LangFile(), dir_.filePath("none.lng"));
}

TEST_F(LangChangerTest, SeparatorAndPostfixFallBackWhenBlank) {
  TLangChanger changer;
  EXPECT_EQ(changer.Separator(), ",");
  EXPECT_EQ(changer.LngPostfix(), "_lng");
  // Two properties are excluded by default.
  EXPECT_EQ(changer.ExcludeProperties(), QStringList({"Category", "DefaultExt"}));
  changer.SetSeparator(" ; ");
  EXPECT_EQ(changer.Separator(), " ; ");
  // A separator or postfix made only of blanks falls back to its default, while one with text
  // keeps its blanks ("_t " stays as set).
  changer.SetSeparator("   ");
  EXPECT_EQ(changer.Separator(), ",");
  changer.SetSeparator(";");
  changer.SetSeparator("");
  EXPECT_EQ(changer.Separator(), ",");
  changer.SetLngPostfix("_t ");
  EXPECT_EQ(changer.LngPostfix(), "_t ");
  changer.SetLngPostfix("\t");
  EXPECT_EQ(changer.LngPostfix(), "_lng");
}

TEST_F(LangChangerTest, TranslateStringsListsTheKeysOfASection) {
  // The section lists the keys in file order, duplicates included: a bare line, "{enter}" giving
  // an empty entry, "{\n}" expanding to CRLF, and a "#" key kept.
  const QString path =
      Write("s.lng", Utf16("[Tips]\r\nFirst line\r\n{enter}=\r\nA{\\n}B=x\r\n#kept=\r\nFirst line=\r\n"));
  TLangChanger changer;
  QStringList lines{"old"};
  // With no language file the list stays as it was, but a missing section empties it.
  changer.TranslateStrings(lines, "Tips");  // no language file yet
  EXPECT_EQ(lines, QStringList({"old"}));
  changer.SetLangFile(path);
  changer.TranslateStrings(lines, "tips");
  EXPECT_EQ(lines, QStringList({"First line", "", "A\r\nB", "#kept", "First line"}));
  changer.TranslateStrings(lines, "Missing");
  EXPECT_TRUE(lines.isEmpty());
}

TEST_F(LangChangerTest, LanguageSettingNamesAFileInTheLanguageFolderOnly) {
  Write("German.lng", Utf16("[A]\r\n"));
  const QString folder = platform::ProgramFolder();
  struct Case {
    QString setting, path;
  };
  // Only the file name part of the setting is kept and joined to the program folder, so parent
  // steps, drive paths and absolute paths all land in that folder; ".." and "" give the folder
  // itself, and a missing file still yields its path.
  const Case cases[] = {
      {"German.lng", folder + "German.lng"},
      {"../../etc/German.lng", folder + "German.lng"},
      {"C:\\Program Files\\Lumivane\\German.lng", folder + "German.lng"},
      {"/etc/passwd", folder + "passwd"},
      {"..", folder},
      {"", folder},
      {"Missing.lng", folder + "Missing.lng"},
  };
  for (const Case& c : cases) EXPECT_EQ(LanguageFilePath(c.setting), c.path) << c.setting.toStdString();
}

}  // namespace
}  // namespace lumivane::lang
