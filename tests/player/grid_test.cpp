// Grid slides: which lines go into which cells, the caption, the one
// transition for the whole grid, and cells whose picture cannot be shown.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTest>

#include "platform/imageview/image_view.h"
#include "show_fixture.h"
#include "support/qt_printers.h"

inline void PrintTo(const QColor& c, std::ostream* os) { *os << c.name().toStdString(); }

namespace lumivane::player {
namespace {

using test_support::FakeDriver;
using test_support::ShowFixture;
using test_support::WritePicture;

// A grid of cells of 100 x 100 pixels; the fixture's pictures (about 40 x 30)
// are drawn at (col * 100 + 0, row * 100 + 12), 95 x 71.
class GridFixture : public ShowFixture {
 public:
  GridFixture(int cols, int rows) {
    settings().ImagesPerSlide = true;
    settings().ThumbWidth = cols;
    settings().ThumbHeight = rows;
    w().ImageView1->resize(cols * 100, rows * 100);
  }
  QColor CellColour(int col, int row) const {
    return const_cast<GridFixture*>(this)->w().ImageView1->Bitmap().pixelColor(col * 100 + 47,
                                                                               row * 100 + 47);
  }
  QString Caption() { return w().windowTitle().mid(w().Title().size()); }
};

// The fixture's picture i, as the grid's RGB pixels give it back.
QColor PictureColour(int i) { return QColor(QColor::fromHsv(i * 30 % 360, 200, 200).rgb()); }

TEST(GridSlide, WalkAndCaption) {
  struct Case {
    int lines, start, cols, rows;
    int end;
    QString caption;
  };
  const Case cases[] = {
      {7, 0, 5, 3, 6, " [1-7/7] "},        // the first row and two cells of the second
      {40, 15, 5, 3, 29, " [16-30/40] "},  // a whole grid from the middle of the list
      {6, 0, 3, 2, 5, " [1-6/6] "},
      {6, 5, 3, 2, 5, " [6-6/6] "},  // one picture left
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lines << " lines from " << c.start);
    GridFixture f(c.cols, c.rows);
    f.state().SlideList = f.MakePictures(c.lines);
    f.state().CurrentIndex = c.start;
    f.w().ShowSlide();
    EXPECT_EQ(f.state().CurrentIndex, c.end);
    EXPECT_EQ(f.Caption(), c.caption);
    EXPECT_EQ(f.w().ImageView1->Bitmap().size(), QSize(c.cols * 100, c.rows * 100));
    // Cells in reading order, then the background where the list ran out.
    for (int cell = 0; cell < c.cols * c.rows; ++cell) {
      const int line = c.start + cell;
      const QColor expected = line <= c.end ? PictureColour(line) : f.w().ImageView1->Background();
      EXPECT_EQ(f.CellColour(cell % c.cols, cell / c.cols), expected) << "cell " << cell;
    }
  }
}

TEST(GridSlide, NextAndPreviousStepByWholeGrids) {
  GridFixture f(5, 3);
  f.state().SlideList = f.MakePictures(40);
  f.state().CurrentIndex = 15;
  f.settings().Repeat = false;
  f.w().ShowSlide();
  EXPECT_EQ(f.Caption(), " [16-30/40] ");
  f.w().ButtonLeftClick();
  EXPECT_EQ(f.Caption(), " [1-15/40] ");
  EXPECT_EQ(f.CellColour(0, 0), PictureColour(0));
  f.w().ButtonRightClick();
  EXPECT_EQ(f.Caption(), " [16-30/40] ");
  f.w().ButtonRightClick();
  EXPECT_EQ(f.Caption(), " [31-40/40] ");
  // Back by two whole grids less one line from the last picture drawn.
  f.w().ButtonLeftClick();
  EXPECT_EQ(f.Caption(), " [11-25/40] ");
}

TEST(GridSlide, ShownAgainFromItsFirstPicture) {
  // The first activation and full screen on and off show the grid on screen
  // again, not a grid that starts at its last picture.
  GridFixture f(3, 2);
  f.state().SlideList = f.MakePictures(8);
  f.state().CurrentIndex = 0;
  f.w().show();
  f.w().ShowSlide();
  ASSERT_EQ(f.Caption(), " [1-6/8] ");
  f.w().FormActivate();
  EXPECT_EQ(f.Caption(), " [1-6/8] ");
  f.w().ButtonFullscrClick();
  EXPECT_EQ(f.Caption(), " [1-6/8] ");
  f.w().FullNormalScreenClick();
  EXPECT_EQ(f.Caption(), " [1-6/8] ");
  EXPECT_EQ(f.state().CurrentIndex, 5);
}

TEST(GridSlide, MissingAndUnreadableFilesLeaveTheirCellEmpty) {
  GridFixture f(6, 1);
  const QStringList pics = f.MakePictures(6);
  QFile broken(f.folder() + "/broken.png");
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("not a picture at all");
  broken.close();
  // Named like pictures, a FIFO and a link to a device are passed by
  // without blocking.
  const QString fifo = f.folder() + "/fifo.png";
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString device = f.folder() + "/zero.jpg";
  ASSERT_EQ(symlink("/dev/zero", QFile::encodeName(device).constData()), 0);
  f.state().SlideList = {pics[0], f.folder() + "/gone.png", broken.fileName(), fifo, device, pics[5]};
  f.w().ShowSlide();
  const QColor background = f.w().ImageView1->Background();
  EXPECT_EQ(f.CellColour(0, 0), PictureColour(0));
  for (int cell = 1; cell < 5; ++cell) EXPECT_EQ(f.CellColour(cell, 0), background) << cell;
  EXPECT_EQ(f.CellColour(5, 0), PictureColour(5));
  EXPECT_EQ(f.state().CurrentIndex, 5);
  EXPECT_EQ(f.Caption(), " [1-6/6] ");  // the grid's caption replaces the missing file's note
  EXPECT_EQ(f.state().SlideList.size(), 6);
}

TEST(GridSlide, WatchedFolderDropsMissingLinesAndFillsTheCell) {
  GridFixture f(3, 1);
  const QStringList pics = f.MakePictures(3);
  f.settings().FolderMonitor = true;
  f.state().SlideList = {pics[0], f.folder() + "/gone.png", pics[2]};
  f.w().ShowSlide();
  EXPECT_EQ(f.state().SlideList, QStringList({pics[0], pics[2]}));
  EXPECT_EQ(f.CellColour(0, 0), PictureColour(0));
  EXPECT_EQ(f.CellColour(1, 0), PictureColour(2));
  EXPECT_EQ(f.CellColour(2, 0), f.w().ImageView1->Background());
  EXPECT_EQ(f.state().CurrentIndex, 1);
  EXPECT_EQ(f.Caption(), " [1-2/2] ");

  // A list of nothing but missing files ends empty.
  f.state().SlideList = {f.folder() + "/a.png", f.folder() + "/b.png"};
  f.state().CurrentIndex = 0;
  f.w().ShowSlide();
  EXPECT_TRUE(f.state().SlideList.isEmpty());
  EXPECT_EQ(f.state().CurrentIndex, 0);
}

TEST(GridSlide, UnusableGridDrawsNothing) {
  struct Case {
    int cols, rows;
    QSize view;
  };
  for (const Case& c :
       {Case{0, 3, {500, 300}}, Case{5, 0, {500, 300}}, Case{-1, -1, {500, 300}}, Case{5, 3, {0, 300}}}) {
    ShowFixture f;
    FakeDriver driver;
    driver.Attach(f.w());
    f.state().SlideList = f.MakePictures(3);
    f.state().CurrentIndex = 1;
    f.state().SkipTransitionOnce = false;
    f.settings().ImagesPerSlide = true;
    f.settings().ThumbWidth = c.cols;
    f.settings().ThumbHeight = c.rows;
    f.w().ImageView1->resize(c.view);
    const QString before = f.w().windowTitle();
    f.w().ShowSlide();
    EXPECT_TRUE(f.w().ImageView1->IsEmpty()) << c.cols << "x" << c.rows;
    EXPECT_EQ(f.state().CurrentIndex, 1);
    EXPECT_EQ(f.w().windowTitle(), before);
    EXPECT_EQ(driver.prepares, 0);
    EXPECT_TRUE(driver.runs.empty());
  }
}

// A grid of more cells than the view has pixels keeps the columns and rows
// that fit, and draws the pictures that fit in them: the lines still go
// into cells one by one, and the display ends at once.
TEST(GridSlide, MoreCellsThanTheViewHasPixelsDrawWhatFits) {
  struct Case {
    int cols, rows;
    QSize view;
    bool drawn;  // the pictures show: cells of 10 x 100; otherwise one pixel wide
  };
  for (const Case& c : {Case{150, 3, {1500, 300}, true}, Case{150, 1, {100, 100}, false},
                        Case{2147483647, 2147483647, {300, 200}, false}}) {
    SCOPED_TRACE(testing::Message() << c.cols << "x" << c.rows);
    ShowFixture f;
    FakeDriver driver;
    driver.Attach(f.w());
    f.state().SlideList = f.MakePictures(3);
    f.state().SkipTransitionOnce = false;
    f.settings().ImagesPerSlide = true;
    f.settings().ThumbWidth = c.cols;
    f.settings().ThumbHeight = c.rows;
    f.w().ImageView1->resize(c.view);
    f.w().ShowSlide();
    EXPECT_EQ(f.state().CurrentIndex, 2);
    EXPECT_EQ(f.w().windowTitle().mid(f.w().Title().size()), " [1-3/3] ");
    EXPECT_EQ(driver.runs.size(), 1u);
    const QImage& grid = f.w().ImageView1->Bitmap();
    ASSERT_EQ(grid.size(), c.view);
    for (int i = 0; i < 3; ++i) {
      const QColor at = grid.pixelColor(i * 10 + 4, 48);
      EXPECT_EQ(at, c.drawn ? PictureColour(i) : f.w().ImageView1->Background()) << i;
    }
  }
}

TEST(GridSlide, OneTransitionFromTheScreenBeforeWithTheLastCellsEffectAndInterval) {
  GridFixture f(2, 1);
  FakeDriver driver;
  driver.Attach(f.w());
  const QStringList pics = f.MakePictures(3);
  f.settings().Duration = 700;
  f.settings().ShowDelay = 3000;
  f.state().SlideList = {"\"" + pics[0] + "\",,5,1000", "\"" + pics[1] + "\",,9,4000", pics[2]};
  // The first display after start has no transition.
  f.w().ShowSlide();
  EXPECT_EQ(driver.prepares, 0);
  EXPECT_TRUE(driver.runs.empty());
  // A single slide on screen, then the grid: captured while the view
  // still held the single slide's picture.
  f.settings().ImagesPerSlide = false;
  f.state().CurrentIndex = 2;
  f.w().ShowSlide();
  f.settings().ImagesPerSlide = true;
  f.state().CurrentIndex = 0;
  driver.captured.clear();
  driver.runs.clear();
  f.w().ShowSlide();
  ASSERT_EQ(driver.captured.size(), 1u);
  EXPECT_EQ(driver.captured[0], QSize(42, 30));
  ASSERT_EQ(driver.runs.size(), 1u);
  EXPECT_EQ(driver.runs[0], std::make_pair(9, 700));
  EXPECT_EQ(f.w().SlideTimerInterval(), 4000);
}

TEST(GridSlide, EachCellTurnsByItsMarker) {
  GridFixture f(2, 1);
  const QString wide = WritePicture(f.folder() + "/wide.png", Qt::red, QSize(80, 40));
  f.state().SlideList = {wide, "\"" + wide + "\",m90,,"};
  f.w().ShowSlide();
  const QImage& grid = f.w().ImageView1->Bitmap();
  // Unturned: a box of 100 x 50 at (0, 25); turned: 50 x 100 at (125, 0).
  EXPECT_EQ(grid.pixelColor(30, 10), f.w().ImageView1->Background());
  EXPECT_EQ(grid.pixelColor(30, 40), QColor(Qt::red));
  EXPECT_EQ(grid.pixelColor(140, 10), QColor(Qt::red));
  EXPECT_EQ(grid.pixelColor(110, 40), f.w().ImageView1->Background());
  // The lines keep their markers; the display's own marker is gone.
  EXPECT_TRUE(f.state().RotationMarker.isEmpty());
}

TEST(GridSlide, CaptionBarShowsTheLastCellsPicture) {
  GridFixture f(2, 1);
  const QStringList pics = f.MakePictures(1);
  // A grey map with a comment, the last cell.
  QFile pgm(f.folder() + "/noted.pgm");
  ASSERT_TRUE(pgm.open(QIODevice::WriteOnly));
  pgm.write(QByteArray("P5\n# evening tide\n2 2\n255\n") + QByteArray(4, '\x80'));
  pgm.close();
  f.state().SlideList = {pics[0], pgm.fileName()};
  f.settings().CaptionSelection = 1;
  f.w().ShowSlide();
  EXPECT_EQ(f.w().LabelCaption->text(), "evening tide");
  f.settings().CaptionSelection = 0;
  f.state().CurrentIndex = 0;
  f.w().ShowSlide();
  EXPECT_EQ(f.w().LabelCaption->text(), "noted.pgm");
  // The grid does not change the file of the slide on screen.
  EXPECT_TRUE(f.state().CurrentFile.isEmpty());
}

TEST(GridSlide, FillsTheViewAtFullSizeWhateverTheZoomBefore) {
  GridFixture f(2, 1);
  f.state().SlideList = f.MakePictures(2);
  f.w().ImageView1->SetAutoShrink(false);
  f.w().ImageView1->SetAutoStretch(false);
  f.w().ImageView1->SetZoom(282.8);
  f.w().ShowSlide();
  EXPECT_DOUBLE_EQ(f.w().ImageView1->Zoom(), 100.0);
  EXPECT_EQ(f.w().ImageView1->PictureRect(), QRect(0, 0, 200, 100));
}

// The colour in the middle of a cell of the grid on screen, for any view size.
QColor ShownCell(TFormMain& w, int cols, int rows, int col, int row) {
  const QImage& grid = w.ImageView1->Bitmap();
  const int cellW = grid.width() / cols, cellH = grid.height() / rows;
  // Left of the middle: the picture takes 95 % of its box from the box's left.
  return grid.pixelColor(col * cellW + cellW * 45 / 100, row * cellH + cellH / 2);
}

bool WaitForGridOfViewSize(TFormMain& w) {
  for (int i = 0; i < 200; ++i) {
    if (w.ImageView1->Bitmap().size() == w.ImageView1->size()) return true;
    QTest::qWait(10);
  }
  return false;
}

TEST(GridSlide, DrawnAgainWhenTheViewChangesSize) {
  GridFixture f(2, 1);
  FakeDriver driver;
  driver.Attach(f.w());
  f.state().SlideList = f.MakePictures(3);
  f.w().show();  // the first activation shows the grid
  f.w().setGeometry(50, 60, 500, 400);
  ASSERT_TRUE(WaitForGridOfViewSize(f.w()));
  const QSize before = f.w().ImageView1->size();
  // A window edge dragged: the sizes of a burst, then the grid for the last.
  for (const int width : {540, 580, 620}) {
    f.w().resize(width, 450);
    QApplication::processEvents();
  }
  ASSERT_NE(f.w().ImageView1->size(), before);
  ASSERT_TRUE(WaitForGridOfViewSize(f.w()));
  EXPECT_EQ(ShownCell(f.w(), 2, 1, 0, 0), PictureColour(0));
  EXPECT_EQ(ShownCell(f.w(), 2, 1, 1, 0), PictureColour(1));
  EXPECT_EQ(f.Caption(), " [1-2/3] ");
  EXPECT_EQ(f.state().CurrentIndex, 1);
  // Redrawn in place: no effect replayed.
  EXPECT_EQ(driver.prepares, 0);
  EXPECT_TRUE(driver.runs.empty());
  EXPECT_FALSE(f.state().SkipTransitionOnce);

  // A transition that runs is left to finish first.
  const QSize drawn = f.w().ImageView1->size();
  driver.running = true;
  f.w().resize(500, 400);
  QTest::qWait(400);
  EXPECT_EQ(f.w().ImageView1->Bitmap().size(), drawn);
  driver.running = false;
  ASSERT_TRUE(WaitForGridOfViewSize(f.w()));
  EXPECT_EQ(ShownCell(f.w(), 2, 1, 1, 0), PictureColour(1));
  EXPECT_TRUE(driver.runs.empty());
}

TEST(GridSlide, FullScreenOnAndOffDrawsTheGridInTheNewSize) {
  GridFixture f(2, 2);
  FakeDriver driver;
  driver.Attach(f.w());
  f.state().SlideList = f.MakePictures(4);
  f.w().show();
  f.w().setGeometry(50, 60, 500, 400);
  ASSERT_TRUE(WaitForGridOfViewSize(f.w()));
  const QSize normal = f.w().ImageView1->size();
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on ? "on" : "off");
    driver.runs.clear();
    driver.captured.clear();
    if (on)
      f.w().ButtonFullscrClick();
    else
      f.w().FullNormalScreenClick();
    for (int i = 0; i < 200 && (f.w().ImageView1->size() == normal) == on; ++i) QTest::qWait(10);
    ASSERT_EQ(f.w().ImageView1->size() == normal, !on);
    ASSERT_TRUE(WaitForGridOfViewSize(f.w()));
    // One transition, to the grid in the new size.
    EXPECT_EQ(driver.runs.size(), 1u);
    for (int cell = 0; cell < 4; ++cell)
      EXPECT_EQ(ShownCell(f.w(), 2, 2, cell % 2, cell / 2), PictureColour(cell)) << "cell " << cell;
    EXPECT_EQ(f.Caption(), " [1-4/4] ");
  }
}

TEST(GridSlide, JpegsAreTurnedUprightByTheirOrientation) {
  const QString portrait = QStringLiteral(LUMIVANE_TESTDATA_DIR "/real/jpg/orientation/portrait_6.jpg");
  if (!QFile::exists(portrait)) GTEST_SKIP() << "no real pictures here";
  GridFixture f(1, 1);
  f.state().SlideList = {portrait};
  f.w().ShowSlide();
  const QImage& grid = f.w().ImageView1->Bitmap();
  // Stored 600 x 450 with orientation 6: upright it is a portrait, 75 x 100 in its box.
  const QColor background = f.w().ImageView1->Background();
  EXPECT_EQ(grid.pixelColor(5, 50), background);
  EXPECT_NE(grid.pixelColor(50, 5), background);
}

}  // namespace
}  // namespace lumivane::player
