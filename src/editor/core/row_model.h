#pragma once

#include <QList>
#include <QLocale>
#include <QStringList>
#include <vector>

#include "editor/core/editor_row.h"

namespace lumivane::editor {

// The list editor's rows, in order, and what the editor does to them as a
// whole. A selection is one flag per row; the moves take it and hand it
// back moved with the rows.
class RowModel {
 public:
  int size() const { return static_cast<int>(rows_.size()); }
  bool isEmpty() const { return rows_.isEmpty(); }
  const EditorRow& at(int index) const { return rows_.at(index); }
  EditorRow& operator[](int index) { return rows_[index]; }
  const QList<EditorRow>& rows() const { return rows_; }

  void Append(EditorRow row) { rows_.append(std::move(row)); }
  void SetRows(QList<EditorRow> rows) { rows_ = std::move(rows); }
  void Clear() { rows_.clear(); }

  // Deletes the selected rows (flags past the end count as unselected).
  void RemoveSelected(const std::vector<bool>& selected);
  // One pass from the second row down: every selected row swaps with the row
  // above, and the selection goes with it. A selected first row stays.
  void MoveUp(std::vector<bool>& selected);
  // One pass from the second-to-last row up: every selected row swaps with
  // the row below, and the selection goes with it. A selected last row stays.
  void MoveDown(std::vector<bool>& selected);
  // Sorts by file name with the user's locale-aware comparison; rows that
  // compare equal keep their order. Returns, for every new place, the row's
  // old index, so a selection can follow its rows.
  std::vector<int> SortByFileName();

  // The slide line of every row, in order.
  QStringList SlideLines(const QLocale& locale = QLocale()) const;

 private:
  QList<EditorRow> rows_;
};

// Negative, zero or positive as a's file name sorts before, with or after b's.
int CompareByFileName(const EditorRow& a, const EditorRow& b);

}  // namespace lumivane::editor
