// The alias table: the published names of Qt's own classes.
#include "lang/property_aliases.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <limits>

namespace lumivane::lang::detail {
namespace {

using Facet = Published::Facet;

template <class T>
T* As(QObject* o) {
  // Gives null for an object that is not a T.
  return qobject_cast<T*>(o);
}

std::optional<int> ToInt(const QVariant& v) {
  bool ok = false;
  const qlonglong n = v.toLongLong(&ok);
  // Values outside the range of int give nullopt instead of wrapping; "3000000000" gives nullopt,
  // as does text that is not a whole number.
  if (!ok || n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(n);
}

// A page of a tab widget: its caption is the tab's text.
QTabWidget* TabHost(const QObject* o) {
  const auto* w = qobject_cast<const QWidget*>(o);
  if (!w || !w->parentWidget()) return nullptr;
  // A tab page's parent is the tab widget's internal stack, so the tab widget is two levels up;
  // indexOf then confirms the widget really is one of its pages and not something else below that
  // stack.
  auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget()->parentWidget());
  return tabs && tabs->indexOf(const_cast<QWidget*>(w)) >= 0 ? tabs : nullptr;
}

bool IsPlainWindow(const QObject* o) {
  const auto* w = qobject_cast<const QWidget*>(o);
  // File dialogs are left out; they have their own "Title" entry.
  return w && w->isWindow() && !qobject_cast<const QFileDialog*>(o);
}

bool IsNotFileDialog(const QObject* o) { return !qobject_cast<const QFileDialog*>(o); }

bool IsEditableCombo(const QObject* o) {
  const auto* c = qobject_cast<const QComboBox*>(o);
  return c && c->isEditable();
}

// Items of a list control. With as many new items as old ones only the
// texts change, so the selection, icons and data stay; otherwise the list is
// rebuilt and keeps its selected index when there still is one.
template <class List, class SetText, class Rebuild>
void SetItems(List* list, int count, const QStringList& items, SetText setText, Rebuild rebuild) {
  // The blocker silences the list's signals until it leaves scope, so rewriting texts or
  // rebuilding the list sends no change notices to the window's handlers.
  const QSignalBlocker block(list);
  // Example: a combo of 3 items given 3 translations only has its texts changed; given 2, it is
  // rebuilt.
  if (count == items.size()) {
    for (int i = 0; i < count; ++i) setText(i, items.at(i));
    return;
  }
  rebuild();
}

QStringList ComboItems(QComboBox* c) {
  QStringList items;
  for (int i = 0; i < c->count(); ++i) items.append(c->itemText(i));
  return items;
}

bool SetComboItems(QComboBox* c, const QStringList& items) {
  // The index is read before the rebuild, since clear resets it. Example: index 2 with 2 new items
  // selects nothing (-1); index 1 stays 1; -1 stays -1.
  const int index = c->currentIndex();
  SetItems(
      c, c->count(), items, [c](int i, const QString& t) { c->setItemText(i, t); },
      [&] {
        c->clear();
        c->addItems(items);
        c->setCurrentIndex(index < items.size() ? index : -1);
      });
  return true;
}

QStringList ListItems(QListWidget* l) {
  QStringList items;
  for (int i = 0; i < l->count(); ++i) items.append(l->item(i)->text());
  return items;
}

bool SetListItems(QListWidget* l, const QStringList& items) {
  // Read before the rebuild, as in SetComboItems: a row past the new end becomes -1.
  const int row = l->currentRow();
  SetItems(
      l, l->count(), items, [l](int i, const QString& t) { l->item(i)->setText(t); },
      [&] {
        l->clear();
        l->addItems(items);
        l->setCurrentRow(row < items.size() ? row : -1);
      });
  return true;
}

// The captions of a table's columns, as its model gives them.
QStringList ColumnCaptions(QTableView* t) {
  QStringList captions;
  if (QAbstractItemModel* m = t->model())
    for (int i = 0; i < m->columnCount(); ++i) captions.append(m->headerData(i, Qt::Horizontal).toString());
  return captions;
}

// Sets the captions of the first columns, as many as there are of both.
bool SetColumnCaptions(QTableView* t, const QStringList& captions) {
  QAbstractItemModel* m = t->model();
  if (!m) return false;
  bool ok = true;
  for (int i = 0; i < m->columnCount() && i < captions.size(); ++i)
    ok = m->setHeaderData(i, Qt::Horizontal, captions.at(i)) && ok;
  return ok;
}

// New lines keep the memo's alignment: a centred sample stays centred.
bool SetMemoLines(QTextEdit* memo, const QStringList& lines) {
  QTextBlockFormat format;
  // The first block's alignment is read before setPlainText replaces the content; merging then
  // puts it on every new block without touching their other format settings.
  format.setAlignment(memo->document()->firstBlock().blockFormat().alignment());
  memo->setPlainText(lines.join('\n'));
  QTextCursor all(memo->document());
  all.select(QTextCursor::Document);
  all.mergeBlockFormat(format);
  return true;
}

// Empty text gives no lines rather than one empty line; "a\n" gives "a" and an empty line.
QStringList TextLines(const QString& text) { return text.isEmpty() ? QStringList() : text.split('\n'); }

QList<QLabel*> StatusPanels(QStatusBar* bar) {
  // Only labels that are direct children of the bar count, in the bar's child order; a label
  // inside a nested container is no panel.
  return bar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
}

// File dialog filters as the language files write them: "Pictures|*.jpg;*.png|All|*.*".
QString FilterToText(const QStringList& filters) {
  QStringList parts;
  for (const QString& f : filters) {
    // The last " (" is used, so a caption that itself holds " (" still splits at the patterns.
    // Example: "Pictures (*.jpg *.png)" gives "Pictures" and "*.jpg;*.png".
    const qsizetype open = f.lastIndexOf(QStringLiteral(" ("));
    if (open > 0 && f.endsWith(')')) {
      parts << f.left(open) << f.mid(open + 2, f.size() - open - 3).split(' ', Qt::SkipEmptyParts).join(';');
    } else {
      // A filter with no caption part is written twice, as caption and as pattern.
      parts << f << f;
    }
  }
  return parts.join('|');
}

QStringList FilterFromText(const QString& text) {
  const QStringList parts = text.split('|');
  QStringList filters;
  // Parts are taken in pairs; an odd last part is dropped. Example: "Pictures|*.jpg;*.png|All|*.*"
  // gives "Pictures (*.jpg *.png)" and "All (*.*)".
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
    filters << parts.at(i) + QStringLiteral(" (") + parts.at(i + 1).split(';', Qt::SkipEmptyParts).join(' ') +
                   ')';
  return filters;
}

// Used only by the Font facet entries, which are filed under QWidget.
QFont FontOf(QObject* o) { return static_cast<QWidget*>(o)->font(); }

void SetFont(QObject* o, const QFont& f) { static_cast<QWidget*>(o)->setFont(f); }

QList<Alias> BuildTable() {
  const auto S = PropKind::String;
  const auto I = PropKind::Integer;
  const auto F = PropKind::Float;
  const auto L = PropKind::StringList;
  const auto O = PropKind::Object;
  const Facet self = Facet::Self;
  return {
      {self, &QObject::staticMetaObject, "Name", S, nullptr,
       +[](QObject* o) -> QVariant { return o->objectName(); }},

      {self, &QFileDialog::staticMetaObject, "Title", S, "windowTitle"},
      {self, &QFileDialog::staticMetaObject, "Filter", S, nullptr,
       +[](QObject* o) -> QVariant { return FilterToText(As<QFileDialog>(o)->nameFilters()); },
       +[](QObject* o, const QVariant& v) {
         // The text form "caption|patterns|..." is turned back into Qt's "caption (patterns)"
         // filters.
         As<QFileDialog>(o)->setNameFilters(FilterFromText(v.toString()));
         return true;
       }},
      {self, &QFileDialog::staticMetaObject, "DefaultExt", S, "defaultSuffix"},
      {self, &QFileDialog::staticMetaObject, "InitialDir", S, nullptr,
       +[](QObject* o) -> QVariant { return As<QFileDialog>(o)->directory().absolutePath(); },
       +[](QObject* o, const QVariant& v) {
         // The text is passed as is; no check is made that the folder exists.
         As<QFileDialog>(o)->setDirectory(v.toString());
         return true;
       }},

      {self, &QAction::staticMetaObject, "Caption", S, "text"},
      {self, &QAction::staticMetaObject, "Hint", S, "toolTip"},
      {self, &QMenu::staticMetaObject, "Caption", S, "title"},
      {self, &QToolBar::staticMetaObject, "Caption", S, "windowTitle"},
      {self, &QDockWidget::staticMetaObject, "Caption", S, "windowTitle"},
      {self, &QGroupBox::staticMetaObject, "Caption", S, "title"},
      {self, &QAbstractButton::staticMetaObject, "Caption", S, "text"},
      {self, &QLabel::staticMetaObject, "Caption", S, "text"},
      {self, &QWidget::staticMetaObject, "Caption", S, nullptr,
       +[](QObject* o) -> QVariant {
         // No null check here: the entry's condition, TabHost(o) != nullptr, is what limits it to
         // tab pages; other windows take the windowTitle entry below, whose condition is
         // IsPlainWindow.
         QTabWidget* tabs = TabHost(o);
         return tabs->tabText(tabs->indexOf(As<QWidget>(o)));
       },
       +[](QObject* o, const QVariant& v) {
         QTabWidget* tabs = TabHost(o);
         tabs->setTabText(tabs->indexOf(As<QWidget>(o)), v.toString());
         return true;
       },
       nullptr, +[](const QObject* o) { return TabHost(o) != nullptr; }},
      {self, &QWidget::staticMetaObject, "Caption", S, "windowTitle", nullptr, nullptr, nullptr,
       IsPlainWindow},

      {self, &QToolButton::staticMetaObject, "Action", O, nullptr, nullptr, nullptr,
       +[](QObject* o) { return Published(As<QToolButton>(o)->defaultAction()); }},

      {self, &QLineEdit::staticMetaObject, "Text", S, "text"},
      {self, &QLineEdit::staticMetaObject, "MaxLength", I, "maxLength"},
      {self, &QComboBox::staticMetaObject, "Items", L, nullptr,
       +[](QObject* o) -> QVariant { return ComboItems(As<QComboBox>(o)); },
       +[](QObject* o, const QVariant& v) { return SetComboItems(As<QComboBox>(o), v.toStringList()); }},
      {self, &QComboBox::staticMetaObject, "Text", S, nullptr,
       +[](QObject* o) -> QVariant { return As<QComboBox>(o)->currentText(); },
       +[](QObject* o, const QVariant& v) {
         // setEditText needs an editable combo, which the entry's condition, IsEditableCombo,
         // requires.
         As<QComboBox>(o)->setEditText(v.toString());
         return true;
       },
       nullptr, IsEditableCombo},
      {self, &QComboBox::staticMetaObject, "ItemIndex", I, "currentIndex"},
      {self, &QListWidget::staticMetaObject, "Items", L, nullptr,
       +[](QObject* o) -> QVariant { return ListItems(As<QListWidget>(o)); },
       +[](QObject* o, const QVariant& v) { return SetListItems(As<QListWidget>(o), v.toStringList()); }},
      {self, &QListWidget::staticMetaObject, "ItemIndex", I, "currentRow"},
      {self, &QTableView::staticMetaObject, "Columns", L, nullptr,
       +[](QObject* o) -> QVariant { return ColumnCaptions(As<QTableView>(o)); },
       +[](QObject* o, const QVariant& v) { return SetColumnCaptions(As<QTableView>(o), v.toStringList()); }},
      {self, &QPlainTextEdit::staticMetaObject, "Lines", L, nullptr,
       +[](QObject* o) -> QVariant { return TextLines(As<QPlainTextEdit>(o)->toPlainText()); },
       +[](QObject* o, const QVariant& v) {
         // Each list item becomes one line; an empty list gives empty text.
         As<QPlainTextEdit>(o)->setPlainText(v.toStringList().join('\n'));
         return true;
       }},
      {self, &QTextEdit::staticMetaObject, "Lines", L, nullptr,
       +[](QObject* o) -> QVariant { return TextLines(As<QTextEdit>(o)->toPlainText()); },
       +[](QObject* o, const QVariant& v) { return SetMemoLines(As<QTextEdit>(o), v.toStringList()); }},
      {self, &QStatusBar::staticMetaObject, "SimpleText", S, nullptr,
       +[](QObject* o) -> QVariant { return As<QStatusBar>(o)->currentMessage(); },
       +[](QObject* o, const QVariant& v) {
         // Without a timeout the message stays until another replaces it.
         As<QStatusBar>(o)->showMessage(v.toString());
         return true;
       }},
      // The texts of the panels: the labels placed in the bar, in order.
      {self, &QStatusBar::staticMetaObject, "Panels", L, nullptr,
       +[](QObject* o) -> QVariant {
         QStringList texts;
         for (QLabel* panel : StatusPanels(As<QStatusBar>(o))) texts.append(panel->text());
         return texts;
       },
       +[](QObject* o, const QVariant& v) {
         const QStringList texts = v.toStringList();
         const QList<QLabel*> panels = StatusPanels(As<QStatusBar>(o));
         // Extra texts or extra panels are ignored, and the call reports success either way.
         for (qsizetype i = 0; i < panels.size() && i < texts.size(); ++i) panels.at(i)->setText(texts.at(i));
         return true;
       }},
      {self, &QSpinBox::staticMetaObject, "Value", I, "value"},
      {self, &QSpinBox::staticMetaObject, "MinValue", I, "minimum"},
      {self, &QSpinBox::staticMetaObject, "MaxValue", I, "maximum"},
      {self, &QDoubleSpinBox::staticMetaObject, "Value", F, "value"},
      {self, &QDoubleSpinBox::staticMetaObject, "MinValue", F, "minimum"},
      {self, &QDoubleSpinBox::staticMetaObject, "MaxValue", F, "maximum"},
      {self, &QAbstractSlider::staticMetaObject, "Position", I, "value"},
      {self, &QAbstractSlider::staticMetaObject, "Min", I, "minimum"},
      {self, &QAbstractSlider::staticMetaObject, "Max", I, "maximum"},
      {self, &QProgressBar::staticMetaObject, "Position", I, "value"},
      {self, &QProgressBar::staticMetaObject, "Min", I, "minimum"},
      {self, &QProgressBar::staticMetaObject, "Max", I, "maximum"},
      {self, &QTabWidget::staticMetaObject, "TabIndex", I, "currentIndex"},

      {self, &QWidget::staticMetaObject, "Hint", S, "toolTip", nullptr, nullptr, nullptr, IsNotFileDialog},
      {self, &QWidget::staticMetaObject, "Font", O, nullptr, nullptr, nullptr,
       +[](QObject* o) { return Published(o, Facet::Font); }, IsNotFileDialog},

      {Facet::Font, &QWidget::staticMetaObject, "Name", S, nullptr,
       +[](QObject* o) -> QVariant { return FontOf(o).family(); },
       +[](QObject* o, const QVariant& v) {
         // font() returns a copy, so the copy is changed and set back; the other font attributes
         // are kept.
         QFont f = FontOf(o);
         f.setFamily(v.toString());
         SetFont(o, f);
         return true;
       }},
      {Facet::Font, &QWidget::staticMetaObject, "Size", I, nullptr,
       +[](QObject* o) -> QVariant {
         const QFont f = FontOf(o);
         // pointSize() is -1 for a font sized in pixels; QFontInfo then gives the point size
         // actually used. The value is a qlonglong to match the Integer kind ChangeProperty
         // writes.
         return qlonglong(f.pointSize() > 0 ? f.pointSize() : QFontInfo(f).pointSize());
       },
       +[](QObject* o, const QVariant& v) {
         const std::optional<int> size = ToInt(v);
         // Zero, negative or non-whole values, such as "0" or "12.5", are refused with false and
         // the font is left as it was.
         if (!size || *size <= 0) return false;
         QFont f = FontOf(o);
         f.setPointSize(*size);
         SetFont(o, f);
         return true;
       }},
  };
}

}  // namespace

const QList<Alias>& AliasTable() {
  // The table is built on the first call and kept for the rest of the program; later calls return
  // the same list.
  static const QList<Alias> table = BuildTable();
  return table;
}

}  // namespace lumivane::lang::detail
