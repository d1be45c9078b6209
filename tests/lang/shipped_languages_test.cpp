// The shipped languages over every window of the program: switching to a
// language and back, what German leaves untranslated, Alt keys, and texts
// that must fit their controls.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <algorithm>
#include <functional>

#include "lang/form_snapshot.h"
#include "lang/lang_changer.h"
#include "lang/lang_file.h"
#include "lang/lang_test_util.h"
#include "lang/lang_text.h"
#include "lang/program_windows.h"

namespace lumivane::lang {
namespace {

using test::ProgramFolder;
using test::ProgramWindows;

// What stays the same in every language: names, numbers, addresses and the
// version. Everything else the windows show is translated.
bool IsException(const QString& key) {
  static const QStringList keys{
      "FormMain.Caption",          // the product's name and version
      "FormAbout.Label2.Caption",  // the product's name
      "FormAbout.Label4.Caption",  // the version
      "FormAbout.Label7.Caption",  // the maker's web address
      "FormAbout.Label9.Caption",  // the support address
  };
  static const QStringList endings{
      ".Name",          // component names, and font names
      ".DefaultExt",    // file name extensions
      ".InitialDir",    // folders
      ".Effect.Items",  // the transition effects' names
      ".TransComboBox.Items",
      ".RotComboBox1.Items",  // angles
      ".BoxLang.Items",       // the language files' names
      ".JvDriveCombo1.Items",
      ".JvDirectoryListBox1.Items",
      ".JvFileListBox1.Items",  // file names
      ".PromptBar1.Panels",     // the main window writes its status texts after translating
  };
  return keys.contains(key) ||
         std::any_of(endings.cbegin(), endings.cend(), [&](const QString& e) { return key.endsWith(e); });
}

QMap<QString, QString> SnapshotAll(const ProgramWindows& w) {
  QMap<QString, QString> all;
  for (QWidget* form : w.All()) all.insert(test::Snapshot(form));
  return all;
}

QStringList NonEnglishLanguages() {
  QStringList languages = test::ShippedLanguages();
  languages.removeAll("English.lng");
  return languages;
}

// The list properties of a form and its components, under the snapshot's
// keys. A filter combo's items are its filter's names: they go with the filter.
QStringList ListKeys(QWidget* form) {
  QStringList keys;
  QList<QObject*> objects{form};
  objects += Components(form);
  for (QObject* o : objects) {
    const QString name = o == form ? form->objectName() : form->objectName() + '.' + o->objectName();
    const Published p(o);
    if (p.Property("Filter")) continue;
    for (const PropInfo& info : p.Properties())
      if (info.kind == PropKind::StringList) keys << name + '.' + info.name;
  }
  return keys;
}

TEST(ShippedLanguages, GermanShipsBesideEnglish) {
  EXPECT_EQ(NonEnglishLanguages(), QStringList{"German.lng"});
}

// Every window switched from English to a language and back shows exactly
// what a fresh English start shows: every text the language changes has an
// English entry that sets it again.
TEST(ShippedLanguages, EveryWindowSwitchesToALanguageAndBack) {
  ProgramFolder folder;
  const QMap<QString, QString> english = SnapshotAll(ProgramWindows(folder, "English.lng"));
  for (const QString& language : NonEnglishLanguages()) {
    SCOPED_TRACE(language.toStdString());
    ProgramWindows w(folder, "English.lng");
    w.SwitchTo(language);
    for (QWidget* form : w.All()) {
      const QMap<QString, QString> now = test::Snapshot(form);
      EXPECT_TRUE(std::any_of(now.keyValueBegin(), now.keyValueEnd(),
                              [&](const auto& kv) { return english.value(kv.first) != kv.second; }))
          << form->objectName().toStdString() << " stays English";
    }
    w.SwitchTo("English.lng");
    EXPECT_EQ(test::Differences(english, SnapshotAll(w)), QStringList());
  }
}

// The value a German window shows for a key, and whether German.lng names
// the text explicitly (a word that is the same in both languages).
class German {
 public:
  explicit German(const ProgramFolder& folder)
      : windows_(folder, "German.lng"),
        texts_(SnapshotAll(windows_)),
        file_(LangDocument::Load(test::ShippedFile("German.lng"))) {}

  QString Text(const QString& key) const { return texts_.value(key); }
  bool KeepsExplicitly(const QString& key, const QString& text) const {
    return file_.Value(kTranslations, key).has_value() ||
           file_.Value(kLngCaptions, RemoveEnter(Trim(text))) == RemoveEnter(Trim(text));
  }

 private:
  ProgramWindows windows_;
  QMap<QString, QString> texts_;
  LangDocument file_;
};

// Every text the template writer finds in the windows has its German form,
// and so has every list item the windows show.
TEST(ShippedLanguages, GermanTranslatesEveryTextOfEveryWindow) {
  ProgramFolder folder;
  QMap<QString, QString> lists;
  {
    ProgramWindows english(folder, "English.lng");
    for (QWidget* form : english.All())
      ASSERT_TRUE(english.main->LangChanger1->SaveProperties(form, skStringProperties));
    const QMap<QString, QString> texts = SnapshotAll(english);
    for (QWidget* form : english.All())
      for (const QString& key : ListKeys(form)) lists.insert(key, texts.value(key));
  }
  const LangDocument native = LangDocument::Load(folder.path() + "Native.lng");
  ASSERT_TRUE(native.Keys(kLngControls).isEmpty());
  const German german(folder);

  QStringList untranslated;
  int translated = 0;
  for (const QString& key : native.Keys(kTranslations)) {
    const QString english = RestoreEnter(native.Value(kTranslations, key).value_or(QString()));
    if (IsException(key)) continue;
    if (Trim(german.Text(key)) != english)
      ++translated;
    else if (!german.KeepsExplicitly(key, english))
      untranslated << key + "=" + english;
  }
  for (const auto& [key, value] : lists.asKeyValueRange()) {
    if (IsException(key)) continue;
    const QStringList items = value.split(QChar(0x1F));
    const QStringList germanItems = german.Text(key).split(QChar(0x1F));
    for (qsizetype i = 0; i < items.size(); ++i)
      if (!items.at(i).isEmpty() && germanItems.value(i) == items.at(i) &&
          !german.KeepsExplicitly(key, items.at(i)))
        untranslated << key + "[" + QString::number(i) + "]=" + items.at(i);
  }
  EXPECT_EQ(untranslated, QStringList());
  EXPECT_GE(translated, 150);
}

// A filter's masks are data: a translated filter changes only its names.
TEST(ShippedLanguages, TranslatedFiltersKeepTheProgramsMasks) {
  ProgramFolder folder;
  const QMap<QString, QString> english = SnapshotAll(ProgramWindows(folder, "English.lng"));
  for (const QString& language : NonEnglishLanguages()) {
    const QMap<QString, QString> translated = SnapshotAll(ProgramWindows(folder, language));
    int filters = 0;
    for (const auto& [key, value] : english.asKeyValueRange()) {
      if (!key.endsWith(".Filter")) continue;
      ++filters;
      const QStringList parts = value.split('|');
      const QStringList other = translated.value(key).split('|');
      ASSERT_EQ(other.size(), parts.size()) << key.toStdString();
      for (qsizetype i = 1; i < parts.size(); i += 2)
        EXPECT_EQ(other.at(i), parts.at(i)) << key.toStdString() << " " << language.toStdString();
    }
    EXPECT_EQ(filters, 7);
  }
}

// The controls of one window whose texts carry an Alt key ("&Open").
QStringList MnemonicTexts(QWidget* form) {
  QStringList texts;
  for (QWidget* w : form->findChildren<QWidget*>()) {
    if (w->window() != form) continue;
    if (auto* b = qobject_cast<QAbstractButton*>(w)) texts << b->text();
    if (auto* g = qobject_cast<QGroupBox*>(w)) texts << g->title();
    if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy()) texts << l->text();
    if (auto* t = qobject_cast<QTabBar*>(w))
      for (int i = 0; i < t->count(); ++i) texts << t->tabText(i);
  }
  return texts;
}

TEST(ShippedLanguages, NoTwoControlsOfAWindowShareAnAltKey) {
  ProgramFolder folder;
  for (const QString& language : test::ShippedLanguages()) {
    ProgramWindows w(folder, language);
    int keys = 0;
    for (QWidget* form : w.All()) {
      QMap<QKeySequence, QString> seen;
      for (const QString& text : MnemonicTexts(form)) {
        const QKeySequence key = QKeySequence::mnemonic(text);
        if (key.isEmpty()) continue;
        ++keys;
        EXPECT_FALSE(seen.contains(key))
            << language.toStdString() << " " << form->objectName().toStdString() << ": \""
            << seen.value(key).toStdString() << "\" and \"" << text.toStdString() << "\"";
        seen.insert(key, text);
      }
    }
    EXPECT_GE(keys, 6) << language.toStdString();  // the list editor's buttons
  }
}

// Where a visible control's text does not fit, at the default font.
class FitCheck {
 public:
  FitCheck(QWidget* form, const LangDocument& file) : form_(form), file_(file) {}

  // Each page of a tab widget lays out only while it shows: every page in turn.
  QStringList Run() {
    Check();
    CheckEffectLists();
    for (QTabWidget* tabs : form_->findChildren<QTabWidget*>())
      for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        QApplication::processEvents();
        Check();
      }
    problems_.removeDuplicates();
    return problems_;
  }

 private:
  void Check() {
    CheckTitle();
    for (QWidget* w : form_->findChildren<QWidget*>()) {
      if (w->window() != form_ || !w->isVisibleTo(form_)) continue;
      if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        // A button's size hint is its text's width plus the style's frame.
        if (!b->text().isEmpty() && b->width() < b->sizeHint().width()) Report(w, b->text());
      } else if (auto* l = qobject_cast<QLabel*>(w)) {
        if (!l->wordWrap() && l->pixmap().isNull() && !Qt::mightBeRichText(l->text()))
          CheckLines(l, l->text(), l->contentsRect().width());
      } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
        if (g->fontMetrics().horizontalAdvance(g->title() + ' ') > g->width()) Report(w, g->title());
      } else if (auto* t = qobject_cast<QTabBar*>(w)) {
        if (t->sizeHint().width() > t->width()) Report(w, t->tabText(0) + "...");
      } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        CheckCombo(c);
      }
    }
  }

  // The window manager draws the title in bold beside the window's icon and
  // three buttons, each about a line high.
  void CheckTitle() {
    QFont bold = form_->font();
    bold.setBold(true);
    const int room = form_->width() - 5 * form_->fontMetrics().height();
    if (QFontMetrics(bold).horizontalAdvance(form_->windowTitle()) > room)
      Report(form_, form_->windowTitle());
  }

  void CheckLines(QWidget* w, const QString& text, int width) {
    for (const QString& line : text.split('\n'))
      if (w->fontMetrics().horizontalAdvance(QString(line).remove('&')) > width) Report(w, line);
  }

  // The boxes that choose a transition effect, by the effect's number and name.
  static bool IsEffectBox(const QComboBox* c) {
    return c->objectName() == "Effect" || c->objectName() == "TransComboBox";
  }

  // A closed combo shows its current item; those whose items the language
  // files set show any of them, and an effect box the widest effect's name.
  void CheckCombo(QComboBox* c) {
    QStyleOptionComboBox option;
    option.initFrom(c);
    option.editable = c->isEditable();
    const int width =
        c->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, c).width();
    const QFontMetrics metrics = c->fontMetrics();
    if (IsEffectBox(c)) {
      const QString widest = Widest(c, [&](int i) { return metrics.horizontalAdvance(c->itemText(i)); });
      if (metrics.horizontalAdvance(widest) > width) Report(c, widest);
      return;
    }
    const bool listed =
        file_.Value(kTranslations, form_->objectName() + '.' + c->objectName() + ".Items").has_value();
    for (int i = 0; i < c->count(); ++i)
      if ((listed || i == c->currentIndex()) && metrics.horizontalAdvance(c->itemText(i)) > width)
        Report(c, c->itemText(i));
  }

  // The drop-down list of an effect box shows the widest name whole, also
  // where the box itself shows only when placed (the list editor's rows).
  void CheckEffectLists() {
    for (QComboBox* c : form_->findChildren<QComboBox*>()) {
      if (!IsEffectBox(c) || c->count() == 0) continue;
      const bool hidden = c->isHidden();
      c->show();
      c->showPopup();
      QApplication::processEvents();
      const QAbstractItemView* list = c->view();
      auto need = [&](int i) {
        return list->sizeHintForIndex(c->model()->index(i, c->modelColumn())).width();
      };
      const QString widest = Widest(c, need);
      if (need(c->findText(widest)) > list->viewport()->width()) Report(c, "drop-down list: " + widest);
      c->hidePopup();
      if (hidden) c->hide();
    }
  }

  // The item that needs the most room.
  static QString Widest(const QComboBox* c, const std::function<int(int)>& room) {
    int widest = 0;
    for (int i = 1; i < c->count(); ++i)
      if (room(i) > room(widest)) widest = i;
    return c->itemText(widest);
  }

  void Report(QWidget* w, const QString& text) {
    problems_ << form_->objectName() + "." + w->objectName() + " (" + w->metaObject()->className() +
                     "): " + text;
  }

  QWidget* form_;
  const LangDocument& file_;
  QStringList problems_;
};

TEST(ShippedLanguages, EveryTextFitsItsControl) {
  ProgramFolder folder;
  for (const QString& language : test::ShippedLanguages()) {
    SCOPED_TRACE(language.toStdString());
    ProgramWindows w(folder, language);
    const LangDocument file = LangDocument::Load(test::ShippedFile(language));
    for (QWidget* form : w.All()) {
      form->show();
      QApplication::processEvents();
      EXPECT_EQ(FitCheck(form, file).Run(), QStringList());
      if (form != w.main.get()) form->hide();
    }
  }
}

}  // namespace
}  // namespace lumivane::lang
