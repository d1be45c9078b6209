// Where the pictures of a grid slide go: the cells, the fit, the centring
// and the 95 % rule.
#include "show/grid_layout.h"

#include <gtest/gtest.h>

#include "support/qt_printers.h"

inline void PrintTo(const QRect& r, std::ostream* os) {
  *os << "QRect(" << r.x() << ", " << r.y() << ", " << r.width() << ", " << r.height() << ")";
}

namespace lumivane::show {
namespace {

TEST(GridLayout, CellsOfAView) {
  struct Case {
    QSize view;
    int cols, rows;
    bool usable;
    int cellW, cellH;
    int usedCols = 0, usedRows = 0;  // 0: cols and rows
  };
  const Case cases[] = {
      {{1000, 600}, 5, 3, true, 200, 200},
      {{1003, 605}, 5, 3, true, 200, 201},  // the remainder is left over
      {{1, 1}, 1, 1, true, 1, 1},
      {{1000, 600}, 0, 3, false, 0, 0},  // no column: no grid, no division by zero
      {{1000, 600}, 5, 0, false, 0, 0},
      {{1000, 600}, -2, 3, false, 0, 0},
      {{0, 0}, 1, 1, false, 0, 0},  // a view not laid out yet
      {{1000, 0}, 1, 1, false, 0, 0},
      // More columns or rows than the view has pixels: those that fit, one pixel each.
      {{4, 600}, 5, 3, true, 1, 200, 4, 3},
      {{1000, 2}, 5, 3, true, 200, 1, 5, 2},
      {{1000, 600}, 150, 3, true, 6, 200, 150, 3},
      {{1000, 600}, 2147483647, 2147483647, true, 1, 1, 1000, 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.view.width() << "x" << c.view.height() << " grid " << c.cols << "x"
                                    << c.rows);
    const auto grid = MakeGridCells(c.view, c.cols, c.rows);
    ASSERT_EQ(grid.has_value(), c.usable);
    if (!grid) continue;
    EXPECT_EQ(grid->cellW, c.cellW);
    EXPECT_EQ(grid->cellH, c.cellH);
    EXPECT_EQ(grid->cols, c.usedCols ? c.usedCols : c.cols);
    EXPECT_EQ(grid->rows, c.usedRows ? c.usedRows : c.rows);
    EXPECT_EQ(grid->CellsHoldPictures(), c.cellW >= 2 && c.cellH >= 2);
    EXPECT_FLOAT_EQ(grid->cellAspect, float(c.cellW) / float(c.cellH));
  }
}

// Previous goes back from the last picture of the grid on screen to the
// first of the grid before: 2 x cells - 1 lines, cells of the grid the view
// holds.
TEST(GridLayout, PreviousGridStart) {
  const struct {
    int last;
    QSize view;
    int cols, rows;
    int start;
  } cases[] = {
      {29, {1000, 600}, 5, 3, 0},
      {44, {1000, 600}, 5, 3, 15},
      {14, {1000, 600}, 5, 3, 0},
      {40, {4, 600}, 5, 3, 17},  // 4 x 3 cells fit
      {40, {0, 0}, 5, 3, 11},    // no view yet: the counts themselves
      {2147483647, {1000, 600}, 2147483647, 2147483647, 2147483647 - 1200000 + 1},
      {2147483647, {0, 0}, 2147483647, 2147483647, 0},  // no overflow
  };
  for (const auto& c : cases)
    EXPECT_EQ(PreviousGridStart(c.last, c.view, c.cols, c.rows), c.start)
        << c.last << " " << c.cols << "x" << c.rows;
}

TEST(GridLayout, PictureRectangles) {
  struct Case {
    QSize view;
    int cols, rows;
    int col, row;
    QSize picture;
    QRect expected;  // empty: nothing is drawn
  };
  const Case cases[] = {
      // A landscape picture in a square cell: fitted box 200 x 133 at (0, 33),
      // the picture 95 % of it from the box's corner.
      {{1000, 600}, 5, 3, 0, 0, {300, 200}, QRect(0, 33, 190, 126)},
      // A portrait picture: box 133 x 200 at (33, 0).
      {{1000, 600}, 5, 3, 0, 0, {200, 300}, QRect(33, 0, 126, 190)},
      // The same in the cell at column 2, row 1.
      {{1000, 600}, 5, 3, 2, 1, {300, 200}, QRect(400, 233, 190, 126)},
      // Small pictures are enlarged to the cell.
      {{1000, 600}, 5, 3, 0, 0, {50, 50}, QRect(0, 0, 190, 190)},
      // Cells of 200 x 201: the box is centred in the taller cell.
      {{1003, 605}, 5, 3, 4, 2, {300, 200}, QRect(800, 436, 190, 126)},
      // A wide cell (200 x 100) and a square picture: fitted by height.
      {{600, 100}, 3, 1, 1, 0, {100, 100}, QRect(250, 0, 95, 95)},
      // The cell's own proportions: fitted by width, no offset.
      {{600, 100}, 3, 1, 0, 0, {400, 200}, QRect(0, 0, 190, 95)},
      // A picture that takes a turn keeps being fitted by its new shape.
      {{600, 100}, 3, 1, 0, 0, {200, 400}, QRect(75, 0, 47, 95)},
      // A hair-thin picture has no height left in its box.
      {{1000, 600}, 5, 3, 0, 0, {10000, 1}, QRect()},
      {{1000, 600}, 5, 3, 0, 0, {0, 0}, QRect()},  // nothing loaded yet
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "picture " << c.picture.width() << "x" << c.picture.height()
                                    << " in cell " << c.col << "," << c.row);
    const auto grid = MakeGridCells(c.view, c.cols, c.rows);
    ASSERT_TRUE(grid);
    const QRect r = GridPictureRect(*grid, c.col, c.row, c.picture);
    if (c.expected.isNull())
      EXPECT_TRUE(r.isEmpty()) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    else
      EXPECT_EQ(r, c.expected);
  }
}

}  // namespace
}  // namespace lumivane::show
