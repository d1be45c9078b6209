/*
 * Holds the editor's rows as a four-column table model and shows them in a row-selecting table
 * view. Each change goes through one of three paths: ChangeRow for one row, ChangeInPlace for
 * reorders that keep the view's selection, and ChangeAll for replacements, which reset the view;
 * Append announces inserted rows. The view turns its selection into one flag per row and back, and
 * reports pointer x, second presses on a selected row, released keys and accepted drops through
 * signals. Whether a drag may drop is decided by drops_.
 */
#include "editor/row_list.h"

#include <QDropEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace lumivane::editor {

QIcon RotationIcon(int code) {
  // A frame with a filled arrow that points up when the picture is upright.
  constexpr int kAngles[kRotationCodeCount] = {0, 90, 180, -90};
  if (code < 0 || code >= kRotationCodeCount) return QIcon();
  QPixmap pix(16, 16);
  pix.fill(Qt::transparent);
  QPainter p(&pix);
  p.setRenderHint(QPainter::Antialiasing);
  // Moving the origin to the centre makes the rotation turn about the middle of the pixmap.
  p.translate(8, 8);
  p.rotate(kAngles[code]);
  p.setPen(QPen(QColor(40, 40, 40), 1));
  p.setBrush(QColor(255, 255, 240));
  p.drawRect(QRectF(-6.5, -6.5, 13, 13));
  QPainterPath arrow;
  arrow.moveTo(0, -5);
  arrow.lineTo(4.5, 1);
  arrow.lineTo(1.5, 1);
  arrow.lineTo(1.5, 5);
  arrow.lineTo(-1.5, 5);
  arrow.lineTo(-1.5, 1);
  arrow.lineTo(-4.5, 1);
  arrow.closeSubpath();
  p.setPen(Qt::NoPen);
  // The arrow is green for kRotNone and red for every other code.
  p.setBrush(code == kRotNone ? QColor(30, 120, 40) : QColor(200, 60, 30));
  p.drawPath(arrow);
  p.end();
  return QIcon(pix);
}

RowListModel::RowListModel(QObject* parent)
    : QAbstractTableModel(parent),
      captions_({QStringLiteral("Rotation"), QStringLiteral("Filename"), QStringLiteral("Transition"),
                 QStringLiteral("Interval")}) {
  // Every icon is drawn once here; data hands out these copies.
  for (int code = 0; code < kRotationCodeCount; ++code) icons_[code] = RotationIcon(code);
}

void RowListModel::Append(EditorRow row) {
  beginInsertRows(QModelIndex(), rows_.size(), rows_.size());
  rows_.Append(std::move(row));
  endInsertRows();
}

void RowListModel::Append(const QList<EditorRow>& rows) {
  if (rows.isEmpty()) return;
  // An empty list returns early, since an insert from size to size - 1 would announce a last row
  // before the first.
  beginInsertRows(QModelIndex(), rows_.size(), rows_.size() + rows.size() - 1);
  for (const EditorRow& row : rows) rows_.Append(row);
  endInsertRows();
}

void RowListModel::ChangeInPlace(const std::function<void(RowModel&)>& change) {
  change(rows_);
  // With no rows there is no valid index to signal, so nothing is emitted.
  if (!rows_.isEmpty()) emit dataChanged(index(0, 0), index(rows_.size() - 1, kColumnCount - 1));
}

void RowListModel::ChangeRow(int row, const std::function<void(EditorRow&)>& change) {
  // Out-of-range rows are ignored, including -1 from RowsListView::FocusedRow.
  if (row < 0 || row >= rows_.size()) return;
  change(rows_[row]);
  emit dataChanged(index(row, 0), index(row, kColumnCount - 1));
}

// A reset makes views drop their selection and current index.
void RowListModel::ChangeAll(const std::function<void(RowModel&)>& change) {
  beginResetModel();
  change(rows_);
  endResetModel();
}

int RowListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_.size(); }

int RowListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

QVariant RowListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_.size()) return {};
  const EditorRow& r = rows_.at(index.row());
  // The rotation column shows only an icon; an out-of-range code gives an empty one.
  if (role == Qt::DecorationRole && index.column() == kColRotation)
    return r.rotation >= 0 && r.rotation < kRotationCodeCount ? icons_[r.rotation] : QIcon();
  if (role != Qt::DisplayRole) return {};
  switch (index.column()) {
    case kColFileName:
      return r.fileName;
    case kColTransition:
      return r.transition;
    case kColInterval:
      return r.interval;
    default:
      return {};
  }
}

QVariant RowListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < captions_.size())
    return captions_.at(section);
  return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags RowListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // No ItemIsEditable: cells change only through the form's placed editors.
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

bool RowListModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) {
  // Both the edit and the display role replace the caption, and only for horizontal sections in
  // range.
  if (orientation != Qt::Horizontal || (role != Qt::EditRole && role != Qt::DisplayRole) || section < 0 ||
      section >= captions_.size())
    return false;
  captions_[section] = value.toString();
  emit headerDataChanged(Qt::Horizontal, section, section);
  return true;
}

RowsListView::RowsListView(QWidget* parent) : QTableView(parent) {
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setShowGrid(true);
  setWordWrap(false);
  // Tracking sends mouse moves, and so MouseMoved, even with no button held.
  setMouseTracking(true);
  verticalHeader()->setVisible(false);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // A fixed row height of the font's height plus 6 pixels.
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  horizontalHeader()->setHighlightSections(false);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  setDefaultDropAction(Qt::CopyAction);
}

std::vector<bool> RowsListView::SelectionFlags() const {
  const int n = model() ? model()->rowCount() : 0;
  std::vector<bool> flags(n, false);
  if (!selectionModel()) return flags;
  for (const QModelIndex& i : selectionModel()->selectedRows())
    if (i.row() < n) flags[i.row()] = true;
  return flags;
}

void RowsListView::SetSelectionFlags(const std::vector<bool>& selected) {
  if (!model() || !selectionModel()) return;
  QItemSelection selection;
  const int n = std::min<int>(model()->rowCount(), selected.size());
  for (int i = 0; i < n; ++i) {
    if (!selected[i]) continue;
    int last = i;
    while (last + 1 < n && selected[last + 1]) ++last;
    selection.select(model()->index(i, 0), model()->index(last, model()->columnCount() - 1));
    i = last;
  }
  // ClearAndSelect drops any earlier selection first.
  selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

int RowsListView::FocusedRow() const {
  const QModelIndex current = selectionModel() ? selectionModel()->currentIndex() : QModelIndex();
  return current.isValid() ? current.row() : -1;
}

int RowsListView::FirstSelectedRow() const {
  const std::vector<bool> flags = SelectionFlags();
  for (size_t i = 0; i < flags.size(); ++i)
    if (flags[i]) return static_cast<int>(i);
  return -1;
}

void RowsListView::mouseMoveEvent(QMouseEvent* event) {
  emit MouseMoved(static_cast<int>(event->position().x()));
  QTableView::mouseMoveEvent(event);
}

void RowsListView::mousePressEvent(QMouseEvent* event) {
  // A press tells where the pointer is even when no move came before it.
  emit MouseMoved(static_cast<int>(event->position().x()));
  const QModelIndex at = indexAt(event->position().toPoint());
  // Whether the row was already selected is read before the base handler changes the selection, so
  // SelectedRowPressed comes only from a left press on a selected row that stays selected.
  const bool wasSelected = at.isValid() && selectionModel()->isRowSelected(at.row(), QModelIndex());
  QTableView::mousePressEvent(event);
  if (wasSelected && event->button() == Qt::LeftButton &&
      selectionModel()->isRowSelected(at.row(), QModelIndex()))
    emit SelectedRowPressed(at.row());
}

void RowsListView::keyReleaseEvent(QKeyEvent* event) {
  // The base handler runs first, so the selection has already moved when KeyReleased is emitted.
  QTableView::keyReleaseEvent(event);
  emit KeyReleased(event->key());
}

void RowsListView::dragEnterEvent(QDragEnterEvent* event) { drops_.Answer(event); }

void RowsListView::dragMoveEvent(QDragMoveEvent* event) { drops_.Answer(event); }

void RowsListView::dropEvent(QDropEvent* event) {
  // Dropped is emitted only when drops_ accepts the drop.
  if (drops_.Answer(event)) emit Dropped(event->source());
}

}  // namespace lumivane::editor
