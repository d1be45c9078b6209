// The picture formats read through the helper process and the newer
// readers, on a real X server: each shows as a slide, and all of them in
// one grid.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QThread>

#include "e2e/x_session.h"
#include "picture_fixtures.h"

namespace lumivane::e2e {
namespace {

namespace fx = lumivane::fixtures;

class FormatsE2E : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { x_ = new XSession(); }
  static void TearDownTestSuite() { delete x_; }
  void SetUp() override {
    if (!x_->ok()) GTEST_FAIL() << "no X server: Xvfb did not start (scripts/setup installs it)";
  }
  // The block picture, twelve times larger, in each format, named so that
  // the folder's order is the list's.
  QStringList WriteFiles(const QString& folder) {
    QDir().mkpath(folder);
    const QImage big = fx::BlockPicture().scaled(384, 192);
    const QByteArray jxr = fx::JpegXr(big);
    const std::pair<const char*, QByteArray> files[] = {
        {"1-drawing.wmf", fx::Wmf(fx::BlockPicture(), 180)},  // 12 pixels per block pixel
        {"2-drawing.emf", fx::Emf(big)},
        {"3-photo.wdp", jxr},
        {"4-photo.jxr", jxr},
        {"5-photo.hdp", jxr},
        {"6-texture.dds", fx::Dds(big, fx::DdsKind::Bgra32)},
        {"7-texture-dxt1.dds", fx::Dds(big, fx::DdsKind::Dxt1)},
        {"8-burst.heics", fx::HeifSequence(big, "msf1")},
    };
    QStringList names;
    for (const auto& [name, bytes] : files) {
      if (bytes.isEmpty()) continue;  // no HEVC encoder on this machine
      QFile f(folder + "/" + name);
      EXPECT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(bytes);
      names << name;
    }
    return names;
  }
  // Settings for a show that runs only when told, without transitions.
  void WriteSettings(const QString& extra = {}) {
    env_.write(
        "config/Korvath/Lumivane.conf",
        ("[Options]\nRepeat=0\nTimed=0\nReduce=1\nEnlarge=0\nEnable%20Transition=0\n" + extra).toUtf8());
  }
  bool WaitForTitle(qulonglong window, const QString& tail, int timeoutMs = 10000) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
      if (x_->windowTitle(window).endsWith(tail)) return true;
      QThread::msleep(50);
    }
    return false;
  }
  static XSession* x_;
  test::TempEnv env_;
};
XSession* FormatsE2E::x_ = nullptr;

// How many pixels of each of the six bright block colours `image` holds,
// within what lossy HEVC changes.
QList<int> BlockColourCounts(const QImage& image) {
  QList<int> counts(6, 0);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      for (int i = 0; i < 6; ++i) {
        const QRgb c = fx::kBlockColours[i];
        if (std::max({std::abs(qRed(p) - qRed(c)), std::abs(qGreen(p) - qGreen(c)),
                      std::abs(qBlue(p) - qBlue(c))}) <= 40)
          ++counts[i];
      }
    }
  return counts;
}

TEST_F(FormatsE2E, EachFormatShowsItsPictureAsASlide) {
  const QString folder = env_.path() + "/formats";
  const QStringList names = WriteFiles(folder);
  WriteSettings();
  Lumivane app(*x_, env_);
  app.start({folder});
  const auto win = x_->waitForWindow("^Lumivane ");
  ASSERT_TRUE(win) << app.output().toStdString();
  for (int i = 0; i < names.size(); ++i) {
    if (i > 0) x_->key(*win, "Right");
    const QString tail = QStringLiteral("[%1/%2] %3/%4").arg(i + 1).arg(names.size()).arg(folder, names[i]);
    ASSERT_TRUE(WaitForTitle(*win, tail)) << x_->windowTitle(*win).toStdString();
    QThread::msleep(400);
    const QList<int> counts = BlockColourCounts(x_->screenshot(*win, "formats-" + names[i]));
    for (int c = 0; c < 6; ++c)  // a block is 96 x 96 pixels on screen
      EXPECT_GT(counts[c], 96 * 96 * 9 / 10) << names[i].toStdString() << " colour " << c;
  }
}

TEST_F(FormatsE2E, AGridHoldsEveryFormat) {
  const QString folder = env_.path() + "/grid";
  const QStringList names = WriteFiles(folder);
  WriteSettings("ImagesPerSlide=1\nThumbWidth=4\nThumbHeight=2\n");
  Lumivane app(*x_, env_);
  app.start({folder});
  const auto win = x_->waitForWindow("^Lumivane ");
  ASSERT_TRUE(win) << app.output().toStdString();
  ASSERT_TRUE(WaitForTitle(*win, QStringLiteral(" [1-%1/%1]").arg(names.size())))
      << x_->windowTitle(*win).toStdString();
  QThread::msleep(800);
  const QImage shot = x_->screenshot(*win, "formats-grid");
  // The view lies between the bars, a third of the window from its top to
  // two thirds; every cell's middle shows the six bright blocks.
  const int top = shot.height() / 4, height = shot.height() * 2 / 3;
  const int cellW = shot.width() / 4, cellH = height / 2;
  for (int i = 0; i < names.size(); ++i) {
    const QImage cell = shot.copy((i % 4) * cellW + cellW / 8, top + (i / 4) * cellH + cellH / 8,
                                  cellW * 3 / 4, cellH * 3 / 4);
    const QList<int> counts = BlockColourCounts(cell);
    for (int c = 0; c < 6; ++c) EXPECT_GT(counts[c], 20) << names[i].toStdString() << " colour " << c;
  }
}

}  // namespace
}  // namespace lumivane::e2e
