#include "platform/imageview/image_io.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "picture_fixtures.h"
#include "platform/imageview/image_proc.h"
#include "platform/imageview/image_view.h"
#include "support/stand_in_helper.h"

namespace lumivane::platform {
namespace {

namespace fx = lumivane::fixtures;

class TImageIOTest : public ::testing::Test {
 protected:
  QString Write(const QString& name, const QByteArray& bytes) {
    const QString path = dir_.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
  // Left half red, right half blue: a quarter turn shows which way it went.
  QString HalvesJpeg(const QString& name, int w, int h) {
    QImage p(w, h, QImage::Format_RGB32);
    p.fill(Qt::red);
    for (int y = 0; y < h; ++y)
      for (int x = w / 2; x < w; ++x) p.setPixel(x, y, 0xff0000ff);
    return Write(name, fx::Jpeg(p));
  }
  QTemporaryDir dir_;
};

bool Near(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) < 40 && std::abs(qGreen(a) - qGreen(b)) < 40 &&
         std::abs(qBlue(a) - qBlue(b)) < 40;
}

TEST_F(TImageIOTest, MetadataBelongsToThePictureLastLoaded) {
  const QImage blocks = fx::BlockPicture();
  fx::JpegExtras extras;
  extras.iptcCaption = "caption";
  extras.xpTitle = "title";
  const QString captioned = Write("captioned.jpg", fx::Jpeg(blocks, extras));
  const QString described = Write("described.tif", fx::Tiff(blocks, "description"));
  const QString plain = Write("plain.png", fx::Png(blocks));
  TImageView view;
  TImageIO& io = view.IO();
  ASSERT_TRUE(io.LoadFromFile(captioned, true));
  EXPECT_EQ(io.Params().IPTC_Caption, "caption");
  EXPECT_EQ(io.Params().EXIF_XPTitle, "title");
  ASSERT_TRUE(io.LoadFromFile(described, true));
  EXPECT_EQ(io.Params().IPTC_Caption, "");
  EXPECT_EQ(io.Params().EXIF_XPTitle, "");
  EXPECT_EQ(io.Params().TIFF_ImageDescription, "description");
  ASSERT_TRUE(io.LoadFromFile(plain, true));
  EXPECT_EQ(io.Params().TIFF_ImageDescription, "");
  EXPECT_EQ(io.Params().FileType, PictureFormat::Png);
  ASSERT_TRUE(io.LoadFromFile(captioned, true));
  EXPECT_FALSE(io.LoadFromFile(Write("broken.jpg", "not a picture"), true));
  EXPECT_EQ(io.Params().IPTC_Caption, "") << "a failed load leaves no stale caption";
  EXPECT_FALSE(io.LastError().isEmpty());
  EXPECT_TRUE(view.IsEmpty()) << "a failed load shows no stale picture";
}

TEST_F(TImageIOTest, OrientationOnlyWhenAsked) {
  fx::JpegExtras turned;
  turned.orientation = 6;
  const QString path = Write("orient6.jpg", fx::Jpeg(fx::BlockPicture(), turned));
  TImageView view;
  ASSERT_TRUE(view.IO().LoadFromFile(path));
  EXPECT_EQ(view.PictureSize(), QSize(32, 16));
  view.IO().Params().JPEG_EnableAdjustOrientation = true;
  ASSERT_TRUE(view.IO().LoadFromFile(path));
  EXPECT_EQ(view.PictureSize(), QSize(16, 32));
  EXPECT_TRUE(view.IO().Params().JPEG_EnableAdjustOrientation) << "a load keeps the setting";
}

TEST_F(TImageIOTest, LargeJpegDecodedReducedForAFittedView) {
  const QString path = HalvesJpeg("large.jpg", 1600, 1200);
  TImageView view;
  view.resize(200, 150);
  view.SetAutoShrink(true);
  ASSERT_TRUE(view.IO().LoadFromFile(path));
  EXPECT_EQ(view.PictureSize(), QSize(1600, 1200));
  EXPECT_EQ(view.Bitmap().size(), QSize(200, 150)) << "1/8 covers the fitted picture";
  EXPECT_DOUBLE_EQ(view.Zoom(), 12.5);
  EXPECT_EQ(view.IO().Params().OriginalSize, QSize(1600, 1200));

  // A quarter turn still fits without more pixels; zooming past them reloads,
  // turned as before.
  view.Proc().Rotate(90);
  EXPECT_EQ(view.Bitmap().size(), QSize(150, 200));
  EXPECT_EQ(view.PictureSize(), QSize(1200, 1600));
  view.SetAutoShrink(false);
  view.SetZoom(100);
  ASSERT_EQ(view.Bitmap().size(), QSize(1200, 1600));
  EXPECT_TRUE(Near(view.Bitmap().pixel(600, 100), 0xff0000ff)) << "the right half went up";
  EXPECT_TRUE(Near(view.Bitmap().pixel(600, 1500), 0xffff0000));
}

// A drawing is played at the size the view shows it, and again at full size
// when the user zooms to 100%.
TEST_F(TImageIOTest, LargeMetafileDrawnAtTheViewsSize) {
  const QImage blocks = fx::BlockPicture();
  const QString path = Write("large.wmf", fx::Wmf(blocks, 50, 96));  // 1600 x 800 pixels of its own
  TImageView view;
  view.resize(200, 150);
  view.SetAutoShrink(true);
  ASSERT_TRUE(view.IO().LoadFromFile(path)) << view.IO().LastError().toStdString();
  EXPECT_EQ(view.Bitmap().size(), QSize(200, 100));
  EXPECT_EQ(view.PictureSize(), QSize(1600, 800));
  EXPECT_EQ(view.IO().Params().OriginalSize, QSize(1600, 800));
  EXPECT_DOUBLE_EQ(view.Zoom(), 12.5);
  EXPECT_TRUE(Near(view.Bitmap().pixel(190, 90), blocks.pixel(31, 15)));

  view.SetAutoShrink(false);
  view.SetZoom(100);
  ASSERT_EQ(view.Bitmap().size(), QSize(1600, 800));
  EXPECT_TRUE(Near(view.Bitmap().pixel(1590, 790), blocks.pixel(31, 15)));
}

// A drawing too costly to draw for a large view (full screen) is drawn when
// the same slide is shown in a smaller one, and not tried again for the
// same size or a larger one.
TEST_F(TImageIOTest, AMetafileTooCostlyForALargeViewIsDrawnForASmallerOne) {
  const test::StandInHelper helper;
  // 1600 x 800 of its own; at most 100000 pixels can be drawn.
  const QString path = Write("costly.wmf", "ask 1600 800 within 100000");
  TImageView view;
  view.SetAutoShrink(true);
  struct Step {
    QSize view;
    bool shown;
    int runs;  // of the helper so far
  };
  const Step steps[] = {
      {{800, 600}, false, 1},   // 800 x 400 pixels: too costly
      {{800, 600}, false, 1},   // the same: the failure stands
      {{1000, 800}, false, 1},  // larger: so it does
      {{400, 300}, true, 2},    // 400 x 200: drawn
      {{400, 300}, true, 2},    // the picture held serves
      {{800, 600}, false, 2},   // larger again: the failure there stands
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.view.width()) + " x " + std::to_string(s.view.height()));
    view.resize(s.view);
    EXPECT_EQ(view.IO().LoadFromFile(path), s.shown) << view.IO().LastError().toStdString();
    EXPECT_EQ(view.IO().LastError().contains("too costly"), !s.shown) << view.IO().LastError().toStdString();
    EXPECT_EQ(helper.Runs(), s.runs);
    if (s.shown) {
      EXPECT_EQ(view.Bitmap().size(), QSize(400, 200));
    }
  }
}

TEST_F(TImageIOTest, PortraitSlideCoversTheViewAfterAQuarterTurn) {
  const QString path = HalvesJpeg("portrait.jpg", 1200, 1600);
  TImageView view;
  view.resize(400, 300);
  view.SetAutoShrink(true);
  ASSERT_TRUE(view.IO().LoadFromFile(path));
  // Fitted upright it needs 3/16 of full size; turned, 1/4.
  EXPECT_EQ(view.Bitmap().size(), QSize(300, 400));
  view.Proc().Rotate(-90);
  EXPECT_DOUBLE_EQ(view.Zoom(), 25);
  EXPECT_EQ(view.Bitmap().size(), QSize(400, 300));
  EXPECT_EQ(view.RenderView().size(), QSize(400, 300));
}

TEST_F(TImageIOTest, TemporaryViewsGetWhatTheirSizeNeeds) {
  const QString path = HalvesJpeg("cell.jpg", 1600, 1200);
  TImageView unsized;  // never shown nor resized: the background picture's case
  unsized.IO().LoadFromFile(path);
  EXPECT_EQ(unsized.Bitmap().size(), QSize(1600, 1200));
  TImageView cell;  // a grid cell
  cell.resize(400, 250);
  cell.SetAutoShrink(true);
  cell.IO().LoadFromFile(path);
  EXPECT_EQ(cell.Bitmap().size(), QSize(400, 300));
  TImageView zoomed;  // no fitting: the zoom decides
  zoomed.resize(100, 100);
  zoomed.SetZoom(50);
  zoomed.IO().LoadFromFile(path);
  EXPECT_EQ(zoomed.Bitmap().size(), QSize(800, 600));
}

TEST_F(TImageIOTest, TransparencyBlendsOntoTheLoaderBackground) {
  QImage icon(4, 4, QImage::Format_ARGB32);
  icon.fill(Qt::transparent);
  TImageView view;
  view.IO().SetBackground(QColor(155, 205, 255));
  ASSERT_TRUE(view.IO().LoadFromFile(Write("clear.png", fx::Png(icon))));
  EXPECT_EQ(view.Bitmap().pixel(1, 1), QColor(155, 205, 255).rgb());
}

}  // namespace
}  // namespace lumivane::platform
