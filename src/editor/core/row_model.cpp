/*
 * Carries out RowModel's whole-list edits on its QList of rows: removal, one-step moves and a
 * stable sort. Each edit keeps a caller's per-row selection flags in step with the rows. It also
 * renders every row as a slide line. The moves resize the flag vector to the row count first, so a
 * short vector is padded with false and a long one cut.
 */
#include "editor/core/row_model.h"

#include <algorithm>
#include <numeric>

namespace lumivane::editor {

void RowModel::RemoveSelected(const std::vector<bool>& selected) {
  QList<EditorRow> kept;
  kept.reserve(rows_.size());
  for (int i = 0; i < size(); ++i)
    if (!(static_cast<size_t>(i) < selected.size() && selected[i])) kept.append(std::move(rows_[i]));
  rows_ = std::move(kept);
}

void RowModel::MoveUp(std::vector<bool>& selected) {
  selected.resize(rows_.size(), false);
  // Going top down lets a block of selected rows rise together. For [A,B,C] with flags [F,T,T],
  // step 1 gives [B,A,C] with [T,F,T], and step 2 gives [B,C,A] with [T,T,F].
  for (int i = 1; i < size(); ++i) {
    if (!selected[i]) continue;
    std::swap(rows_[i], rows_[i - 1]);
    selected[i - 1] = true;
    selected[i] = false;
  }
}

void RowModel::MoveDown(std::vector<bool>& selected) {
  selected.resize(rows_.size(), false);
  // This is the mirror of MoveUp, walked bottom up so a selected block below sinks together.
  for (int i = size() - 2; i >= 0; --i) {
    if (!selected[i]) continue;
    std::swap(rows_[i], rows_[i + 1]);
    selected[i + 1] = true;
    selected[i] = false;
  }
}

std::vector<int> RowModel::SortByFileName() {
  std::vector<int> order(rows_.size());
  std::iota(order.begin(), order.end(), 0);
  // Sorting indices rather than rows keeps equal names in their old order and yields order[new] =
  // old for the caller.
  std::stable_sort(order.begin(), order.end(),
                   [this](int a, int b) { return CompareByFileName(rows_.at(a), rows_.at(b)) < 0; });
  QList<EditorRow> sorted;
  sorted.reserve(rows_.size());
  // Each row is moved out of rows_ once; the emptied list is replaced on the next line.
  for (int old : order) sorted.append(std::move(rows_[old]));
  rows_ = std::move(sorted);
  return order;
}

QStringList RowModel::SlideLines(const QLocale& locale) const {
  QStringList lines;
  lines.reserve(rows_.size());
  for (const EditorRow& row : rows_) lines.append(RowToSlideLine(row, locale));
  return lines;
}

int CompareByFileName(const EditorRow& a, const EditorRow& b) {
  return QString::localeAwareCompare(a.fileName, b.fileName);
}

}  // namespace lumivane::editor
