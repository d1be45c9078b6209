// Editing rows in the list editor: the editors placed over a clicked cell,
// moving and sorting rows, and the preview of a row's picture.
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>

#include "editor/form_project_new.h"
#include "editor/preview_view.h"
#include "editor/row_list.h"
#include "platform/core/file_name.h"

namespace lumivane::editor {
namespace {

// The effect number at the start of a transition combo item ("17 - Name").
QString EffectOfItem(const QString& item) {
  // The effect is the text before the first " - ", and an item without one is taken whole: "17 -
  // Name" gives "17" and "Fade" gives "Fade".
  const qsizetype dash = item.indexOf(QStringLiteral(" - "));
  return dash < 0 ? item : item.left(dash);
}

// The transition editor's width in pixels; it is right-aligned on its cell, so it reaches left
// past a narrower cell.
constexpr int kTransComboWidth = 230;

}  // namespace

CellComboBox::CellComboBox(QWidget* parent) : QComboBox(parent) {
  // activated comes both from a click in the open list and from keys that move the current item;
  // browsing_ is true only during the keys, so only a click emits Chosen here.
  connect(this, &QComboBox::activated, this, [this] {
    if (!browsing_) emit Chosen();
  });
}

// Enter and Esc are taken here and never reach QComboBox, so they choose or cancel without moving
// the current item.
void CellComboBox::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      emit Chosen();
      event->accept();
      return;
    case Qt::Key_Escape:
      emit Cancelled();
      event->accept();
      return;
    default:
      break;
  }
  // browsing_ is set only around the base handler, so any activated that arrow keys or typing
  // raise inside it is ignored by the connection in the constructor.
  browsing_ = true;
  QComboBox::keyPressEvent(event);
  browsing_ = false;
}

IntervalSpinEdit::IntervalSpinEdit(QWidget* parent) : QDoubleSpinBox(parent) {
  // Three decimals keep typed milliseconds, while the arrows still step by 0.1 and textFromValue
  // shows the shortest form.
  setDecimals(3);
  setRange(0, 1000);
  setSingleStep(0.1);
  setValue(0.1);
}

QString IntervalSpinEdit::textFromValue(double value) const {
  // SecondsText gives the shortest decimal; a whole value such as 5 has no decimal point, so the
  // locale's point and a zero are added, giving "5.0".
  QString text = SecondsText(value, locale());
  if (!text.contains(locale().decimalPoint())) text += locale().decimalPoint() + u'0';
  return text;
}

double IntervalSpinEdit::valueFromText(const QString& text) const {
  // Text that ReadSeconds rejects counts as 0, as with "1,000".
  return ReadSeconds(text, locale()).value_or(0.0);
}

void IntervalSpinEdit::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  // Enter and Esc go out through KeyDown instead of to the spin box, so the form decides when to
  // write and hide; other keys edit as usual.
  if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
    emit KeyDown(key);
    event->accept();
    return;
  }
  QDoubleSpinBox::keyPressEvent(event);
}

QString TFormProjectNew::LoadRowsFromSlideList(const QStringList& lines) {
  // Unlike opening a project file, this gives rows without an effect the Effect setting.
  const RowsFromLines read = RowsFromSlideLines(lines, RowDefaults{settings_.ShowDelay, settings_.Effect});
  rowList_->ChangeAll([&](RowModel& rows) { rows.SetRows(read.rows); });
  SetRowsCaption();
  // After the reset an editor may still stand over a row that is gone or changed.
  HideRowEditors();
  return read.error;
}

void TFormProjectNew::ListView1MouseMove(int x) { listMouseX_ = x; }

void TFormProjectNew::ListView1SelectItem(int row) {
  HideRowEditors();
  if (row < 0 || row >= Rows().size()) return;
  // The column comes from the last x sent by MouseMoved, which a press also sends, so which editor
  // opens depends on where the pointer was.
  const int column = ListView1->columnAt(listMouseX_);
  if (column < 0) return;
  const EditorRow& r = Rows().at(row);
  const QRect cell = ListView1->visualRect(rowList_->index(row, column));
  // The cell is in viewport coordinates; the editors are placed in GroupBox1's coordinates.
  const QPoint topLeft = ListView1->viewport()->mapTo(GroupBox1, cell.topLeft());
  // An editor right-aligned on its cell, kept inside the group box.
  auto placeRight = [&](QWidget* editor, int width) {
    // The right edge is the cell's right edge or the group box's width, whichever is less: a cell
    // ending at 300 in a 280-wide box puts a 230-wide editor from 50 to 280.
    const int right = std::min(topLeft.x() + cell.width(), GroupBox1->width());
    editor->setGeometry(right - width, topLeft.y(), width, editor->sizeHint().height());
  };
  switch (column) {
    case RowListModel::kColRotation:
      RotComboBox1->setGeometry(topLeft.x(), topLeft.y(), cell.width(), RotComboBox1->sizeHint().height());
      // A code outside the known range shows no item.
      RotComboBox1->setCurrentIndex(r.rotation >= 0 && r.rotation < kRotationCodeCount ? r.rotation : -1);
      ShowRowEditor(RotComboBox1);
      break;
    case RowListModel::kColTransition: {
      placeRight(TransComboBox, kTransComboWidth);
      // When no item's effect equals the row's transition, the first item is shown.
      int item = 0;
      for (int i = 0; i < TransComboBox->count(); ++i)
        if (EffectOfItem(TransComboBox->itemText(i)) == r.transition) {
          item = i;
          break;
        }
      TransComboBox->setCurrentIndex(item);
      ShowRowEditor(TransComboBox);
      break;
    }
    case RowListModel::kColInterval: {
      // A row whose interval text does not read as seconds gets an error and no editor.
      const std::optional<double> seconds = ReadSeconds(r.interval);
      if (!seconds) {
        ShowError(QStringLiteral("'%1' is not a valid floating point value").arg(r.interval));
        return;
      }
      placeRight(EditInterval, cell.width());
      // Placing the editor writes nothing: the row keeps its own value.
      const QSignalBlocker quiet(EditInterval);
      EditInterval->setValue(*seconds);
      ShowRowEditor(EditInterval);
      // Typing replaces the value.
      EditInterval->selectAll();
      break;
    }
    default:
      break;
  }
}

void TFormProjectNew::RotComboBox1Change() {
  // ListView1SelectItem sets the current index while the editor is still hidden, so this guard
  // keeps placing the editor from writing to the row.
  if (!RotComboBox1->isVisible()) return;
  const int code = RotComboBox1->currentIndex();
  // The code goes to the focused row; ChangeRow ignores -1 and any row out of range.
  rowList_->ChangeRow(ListView1->FocusedRow(), [code](EditorRow& r) { r.rotation = code; });
  HideRowEditor(RotComboBox1);
}

void TFormProjectNew::TransComboBoxChange() {
  if (!TransComboBox->isVisible()) return;
  const QString effect = EffectOfItem(TransComboBox->currentText());
  rowList_->ChangeRow(ListView1->FocusedRow(), [&effect](EditorRow& r) { r.transition = effect; });
  HideRowEditor(TransComboBox);
}

void TFormProjectNew::EditIntervalChange() {
  // Stored without a locale, the form that ReadSeconds(r.interval) reads when the editor is placed
  // again.
  const QString seconds = SecondsText(EditInterval->value());
  rowList_->ChangeRow(ListView1->FocusedRow(), [&seconds](EditorRow& r) { r.interval = seconds; });
}

void TFormProjectNew::EditIntervalKeyDown(int key) {
  if (!EditInterval->isVisible()) return;
  if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Escape) return;
  // Esc writes the typed value too, exactly as Enter does, before the editor is hidden.
  EditIntervalChange();
  HideRowEditor(EditInterval);
}

void TFormProjectNew::BtnUpClick() { MoveSelectedRows(&RowModel::MoveUp); }

void TFormProjectNew::BtnDownClick() { MoveSelectedRows(&RowModel::MoveDown); }

void TFormProjectNew::MoveSelectedRows(void (RowModel::*move)(std::vector<bool>&)) {
  // The move takes these flags by reference, and the same vector then reselects the rows at their
  // new places.
  std::vector<bool> selected = ListView1->SelectionFlags();
  // ChangeInPlace only signals changed data, so the view keeps its state, unlike the reset of
  // ChangeAll.
  rowList_->ChangeInPlace([&](RowModel& rows) { (rows.*move)(selected); });
  SelectRowsByCode(selected);
  ListView1->setFocus();
  HideRowEditors();
}

void TFormProjectNew::BitBtnSortingClick() {
  const std::vector<bool> selected = ListView1->SelectionFlags();
  const int focused = ListView1->FocusedRow();
  std::vector<int> order;
  // order[i] is the former index of the row now at i: with order {2, 0, 1} and only old row 2
  // selected, moved becomes {true, false, false}.
  rowList_->ChangeInPlace([&order](RowModel& rows) { order = rows.SortByFileName(); });
  // The selection and the focus travel with their rows.
  std::vector<bool> moved(order.size(), false);
  int newFocus = -1;
  for (size_t i = 0; i < order.size(); ++i) {
    // A former index beyond the flags counts as unselected.
    moved[i] = static_cast<size_t>(order[i]) < selected.size() && selected[order[i]];
    if (order[i] == focused) newFocus = static_cast<int>(i);
  }
  selectingByCode_ = true;
  if (newFocus >= 0)
    ListView1->selectionModel()->setCurrentIndex(rowList_->index(newFocus, 0), QItemSelectionModel::NoUpdate);
  ListView1->SetSelectionFlags(moved);
  selectingByCode_ = false;
}

void TFormProjectNew::ListView1Click() {
  // The first selected row is previewed, not the focused one.
  const int row = ListView1->FirstSelectedRow();
  if (row < 0) return;
  const QString path = Rows().at(row).fileName;
  // A missing file or a folder leaves the preview as it was.
  if (!platform::PathExists(path) || platform::IsDirectory(path)) return;
  PreviewFile(path);
}

// Keys that move the selection update the preview as a click does.
void TFormProjectNew::ListView1KeyUp() { ListView1Click(); }

}  // namespace lumivane::editor
