// Small files made to hurt the picture helper (a double free, undefined
// arithmetic, assertions in jxrlib, a few hundred bytes that ask for
// minutes of drawing), each through the real helper as the program runs
// it, drawn at full size and at a view's size: each ends with a picture or
// a clear error, and within a bound on the processor time of the program
// and the helper together.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include "picture_fixtures.h"
#include "platform/imageio/helper_protocol.h"
#include "platform/imageio/picture_helper.h"

namespace lumivane::platform {
namespace {

namespace fx = fixtures;

const QString kTooCostly = QStringLiteral("the drawing is too costly to show");

// What a file comes to at one size: a picture of its own size "WxH", or an
// error holding the text given.
struct Expect {
  bool picture;
  const char* text;
};
constexpr Expect Picture(const char* ownSize) { return {true, ownSize}; }
constexpr Expect Error(const char* text) { return {false, text}; }
constexpr Expect kTooCostlyError = Error("the drawing is too costly to show");

// Drawn small, a stretched bitmap costs little.
struct Row {
  const char* file;
  Expect full, view;
};

const Row kRows[] = {
    {"jxr-double-term.jxr", Error("not a JPEG XR file"), Error("not a JPEG XR file")},
    {"jxr-alpha-fails-after-the-colours-end.jxr", Error("damaged JPEG XR picture data"),
     Error("damaged JPEG XR picture data")},
    {"jxr-division-by-zero.jxr", Error("not a JPEG XR file"), Error("not a JPEG XR file")},
    {"jxr-outputmbrow-assert.jxr", Error("not a JPEG XR file"), Error("not a JPEG XR file")},
    {"jxr-software-tag-type.jxr", Error("not a JPEG XR file"), Error("not a JPEG XR file")},
    {"jxr-empty-ascii-tag.jxr", Error("not a JPEG XR file, or a damaged one"),
     Error("not a JPEG XR file, or a damaged one")},
    {"wmf-clip-overflow.wmf", Picture("96x96"), Picture("96x96")},
    {"wmf-offsetclip-overflow.wmf", Picture("96x96"), Picture("96x96")},
    {"wmf-patblt-overflow.wmf", Picture("96x96"), Picture("96x96")},
    {"wmf-setpixel-overflow.wmf", Picture("96x96"), Picture("96x96")},
    {"wmf-empty-8192.wmf", Picture("8192x8192"), Picture("8192x8192")},
    {"emf-empty-8192.emf", Picture("8192x8192"), Picture("8192x8192")},
    {"wmf-stretch-10.wmf", kTooCostlyError, Picture("8192x8192")},
    {"wmf-huge-glyphs.wmf", kTooCostlyError, kTooCostlyError},
    {"emf-rle4-8000.emf", Picture("500x400"), Picture("500x400")},
    {"emf-stretch-20.emf", kTooCostlyError, Picture("8192x8192")},
    {"emf-wide-dashed-pen.emf", kTooCostlyError, kTooCostlyError},
    {"emf-crowded-polygon.emf", kTooCostlyError, kTooCostlyError},
};

// What the helper says when it did not end on its own terms: never the
// outcome of a file, however hostile.
const char* const kUnclearErrors[] = {
    "crashed",    "took longer", "processor time", "stopped by its sandbox", "gave no usable answer",
    "exit status"};

// Program and helper together. The sanitizers make every step several
// times slower, so the bound grows with them.
#if defined(LUMIVANE_ADDRESS_SANITIZER)
constexpr double kCpuBoundSeconds = 3 * 4;
#else
constexpr double kCpuBoundSeconds = 3;
#endif

double CpuSeconds(int who) {
  rusage use{};
  getrusage(who, &use);
  return double(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
         double(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

double CpuSeconds() { return CpuSeconds(RUSAGE_SELF) + CpuSeconds(RUSAGE_CHILDREN); }

PictureFormat FormatOf(const QString& name) {
  if (name.endsWith(QLatin1String(".wmf"))) return PictureFormat::Wmf;
  if (name.endsWith(QLatin1String(".emf"))) return PictureFormat::Emf;
  return PictureFormat::JpegXr;
}

// Drawn at its own size, and fitted into a window, as a view shows it.
const QSize kView(1280, 800);
struct Size {
  const char* what;
  std::function<double(QSize)> rule;
};
const Size kSizes[] = {
    {"full size", {}},
    {"a view's size",
     [](QSize full) {
       return std::min(double(kView.width()) / full.width(), double(kView.height()) / full.height());
     }},
};

// The hostile files: those beside the tests, and those of the shared test
// data when it is there, by name.
std::map<QString, QByteArray> HostileFiles() {
  std::map<QString, QByteArray> files;
  for (const QString& folder : {QStringLiteral(LUMIVANE_TESTDATA_DIR "/hostile"), QString()}) {
    const QDir dir(folder.isEmpty() ? fx::HostileFolder() : folder);
    for (const QString& name : dir.entryList(QDir::Files)) {
      QFile f(dir.filePath(name));
      if (f.open(QIODevice::ReadOnly)) files[name] = f.readAll();
    }
  }
  return files;
}

TEST(HostilePictures, EachEndsWithAPictureOrAClearErrorWithinItsTime) {
  const std::map<QString, QByteArray> files = HostileFiles();
  ASSERT_FALSE(files.empty());
  for (const Row& row : kRows) EXPECT_TRUE(files.count(QLatin1String(row.file))) << row.file << " is missing";
  for (const auto& [name, data] : files) {
    const Row* row = nullptr;
    for (const Row& r : kRows)
      if (name == QLatin1String(r.file)) row = &r;
    // Every file of the tree has its outcome written down; others need
    // only end well.
    EXPECT_TRUE(row != nullptr || !QFile::exists(fx::HostileFolder() + QLatin1Char('/') + name))
        << name.toStdString() << " has no row";
    for (const Size& size : kSizes) {
      const std::string what = name.toStdString() + " at " + size.what;
      LoadedPicture out;
      const double before = CpuSeconds();
      RunPictureHelper(QStringLiteral(LUMIVANE_REAL_PICTURE_HELPER), HelperLimits{}, data, FormatOf(name),
                       size.rule, out);
      const double spent = CpuSeconds() - before;
      std::printf("%-44s %-14s %5.2f s  %s\n", name.toUtf8().constData(), size.what, spent,
                  out.ok() ? "picture" : out.error.toUtf8().constData());
      EXPECT_LE(spent, kCpuBoundSeconds) << what;
      if (!out.ok()) {
        EXPECT_FALSE(out.error.isEmpty()) << what;
        for (const char* unclear : kUnclearErrors)
          EXPECT_FALSE(out.error.contains(QLatin1String(unclear))) << what << ": " << out.error.toStdString();
      }
      if (row == nullptr) continue;
      const Expect& expect = size.rule ? row->view : row->full;
      if (!expect.picture) {
        EXPECT_FALSE(out.ok()) << what;
        EXPECT_TRUE(out.error.contains(QLatin1String(expect.text)))
            << what << ": " << out.error.toStdString();
        continue;
      }
      ASSERT_TRUE(out.ok()) << what << ": " << out.error.toStdString();
      EXPECT_EQ(QStringLiteral("%1x%2").arg(out.fullSize.width()).arg(out.fullSize.height()).toStdString(),
                std::string(expect.text))
          << what;
      const double scale = size.rule ? std::min(1.0, size.rule(out.fullSize)) : 1.0;
      EXPECT_EQ(out.image.size(), QSize(int(std::ceil(out.fullSize.width() * scale)),
                                        int(std::ceil(out.fullSize.height() * scale))))
          << what;
      // Nothing there is drawn: rows the helper never touched come back transparent.
      if (name.contains(QLatin1String("-empty-"))) {
        for (int y = 0; y < out.image.height(); y += 97)
          for (int x = 0; x < out.image.width(); x += 13)
            ASSERT_EQ(out.image.pixel(x, y), 0u) << what << ": " << x << "," << y;
      }
    }
  }
}

void Append32(QByteArray& bytes, uint32_t v) {
  char le[4];
  qToLittleEndian(v, le);
  bytes.append(le, 4);
}

// A star of `points` corners in a square of `side`, each edge crossing
// nearly all the others: its fill is costly for its size.
QList<QPoint> Star(int points, int side) {
  QList<QPoint> star;
  const double r = side / 2.0 - 1;
  for (int i = 0; i < points; ++i) {
    const double a = 2 * M_PI * i * (points / 2) / points;
    star.append(QPoint(int(side / 2.0 + r * std::cos(a)), int(side / 2.0 + r * std::sin(a))));
  }
  return star;
}

QByteArray EmfPolygon(const QList<QPoint>& points) {
  QByteArray params;
  for (uint32_t v : {0u, 0u, 1000u, 1000u, uint32_t(points.size())}) Append32(params, v);
  for (const QPoint& p : points) Append32(params, uint32_t(p.x())), Append32(params, uint32_t(p.y()));
  return fx::emf::Record(3, params);  // POLYGON
}

// Many crowded stars, each drawn in far less than the clock's grace: a
// drawing stopped between its records.
QByteArray ManyStarsEmf() {
  QList<QByteArray> records = {fx::emf::Record(39, {1, 0, fx::emf::ColorRef(qRgb(0, 0, 255)), 0}),
                               fx::emf::Record(37, {1})};  // CREATEBRUSHINDIRECT, SELECTOBJECT
  const QByteArray star = EmfPolygon(Star(101, 1000));
  for (int i = 0; i < 3000; ++i) records.append(star);
  return fx::emf::File(records, {1000, 1000});
}

QByteArray ManyStarsWmf() {
  QList<QByteArray> records = {fx::wmf::Brush(0, qRgb(0, 0, 255)), fx::wmf::Select(0)};
  const QByteArray star = fx::wmf::Poly(0x0324, Star(101, 1000));  // POLYGON
  for (int i = 0; i < 3000; ++i) records.append(star);
  return fx::wmf::File(records, QRect(0, 0, 1000, 1000));
}

// The test helper draws whatever a file asks, with the work budget lifted:
// only the processor clock stops it, between records or within one that
// runs long, and the picture is refused as too costly, never shown in part.
TEST(HostilePictures, TheProcessorClockStopsWhatTheBudgetLetsThrough) {
  struct Case {
    const char* what;
    QByteArray file;
    PictureFormat format;
    bool picture;
  };
  const Case cases[] = {
      {"one crowded polygon", fx::HostileFile("emf-crowded-polygon.emf"), PictureFormat::Emf, false},
      {"one line of a wide dashed pen", fx::HostileFile("emf-wide-dashed-pen.emf"), PictureFormat::Emf,
       false},
      {"one run of huge letters", fx::HostileFile("wmf-huge-glyphs.wmf"), PictureFormat::Wmf, false},
      {"many crowded polygons (EMF)", ManyStarsEmf(), PictureFormat::Emf, false},
      {"many crowded polygons (WMF)", ManyStarsWmf(), PictureFormat::Wmf, false},
      {"a drawing done in time (EMF)", fx::Emf(fx::BlockPicture()), PictureFormat::Emf, true},
      {"a drawing done in time (WMF)", fx::Wmf(fx::BlockPicture()), PictureFormat::Wmf, true},
  };
  for (const Case& c : cases) {
    LoadedPicture out;
    const double before = CpuSeconds();
    RunPictureHelper(QStringLiteral(LUMIVANE_HOSTILE_PICTURE_HELPER), HelperLimits{}, c.file, c.format, {},
                     out);
    std::printf("%-32s %5.2f s  %s\n", c.what, CpuSeconds() - before,
                out.ok() ? "picture" : out.error.toUtf8().constData());
    EXPECT_EQ(out.ok(), c.picture) << c.what << ": " << out.error.toStdString();
    if (!c.picture) {
      EXPECT_EQ(out.error, kTooCostly) << c.what;
    }
  }
}

// A drawing the clock stopped is remembered as any failure is: the same
// file unchanged is not drawn again at that scale, and is tried again at a
// smaller one.
TEST(HostilePictures, ADrawingTheClockStoppedIsNotDrawnAgainAtItsScale) {
  qputenv("LUMIVANE_TEST_PICTURE_HELPER", LUMIVANE_HOSTILE_PICTURE_HELPER);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("polygon.emf"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(fx::HostileFile("emf-crowded-polygon.emf"));
  file.close();
  struct Load {
    bool helperRan;
    QString error;
  };
  // Whether a helper ran, by the processor time of children that ended.
  auto load = [&](double scale) {
    LoadOptions options;
    if (scale < 1) options.minimumScale = [scale](QSize) { return scale; };
    const double before = CpuSeconds(RUSAGE_CHILDREN);
    const LoadedPicture p = LoadPicture(path, options);
    return Load{CpuSeconds(RUSAGE_CHILDREN) - before > 0, p.error};
  };
  const Load first = load(1), again = load(1), smaller = load(0.25);
  qunsetenv("LUMIVANE_TEST_PICTURE_HELPER");
  EXPECT_TRUE(first.helperRan);
  EXPECT_EQ(first.error, kTooCostly);
  EXPECT_FALSE(again.helperRan);
  EXPECT_EQ(again.error, kTooCostly);
  EXPECT_TRUE(smaller.helperRan) << smaller.error.toStdString();
}

}  // namespace
}  // namespace lumivane::platform
