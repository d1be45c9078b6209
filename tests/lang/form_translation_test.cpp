// The three passes of form translation on a small form.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolBar>

#include "lang/lang_changer.h"
#include "lang/lang_test_util.h"

namespace lumivane::lang {
namespace {

// Publishes a double property, so that a path such as "Zoomer1.Zoom" reaches the Float conversion.
class Zoomer : public QWidget {
  Q_OBJECT
  Q_PROPERTY(double Zoom MEMBER zoom)

 public:
  using QWidget::QWidget;
  double zoom = 1.0;
};

// Creates a child of parent, which owns it and deletes it with itself; the text is set only on
// label and button types, and other types ignore it.
template <class T>
T* Make(QWidget* parent, const char* name, const QString& text = QString()) {
  auto* w = new T(parent);
  w->setObjectName(name);
  if constexpr (std::is_base_of_v<QLabel, T> || std::is_base_of_v<QPushButton, T>) w->setText(text);
  return w;
}

class FormTranslation : public ::testing::Test {
 protected:
  // Builds one form with a component for each case the tests touch: an ampersand caption, a
  // caption with blanks, a two-line caption, an empty caption, a label whose object name equals a
  // caption key, list, integer, float, menu and tool bar items.
  FormTranslation() {
    form_.setObjectName("FormTest");
    form_.setWindowTitle("Test");
    button_ = Make<QPushButton>(&form_, "Button1", "&Open");
    label_ = Make<QLabel>(&form_, "Label1", " Word ");
    twoLines_ = Make<QLabel>(&form_, "Label2", "Two\nLines");
    empty_ = Make<QLabel>(&form_, "Label3", "");
    namedOpen_ = Make<QLabel>(&form_, "Open", "label");
    combo_ = Make<QComboBox>(&form_, "Combo1");
    combo_->addItems({"x", "y"});
    spin_ = Make<QSpinBox>(&form_, "Spin1");
    spin_->setRange(0, 100);
    spin_->setValue(7);
    zoomer_ = Make<Zoomer>(&form_, "Zoomer1");
    menu_ = Make<QMenu>(&form_, "Menu1");
    menuOpen_ = menu_->addAction("&Open");
    menuOpen_->setObjectName("MenuOpen");
    // The tool bar and menu actions share the caption "&Open", so the tests can tell menu matching
    // from tool bar matching; the tool bar action's hint "Open" equals the label's object name.
    auto* bar = Make<QToolBar>(&form_, "ToolBar1");
    toolOpen_ = bar->addAction("&Open");
    toolOpen_->setObjectName("ToolOpen");
    toolOpen_->setToolTip("Open");
  }

  // Writes the text as a UTF-16 language file into the temporary folder, hands it to the changer,
  // then translates this form only.
  void Translate(const QString& text) {
    changer_.SetLangFile(test::WriteBytes(dir_.filePath("t.lng"), test::Utf16(text)));
    changer_.TranslateForm(&form_);
  }

  // Members are destroyed in reverse order, so the form and its components go first, then the
  // changer, and the folder holding the file last.
  QTemporaryDir dir_;
  TLangChanger changer_;
  QDialog form_;
  // Raw pointers into form_'s children; form_ owns and deletes them.
  QPushButton* button_;
  QLabel *label_, *twoLines_, *empty_, *namedOpen_;
  QComboBox* combo_;
  QSpinBox* spin_;
  Zoomer* zoomer_;
  QMenu* menu_;
  QAction *menuOpen_, *toolOpen_;
};

// Expects the ampersand caption to change on the button, the menu and the tool bar alike, the
// commented-off "#Test" to leave the window title alone, and the empty key never to fill the empty
// label.
TEST_F(FormTranslation, TextsFromLngCaptions) {
  Translate(
      "[LngCaptions]\r\n"
      "&Open=&Offnen\r\n"
      "Word=Wort\r\n"
      "Two{\\n}Lines=Zwei{\\n}Zeilen\r\n"
      "=filled\r\n"
      "label=Etikett\r\n"
      "Open=Name?\r\n"
      "#Test=Switched off\r\n");
  EXPECT_EQ(button_->text(), "&Offnen");
  EXPECT_EQ(menuOpen_->text(), "&Offnen");
  EXPECT_EQ(toolOpen_->text(), "&Offnen");
  EXPECT_EQ(toolOpen_->toolTip(), "Name?");  // hints take part too
  EXPECT_EQ(label_->text(), " Wort ");       // the blanks come back around the translation
  EXPECT_EQ(twoLines_->text(), "Zwei\nZeilen");
  EXPECT_EQ(empty_->text(), "");                // an empty text is never looked up
  EXPECT_EQ(namedOpen_->objectName(), "Open");  // nor is a component renamed
  EXPECT_EQ(namedOpen_->text(), "Etikett");
  EXPECT_EQ(form_.windowTitle(), "Test");
}

// Lowercase "open" still matches the menu item "&Open", so menu matching ignores case as well as
// the ampersand.
TEST_F(FormTranslation, MenuItemsAlsoMatchWithoutTheirAmpersand) {
  Translate("[LngCaptions]\r\nopen=Offnen\r\n");
  EXPECT_EQ(menuOpen_->text(), "Offnen");
  EXPECT_EQ(toolOpen_->text(), "&Open");  // a tool bar item is no menu item
  EXPECT_EQ(button_->text(), "&Open");
}

// "label1.caption" reaching Label1 shows that component and property names ignore case; " a , b
// ,c" gives three trimmed items.
TEST_F(FormTranslation, LngControlsSetPropertiesByPath) {
  Translate(
      "[LngControls]\r\n"
      "Caption=Fenster\r\n"     // no dot: the window itself
      "label1.caption=Neu\r\n"  // the old blanks stay
      "Button1.Font.Size=21\r\n"
      "Spin1.Value=42\r\n"
      "Combo1.Items= a , b ,c\r\n"
      "Label2.Caption.Sub=x\r\n"  // Caption holds no object
      "Button1.Font.Missing=1\r\n"
      "Other1.Caption=elsewhere\r\n"  // a component this window does not own
      "#Label3.Caption=off\r\n");
  EXPECT_EQ(form_.windowTitle(), "Fenster");
  EXPECT_EQ(label_->text(), " Neu ");
  EXPECT_EQ(button_->font().pointSize(), 21);
  EXPECT_EQ(spin_->value(), 42);
  EXPECT_EQ(combo_->count(), 3);
  EXPECT_EQ(combo_->itemText(1), "b");
  // These two keep their texts: "Caption.Sub" fails because Caption holds no object, and the
  // Label3 line is commented off.
  EXPECT_EQ(twoLines_->text(), "Two\nLines");
  EXPECT_EQ(empty_->text(), "");
}

// Each case gives the path, the value, whether ChangeProperty reports a change, and a reader for
// the current state; an invalid value leaves the earlier value in place.
TEST_F(FormTranslation, ChangePropertyConvertsByKind) {
  empty_->setText("  ");
  auto spin = [&] { return QString::number(spin_->value()); };
  auto items = [&] {
    QStringList l;
    for (int i = 0; i < combo_->count(); ++i) l << combo_->itemText(i);
    return QString::number(combo_->count()) + ":" + l.join('|');
  };
  struct Case {
    QString path, value;
    bool changed;
    std::function<QString()> now;
    QString expected;
  };
  // Rejected: text that is no number, a number beyond int range, a name property, a path without a
  // dot, and a string for an object-kind property; a trailing separator adds no item, so "," gives
  // one empty item and "" none.
  const Case cases[] = {
      {"Spin1.Value", "abc", false, spin, "7"},
      {"Spin1.Value", "99999999999", false, spin, "7"},
      {"Spin1.Value", "12", true, spin, "12"},
      {"Combo1.Items", "a,,b,", true, items, "3:a||b"},  // an empty piece between two separators stays
      {"Combo1.Items", ",", true, items, "1:"},
      {"Combo1.Items", "", true, items, "0:"},
      {"Label3.Caption", " Word ", true, [&] { return empty_->text(); }, "Word  "},  // old blanks follow
      {"Label1.Name", "Renamed", false, [&] { return label_->objectName(); }, "Label1"},
      {"Menu1", "x", false, [&] { return menu_->title(); }, ""},
      {"Label1.Font", "Arial", false, [&] { return label_->font().family(); }, label_->font().family()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(changer_.ChangeProperty(&form_, c.path, c.value), c.changed) << c.path.toStdString();
    EXPECT_EQ(c.now(), c.expected) << c.path.toStdString() << " = " << c.value.toStdString();
  }
}

// With " ; " as separator a comma no longer splits: "a, b ; c" gives two items.
TEST_F(FormTranslation, ListSeparatorMayBeLongerThanOneCharacter) {
  changer_.SetSeparator(" ; ");
  EXPECT_TRUE(changer_.ChangeProperty(&form_, "Combo1.Items", "a, b ; c"));
  EXPECT_EQ(combo_->count(), 2);
  EXPECT_EQ(combo_->itemText(0), "a, b");
}

TEST_F(FormTranslation, FloatValuesFollowTheLocalesDecimalSeparator) {
  // QLocale::setDefault is process-wide, so the default is saved here and restored at the end;
  // EXPECT does not stop the test, so the restore still runs after a failure.
  const QLocale saved;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  // Under the German locale both "1.5" and "2,25" are read.
  EXPECT_TRUE(changer_.ChangeProperty(&form_, "Zoomer1.Zoom", "1.5"));
  EXPECT_DOUBLE_EQ(zoomer_->zoom, 1.5);
  EXPECT_TRUE(changer_.ChangeProperty(&form_, "Zoomer1.Zoom", "2,25"));
  EXPECT_DOUBLE_EQ(zoomer_->zoom, 2.25);
  QLocale::setDefault(QLocale::c());
  // "." becomes "," first, which a "." locale does not read.
  EXPECT_FALSE(changer_.ChangeProperty(&form_, "Zoomer1.Zoom", "3.5"));
  EXPECT_FALSE(changer_.ChangeProperty(&form_, "Zoomer1.Zoom", "3,5"));
  // An integer holds no separator, so it is read under any locale.
  EXPECT_TRUE(changer_.ChangeProperty(&form_, "Zoomer1.Zoom", "4"));
  EXPECT_DOUBLE_EQ(zoomer_->zoom, 4.0);
  QLocale::setDefault(saved);
}

// The same caption has an entry in all three sections, and the one under [Translations] wins; the
// form name "formtest" matches FormTest regardless of case.
TEST_F(FormTranslation, TranslationsOfThisFormWinOverLngControls) {
  Translate(
      "[Translations]\r\n"
      "formtest.Label1.Caption=From translations\r\n"
      "FormTest.Caption=Titel\r\n"
      "FormOther.Label2.Caption=Other form\r\n"
      "NoDot=x\r\n"
      ".Label2.Caption=no form name\r\n"
      "#FormTest.Label3.Caption=off\r\n"
      "[LngControls]\r\n"
      "Label1.Caption=From controls\r\n"
      "[LngCaptions]\r\n"
      "Word=Wort\r\n");
  EXPECT_EQ(label_->text(), " From translations ");
  EXPECT_EQ(form_.windowTitle(), "Titel");
  // An unnamed form is not reached by the entry with an empty form name, nor by entries naming
  // another form or lacking a dot.
  QDialog unnamed;
  auto* keep = Make<QLabel>(&unnamed, "Label2", "Keep");
  changer_.TranslateForm(&unnamed);
  EXPECT_EQ(keep->text(), "Keep");
  EXPECT_EQ(twoLines_->text(), "Two\nLines");
  EXPECT_EQ(empty_->text(), "");
}

// Neither an unset language file nor a path to a missing file changes any text.
TEST_F(FormTranslation, NoFileNoChange) {
  changer_.TranslateForm(&form_);  // no language file chosen
  changer_.SetLangFile(dir_.filePath("missing.lng"));
  changer_.TranslateForm(&form_);
  EXPECT_EQ(button_->text(), "&Open");
  EXPECT_EQ(form_.windowTitle(), "Test");
}

// A null form translates every form, so both this dialog and the fixture's form change.
TEST_F(FormTranslation, NullFormMeansEveryForm) {
  QDialog other;
  other.setObjectName("FormOther");
  auto* label = Make<QLabel>(&other, "Label1", "Word");
  Translate("[LngCaptions]\r\nWord=Wort\r\n[Translations]\r\nFormOther.Caption=Anderes\r\n");
  changer_.TranslateForm(nullptr);
  EXPECT_EQ(label->text(), "Wort");
  EXPECT_EQ(other.windowTitle(), "Anderes");
  EXPECT_EQ(label_->text(), " Wort ");
}

}  // namespace
}  // namespace lumivane::lang

#include "form_translation_test.moc"
