// The open and save dialog component: its filter text, its translatable
// properties and what Execute leaves behind.
#include "platform/widgets/file_dialog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QVariant>

#include "support/qt_printers.h"
#include "support/temp_env.h"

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

// Qt's dialog shows a name that is not UTF-8 with U+FFFD, and would call it
// missing: the choice reaches the name on disk, also a new name typed into a
// folder whose name is not UTF-8, and one that two names on disk are shown
// as is refused, with a warning in plain text.
TEST(ExactFileDialog, AChoiceReachesTheNameOnDisk) {
  test::TempEnv env;
  env.makeLookAlikeFolders();
  ASSERT_EQ(::mkdir((QFile::encodeName(env.path()) + "/solo\xE9").constData(), 0755), 0);
  for (const char* name :
       {"plain.lmvp", "x\xE9.lmvp", "twin\xE9.lmvp", "twin\xEF\xBF\xBD.lmvp", "solo\xE9/in.lmvp"})
    env.writeRaw(name, "x");
  const QString raw(QChar(0xDCE9));
  const struct {
    const char* what;
    QFileDialog::AcceptMode mode;
    QString typed;
    QStringList chosen;  // none: refused
  } cases[] = {
      {"a name that is UTF-8", QFileDialog::AcceptOpen, "plain.lmvp", {env.path() + "/plain.lmvp"}},
      {"a name that is not", QFileDialog::AcceptOpen, "x\uFFFD.lmvp", {env.path() + "/x" + raw + ".lmvp"}},
      {"in a folder that is not",
       QFileDialog::AcceptOpen,
       "solo\uFFFD/in.lmvp",
       {env.path() + "/solo" + raw + "/in.lmvp"}},
      {"two names shown alike", QFileDialog::AcceptOpen, "twin\uFFFD.lmvp", {}},
      {"a folder it cannot list", QFileDialog::AcceptOpen, "solo\uFFFD", {}},
      {"saved into a folder that is not",
       QFileDialog::AcceptSave,
       "solo\uFFFD/new.lmvp",
       {env.path() + "/solo" + raw + "/new.lmvp"}},
      {"saved into one of two folders shown alike", QFileDialog::AcceptSave, "caf\uFFFD/new.lmvp", {}},
  };
  for (const auto& c : cases) {
    ExactFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(c.mode);
    dialog.setFileMode(c.mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDirectory(env.path());
    QStringList warnings;
    QTimer answer;
    answer.setInterval(5);
    QObject::connect(&answer, &QTimer::timeout, [&warnings] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      warnings << box->text();
      EXPECT_EQ(box->textFormat(), Qt::PlainText);
      box->button(QMessageBox::Ok)->click();
    });
    answer.start();
    QTimer::singleShot(0, &dialog, [&dialog, &c] {
      dialog.findChild<QLineEdit*>("fileNameEdit")->setText(c.typed);
      dialog.accept();
      if (dialog.isVisible()) dialog.reject();
    });
    const bool accepted = dialog.exec() == QDialog::Accepted;
    EXPECT_EQ(accepted, !c.chosen.isEmpty()) << c.what;
    if (accepted) EXPECT_EQ(dialog.ChosenPaths(), c.chosen) << c.what;
    EXPECT_EQ(warnings.size(), c.chosen.isEmpty() ? 1 : 0) << c.what;
  }
}

}  // namespace
}  // namespace lumivane::platform
