// The background: the view's colours and gradient, the bars' colours, and
// the background picture as the view's wallpaper and behind the docks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QToolBar>

#include "platform/core/vcl_color.h"
#include "platform/imageview/image_view.h"
#include "show_fixture.h"
#include "support/qt_printers.h"

namespace lumivane::player {
namespace {

using platform::ToQColor;
using test_support::ShowFixture;
using test_support::WritePicture;

// Lets gtest print a QColor by its name when an expectation fails.
inline void PrintTo(const QColor& c, std::ostream* os) { *os << c.name().toStdString(); }

// The stored number keeps blue in the high byte and red in the low one, as the notes give:
// 0x2040C0 is red C0, green 40, blue 20.
constexpr int kColour = 0x2040C0;   // red C0, green 40, blue 20
constexpr int kColour2 = 0x10F080;  // red 80, green F0, blue 10

enum class File { Picture, Missing, NotAPicture };

TEST(Background, ColoursAndPicture) {
  struct Case {
    bool image;
    File file;
    int mode;
    bool wallpaper;  // the picture is shown
    platform::TIEWallpaperStyle style;
  };
  // Modes 1 and 2 stretch and keep the picture's size; 0, 3 and -1 all tile.
  const Case cases[] = {
      {false, File::Picture, 0, false, platform::iewoTile},
      {true, File::Picture, 0, true, platform::iewoTile},
      {true, File::Picture, 1, true, platform::iewoStretch},
      {true, File::Picture, 2, true, platform::iewoNormal},
      {true, File::Picture, 3, true, platform::iewoTile},  // any other mode tiles
      {true, File::Picture, -1, true, platform::iewoTile},
      // No picture to show: the plain colours, the style still set.
      {true, File::Missing, 1, false, platform::iewoStretch},
      {true, File::NotAPicture, 2, false, platform::iewoNormal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "image " << c.image << " file " << int(c.file) << " mode " << c.mode);
    ShowFixture f;
    QString path = f.folder() + "/back.png";
    if (c.file == File::Picture) WritePicture(path, Qt::darkGreen, QSize(64, 48));
    if (c.file == File::NotAPicture) {
      // Missing writes nothing; NotAPicture needs the folder made first, since no picture was
      // written into it.
      QDir().mkpath(f.folder());
      QFile bad(path);
      ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
      bad.write("\x89PNG but nothing after");
    }
    f.settings().BackgroundColor = kColour;
    f.settings().BackgroundColor2 = kColour2;
    f.settings().BackgroundImage = c.image;
    f.settings().BackgroundImageFile = path;
    f.settings().BackgroundImageMode = c.mode;
    // Called after every setting is in place, because it reads them all at once.
    f.w().ApplyBackground();

    TFormMain& w = f.w();
    const QColor face = QApplication::palette().color(QPalette::Button);
    // With the picture switched on, the view and the bars take the button face colour; without it
    // they take BackgroundColor, and the gradient end is BackgroundColor2 either way.
    const QColor barColour = c.image ? face : ToQColor(kColour);
    EXPECT_EQ(w.ImageView1->Background(), barColour);
    EXPECT_EQ(w.ImageView1->GradientEndColor(), ToQColor(kColour2));
    EXPECT_EQ(w.TBToolbar1->palette().color(QPalette::Window), barColour);
    EXPECT_EQ(w.TBToolWindow1->palette().color(QPalette::Window), barColour);
    // A picture that is not shown leaves a null image, whose size is 0 x 0.
    EXPECT_EQ(w.ImageView1->Wallpaper().size(), c.wallpaper ? QSize(64, 48) : QSize(0, 0));
    EXPECT_EQ(w.TBBackground1.size(), c.wallpaper ? QSize(64, 48) : QSize(0, 0));
    // The style is only checked with the picture on; a missing or broken file still sets it.
    if (c.image) {
      EXPECT_EQ(w.ImageView1->WallpaperStyle(), c.style);
    }
    // The docks: the picture tiled behind the bars, or the window's colour.
    const QBrush docks = w.palette().brush(QPalette::Window);
    // The docks take the picture as a texture only when it is shown; a missing or broken file
    // leaves them the solid BackgroundColor.
    if (c.wallpaper) {
      EXPECT_EQ(docks.texture().size(), QSize(64, 48));
      EXPECT_EQ(w.ImageView1->Wallpaper().pixelColor(5, 5), QColor(Qt::darkGreen));
    } else {
      EXPECT_EQ(docks.style(), Qt::SolidPattern);
      EXPECT_EQ(docks.color(), ToQColor(kColour));
    }
  }
}

TEST(Background, EachStyleIsPaintedAsItSays) {
  // A 10 x 10 picture of four quarters on a 40 x 30 view.
  const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255),
             yellow = qRgb(255, 255, 0), none = 0;  // none: the view's own background
  QImage quarters(10, 10, QImage::Format_RGB32);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x)
      quarters.setPixel(x, y, y < 5 ? (x < 5 ? red : green) : (x < 5 ? blue : yellow));
  // Tiled, the points read (2,2), (7,2), (2,2), (7,7) of the 10 x 10 picture; stretched four times
  // across and three times down, they fall in the red, red, yellow and green quarters; at its own
  // size the last two lie past the picture.
  const QPoint points[] = {{2, 2}, {7, 2}, {32, 22}, {27, 7}};
  struct Case {
    int mode;
    QRgb expected[4];
  };
  const Case cases[] = {
      {0, {red, green, red, yellow}},  // tiled: every 10 pixels again
      {1, {red, red, yellow, green}},  // stretched: the quarters 20 x 15
      {2, {red, green, none, none}},   // its own size at the top left
  };
  for (const Case& c : cases) {
    ShowFixture f;
    quarters.save(f.env_.file("quarters.png"));
    f.settings().BackgroundImage = true;
    f.settings().BackgroundImageFile = f.env_.file("quarters.png");
    f.settings().BackgroundImageMode = c.mode;
    f.w().ApplyBackground();
    // Resized before rendering, so every point is measured on a 40 x 30 view.
    f.w().ImageView1->resize(40, 30);
    const QImage shown = f.w().ImageView1->RenderView();
    for (int i = 0; i < 4; ++i) {
      const QRgb pixel = shown.pixel(points[i]);
      // Outside the picture, the pixel must be none of its four colours.
      if (c.expected[i] == none) {
        for (QRgb q : {red, green, blue, yellow}) EXPECT_NE(pixel, q) << "mode " << c.mode << " point " << i;
      } else {
        EXPECT_EQ(pixel, c.expected[i]) << "mode " << c.mode << " point " << i;
      }
    }
  }
}

TEST(Background, SwitchedOffAgainDropsThePicture) {
  ShowFixture f;
  f.settings().BackgroundImage = true;
  f.settings().BackgroundImageFile = WritePicture(f.folder() + "/back.png", Qt::darkGreen);
  f.w().ApplyBackground();
  // The picture must be there first, or clearing it would prove nothing.
  ASSERT_FALSE(f.w().ImageView1->Wallpaper().isNull());
  f.settings().BackgroundImage = false;
  f.w().ApplyBackground();
  EXPECT_TRUE(f.w().ImageView1->Wallpaper().isNull());
  EXPECT_TRUE(f.w().TBBackground1.isNull());
  EXPECT_EQ(f.w().palette().brush(QPalette::Window).style(), Qt::SolidPattern);
  // Switched off, the bars fill their own background again.
  EXPECT_TRUE(f.w().TBToolbar1->autoFillBackground());
}

// Showing the window applies the colour by itself, with no call to ApplyBackground.
TEST(Background, AppliedWhenTheWindowFirstShows) {
  ShowFixture f;
  f.settings().BackgroundColor = kColour;
  f.w().show();
  EXPECT_EQ(f.w().ImageView1->Background(), ToQColor(kColour));
  EXPECT_EQ(f.w().TBToolWindow1->palette().color(QPalette::Window), ToQColor(kColour));
}

}  // namespace
}  // namespace lumivane::player
