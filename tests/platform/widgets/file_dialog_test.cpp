// The open and save dialog component: its filter text, its translatable
// properties and what Execute leaves behind.
#include "platform/widgets/file_dialog.h"

#include <gtest/gtest.h>

#include <QVariant>

#include "support/qt_printers.h"

namespace lumivane::platform {
namespace {

TEST(FileDialog, FilterTextBecomesQtNameFilters) {
  const struct {
    const char* filter;
    QStringList nameFilters;
  } cases[] = {
      {"Lumivane Project|*.lmvp|Text file|*.txt", {"Lumivane Project (*.lmvp)", "Text file (*.txt)"}},
      // Patterns are separated by ";", blanks around them dropped.
      {"Sound|*.wav; *.mp3 ;*.mid", {"Sound (*.wav *.mp3 *.mid)"}},
      {"All|*.*;;", {"All (*.*)"}},
      // A description without patterns is left out.
      {"Pictures|*.jpg|Odd", {"Pictures (*.jpg)"}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(TFileDialog::NameFilters(c.filter), c.nameFilters) << c.filter;
}

TEST(FileDialog, TextsAreReachedByPropertyName) {
  TFileDialog dialog(TFileDialog::Kind::Save, nullptr);
  // True only for a declared property: a dynamic one would not reach the member.
  EXPECT_TRUE(dialog.setProperty("Filter", QStringLiteral("Texte|*.txt")));
  EXPECT_TRUE(dialog.setProperty("Title", QStringLiteral("Speichern")));
  EXPECT_TRUE(dialog.setProperty("DefaultExt", QStringLiteral("txt")));
  EXPECT_EQ(dialog.Filter, "Texte|*.txt");
  EXPECT_EQ(dialog.Title, "Speichern");
  EXPECT_EQ(dialog.DefaultExt, "txt");
}

TEST(FileDialog, ExecuteKeepsAChoiceOnlyWhenFilesWereChosen) {
  const struct {
    const char* what;
    bool answer;
    QStringList files;
    bool chosen;
  } cases[] = {
      {"one file", true, {"/p/a.lmvp"}, true},
      {"several files", true, {"/p/a.wav", "/p/b.wav"}, true},
      {"accepted with nothing", true, {}, false},
      {"cancelled", false, {"/p/a.lmvp"}, false},
  };
  for (const auto& c : cases) {
    TFileDialog dialog(TFileDialog::Kind::Open, nullptr);
    // What an earlier run left is gone in any case.
    dialog.FileName = "/old";
    dialog.Files = {"/old"};
    dialog.Runner = [&](TFileDialog& d) {
      EXPECT_TRUE(d.Files.isEmpty()) << c.what;
      d.Files = c.files;
      return c.answer;
    };
    EXPECT_EQ(dialog.Execute(nullptr), c.chosen) << c.what;
    EXPECT_EQ(dialog.Files, c.chosen ? c.files : QStringList()) << c.what;
    EXPECT_EQ(dialog.FileName, c.chosen ? c.files.first() : QString()) << c.what;
  }
}

}  // namespace
}  // namespace lumivane::platform
