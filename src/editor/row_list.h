#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <QTableView>
#include <functional>
#include <vector>

#include "editor/core/row_model.h"
#include "platform/widgets/drop_filter.h"

namespace lumivane::editor {

// The four rotation pictures of the rows list and the rotation combo, by
// rotation code: an upright picture turned as the code says.
QIcon RotationIcon(int code);

// The rows as the rows list shows them: "Rotation" (the rotation picture),
// "Filename", "Transition" and "Interval".
class RowListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { kColRotation, kColFileName, kColTransition, kColInterval, kColumnCount };

  explicit RowListModel(QObject* parent = nullptr);

  const RowModel& rows() const { return rows_; }

  void Append(EditorRow row);
  void Append(const QList<EditorRow>& rows);
  // Changes that keep the number of rows (moves, sorting, editing a row):
  // the views keep their selection and current row by index.
  void ChangeInPlace(const std::function<void(RowModel&)>& change);
  // Changes one row.
  void ChangeRow(int row, const std::function<void(EditorRow&)>& change);
  // Changes that add or remove rows: the views forget their selection.
  void ChangeAll(const std::function<void(RowModel&)>& change);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  // The column captions, which translation changes.
  bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                     int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  RowModel rows_;
  QStringList captions_;
  QIcon icons_[kRotationCodeCount];
};

// The rows list: a read-only report view with whole-row selection of
// several rows. It starts drags of its rows, accepts drops only from sources
// a filter lets through, and reports the mouse's position and released keys.
class RowsListView : public QTableView {
  Q_OBJECT
 public:
  explicit RowsListView(QWidget* parent = nullptr);

  void SetDropFilter(platform::DropFilter::Accept accept) { drops_.Set(std::move(accept)); }
  bool AcceptsDropFrom(const QObject* source) const { return drops_.Accepts(source); }

  // One flag per row: whether it is selected.
  std::vector<bool> SelectionFlags() const;
  // Selects exactly the rows whose flags are set.
  void SetSelectionFlags(const std::vector<bool>& selected);
  // The row with the focus rectangle, or -1.
  int FocusedRow() const;
  // The first selected row, or -1.
  int FirstSelectedRow() const;

 signals:
  // The mouse moved or was pressed over the list; x in the list's client
  // coordinates.
  void MouseMoved(int x);
  void KeyReleased(int key);
  // The left button went down on a row that was selected already, and it
  // still is: no selection change will place a row editor.
  void SelectedRowPressed(int row);
  // Something the filter accepted was dropped on the list.
  void Dropped(QObject* source);

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  platform::DropFilter drops_;
};

}  // namespace lumivane::editor
