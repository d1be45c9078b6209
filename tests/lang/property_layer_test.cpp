/*
 * Tests the layer that publishes a Qt object's texts, lists, numbers and nested objects under
 * names through Published's Property, Read, Write and Nested, plus the helpers that list a form's
 * named components and the forms on screen. Each test builds real Qt widgets and wraps them in
 * Published. It then checks the value read back through the wrapper and the state Qt itself holds
 * after a write. Lookups ignore case, as "caption", "HINT" and "zoom" show.
 */
#include "lang/property_layer.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <memory>

#include "lang/lang_test_util.h"

namespace lumivane::lang {
namespace {

// A control of our own that publishes properties by declaring them.
class Gadget : public QWidget {
  Q_OBJECT
  Q_PROPERTY(double Zoom MEMBER zoom)
  Q_PROPERTY(int Count MEMBER count)
  Q_PROPERTY(qlonglong Big MEMBER big)
  Q_PROPERTY(short Small MEMBER small)
  Q_PROPERTY(QStringList Lines MEMBER lines)
  Q_PROPERTY(QObject* Extra MEMBER extra)
  Q_PROPERTY(bool Flag MEMBER flag)
  Q_PROPERTY(QString Hint MEMBER hint)  // its own Hint, in place of the tool tip
  Q_PROPERTY(QString Fixed READ Fixed)
  Q_PROPERTY(QString lowercase MEMBER hint)

 public:
  using QWidget::QWidget;
  // Fixed has only a READ accessor, so the layer reports it as not writable and refuses writes to
  // it.
  QString Fixed() const { return "fixed"; }
  // These are the starting values the tests read back, such as Zoom 1.5 and Count 3. hint also
  // backs the property named lowercase, which is not published because its name does not start
  // with a capital.
  double zoom = 1.5;
  int count = 3;
  qlonglong big = 0;
  short small = 0;
  QStringList lines;
  // While this is null, Nested("Extra") yields a null Published; a test points it at a label
  // later.
  QObject* extra = nullptr;
  bool flag = false;
  QString hint = "own hint";
};

// Keeps the order Properties() returns, so the expected lists below check the layer's own
// ordering, which is alphabetical for Gadget.
QStringList Names(const Published& p) {
  QStringList names;
  for (const PropInfo& info : p.Properties()) names << info.name;
  return names;
}

// Each case names a Qt class, the name its text is published under and its starting text. The loop
// reads that text, writes "New", then checks Qt's own getter and a second Read.
TEST(PropertyLayer, TextPropertiesOfQtClasses) {
  struct Case {
    const char* what;
    std::function<QObject*(QWidget*)> make;  // made with the given parent
    const char* name;
    QString before;                          // as read
    std::function<QString(QObject*)> shown;  // what Qt holds after writing "New"
  };
  // Objects given this window as parent are deleted with it; the tab widget hosts the tab page
  // case.
  QMainWindow window;
  auto* tabs = new QTabWidget(&window);
  const Case cases[] = {
      {"label", [](QWidget* p) { return new QLabel("Label text", p); }, "Caption", "Label text",
       [](QObject* o) { return static_cast<QLabel*>(o)->text(); }},
      {"button", [](QWidget* p) { return new QPushButton("&Open", p); }, "caption", "&Open",
       [](QObject* o) { return static_cast<QPushButton*>(o)->text(); }},
      {"check box", [](QWidget* p) { return new QCheckBox("Repeat", p); }, "Caption", "Repeat",
       [](QObject* o) { return static_cast<QCheckBox*>(o)->text(); }},
      {"group box", [](QWidget* p) { return new QGroupBox("Sequence", p); }, "Caption", "Sequence",
       [](QObject* o) { return static_cast<QGroupBox*>(o)->title(); }},
      {"tool bar", [](QWidget* p) { return new QToolBar("Toolbar", p); }, "Caption", "Toolbar",
       [](QObject* o) { return static_cast<QToolBar*>(o)->windowTitle(); }},
      {"menu", [](QWidget* p) { return new QMenu("Help", p); }, "Caption", "Help",
       [](QObject* o) { return static_cast<QMenu*>(o)->title(); }},
      {"action caption", [](QWidget* p) { return new QAction("Next", p); }, "Caption", "Next",
       [](QObject* o) { return static_cast<QAction*>(o)->text(); }},
      {"action hint",
       [](QWidget* p) {
         // A separate tool tip makes Hint read a value that differs from the caption "Next".
         auto* a = new QAction("Next", p);
         a->setToolTip("Next image");
         return a;
       },
       "Hint", "Next image", [](QObject* o) { return static_cast<QAction*>(o)->toolTip(); }},
      {"widget hint",
       [](QWidget* p) {
         // A plain widget publishes its tool tip as Hint; the name "HINT" checks that lookup
         // ignores case.
         auto* w = new QWidget(p);
         w->setToolTip("Tip");
         return w;
       },
       "HINT", "Tip", [](QObject* o) { return static_cast<QWidget*>(o)->toolTip(); }},
      {"window", [](QWidget*) { return new QDialog(nullptr); }, "Caption", "",
       [](QObject* o) { return static_cast<QDialog*>(o)->windowTitle(); }},
      {"tab page",
       [tabs](QWidget*) {
         // The page is made without a parent, and addTab reparents it, so the loop does not take
         // ownership. Its Caption is the tab's text, found through the tab widget.
         auto* page = new QWidget;
         tabs->addTab(page, "Slide Show");
         return page;
       },
       "Caption", "Slide Show",
       [tabs](QObject* o) { return tabs->tabText(tabs->indexOf(static_cast<QWidget*>(o))); }},
      {"edit", [](QWidget* p) { return new QLineEdit("typed", p); }, "Text", "typed",
       [](QObject* o) { return static_cast<QLineEdit*>(o)->text(); }},
      {"status bar", [](QWidget* p) { return new QStatusBar(p); }, "SimpleText", "",
       [](QObject* o) { return static_cast<QStatusBar*>(o)->currentMessage(); }},
      {"file dialog title", [](QWidget*) { return new QFileDialog(nullptr, "Open"); }, "Title", "Open",
       [](QObject* o) { return static_cast<QFileDialog*>(o)->windowTitle(); }},
      {"file dialog extension",
       [](QWidget*) {
         // A parentless file dialog, owned by the loop; DefaultExt maps to Qt's default suffix.
         auto* d = new QFileDialog;
         d->setDefaultSuffix("wav");
         return d;
       },
       "DefaultExt", "wav", [](QObject* o) { return static_cast<QFileDialog*>(o)->defaultSuffix(); }},
  };
  for (const Case& c : cases) {
    std::unique_ptr<QObject> owned;
    QObject* o = c.make(&window);
    // Dialogs made with a null parent are owned here and freed after each case; everything else
    // dies with window.
    if (!o->parent()) owned.reset(o);
    const Published p(o);
    // ASSERT ends the case early, because the next line dereferences the result.
    ASSERT_TRUE(p.Property(c.name)) << c.what;
    EXPECT_EQ(p.Property(c.name)->kind, PropKind::String) << c.what;
    EXPECT_EQ(p.Read(c.name).toString(), c.before) << c.what;
    EXPECT_TRUE(p.Write(c.name, QStringLiteral("New"))) << c.what;
    EXPECT_EQ(c.shown(o), "New") << c.what;
    EXPECT_EQ(p.Read(c.name).toString(), "New") << c.what;
  }
}

// Reading turns each of \n, \r and \r\n into \r\n, so "one\ntwo\rthree\r\nfour" reads as four
// lines joined by \r\n. Writing turns \r\n back into Qt's \n.
TEST(PropertyLayer, TextsReadWithCrLfAndShowWithLf) {
  QLabel label("one\ntwo\rthree\r\nfour");
  const Published p(&label);
  EXPECT_EQ(p.Read("Caption").toString(), "one\r\ntwo\r\nthree\r\nfour");
  EXPECT_TRUE(p.Write("Caption", QStringLiteral("a\r\nb")));
  EXPECT_EQ(label.text(), "a\nb");
}

TEST(PropertyLayer, ListsKeepSelectionAndItemDataWhenOnlyTextsChange) {
  QComboBox combo;
  combo.addItem("None", 0);
  combo.addItem("Best Speed", 9);
  combo.addItem("Best Quality", 5);
  combo.setCurrentIndex(2);
  int changes = 0;
  // Counts index-change signals across every write below; the expected total of 0 covers the
  // rebuilds that move the index too.
  QObject::connect(&combo, &QComboBox::currentIndexChanged, [&] { ++changes; });
  const Published p(&combo);
  EXPECT_EQ(p.Property("Items")->kind, PropKind::StringList);
  EXPECT_EQ(p.Read("Items").toStringList(), QStringList({"None", "Best Speed", "Best Quality"}));
  // With the same count of items only the texts change, so index 2 and the data 9 on item 1
  // survive.
  ASSERT_TRUE(p.Write("Items", QStringList({"Keiner", "Schnell", "Beste"})));
  EXPECT_EQ(combo.itemText(2), "Beste");
  EXPECT_EQ(combo.currentIndex(), 2);
  EXPECT_EQ(combo.itemData(1).toInt(), 9);
  // Another count rebuilds the list, keeping an index that still exists.
  ASSERT_TRUE(p.Write("Items", QStringList({"a", "b", "c", "d"})));
  EXPECT_EQ(combo.count(), 4);
  EXPECT_EQ(combo.currentIndex(), 2);
  // With one item, the old index 2 no longer exists, so nothing stays selected (-1).
  ASSERT_TRUE(p.Write("Items", QStringList({"x"})));
  EXPECT_EQ(combo.currentIndex(), -1);
  ASSERT_TRUE(p.Write("Items", QStringList()));
  EXPECT_EQ(combo.count(), 0);
  EXPECT_EQ(changes, 0);             // translation is no user choice
  EXPECT_FALSE(p.Property("Text"));  // only an editable combo publishes its text

  QListWidget list;
  list.addItems({"one", "two"});
  list.setCurrentRow(1);
  // A list widget publishes "items" under the same rules and keeps its current row.
  ASSERT_TRUE(Published(&list).Write("items", QStringList({"eins", "zwei"})));
  EXPECT_EQ(list.item(0)->text(), "eins");
  EXPECT_EQ(list.currentRow(), 1);

  QPlainTextEdit memo;
  // An empty memo reads as an empty list, not a list holding one empty string.
  EXPECT_TRUE(Published(&memo).Read("Lines").toStringList().isEmpty());
  // Items are joined with \n, and an empty item stays as an empty line.
  ASSERT_TRUE(Published(&memo).Write("Lines", QStringList({"Sample", "", "end"})));
  EXPECT_EQ(memo.toPlainText(), "Sample\n\nend");
  QTextEdit sample;
  sample.setPlainText("Sample");
  sample.setAlignment(Qt::AlignCenter);
  // Replacing a rich text edit's lines keeps the paragraph alignment, checked on the last block.
  ASSERT_TRUE(Published(&sample).Write("Lines", QStringList({"Beispiel", "zwei"})));
  EXPECT_EQ(sample.toPlainText(), "Beispiel\nzwei");
  EXPECT_EQ(sample.document()->lastBlock().blockFormat().alignment(), Qt::AlignCenter);

  QStatusBar bar;
  auto* first = new QLabel("left");
  auto* second = new QLabel("right");
  bar.addWidget(first);
  bar.addWidget(second);
  // Panels are the texts of the labels added to the bar. Writing one item changes only the first
  // label.
  EXPECT_EQ(Published(&bar).Read("Panels").toStringList(), QStringList({"left", "right"}));
  ASSERT_TRUE(Published(&bar).Write("Panels", QStringList({"links"})));
  EXPECT_EQ(first->text(), "links");
  EXPECT_EQ(second->text(), "right");

  QFileDialog dialog;
  dialog.setNameFilters({"Sound files (*.wav *.mp3)", "All files (*)"});
  // Filters read as name|masks pairs with masks joined by ';'. Writing converts back, so
  // "WAV|*.wav" becomes the Qt filter "WAV (*.wav)".
  EXPECT_EQ(Published(&dialog).Read("Filter").toString(), "Sound files|*.wav;*.mp3|All files|*");
  ASSERT_TRUE(Published(&dialog).Write("Filter", QStringLiteral("WAV|*.wav|Alle|*.*")));
  EXPECT_EQ(dialog.nameFilters(), QStringList({"WAV (*.wav)", "Alle (*.*)"}));
  // A file dialog publishes Title instead of Caption, and no Font.
  EXPECT_FALSE(Published(&dialog).Property("Caption"));
  EXPECT_FALSE(Published(&dialog).Property("Font"));

  // A table's column captions: the first ones change, the rest stay.
  QTableWidget table(0, 3);
  table.setHorizontalHeaderLabels({"Rotation", "Filename", "Interval"});
  EXPECT_EQ(Published(&table).Property("Columns")->kind, PropKind::StringList);
  ASSERT_TRUE(Published(&table).Write("Columns", QStringList({"Drehung", "Dateiname"})));
  EXPECT_EQ(Published(&table).Read("Columns").toStringList(),
            QStringList({"Drehung", "Dateiname", "Interval"}));
  // Reading the header straight from the model confirms the write reached Qt and not only the
  // layer.
  EXPECT_EQ(table.model()->headerData(1, Qt::Horizontal).toString(), "Dateiname");
}

TEST(PropertyLayer, NumbersAndNestedObjects) {
  QSpinBox spin;
  spin.setRange(0, 100);
  const Published s(&spin);
  EXPECT_EQ(s.Property("Value")->kind, PropKind::Integer);
  EXPECT_TRUE(s.Write("Value", qlonglong(42)));
  EXPECT_EQ(spin.value(), 42);
  EXPECT_EQ(s.Read("MaxValue").toLongLong(), 100);
  // 2^40 does not fit an int, so the write fails and the earlier 42 stays.
  EXPECT_FALSE(s.Write("Value", qlonglong(1) << 40));  // does not fit an int
  EXPECT_EQ(spin.value(), 42);

  QDoubleSpinBox dspin;
  EXPECT_EQ(Published(&dspin).Property("value")->kind, PropKind::Float);
  EXPECT_TRUE(Published(&dspin).Write("Value", 2.5));
  EXPECT_DOUBLE_EQ(dspin.value(), 2.5);

  QPushButton button("OK");
  // Nested wraps the button's font, not the button (isSelf is false). It publishes only Name and
  // Size, and a size of 0 is refused.
  const Published font = Published(&button).Nested("Font");
  ASSERT_FALSE(font.isNull());
  EXPECT_FALSE(font.isSelf());
  EXPECT_EQ(Names(font), QStringList({"Name", "Size"}));
  EXPECT_TRUE(font.Write("Name", QStringLiteral("Liberation Serif")));
  EXPECT_TRUE(font.Write("Size", qlonglong(17)));
  EXPECT_FALSE(font.Write("Size", qlonglong(0)));
  EXPECT_EQ(button.font().family(), "Liberation Serif");
  EXPECT_EQ(button.font().pointSize(), 17);
  EXPECT_EQ(font.Read("Size").toLongLong(), 17);

  QToolButton tool;
  // Without a default action Nested is null; once one is set it equals a Published made directly
  // over that action.
  EXPECT_TRUE(Published(&tool).Nested("Action").isNull());
  QAction action("Go");
  tool.setDefaultAction(&action);
  EXPECT_EQ(Published(&tool).Nested("action"), Published(&action));
}

TEST(PropertyLayer, CapitalisedQtPropertiesArePublishedAsDeclared) {
  Gadget g;
  const Published p(&g);
  // Beside its capitalised declared properties, Gadget gets Caption, Font and Name from the layer.
  // Its own Hint replaces the tool tip alias, and lowercase is left out.
  EXPECT_EQ(Names(p), QStringList({"Big", "Caption", "Count", "Extra", "Fixed", "Flag", "Font", "Hint",
                                   "Lines", "Name", "Small", "Zoom"}));
  EXPECT_EQ(p.Property("zoom")->kind, PropKind::Float);
  EXPECT_EQ(p.Property("Count")->kind, PropKind::Integer);
  EXPECT_EQ(p.Property("Lines")->kind, PropKind::StringList);
  EXPECT_EQ(p.Property("Extra")->kind, PropKind::Object);
  // A bool is of kind Other and published as not writable.
  EXPECT_EQ(p.Property("Flag")->kind, PropKind::Other);
  EXPECT_FALSE(p.Property("Flag")->writable);
  EXPECT_FALSE(p.Property("Fixed")->writable);
  EXPECT_FALSE(p.Write("Fixed", QStringLiteral("x")));
  EXPECT_FALSE(p.Property("Name")->writable);  // a file never renames a component
  EXPECT_FALSE(p.Write("Name", QStringLiteral("Other")));

  EXPECT_EQ(p.Read("Hint").toString(), "own hint");  // the class's own property wins over the alias
  EXPECT_TRUE(p.Write("Hint", QStringLiteral("new")));
  EXPECT_EQ(g.hint, "new");
  EXPECT_TRUE(g.toolTip().isEmpty());

  EXPECT_TRUE(p.Write("count", qlonglong(9)));
  EXPECT_EQ(g.count, 9);
  EXPECT_TRUE(p.Write("Zoom", 0.25));
  EXPECT_DOUBLE_EQ(g.zoom, 0.25);
  EXPECT_TRUE(p.Write("Big", qlonglong(1) << 40));
  EXPECT_EQ(g.big, qlonglong(1) << 40);
  // 70000 exceeds the range of short, and "abc" is no number, so both writes fail and count keeps
  // 9.
  EXPECT_FALSE(p.Write("Small", qlonglong(70000)));
  EXPECT_FALSE(p.Write("Count", QStringLiteral("abc")));
  EXPECT_EQ(g.count, 9);

  EXPECT_TRUE(p.Nested("Extra").isNull());
  QLabel inner("inside");
  g.extra = &inner;
  // Nested follows the pointer when called, so the same p reaches the label once extra is set.
  EXPECT_EQ(p.Nested("Extra").Read("Caption").toString(), "inside");

  EXPECT_FALSE(p.Property("Missing"));
  EXPECT_FALSE(p.Read("Missing").isValid());
  EXPECT_FALSE(p.Write("Missing", QStringLiteral("x")));
  // A non-object property gives a null Published, just like a missing name.
  EXPECT_TRUE(p.Nested("Count").isNull());
}

// Components yields named descendants in creation order. It includes actions in menus and named
// children of unnamed widgets, and leaves out unnamed objects, "qt_" names, and dialogs with their
// children.
TEST(Components, NamedObjectsInCreationOrderWithinTheForm) {
  QMainWindow form;
  form.setObjectName("FormTest");
  auto* bar = new QToolBar(&form);
  bar->setObjectName("TBToolbar1");
  auto* open = new QAction("Open", &form);
  open->setObjectName("ButtonOpen");
  bar->addAction(open);  // the tool bar's own buttons have no names
  auto* menu = new QMenu(&form);
  menu->setObjectName("PopupMenu2");
  auto* next = new QAction("Next", menu);
  next->setObjectName("NextImage");
  menu->addAction(next);
  auto* unnamed = new QLabel(&form);
  auto* deep = new QLabel(unnamed);
  deep->setObjectName("DeepLabel");
  auto* internal = new QLabel(&form);
  internal->setObjectName("qt_internal");
  auto* dialog = new QDialog(&form);  // another form, translated on its own
  dialog->setObjectName("FormOptions");
  auto* inDialog = new QPushButton(dialog);
  inDialog->setObjectName("BtnOk");
  auto* toolDialog = new QDialog(&form, Qt::Tool);  // a dialog whatever its frame
  toolDialog->setObjectName("FormAbout");
  auto* floating = new QToolBar(&form);  // a floating tool bar stays the form's
  floating->setObjectName("TBFloating");
  floating->setWindowFlags(Qt::Tool);

  QStringList names;
  for (QObject* c : Components(&form)) names << c->objectName();
  EXPECT_EQ(names,
            QStringList({"TBToolbar1", "ButtonOpen", "PopupMenu2", "NextImage", "DeepLabel", "TBFloating"}));
  // FindComponent ignores case and searches only Components, so the dialog's button and the empty
  // name both give nullptr.
  EXPECT_EQ(FindComponent(&form, "nextimage"), next);
  EXPECT_EQ(FindComponent(&form, "BtnOk"), nullptr);
  EXPECT_EQ(FindComponent(&form, ""), nullptr);

  // An action inside a menu counts as a menu item, and so does the menu; a tool bar's action and a
  // label do not.
  EXPECT_TRUE(IsMenuItem(next));
  EXPECT_TRUE(IsMenuItem(menu));
  EXPECT_FALSE(IsMenuItem(open));
  EXPECT_FALSE(IsMenuItem(deep));

  // A main window and dialogs of any window flags are forms; a tool bar set to Qt::Tool is not.
  EXPECT_TRUE(IsForm(&form));
  EXPECT_TRUE(IsForm(dialog));
  EXPECT_TRUE(IsForm(toolDialog));
  EXPECT_FALSE(IsForm(floating));
  EXPECT_FALSE(IsForm(menu));
  const QList<QWidget*> forms = ScreenForms();
  EXPECT_TRUE(forms.contains(&form));
  EXPECT_TRUE(forms.contains(dialog));
  EXPECT_FALSE(forms.contains(menu));
  // Forms are ordered by name: "FormOptions" sorts before "FormTest".
  EXPECT_LT(forms.indexOf(dialog), forms.indexOf(&form));  // by name
}

}  // namespace
}  // namespace lumivane::lang

#include "property_layer_test.moc"
