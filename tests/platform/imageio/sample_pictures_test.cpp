// The pictures in samples/ are the first show a newcomer sees: each must load
// as an independent decoder (ImageMagick) reads it, and stand upright, with
// its caption at the bottom.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QProcess>

#include "platform/imageio/picture_loader.h"

namespace lumivane::platform {
namespace {

// Debian's ImageMagick; /usr/local/bin may hold something else by that name.
const QString kConvert = QStringLiteral("/usr/bin/convert");

QStringList SampleFiles() {
  const QDir dir(QStringLiteral(LUMIVANE_SOURCE_DIR "/samples"));
  QStringList paths;
  for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) paths << dir.filePath(name);
  return paths;
}

// ImageMagick's decode, turned upright by what the file says and laid on
// white, as our loader lays transparent parts.
QImage IndependentDecode(const QString& path) {
  QProcess convert;
  convert.start(kConvert, {path + QStringLiteral("[0]"), QStringLiteral("-auto-orient"),
                           QStringLiteral("-background"), QStringLiteral("white"), QStringLiteral("-flatten"),
                           QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("ppm:-")});
  if (!convert.waitForFinished(30000) || convert.exitCode() != 0) return {};
  return QImage::fromData(convert.readAllStandardOutput(), "PPM").convertToFormat(QImage::Format_RGB32);
}

// Mean difference per channel, 0 to 255.
double MeanDifference(const QImage& a, const QImage& b) {
  double sum = 0;
  for (int y = 0; y < a.height(); ++y) {
    const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x)
      sum += std::abs(qRed(pa[x]) - qRed(pb[x])) + std::abs(qGreen(pa[x]) - qGreen(pb[x])) +
             std::abs(qBlue(pa[x]) - qBlue(pb[x]));
  }
  return sum / (3.0 * a.width() * a.height());
}

// Thin, sharp strokes (letters) in rows [from, to): pixels whose grey level
// stands out from both horizontal neighbours two pixels away. The samples'
// backgrounds are gradients and soft textures, which give next to none.
int Strokes(const QImage& image, int from, int to) {
  int count = 0;
  for (int y = from; y < to; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 2; x + 2 < image.width(); ++x)
      if (std::abs(2 * qGray(row[x]) - qGray(row[x - 2]) - qGray(row[x + 2])) > 60) ++count;
  }
  return count;
}

TEST(SamplePictures, TheIndependentReaderIsHere) {
  ASSERT_TRUE(QFile::exists(kConvert)) << "install Debian's imagemagick (scripts/packages.txt)";
  ASSERT_GE(SampleFiles().size(), 8);
}

TEST(SamplePictures, EachLoadsAsAnIndependentReaderDecodesIt) {
  for (const QString& path : SampleFiles()) {
    SCOPED_TRACE(path.toStdString());
    LoadOptions options;
    options.adjustJpegOrientation = true;
    const LoadedPicture ours = LoadPicture(path, options);
    ASSERT_TRUE(ours.ok()) << ours.error.toStdString();
    const QImage theirs = IndependentDecode(path);
    ASSERT_FALSE(theirs.isNull());
    ASSERT_EQ(ours.image.size(), theirs.size());
    // Lossy formats and dithering differ by a level or two; a flipped
    // picture by tens.
    EXPECT_LT(MeanDifference(ours.image, theirs), 2.0);
  }
}

TEST(SamplePictures, EachStandsUprightWithItsCaptionAtTheBottom) {
  for (const QString& path : SampleFiles()) {
    SCOPED_TRACE(path.toStdString());
    const QImage image = IndependentDecode(path);
    ASSERT_FALSE(image.isNull());
    const int quarter = image.height() / 4;
    const int top = Strokes(image, 0, quarter);
    const int bottom = Strokes(image, image.height() - quarter, image.height());
    EXPECT_GT(bottom, 100) << "no caption in the bottom quarter";
    EXPECT_GT(bottom, 3 * top) << "more letters at the top than at the bottom";
  }
}

}  // namespace
}  // namespace lumivane::platform
