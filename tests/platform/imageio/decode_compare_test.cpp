// Our decode of pictures saved by other programs, against what an
// independent decoder made of the same file. manifest.tsv in compare/ holds
// one row per file:
//   file <TAB> reference.png <TAB> max mean difference <TAB> max difference <TAB> how it was made
// Differences are per channel (0..255) after both are blended onto white, as
// the loader blends transparency. Exact formats give 0 and 0.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <cstdio>

#include "platform/imageio/picture_loader.h"

namespace lumivane::platform {
namespace {

const QString kDir = QStringLiteral(LUMIVANE_SOURCE_DIR "/tests/platform/imageio/compare/");

struct Row {
  QString file, reference;
  double maxMean = 0;
  int maxAbs = 0;
};

std::vector<Row> Manifest() {
  std::vector<Row> rows;
  QFile f(kDir + QStringLiteral("manifest.tsv"));
  if (!f.open(QIODevice::ReadOnly)) return rows;
  while (!f.atEnd()) {
    const QString line = QString::fromUtf8(f.readLine()).trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    const QStringList cols = line.split(QLatin1Char('\t'));
    if (cols.size() < 4) {
      ADD_FAILURE() << "malformed manifest line: " << line.toStdString();
      continue;
    }
    rows.push_back({cols[0], cols[1], cols[2].toDouble(), cols[3].toInt()});
  }
  return rows;
}

QImage OnWhite(const QImage& image) {
  QImage out(image.size(), QImage::Format_RGB32);
  out.fill(Qt::white);
  QPainter(&out).drawImage(0, 0, image.convertToFormat(QImage::Format_ARGB32));
  return out;
}

TEST(DecodeCompare, EveryFileAsTheIndependentDecoderShowsIt) {
  const std::vector<Row> rows = Manifest();
  ASSERT_FALSE(rows.empty());
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file.toStdString());
    LoadOptions options;
    options.adjustJpegOrientation = true;
    const LoadedPicture ours = LoadPicture(kDir + row.file, options);
    ASSERT_TRUE(ours.ok()) << ours.error.toStdString();
    const QImage reference(kDir + row.reference);
    ASSERT_FALSE(reference.isNull()) << "reference " << row.reference.toStdString();
    ASSERT_EQ(ours.image.size(), reference.size());
    const QImage a = OnWhite(ours.image), b = OnWhite(reference);
    double sum = 0;
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
      const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
      const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
      for (int x = 0; x < a.width(); ++x) {
        const int d[3] = {std::abs(qRed(pa[x]) - qRed(pb[x])), std::abs(qGreen(pa[x]) - qGreen(pb[x])),
                          std::abs(qBlue(pa[x]) - qBlue(pb[x]))};
        sum += d[0] + d[1] + d[2];
        worst = std::max({worst, d[0], d[1], d[2]});
      }
    }
    const double mean = sum / (3.0 * a.width() * a.height());
    std::printf("compare\t%s\t%dx%d\tmean %.4f\tmax %d\n", qPrintable(row.file), a.width(), a.height(), mean,
                worst);
    EXPECT_LE(mean, row.maxMean);
    EXPECT_LE(worst, row.maxAbs);
  }
}

// An image offset that is odd against a component's 2x subsampling leaves
// the first row and column without a sample of that component: they take the
// nearest one. opj_decompress puts zero there (a green or blue edge), so its
// decodes of these files are matched everywhere else.
TEST(DecodeCompare, AnEdgeWithoutASubsampledSampleTakesTheNearest) {
  for (const char* name : {"rgbsub-d35-67x45.j2k", "ycc420-d35-67x45.j2k"}) {
    SCOPED_TRACE(name);
    const LoadedPicture ours = LoadPicture(kDir + name);
    ASSERT_TRUE(ours.ok()) << ours.error.toStdString();
    const QImage reference =
        QImage(kDir + name + QStringLiteral(".ref.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(ours.image.size(), reference.size());
    const QImage& a = ours.image;
    for (int y = 1; y < a.height(); ++y)
      for (int x = 1; x < a.width(); ++x) ASSERT_EQ(a.pixel(x, y), reference.pixel(x, y)) << x << "," << y;
  }
  // Red and green are whole; blue is subsampled, so the edge shares its
  // blue with the row or column beside it.
  const QImage a = LoadPicture(kDir + "rgbsub-d35-67x45.j2k").image;
  for (int y = 0; y < a.height(); ++y) EXPECT_EQ(qBlue(a.pixel(0, y)), qBlue(a.pixel(1, y))) << y;
  for (int x = 0; x < a.width(); ++x) EXPECT_EQ(qBlue(a.pixel(x, 0)), qBlue(a.pixel(x, 1))) << x;
}

}  // namespace
}  // namespace lumivane::platform
