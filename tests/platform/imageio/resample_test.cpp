/*
 * Checks `Resample`, `ResampleWindow`, `StretchDraw` and `ResampleFilterFromInt` against exact
 * pixels. `Row` builds a one-row grey image and `Greys` reads it back, so one-dimensional cases
 * can be written as integer lists. `Noise` gives a seeded random picture for tests where only
 * agreement between two paths matters. `kAll` lists the filters, so the flat-picture and window
 * tests run every one of them.
 */
#include "platform/imageio/resample.h"

#include <gtest/gtest.h>

#include <random>

namespace lumivane::platform {
namespace {

// Pixel x takes the x-th grey of the list, so Row({0, 255}) is a black pixel followed by a white
// one.
QImage Row(std::initializer_list<int> greys) {
  QImage image(int(greys.size()), 1, QImage::Format_RGB32);
  int x = 0;
  for (int g : greys) image.setPixel(x++, 0, qRgb(g, g, g));
  return image;
}

// Reads only the green channel, which is enough to compare levels when the rows are grey.
std::vector<int> Greys(const QImage& image) {
  std::vector<int> out;
  for (int x = 0; x < image.width(); ++x) out.push_back(qGreen(image.pixel(x, 0)));
  return out;
}

QImage Noise(int w, int h, unsigned seed) {
  // A fixed seed gives the same picture on every run, so a failure repeats.
  std::mt19937 rng(seed);
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb(rng() & 255, rng() & 255, rng() & 255));
  return image;
}

const TResampleFilter kAll[] = {rfNone,      rfTriangle, rfHermite,   rfBell,      rfBSpline,
                                rfLanczos3,  rfMitchell, rfNearest,   rfLinear,    rfFastLinear,
                                rfBilinear,  rfBicubic,  rfProjectBW, rfProjectWB, rfWICNearestNeighbor,
                                rfWICLinear, rfWICCubic, rfWICFant,   rfWICCubicHQ};

TEST(Resample, KnownPixelsOfATwofoldEnlargement) {
  const QImage edge = Row({0, 255});
  // Doubling the width gives each source pixel two output pixels, so nearest and rfNone both
  // repeat each source value twice.
  EXPECT_EQ(Greys(Resample(edge, {4, 1}, rfNearest)), (std::vector<int>{0, 0, 255, 255}));
  EXPECT_EQ(Greys(Resample(edge, {4, 1}, rfNone)), (std::vector<int>{0, 0, 255, 255}));
  // Output pixel 1 sits a quarter of the way from source pixel 0 to pixel 1.
  EXPECT_EQ(Greys(Resample(edge, {4, 1}, rfFastLinear)), (std::vector<int>{0, 64, 191, 255}));
  EXPECT_EQ(Greys(Resample(edge, {4, 1}, rfBilinear)), (std::vector<int>{0, 64, 191, 255}));
  // Smoother kernels spread the edge further, sharper ones overshoot (clamped).
  const auto spline = Greys(Resample(edge, {4, 1}, rfBSpline));
  EXPECT_GT(spline[1], 64);
  EXPECT_LT(spline[2], 191);
  // Doubling eight pixels to sixteen puts the edge between outputs 7 and 8; the ends stay at the
  // flat levels 0 and 255.
  const auto lanczos = Greys(Resample(Row({0, 0, 0, 0, 255, 255, 255, 255}), {16, 1}, rfLanczos3));
  EXPECT_EQ(lanczos.front(), 0);
  EXPECT_EQ(lanczos.back(), 255);
  EXPECT_GT(lanczos[7], 40) << "a sharp kernel keeps the edge steep";
  EXPECT_LT(lanczos[7], 64) << "a sharp kernel keeps the edge steep";
}

TEST(Resample, ShrinkingAveragesOrProjects) {
  // Halving makes each output cover two sources: 0 and 0 give 0, and 255 and 255 give 255.
  // Shrinking to one pixel gives (0 + 100 + 200 + 255) / 4 = 138.75, which rounds to 139.
  EXPECT_EQ(Greys(Resample(Row({0, 0, 255, 255}), {2, 1}, rfWICFant)), (std::vector<int>{0, 255}));
  EXPECT_EQ(Greys(Resample(Row({0, 100, 200, 255}), {1, 1}, rfWICFant)), (std::vector<int>{139}));
  // A thin black line on white survives a darkest-pixel projection only.
  QImage page(8, 8, QImage::Format_RGB32);
  page.fill(Qt::white);
  // The black column is at x = 5. Shrunk to 2 by 2, each output covers 4 by 4 sources, so the line
  // falls in output column 1.
  for (int y = 0; y < 8; ++y) page.setPixel(5, y, 0xff000000);
  const QImage bw = Resample(page, {2, 2}, rfProjectBW);
  EXPECT_EQ(bw.pixel(1, 0), 0xff000000u);
  EXPECT_EQ(bw.pixel(0, 0), 0xffffffffu);
  // rfProjectWB keeps the lighter pixel, so the block that holds the line comes out white.
  EXPECT_EQ(Resample(page, {2, 2}, rfProjectWB).pixel(1, 1), 0xffffffffu);
  // An averaging kernel dilutes one black column in four into a grey, neither white nor black.
  const int grey = qGreen(Resample(page, {2, 2}, rfLanczos3).pixel(1, 0));
  EXPECT_GT(grey, 100);
  EXPECT_LT(grey, 255);
}

TEST(Resample, EveryFilterKeepsAFlatPictureFlat) {
  QImage flat(37, 23, QImage::Format_RGB32);
  flat.fill(qRgb(10, 130, 250));
  for (const TResampleFilter f : kAll)
    for (const QSize size : {QSize(11, 7), QSize(100, 61), QSize(1, 1), QSize(37, 23)}) {
      const QImage out = Resample(flat, size, f);
      ASSERT_EQ(out.size(), size) << f;
      ASSERT_EQ(out.format(), QImage::Format_RGB32);
      for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
          ASSERT_EQ(out.pixel(x, y), qRgb(10, 130, 250)) << "filter " << f << " at " << x << "," << y;
    }
}

TEST(Resample, AWindowEqualsTheSamePartOfTheWhole) {
  const QImage source = Noise(53, 41, 7);
  for (const TResampleFilter f : kAll)
    for (const QSize scaled : {QSize(20, 15), QSize(160, 123), QSize(53, 90)}) {
      const QImage whole = Resample(source, scaled, f);
      // For 20 by 15 the window is (3, 5, 10, 5). It starts away from the origin, so
      // ResampleWindow's offsets matter.
      const QRect window(3, 5, scaled.width() / 2, scaled.height() / 3);
      EXPECT_EQ(ResampleWindow(source, scaled, window, f), whole.copy(window)) << "filter " << f;
    }
}

TEST(Resample, LargeWorkSplitAcrossThreadsMatchesPieces) {
  // Large enough to run on several threads; each piece alone runs on one.
  const QImage source = Noise(900, 700, 3);
  const QSize scaled(640, 500);
  // The top three and bottom three output rows, each computed alone, must match the same rows of
  // the whole.
  const QImage whole = Resample(source, scaled, rfLanczos3);
  const QImage top = ResampleWindow(source, scaled, QRect(0, 0, 640, 3), rfLanczos3);
  const QImage bottom = ResampleWindow(source, scaled, QRect(0, 497, 640, 3), rfLanczos3);
  EXPECT_EQ(whole.copy(0, 0, 640, 3), top);
  EXPECT_EQ(whole.copy(0, 497, 640, 3), bottom);
}

TEST(StretchDraw, FillsTheRectangleOnlyAndClips) {
  QImage canvas(20, 10, QImage::Format_RGB32);
  canvas.fill(Qt::white);
  QImage halves(2, 1, QImage::Format_RGB32);
  halves.setPixel(0, 0, 0xffff0000);
  halves.setPixel(1, 0, 0xff0000ff);
  // The 2 by 1 source is stretched into 8 by 4 at (2, 1): columns 2 to 5 turn red, columns 6 to 9
  // turn blue, over rows 1 to 4. The checks below test its corners and one pixel just past the
  // right, bottom and left edges.
  StretchDraw(canvas, QRect(2, 1, 8, 4), halves, rfNearest);
  EXPECT_EQ(canvas.pixel(2, 1), 0xffff0000u);
  EXPECT_EQ(canvas.pixel(5, 4), 0xffff0000u);
  EXPECT_EQ(canvas.pixel(6, 1), 0xff0000ffu);
  EXPECT_EQ(canvas.pixel(9, 4), 0xff0000ffu);
  EXPECT_EQ(canvas.pixel(10, 1), 0xffffffffu);
  EXPECT_EQ(canvas.pixel(2, 5), 0xffffffffu);
  EXPECT_EQ(canvas.pixel(1, 1), 0xffffffffu);
  // Partly outside: the visible part is the same as it would be inside.
  StretchDraw(canvas, QRect(16, 6, 8, 4), halves, rfNearest);
  // This rectangle reaches column 23 and row 9 on a 20 by 10 canvas. Columns 16 to 19 are its red
  // left half, so the clipped corner (19, 9) is red.
  EXPECT_EQ(canvas.pixel(19, 9), 0xffff0000u);
  StretchDraw(canvas, QRect(0, 0, 0, 5), halves, rfNearest);  // nothing, no failure
}

TEST(Resample, DegenerateInputGivesNothing) {
  // A null source or a zero output width gives a null image, while a one-pixel source still fills
  // the whole requested size.
  EXPECT_TRUE(Resample(QImage(), {4, 4}, rfLanczos3).isNull());
  EXPECT_TRUE(Resample(Noise(4, 4, 1), {0, 4}, rfLanczos3).isNull());
  EXPECT_EQ(Resample(Noise(1, 1, 1), {5, 3}, rfBicubic).size(), QSize(5, 3));
  // 5 is rfLanczos3's place in kAll. 19, the number of entries in kAll, and -1 fall outside the
  // list and give rfNone.
  EXPECT_EQ(ResampleFilterFromInt(5), rfLanczos3);
  EXPECT_EQ(ResampleFilterFromInt(19), rfNone);
  EXPECT_EQ(ResampleFilterFromInt(-1), rfNone);
}

}  // namespace
}  // namespace lumivane::platform
