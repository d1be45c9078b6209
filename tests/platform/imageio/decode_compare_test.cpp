// Our decode of pictures saved by other programs, against what an
// independent decoder made of the same file. manifest.tsv in compare/ holds
// one row per file:
//   file <TAB> reference.png <TAB> max mean difference <TAB> max difference <TAB> how it was made
// Differences are per channel (0..255) after both are blended onto white, as
// the loader blends transparency. Exact formats give 0 and 0. Drawings
// (metafiles against another program's renderer) are compared by their
// structure instead: "structural" in place of the mean, and the most
// pixels, in per cent, that no pixel of the reference within one pixel
// matches within kStructuralTolerance. Edges and letters rasterised another
// way then drop out; a filled hole or a line too many does not.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>

#include "platform/imageio/picture_loader.h"

namespace lumivane::platform {
namespace {

const QString kDir = QStringLiteral(LUMIVANE_SOURCE_DIR "/tests/platform/imageio/compare/");

struct Row {
  QString file, reference;
  double maxMean = 0;
  int maxAbs = 0;
  bool structural = false;
  double maxPercent = 0;
};

constexpr int kStructuralTolerance = 96;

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
    if (cols[2] == QLatin1String("structural"))
      rows.push_back({cols[0], cols[1], 0, 0, true, cols[3].toDouble()});
    else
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

struct Difference {
  double mean = 0;  // per channel
  int max = 0;
};

// Both blended onto white, as the loader blends transparency.
Difference Compare(const QImage& ours, const QImage& reference) {
  const QImage a = OnWhite(ours), b = OnWhite(reference);
  double sum = 0;
  Difference d;
  for (int y = 0; y < a.height(); ++y) {
    const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x) {
      const int c[3] = {std::abs(qRed(pa[x]) - qRed(pb[x])), std::abs(qGreen(pa[x]) - qGreen(pb[x])),
                        std::abs(qBlue(pa[x]) - qBlue(pb[x]))};
      sum += c[0] + c[1] + c[2];
      d.max = std::max({d.max, c[0], c[1], c[2]});
    }
  }
  d.mean = sum / (3.0 * a.width() * a.height());
  return d;
}

// Per cent of the pixels both pictures cover (they may differ by a pixel
// in size: renderers round a drawing's size apart) that differ structurally.
double StructuralDifference(const QImage& ours, const QImage& reference) {
  const QImage a = OnWhite(ours), b = OnWhite(reference);
  const int width = std::min(a.width(), b.width()), height = std::min(a.height(), b.height());
  auto near = [](QRgb p, QRgb q) {
    return std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                     std::abs(qBlue(p) - qBlue(q))}) <= kStructuralTolerance;
  };
  qint64 differing = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const QRgb p = a.pixel(x, y);
      bool matched = false;
      for (int dy = -1; dy <= 1 && !matched; ++dy)
        for (int dx = -1; dx <= 1 && !matched; ++dx)
          matched = b.valid(x + dx, y + dy) && near(p, b.pixel(x + dx, y + dy));
      differing += !matched;
    }
  return 100.0 * double(differing) / (double(width) * height);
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
    if (row.structural) {
      ASSERT_LE(std::abs(ours.image.width() - reference.width()), 1);
      ASSERT_LE(std::abs(ours.image.height() - reference.height()), 1);
      const double percent = StructuralDifference(ours.image, reference);
      std::printf("compare\t%s\t%dx%d\tstructurally different %.3f%%\n", qPrintable(row.file),
                  reference.width(), reference.height(), percent);
      EXPECT_LE(percent, row.maxPercent);
      continue;
    }
    ASSERT_EQ(ours.image.size(), reference.size());
    const Difference d = Compare(ours.image, reference);
    std::printf("compare\t%s\t%dx%d\tmean %.4f\tmax %d\n", qPrintable(row.file), reference.width(),
                reference.height(), d.mean, d.max);
    EXPECT_LE(d.mean, row.maxMean);
    EXPECT_LE(d.max, row.maxAbs);
  }
}

// Camera and phone pictures no one here made, against the decoders their
// makers' libraries ship: djpeg (JPEG, as stored, without its EXIF turn),
// heif-convert (HEIF, with the container's own turn) and ImageMagick (TIFF,
// first page, stood upright by its orientation tag). Each must match within
// rounding.
TEST(DecodeCompare, RealPicturesAsOtherDecodersShowThem) {
  const QString real = QStringLiteral(LUMIVANE_TESTDATA_DIR "/real");
  if (!QDir(real).exists()) GTEST_SKIP() << "no real pictures here";
  QTemporaryDir work;
  int compared = 0;
  QDirIterator it(real, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    if (path.contains(QLatin1String("/invalid/"))) continue;  // damaged on purpose
    const QString suffix = QFileInfo(path).suffix().toLower();
    const QString out = work.filePath(QStringLiteral("reference.png"));
    QFile::remove(out);
    QString tool;
    QStringList args;
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
      tool = QStringLiteral("djpeg"), args = {"-outfile", out + ".ppm", path};
    else if (suffix == QLatin1String("heic") || suffix == QLatin1String("heif"))
      tool = QStringLiteral("heif-convert"), args = {path, out};
    else if (suffix == QLatin1String("tif") || suffix == QLatin1String("tiff"))
      tool = QStringLiteral("/usr/bin/convert"), args = {path + "[0]", "-auto-orient", out};
    else
      continue;
    SCOPED_TRACE(path.toStdString());
    QProcess p;
    p.start(tool, args);
    if (!p.waitForStarted()) {
      std::printf("real\t%s\tskipped: no %s here\n", qPrintable(path), qPrintable(tool));
      continue;
    }
    ASSERT_TRUE(p.waitForFinished(120000));
    QImage reference(QFile::exists(out) ? out : out + ".ppm");
    const LoadedPicture ours = LoadPicture(path);
    if (reference.isNull()) {  // damaged beyond what the other decoder shows
      std::printf("real\t%s\tnot compared: the reference decoder gave nothing\n", qPrintable(path));
      continue;
    }
    QFile::remove(out + ".ppm");
    ASSERT_TRUE(ours.ok()) << ours.error.toStdString();
    ASSERT_EQ(ours.image.size(), reference.size());
    const Difference d = Compare(ours.image, reference);
    std::printf("real\t%s\t%dx%d\tmean %.4f\tmax %d\n", qPrintable(path), reference.width(),
                reference.height(), d.mean, d.max);
    EXPECT_LE(d.mean, 0.25);
    EXPECT_LE(d.max, 2);
    ++compared;
  }
  std::printf("real\t%d pictures compared\n", compared);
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
