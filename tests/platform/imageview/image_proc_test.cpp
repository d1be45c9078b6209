/*
 * Exercises the rotation and resampling reached through a view's Proc() on small pictures set with
 * SetBitmap, then compares the resulting bitmap by pixel layout or by size. Right-angle turns are
 * checked pixel by pixel, and a turn followed by its inverse must give back the original. A
 * 45-degree turn must enlarge the canvas and paint the uncovered area in the colour passed in.
 * Resample must work out a missing dimension from the aspect ratio.
 */
#include "platform/imageview/image_proc.h"

#include <gtest/gtest.h>

#include "platform/imageview/image_view.h"

namespace lumivane::platform {
namespace {

// Two different opaque colours, so the order of the two pixels after a turn can only be read one
// way.
constexpr QRgb A = 0xffff0000, B = 0xff0000ff;

// The picture as rows of pixels, top to bottom.
std::vector<std::vector<QRgb>> Pixels(const QImage& image) {
  // One inner vector per scanline, filled left to right, so comparing two results checks the
  // layout as well as the colours.
  std::vector<std::vector<QRgb>> rows(image.height());
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) rows[y].push_back(image.pixel(x, y));
  return rows;
}

TEST(TImageProc, RightAnglesTurnATwoByOnePicture) {
  QImage ab(2, 1, QImage::Format_RGB32);
  ab.setPixel(0, 0, A);
  ab.setPixel(1, 0, B);
  struct Case {
    double angle;
    std::vector<std::vector<QRgb>> rows;
  };
  // Angles past ±180 are expected to act modulo 360: 270 turns like -90, 360 like no turn, 450
  // like 90.
  const Case cases[] = {
      {90, {{B}, {A}}},   // counter-clockwise: the right end goes up
      {-90, {{A}, {B}}},  // clockwise: the left end goes up
      {180, {{B, A}}},   {-180, {{B, A}}}, {270, {{A}, {B}}}, {360, {{A, B}}}, {450, {{B}, {A}}},
  };
  for (const auto& c : cases) {
    TImageView view;
    view.SetBitmap(ab);
    ASSERT_TRUE(view.Proc().Rotate(c.angle));
    EXPECT_EQ(Pixels(view.Bitmap()), c.rows) << c.angle;
    // The reported picture size must follow the turned bitmap, so the 2x1 picture reports 1x2
    // after a quarter turn.
    EXPECT_EQ(view.PictureSize(), view.Bitmap().size()) << c.angle;
  }
}

TEST(TImageProc, TurnsAddUpAndOtherAnglesGrowThePicture) {
  TImageView view;
  QImage p(3, 2, QImage::Format_RGB32);
  // i % 3 and i / 3 walk the six pixels row by row and give each a different red level from 0 to
  // 200, so any misplaced pixel breaks the equality below.
  for (int i = 0; i < 6; ++i) p.setPixel(i % 3, i / 3, qRgb(i * 40, 0, 0));
  view.SetBitmap(p);
  view.Proc().Rotate(-90);
  view.Proc().Rotate(90);
  EXPECT_EQ(view.Bitmap(), p) << "a turn and its inverse give the picture back";

  QImage square(10, 10, QImage::Format_RGB32);
  square.fill(Qt::red);
  view.SetBitmap(square);
  ASSERT_TRUE(view.Proc().Rotate(45, ierBilinear, Qt::green));
  const QSize turned = view.Bitmap().size();
  // A 10x10 square turned 45 degrees has a diagonal of about 14.1, so each side of the new
  // bounding box should land between 14 and 16 depending on rounding.
  EXPECT_TRUE(turned.width() >= 14 && turned.width() <= 16 && turned.height() >= 14 && turned.height() <= 16)
      << turned.width() << "x" << turned.height();
  EXPECT_EQ(view.Bitmap().pixel(0, 0), QColor(Qt::green).rgb()) << "uncovered corner";
  EXPECT_EQ(view.Bitmap().pixel(turned.width() / 2, turned.height() / 2), QColor(Qt::red).rgb());

  TImageView empty;
  // A view that holds no bitmap must refuse to rotate.
  EXPECT_FALSE(empty.Proc().Rotate(90));
}

TEST(TImageProc, ResampleKeepsProportionsWhenAsked) {
  TImageView view;
  QImage p(400, 300, QImage::Format_RGB32);
  p.fill(Qt::blue);
  view.SetBitmap(p);
  // -1 asks for the other side to be derived: 200 wide from 400x300 gives 200*300/400 = 150 tall,
  // and then 600 tall from 200x150 gives 800 wide.
  ASSERT_TRUE(view.Proc().Resample(200, -1, rfFastLinear));
  EXPECT_EQ(view.Bitmap().size(), QSize(200, 150));
  ASSERT_TRUE(view.Proc().Resample(-1, 600, rfLanczos3));
  EXPECT_EQ(view.Bitmap().size(), QSize(800, 600));
  EXPECT_EQ(view.Bitmap().pixel(400, 300), QColor(Qt::blue).rgb());
  // With both sides left as -1 there is nothing to derive from, so the call fails.
  EXPECT_FALSE(view.Proc().Resample(-1, -1, rfLanczos3));
}

}  // namespace
}  // namespace lumivane::platform
