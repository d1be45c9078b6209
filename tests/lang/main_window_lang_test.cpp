// The main window in the shipped languages, and the template round trip.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>

#include "dialogs/about.h"
#include "dialogs/browse_folder.h"
#include "dialogs/info.h"
#include "dialogs/multiple_images.h"
#include "lang/form_snapshot.h"
#include "lang/lang_changer.h"
#include "lang/lang_file.h"
#include "lang/lang_test_util.h"
#include "lang/lang_text.h"
#include "platform/core/paths.h"
#include "platform/core/text_file.h"
#include "player/main_window.h"
#include "support/temp_env.h"

namespace lumivane::lang {
namespace {

// Path of the file in the source tree, not the copy in the test's program folder.
QString Shipped(const QString& name) { return lumivane::test::SourceDir() + "/resources/lang/" + name; }

LangDocument ShippedDocument(const QString& name) { return LangDocument::Load(Shipped(name)); }

// The text properties of a form and its components (names left out).
QMap<QString, QString> Texts(QWidget* form) {
  // Keys take the form "object.Property", so the maps from two windows can be compared key by key.
  QMap<QString, QString> texts;
  QList<QObject*> objects{form};
  // The form's own properties come first, then those of each of its components.
  objects += Components(form);
  for (QObject* o : objects)
    for (const PropInfo& p : Published(o).Properties())
      if (p.kind == PropKind::String && p.name != "Name")
        texts.insert(o->objectName() + '.' + p.name, Published(o).Read(p.name).toString());
  return texts;
}

// Each test gets a temporary environment with the two shipped files copied into its program
// folder; TearDown clears the folder setting so no later test reads from a deleted path.
class MainWindowLang : public ::testing::Test {
 protected:
  void SetUp() override {
    program_ = env_.path() + "/program/";
    QDir().mkpath(program_);
    for (const QString name : {"English.lng", "German.lng"})
      ASSERT_TRUE(QFile::copy(Shipped(name), program_ + name));
    platform::SetProgramFolder(program_);
  }
  void TearDown() override { platform::SetProgramFolder(QString()); }

  // The main window as the program starts it with this Language setting.
  std::unique_ptr<player::TFormMain> Start(const QString& language) {
    // The settings file is rewritten before each window is built, so two Start calls in one test
    // each start with their own language.
    env_.write("config/Korvath/Lumivane.conf", "[Options]\nLanguage=" + language.toUtf8() + "\n");
    auto form = std::make_unique<player::TFormMain>(player::StartContext{{}, env_.settingsPath()});
    form->show();
    // Without this, texts read right after Start would still be the design texts, since the first
    // activation is what translates the window.
    QApplication::processEvents();  // the first activation
    return form;
  }

  static QString Text(QObject* object, const char* property) {
    return Published(object).Read(property).toString();
  }

  lumivane::test::TempEnv env_;
  QString program_;
};

TEST_F(MainWindowLang, ShippedFilesAreCleanUtf16LanguageFiles) {
  for (const QString name : {"English.lng", "German.lng"}) {
    const QByteArray bytes = platform::ReadFileBytes(Shipped(name)).value_or(QByteArray());
    // Every shipped file must begin with the UTF-16 LE mark.
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE")) << name.toStdString();
    const QString text = DecodeLangText(bytes);
    // Equal counts mean that every LF is part of a CR LF pair.
    EXPECT_EQ(text.count("\r\n"), text.count('\n')) << name.toStdString();
    // No line that the normalisation would rewrite.
    EXPECT_EQ(NormaliseLangFile(program_ + name, program_), program_ + name);
    // The program folder is given as its own fallback; the copy's bytes must still equal the
    // shipped ones, so nothing was rewritten.
    EXPECT_EQ(platform::ReadFileBytes(program_ + name), bytes) << name.toStdString();
  }
  const LangDocument english = ShippedDocument("English.lng");
  const LangDocument german = ShippedDocument("German.lng");
  for (const QString& section : {kLngCaptions, kMessages}) {
    EXPECT_EQ(english.Keys(section), german.Keys(section)) << section.toStdString();
    // English and German list the same keys in the same order, and every English value equals its
    // key, so the English file maps each text to itself.
    for (const QString& key : english.Keys(section)) EXPECT_EQ(english.Value(section, key), key);
  }
  // Translating twice changes nothing more: a German text that is also an
  // English key means itself.
  const QHash<QString, QString> captions = german.Table(kLngCaptions);
  for (const QString& value : captions)
    if (captions.contains(FoldKey(value))) {
      EXPECT_EQ(captions.value(FoldKey(value)), value) << value.toStdString();
    }
}

TEST_F(MainWindowLang, GermanReachesCaptionsHintsStatusTextsAndMessages) {
  const auto english = Start("English.lng");
  const QMap<QString, QString> before = test::Snapshot(english.get());

  // The English window stays alive to give the untranslated texts for comparison below.
  const auto form = Start("German.lng");
  player::TFormMain& w = *form;
  EXPECT_EQ(Text(w.ButtonOpen, "Caption"), QString::fromUtf8("Ordner öffnen"));
  EXPECT_EQ(Text(w.ButtonOpen, "Hint"),
            QString::fromUtf8("Ordner öffnen\r\n==========\r\nZeigt alle Bilder des Ordners."));
  EXPECT_EQ(Text(w.ButtonSound, "Hint"), "Musikliste");
  EXPECT_EQ(Text(w.ButtonExit, "Caption"), "Beenden");
  EXPECT_EQ(Text(w.Content1, "Caption"), "Inhalt");
  EXPECT_EQ(Text(w.ZoomIn1, "Caption"), QString::fromUtf8("Vergrößern"));
  EXPECT_EQ(Text(w.TBToolbar1, "Caption"), "Symbolleiste");
  EXPECT_EQ(Text(w.LabelCaption, "Hint"), "Beschriftung");
  EXPECT_EQ(w.PromptPanel1->text(), "Press ESC to exit from Full screen mode");  // stays untranslated
  EXPECT_EQ(w.TranslateMessage("Stop"), "Stopp");
  // The leading blank of the message survives into the translation.
  EXPECT_EQ(w.TranslateMessage(" Error saving INI data"), " Fehler beim Speichern der Einstellungen");
  // The tool bar shows the new caption.
  const auto* button = qobject_cast<QToolButton*>(w.TBToolbar1->widgetForAction(w.ButtonOpen));
  ASSERT_TRUE(button);
  EXPECT_EQ(button->text(), QString::fromUtf8("Ordner öffnen"));

  // Every text of the window has its German form; the few that stay are
  // German as they are ("Start", "OK").
  const QHash<QString, QString> captions = ShippedDocument("German.lng").Table(kLngCaptions);
  const QMap<QString, QString> englishTexts = Texts(english.get());
  const QMap<QString, QString> germanTexts = Texts(&w);
  // Equal key lists let the loop compare the two windows property by property.
  ASSERT_EQ(englishTexts.keys(), germanTexts.keys());
  int translated = 0;
  for (auto it = englishTexts.cbegin(); it != englishTexts.cend(); ++it) {
    // The window caption and empty texts are left out of the count.
    if (it.key() == "FormMain.Caption" || it.value().isEmpty()) continue;
    // A text that differs counts as translated; one that did not change must be a German caption
    // key that maps to itself. RemoveEnter turns CR LF into "{\n}" for the lookup, since the
    // multi-line hint is stored that way in the file.
    if (germanTexts.value(it.key()) != it.value())
      ++translated;
    else
      EXPECT_EQ(captions.value(FoldKey(RemoveEnter(it.value()))), it.value())
          << it.key().toStdString() << " stays English";
  }
  // Guards against a file that loads but translates only a few texts.
  EXPECT_GE(translated, 60);
}

TEST_F(MainWindowLang, GermanReachesTheDialogs) {
  const auto form = Start("German.lng");
  player::TFormMain& w = *form;
  const QHash<QString, QString> captions = ShippedDocument("German.lng").Table(kLngCaptions);
  // Data rather than texts: the product's name, the version, the addresses,
  // the picture filter with its masks.
  const QStringList data{"FormAbout.Label2.Caption", "FormAbout.Label4.Caption", "FormAbout.Label7.Caption",
                         "FormAbout.Label9.Caption", "FormBrowseFolder.FilterComboBox2.Filter"};
  // Reads a dialog's texts before and after TranslateForm; every text that did not change must
  // either be listed in data or map to itself in the German captions.
  auto check = [&](QDialog* dialog) {
    const QMap<QString, QString> english = Texts(dialog);
    w.TranslateForm(dialog);
    const QMap<QString, QString> german = Texts(dialog);
    for (auto it = english.cbegin(); it != english.cend(); ++it) {
      if (it.value().isEmpty() || german.value(it.key()) != it.value()) continue;
      if (data.contains(dialog->objectName() + '.' + it.key())) continue;
      // The lookup and the comparison both use the text without its surrounding blanks, so a
      // caption with a trailing blank still finds its key.
      EXPECT_EQ(captions.value(FoldKey(RemoveEnter(Trim(it.value())))), Trim(it.value()))
          << it.key().toStdString() << " stays " << it.value().toStdString();
    }
  };
  dialogs::TFormAbout about(&w, w.state().VersionText);
  check(&about);
  dialogs::TFormBrowseFolder folder(&w, w.settings());
  check(&folder);
  dialogs::TFormInfo info(&w);
  check(&info);
  dialogs::TFormMultipleImages grid(&w, w.settings());
  check(&grid);
  EXPECT_EQ(Text(&folder, "Caption"), QString::fromUtf8("Ordner auswählen"));
  EXPECT_EQ(Text(folder.findChild<QObject*>("CheckBoxInclude"), "Caption"), "Unterordner einbeziehen");
  // The trailing blank is part of the expected German caption.
  EXPECT_EQ(Text(&grid, "Caption"), "Mehrere Bilder pro Dia ");
}

TEST_F(MainWindowLang, GetLanguageWritesEveryWindowIntoTheTemplate) {
  const auto form = Start("German.lng");
  // The template is written to Native.lng in the program folder.
  form->ButtonGetLanguageClick();
  const LangDocument native = LangDocument::Load(program_ + "Native.lng");
  // The main window as it stands, the dialogs with their design texts.
  EXPECT_EQ(native.Value(kTranslations, "FormMain.ButtonExit.Caption"), "Beenden");
  EXPECT_EQ(native.Value(kTranslations, "FormAbout.Caption"), "About");
  EXPECT_EQ(native.Value(kTranslations, "FormBrowseFolder.CheckBoxInclude.Caption"), "Include sub-folders");
  EXPECT_EQ(native.Value(kTranslations, "FormInfo.BtnHelp.Caption"), "Help");
  EXPECT_EQ(native.Value(kTranslations, "FormMultipleImages.AcrossText.Caption"), "Across the page:");
  // Name properties are not written to the template.
  EXPECT_FALSE(native.Value(kTranslations, "FormMain.LangChanger1.Name"));
}

// The template of the window, used as the language file, changes nothing.
TEST_F(MainWindowLang, NativeTemplateAsLanguageFileChangesNothing) {
  for (const QString language : {"English.lng", "German.lng"}) {
    // Removing the old template makes each language's run write a new one, so its keys cannot come
    // from the earlier run.
    QFile::remove(program_ + "Native.lng");
    const auto form = Start(language);
    // Only string properties are saved, giving the same kind of texts that Texts compares.
    ASSERT_TRUE(form->LangChanger1->SaveProperties(form.get(), skStringProperties));
    ASSERT_EQ(TLangChanger::TemplatePath(), program_ + "Native.lng");
    const LangDocument native = LangDocument::Load(program_ + "Native.lng");
    EXPECT_GE(native.Keys(kTranslations).size(), 60) << language.toStdString();
    EXPECT_TRUE(native.Value(kTranslations, "FormMain.ButtonOpen.Hint")) << language.toStdString();

    const QMap<QString, QString> before = test::Snapshot(form.get());
    // The Language setting names the template itself, so TranslateForm reads back the texts the
    // window already shows.
    form->settings().Language = "Native.lng";
    form->TranslateForm(form.get());
    EXPECT_EQ(form->LangChanger1->LangFile(), program_ + "Native.lng");
    // An empty list of differences means that translating with the template changed no text at
    // all.
    EXPECT_EQ(test::Differences(before, test::Snapshot(form.get())), QStringList()) << language.toStdString();
  }
}

}  // namespace
}  // namespace lumivane::lang
