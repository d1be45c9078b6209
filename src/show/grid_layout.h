#pragma once

#include <QRect>
#include <QSize>
#include <optional>

namespace lumivane::show {

// A grid of `cols` x `rows` cells laid over a view from its top-left
// corner. Each cell is the view's width div cols by its height div rows;
// what the division leaves over stays as empty strips at the right and at
// the bottom.
struct GridCells {
  int cols = 0;
  int rows = 0;
  int cellW = 0;
  int cellH = 0;
  float cellAspect = 0;  // cellW / cellH

  // Whether a picture can show in a cell at all: 95 % of one pixel is none.
  bool CellsHoldPictures() const { return cellW >= 2 && cellH >= 2; }
};

// The grid over a view of `view` pixels, or nothing when it has no cell:
// fewer than one column or row, or a view without pixels. A grid of more
// columns (rows) than the view has pixels across (down) keeps those that
// fit, one pixel each, so its cells never outnumber the view's pixels.
std::optional<GridCells> MakeGridCells(QSize view, int cols, int rows);

// Where Previous starts from the grid whose last picture is line `last`:
// the first line of the grid before it, 2 x cells - 1 lines back (cells of
// the grid the view holds, or cols x rows when it holds none), and 0 at
// the least.
int PreviousGridStart(int last, QSize view, int cols, int rows);

// Where a picture of `picture` pixels is drawn in the cell at (col, row):
// fitted into the cell with its proportions kept, the fitted box centred in
// the cell, and the picture at 95 % of that box from the box's top-left
// corner, which leaves a gap to its right and below it. Empty for a picture
// without area, or one so thin that its fitted box has none.
QRect GridPictureRect(const GridCells& grid, int col, int row, QSize picture);

}  // namespace lumivane::show
