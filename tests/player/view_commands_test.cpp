// The rotation and zoom commands.
#include <gtest/gtest.h>

#include <QLabel>

#include "platform/imageview/image_view.h"
#include "show/slide_line.h"
#include "show_fixture.h"
#include "support/qt_printers.h"

namespace lumivane::player {
namespace {

using test_support::FakeDriver;
using test_support::ShowFixture;

inline void PrintTo(const QColor& c, std::ostream* os) { *os << c.name().toStdString(); }

// A picture 40 x 20: red on the left half, blue on the right, so that every
// turn can be told apart.
QString WriteHalves(const QString& path) {
  QImage image(40, 20, QImage::Format_RGB32);
  image.fill(Qt::blue);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) image.setPixelColor(x, y, Qt::red);
  QDir().mkpath(QFileInfo(path).absolutePath());
  image.save(path);
  return path;
}

// The colour at the top-left and bottom-right corners of the view's picture.
std::pair<QColor, QColor> Corners(const QImage& picture) {
  return {picture.pixelColor(0, 0), picture.pixelColor(picture.width() - 1, picture.height() - 1)};
}

class Commands : public ::testing::Test {
 protected:
  Commands() {
    driver_.Attach(f_.w());
    path_ = WriteHalves(f_.folder() + "/halves.png");
    f_.state().SlideList = {path_, path_};
    f_.w().ImageView1->resize(400, 300);
    f_.w().ShowSlide();
  }
  TFormMain& w() { return f_.w(); }
  QString Marker(int line = 0) {
    return show::GetSlideField(f_.state().SlideList.at(line), show::kFieldRotation);
  }
  ShowFixture f_;
  FakeDriver driver_;
  QString path_;
};

TEST_F(Commands, RotationWritesTheMarkerAndTurnsThePictureOnScreen) {
  struct Case {
    void (TFormMain::*command)();
    QString marker;
    QSize size;
    std::pair<QColor, QColor> corners;
  };
  const QColor red(Qt::red), blue(Qt::blue);
  const Case cases[] = {
      {&TFormMain::Rotate90cwClick, "m90", {20, 40}, {red, blue}},   // red on top
      {&TFormMain::Rotate90ccwClick, "p90", {20, 40}, {blue, red}},  // blue on top
      {&TFormMain::Rotate180Click, "p180", {40, 20}, {blue, red}},   // blue on the left
      {&TFormMain::Rotate0Click, "", {40, 20}, {red, blue}},         // left as it is
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.marker.toStdString());
    f_.state().SlideList = {path_};
    f_.state().CurrentIndex = 0;
    w().ShowSlide();
    w().LabelCaption->setText("kept");
    driver_.runs.clear();
    (w().*c.command)();
    EXPECT_EQ(Marker(), c.marker);
    EXPECT_EQ(show::GetSlideField(f_.state().SlideList.at(0), show::kFieldPath), path_);
    EXPECT_EQ(w().ImageView1->PictureSize(), c.size);
    EXPECT_EQ(Corners(w().ImageView1->Bitmap()), c.corners);
    // A turn in place runs no effect and keeps the caption bar.
    ASSERT_EQ(driver_.runs.size(), 1u);
    EXPECT_EQ(driver_.runs[0].first, 0);
    EXPECT_EQ(w().LabelCaption->text(), "kept");
    EXPECT_FALSE(f_.state().RotateInPlace);
  }
}

TEST_F(Commands, TurnsAddUpOnScreenWhileTheLineKeepsTheLastMarker) {
  w().Rotate90cwClick();
  w().Rotate90ccwClick();
  // Unturned on screen, the line says "p90".
  EXPECT_EQ(w().ImageView1->PictureSize(), QSize(40, 20));
  EXPECT_EQ(Corners(w().ImageView1->Bitmap()), std::make_pair(QColor(Qt::red), QColor(Qt::blue)));
  EXPECT_EQ(Marker(), "p90");
  // The next display of the slide turns it counter-clockwise.
  w().ShowSlide();
  EXPECT_EQ(w().ImageView1->PictureSize(), QSize(20, 40));
  EXPECT_EQ(Corners(w().ImageView1->Bitmap()), std::make_pair(QColor(Qt::blue), QColor(Qt::red)));

  // Rotate 0 leaves the turn on screen until the slide shows again.
  w().Rotate0Click();
  EXPECT_EQ(w().ImageView1->PictureSize(), QSize(20, 40));
  w().ShowSlide();
  EXPECT_EQ(w().ImageView1->PictureSize(), QSize(40, 20));
}

TEST_F(Commands, RotationWithoutALineDoesNothing) {
  f_.state().CurrentIndex = 2;  // the last line was deleted
  const QStringList before = f_.state().SlideList;
  w().Rotate90cwClick();
  EXPECT_EQ(f_.state().SlideList, before);
  EXPECT_FALSE(f_.state().RotateInPlace);
  EXPECT_EQ(w().ImageView1->PictureSize(), QSize(40, 20));
}

TEST_F(Commands, RotationInAGridMarksTheLastPictureAndStartsTheGridThere) {
  f_.state().SlideList = {path_, path_, path_, path_};
  f_.settings().ImagesPerSlide = true;
  f_.settings().ThumbWidth = 2;
  f_.settings().ThumbHeight = 1;
  f_.state().CurrentIndex = 0;
  w().ShowSlide();
  ASSERT_EQ(f_.state().CurrentIndex, 1);
  w().Rotate180Click();
  EXPECT_EQ(Marker(0), "");
  EXPECT_EQ(Marker(1), "p180");
  EXPECT_TRUE(w().windowTitle().endsWith(" [2-3/4] "));
}

TEST_F(Commands, ZoomStepsAndCursor) {
  struct Case {
    std::vector<void (TFormMain::*)()> commands;
    double zoom;
    Qt::CursorShape cursor;
  };
  const Case cases[] = {
      {{&TFormMain::ZoomIn1Click}, 141.42135623730951, Qt::PointingHandCursor},
      {{&TFormMain::ZoomIn1Click, &TFormMain::ZoomIn1Click}, 200, Qt::PointingHandCursor},
      {{&TFormMain::ZoomOut1Click}, 70.71067811865476, Qt::ArrowCursor},
      // Back to 100 % within rounding: no hand.
      {{&TFormMain::ZoomIn1Click, &TFormMain::ZoomOut1Click}, 100, Qt::ArrowCursor},
      {{&TFormMain::ZoomIn1Click, &TFormMain::ZoomIn1Click, &TFormMain::Zoom1001Click}, 100, Qt::ArrowCursor},
      // A 40 x 20 picture fitted into 400 x 300.
      {{&TFormMain::FitImage1Click}, 1000, Qt::PointingHandCursor},
  };
  for (const Case& c : cases) {
    f_.settings().Enlarge = false;
    f_.settings().Reduce = true;
    w().ShowSlide();
    ASSERT_DOUBLE_EQ(w().ImageView1->Zoom(), 100.0);
    for (auto command : c.commands) (w().*command)();
    EXPECT_NEAR(w().ImageView1->Zoom(), c.zoom, 1e-9);
    EXPECT_EQ(w().ImageView1->cursor().shape(), c.cursor);
    // Each display sets them again; a zoom command switches them off.
    EXPECT_FALSE(w().ImageView1->AutoShrink());
    EXPECT_FALSE(w().ImageView1->AutoStretch());
  }
}

}  // namespace
}  // namespace lumivane::player
