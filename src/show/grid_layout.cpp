/*
 * Lays a grid over the view: MakeGridCells turns a view size and counts into whole-pixel cells,
 * GridPictureRect places a picture in one cell, and PreviousGridStart counts the same grid's cells
 * to step back.
 */
#include "show/grid_layout.h"

#include <algorithm>

namespace lumivane::show {

std::optional<GridCells> MakeGridCells(QSize view, int cols, int rows) {
  if (cols < 1 || rows < 1 || view.width() < 1 || view.height() < 1) return std::nullopt;
  GridCells grid;
  grid.cols = std::min(cols, view.width());
  grid.rows = std::min(rows, view.height());
  grid.cellW = view.width() / grid.cols;
  grid.cellH = view.height() / grid.rows;
  grid.cellAspect = static_cast<float>(static_cast<long double>(grid.cellW) / grid.cellH);
  return grid;
}

int PreviousGridStart(int last, QSize view, int cols, int rows) {
  const std::optional<GridCells> grid = MakeGridCells(view, cols, rows);
  const int64_t cells =
      grid ? int64_t{grid->cols} * grid->rows : int64_t{std::max(cols, 1)} * std::max(rows, 1);
  // Computed in 64 bits so that 2 x cells cannot overflow; for example, last 20 with a 3 x 2 grid
  // of 6 cells gives 20 - 12 + 1 = 9.
  const int64_t start = last - 2 * cells + 1;
  return start > 0 ? static_cast<int>(start) : 0;
}

QRect GridPictureRect(const GridCells& grid, int col, int row, QSize picture) {
  if (picture.width() < 1 || picture.height() < 1) return {};
  // Single-precision ratios, the rest in extended precision truncated toward zero.
  const float aspect = static_cast<float>(static_cast<long double>(picture.width()) / picture.height());
  int dw = 0;
  int dh = 0;
  // Example: a 333 x 300 cell (aspect about 1.11) and an 800 x 400 picture (aspect 2) give a 333 x
  // 166 box, 67 pixels down, drawn as 316 x 157.
  if (aspect >= grid.cellAspect) {
    dw = grid.cellW;
    dh = static_cast<int>(grid.cellW / static_cast<long double>(aspect));
  } else {
    dh = grid.cellH;
    dw = static_cast<int>(grid.cellH * static_cast<long double>(aspect));
  }
  const int left = col * grid.cellW + static_cast<int>((grid.cellW - dw) * 0.5L);
  const int top = row * grid.cellH + static_cast<int>((grid.cellH - dh) * 0.5L);
  const int right = static_cast<int>(left + dw * 0.95L);
  const int bottom = static_cast<int>(top + dh * 0.95L);
  if (right <= left || bottom <= top) return {};
  return QRect(left, top, right - left, bottom - top);
}

}  // namespace lumivane::show
