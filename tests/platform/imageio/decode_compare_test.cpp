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

}  // namespace
}  // namespace lumivane::platform
