// The view's controls on a real X server: a picture given on the command
// line, full screen at start, the keys, a grid of pictures, the show's
// delay changed by a key and saved at close, and the picture formats of the
// helper process and the newer readers, as slides and in a grid.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QThread>

#include "e2e/x_session.h"
#include "picture_fixtures.h"
#include "show/settings.h"

namespace lumivane::e2e {
namespace {

namespace fx = lumivane::fixtures;

constexpr int kScreenW = 1280;
constexpr int kScreenH = 800;

const QStringList kSamples = {"01-dusk.jpg",   "02-moon.png",  "03-meadow.bmp", "04-sun.gif",
                              "05-orchid.tif", "06-tiles.pcx", "07-desert.tga", "08-swirl.ppm"};

class ViewE2E : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { x_ = new XSession(kScreenW, kScreenH); }
  static void TearDownTestSuite() { delete x_; }
  void SetUp() override {
    if (!x_->ok()) GTEST_FAIL() << "no X server: Xvfb did not start (scripts/setup installs it)";
  }
  // The first `n` samples copied into a folder of the test's own.
  QString CopySamples(int n) {
    const QString folder = env_.path() + "/show";
    QDir().mkpath(folder);
    for (int i = 0; i < n; ++i)
      QFile::copy(test::SourceDir() + "/samples/" + kSamples[i], folder + "/" + kSamples[i]);
    return folder;
  }
  // The block picture, twelve times larger, in each format read through the
  // picture helper or by the newer readers, named so that the folder's
  // order is the list's.
  QStringList WriteFormatFiles(const QString& folder) {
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
  // Settings for a show that runs only when told, without transitions, so
  // what is on screen can be read right after each key.
  void WriteSettings(const QString& extra = {}) {
    env_.write(
        "config/Korvath/Lumivane.conf",
        ("[Options]\nRepeat=0\nTimed=0\nReduce=1\nEnlarge=0\nEnable%20Transition=0\n" + extra).toUtf8());
  }
  // Waits until the window's title ends with `tail`.
  bool WaitForTitle(qulonglong window, const QString& tail, int timeoutMs = 8000) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
      if (x_->windowTitle(window).endsWith(tail)) return true;
      QThread::msleep(50);
    }
    return false;
  }
  // Waits until the window covers the screen; its geometry as xdotool tells it.
  QString WaitForFullScreen(qulonglong window) {
    QString geometry;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 8000 && !geometry.contains(QStringLiteral("%1x%2").arg(kScreenW).arg(kScreenH))) {
      geometry = x_->run("xdotool", {"getwindowgeometry", QString::number(window)});
      QThread::msleep(100);
    }
    return geometry;
  }
  // Presses a key and lets the key guard's 100 ms pass.
  void Key(qulonglong window, const QString& key) {
    x_->key(window, key);
    QThread::msleep(250);
  }
  static XSession* x_;
  test::TempEnv env_;
};
XSession* ViewE2E::x_ = nullptr;

TEST_F(ViewE2E, PictureArgumentStartsAtThatPicture) {
  const QString folder = CopySamples(5);
  WriteSettings();
  Lumivane app(*x_, env_);
  app.start({folder + "/04-sun.gif"});
  const auto win = x_->waitForWindow("^Lumivane ");
  ASSERT_TRUE(win) << app.output().toStdString();
  EXPECT_TRUE(WaitForTitle(*win, "[4/5] " + folder + "/04-sun.gif")) << x_->windowTitle(*win).toStdString();
}

TEST_F(ViewE2E, RelativePictureArgumentStartsAtThatPicture) {
  const QString folder = CopySamples(5);
  WriteSettings();
  struct Case {
    QString workingFolder;
    QString argument;
  };
  const Case cases[] = {{folder, "04-sun.gif"}, {env_.path(), "show/../show/./04-sun.gif"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument.toStdString());
    Lumivane app(*x_, env_);
    app.start({c.argument}, c.workingFolder);
    const auto win = x_->waitForWindow("^Lumivane ");
    ASSERT_TRUE(win) << app.output().toStdString();
    EXPECT_TRUE(WaitForTitle(*win, "[4/5] " + folder + "/04-sun.gif")) << x_->windowTitle(*win).toStdString();
    x_->key(*win, "alt+F4");
    ASSERT_TRUE(app.waitForExit(10000));
    // The picture shown is stored by its whole path.
    show::SettingsStore store(env_.settingsPath());
    EXPECT_EQ(store.ReadString("AutoFolder", ""), folder + "/04-sun.gif");
  }
}

TEST_F(ViewE2E, FullScreenSwitchFillsTheScreen) {
  const QString folder = CopySamples(3);
  WriteSettings();
  Lumivane app(*x_, env_);
  app.start({folder, "/fullscr"});
  const auto win = x_->waitForWindow("^Lumivane ");
  ASSERT_TRUE(win) << app.output().toStdString();
  QString geometry = WaitForFullScreen(*win);
  EXPECT_TRUE(geometry.contains(QStringLiteral("Position: 0,0"))) << geometry.toStdString();
  EXPECT_TRUE(geometry.contains(QStringLiteral("%1x%2").arg(kScreenW).arg(kScreenH)))
      << geometry.toStdString();
  QThread::msleep(800);
  const QImage screen = x_->screenshot(0, "view-fullscreen");
  ASSERT_EQ(screen.size(), QSize(kScreenW, kScreenH));
  // No toolbar: the top band holds the view's gradient, not the icons and
  // captions of the toolbar (compare the start-up test's band of over 40).
  EXPECT_LT(DistinctColors(screen.copy(0, 0, 200, 40)), 40);
  // The picture is in the middle of the screen.
  EXPECT_GT(DistinctColors(screen.copy(kScreenW / 2 - 100, kScreenH / 2 - 100, 200, 200)), 500);

  // Esc leaves full screen; the window stays.
  Key(*win, "Escape");
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 8000 && geometry.contains(QStringLiteral("%1x%2").arg(kScreenW).arg(kScreenH))) {
    geometry = x_->run("xdotool", {"getwindowgeometry", QString::number(*win)});
    QThread::msleep(100);
  }
  EXPECT_FALSE(geometry.contains(QStringLiteral("%1x%2").arg(kScreenW).arg(kScreenH)))
      << geometry.toStdString();
  EXPECT_TRUE(app.running());
}

TEST_F(ViewE2E, KeysDoWhatTheKeyMapSays) {
  const QString folder = CopySamples(5);
  WriteSettings("ShowDelay=600\n");
  Lumivane app(*x_, env_);
  app.start({folder});
  const auto win = x_->waitForWindow("^Lumivane ");
  ASSERT_TRUE(win) << app.output().toStdString();
  ASSERT_TRUE(WaitForTitle(*win, "[1/5] " + folder + "/01-dusk.jpg"));
  QThread::msleep(500);

  Key(*win, "Right");
  EXPECT_TRUE(WaitForTitle(*win, "[2/5] " + folder + "/02-moon.png"));
  Key(*win, "Right");
  EXPECT_TRUE(WaitForTitle(*win, "[3/5] " + folder + "/03-meadow.bmp"));
  Key(*win, "Left");
  EXPECT_TRUE(WaitForTitle(*win, "[2/5] " + folder + "/02-moon.png"));
  Key(*win, "space");
  EXPECT_TRUE(WaitForTitle(*win, "[3/5] " + folder + "/03-meadow.bmp"));
  Key(*win, "BackSpace");
  EXPECT_TRUE(WaitForTitle(*win, "[2/5] " + folder + "/02-moon.png"));

  // Keypad plus enlarges the picture on screen; keypad minus brings it back.
  const auto viewArea = [&](const QString& name) {
    const QImage shot = x_->screenshot(*win, name);
    return shot.copy(0, shot.height() / 3, shot.width(), shot.height() / 3);
  };
  const QImage before = viewArea("view-zoom-before");
  Key(*win, "KP_Add");
  QThread::msleep(300);
  const QImage zoomed = viewArea("view-zoom-in");
  Key(*win, "KP_Subtract");
  QThread::msleep(300);
  const QImage after = viewArea("view-zoom-back");
  EXPECT_NE(zoomed, before);
  EXPECT_EQ(after, before);

  // Down starts the show: the slides move on by themselves; Down again stops it.
  Key(*win, "Down");
  EXPECT_TRUE(WaitForTitle(*win, "[3/5] " + folder + "/03-meadow.bmp", 5000));
  Key(*win, "Down");
  QThread::msleep(300);
  const QString stoppedAt = x_->windowTitle(*win);
  QThread::msleep(1500);
  EXPECT_EQ(x_->windowTitle(*win), stoppedAt);

  // Esc in the normal window closes the program.
  Key(*win, "Escape");
  EXPECT_TRUE(app.waitForExit(10000));
  EXPECT_EQ(app.exitCode(), 0);
}

TEST_F(ViewE2E, GridOfThreeByTwoShowsSixPictures) {
  const QString folder = CopySamples(8);
  WriteSettings("ImagesPerSlide=1\nThumbWidth=3\nThumbHeight=2\n");
  Lumivane app(*x_, env_);
  app.start({folder});
  const auto win = x_->waitForWindow("^Lumivane ");
  ASSERT_TRUE(win) << app.output().toStdString();
  ASSERT_TRUE(WaitForTitle(*win, " [1-6/8]")) << x_->windowTitle(*win).toStdString();
  QThread::msleep(800);
  const QImage shot = x_->screenshot(*win, "view-grid-3x2");
  ASSERT_FALSE(shot.isNull());
  // The view lies between the bars; the right edge of the view is the
  // background (the last column's box is centred, the picture takes 95 % of it).
  const QRgb background = shot.pixel(shot.width() - 3, shot.height() / 2);
  const int top = shot.height() / 4;
  const int height = shot.height() * 2 / 3;
  const int cellW = shot.width() / 3;
  const int cellH = height / 2;
  QList<QColor> means;
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 3; ++col) {
      // The middle of each cell is covered by a picture.
      const QImage cell =
          shot.copy(col * cellW + cellW / 4, top + row * cellH + cellH / 4, cellW / 2, cellH / 2);
      qint64 r = 0, g = 0, b = 0, plain = 0;
      for (int y = 0; y < cell.height(); ++y)
        for (int x = 0; x < cell.width(); ++x) {
          const QRgb p = cell.pixel(x, y);
          if (p == background) ++plain;
          r += qRed(p);
          g += qGreen(p);
          b += qBlue(p);
        }
      const qint64 n = qint64(cell.width()) * cell.height();
      EXPECT_LT(plain * 10, n) << "cell " << col << "," << row << " shows the background";
      means << QColor(int(r / n), int(g / n), int(b / n));
    }
  // Six different pictures.
  for (int i = 0; i < means.size(); ++i)
    for (int j = i + 1; j < means.size(); ++j) {
      const int d = std::abs(means[i].red() - means[j].red()) +
                    std::abs(means[i].green() - means[j].green()) +
                    std::abs(means[i].blue() - means[j].blue());
      EXPECT_GT(d, 15) << "cells " << i << " and " << j << " look alike";
    }
  // Next shows the rest of the list.
  Key(*win, "Right");
  EXPECT_TRUE(WaitForTitle(*win, " [7-8/8]")) << x_->windowTitle(*win).toStdString();
}

TEST_F(ViewE2E, GridStartedInFullScreenFillsTheScreen) {
  // Four landscape pictures: each fills its cell's width.
  const QString folder =
      e2e::CopySamples(env_, {"01-dusk.jpg", "02-moon.png", "04-sun.gif", "05-orchid.tif"});
  WriteSettings("ImagesPerSlide=1\nThumbWidth=2\nThumbHeight=2\n");
  Lumivane app(*x_, env_);
  app.start({folder, "/fullscr"});
  const auto win = x_->waitForWindow("^Lumivane ");
  ASSERT_TRUE(win) << app.output().toStdString();
  ASSERT_TRUE(WaitForTitle(*win, " [1-4/4]")) << x_->windowTitle(*win).toStdString();
  WaitForFullScreen(*win);
  QThread::msleep(1000);
  const QImage screen = x_->screenshot(0, "view-grid-2x2-fullscreen");
  ASSERT_EQ(screen.size(), QSize(kScreenW, kScreenH));
  // Each quarter of the screen holds a picture, from near its top-left
  // corner to its middle: a grid drawn at the window's old size would
  // leave the corners to the background. The right edge is background.
  const auto backgroundShare = [&](int x, int y) {
    const QRect patch(x, y, 40, 40);
    int plain = 0;
    for (int py = patch.top(); py <= patch.bottom(); ++py)
      for (int px = patch.left(); px <= patch.right(); ++px)
        if (screen.pixel(px, py) == screen.pixel(kScreenW - 3, py)) ++plain;
    return double(plain) / (40 * 40);
  };
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 2; ++col)
      for (const double at : {0.15, 0.45}) {
        const int x = int(kScreenW / 2 * (col + at)), y = int(kScreenH / 2 * (row + at));
        EXPECT_LT(backgroundShare(x, y), 0.1) << "cell " << col << "," << row << " at " << at;
      }
}

TEST_F(ViewE2E, BackgroundPictureFillsTheViewAndShowsBehindTheBars) {
  // No show: the view holds only its background, the dusk sample tiled.
  WriteSettings(
      "Background%20Image=1\nBackground%20Image%20Mode=0\nShow%20Caption=1\nBackground%20Image%20File=" +
      test::SourceDir() + "/samples/01-dusk.jpg\n");
  Lumivane app(*x_, env_);
  app.start({});
  const auto win = x_->waitForWindow("^Lumivane ");
  ASSERT_TRUE(win) << app.output().toStdString();
  QThread::msleep(800);
  const QImage shot = x_->screenshot(*win, "view-background-picture");
  ASSERT_FALSE(shot.isNull());
  // The picture's many colours: in the view, and at the right end of the
  // toolbar and the caption bar, where no item covers the dock.
  EXPECT_GT(DistinctColors(shot.copy(100, shot.height() / 2, 300, 100)), 1000);
  EXPECT_GT(DistinctColors(shot.copy(shot.width() - 100, 5, 90, 80)), 500);
}

TEST_F(ViewE2E, CtrlLeftChangesTheDelayWhichIsSavedAtClose) {
  const QString folder = CopySamples(3);
  WriteSettings("ShowDelay=3000\n");
  Lumivane app(*x_, env_);
  app.start({folder});
  const auto win = x_->waitForWindow("^Lumivane ");
  ASSERT_TRUE(win) << app.output().toStdString();
  ASSERT_TRUE(WaitForTitle(*win, "[1/3] " + folder + "/01-dusk.jpg"));
  Key(*win, "ctrl+Left");
  Key(*win, "ctrl+Left");
  Key(*win, "ctrl+Right");
  Key(*win, "ctrl+Left");
  // The delay keys do not step.
  EXPECT_TRUE(x_->windowTitle(*win).endsWith("[1/3] " + folder + "/01-dusk.jpg"));
  x_->key(*win, "alt+F4");
  ASSERT_TRUE(app.waitForExit(10000)) << app.output().toStdString();
  show::SettingsStore store(env_.settingsPath());
  EXPECT_EQ(store.ReadInteger("ShowDelay", 0), 2000);
}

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

TEST_F(ViewE2E, EachFormatShowsItsPictureAsASlide) {
  const QString folder = env_.path() + "/formats";
  const QStringList names = WriteFormatFiles(folder);
  WriteSettings();
  Lumivane app(*x_, env_);
  app.start({folder});
  const auto win = x_->waitForWindow("^Lumivane ");
  ASSERT_TRUE(win) << app.output().toStdString();
  for (int i = 0; i < names.size(); ++i) {
    if (i > 0) {
      QThread::msleep(500);  // a key pressed right after a screenshot can be lost on a busy X server
      Key(*win, "Right");
    }
    const QString tail = QStringLiteral("[%1/%2] %3/%4").arg(i + 1).arg(names.size()).arg(folder, names[i]);
    ASSERT_TRUE(WaitForTitle(*win, tail, 10000)) << x_->windowTitle(*win).toStdString();
    QThread::msleep(400);
    const QList<int> counts = BlockColourCounts(x_->screenshot(*win, "formats-" + names[i]));
    for (int c = 0; c < 6; ++c)  // a block is 96 x 96 pixels on screen
      EXPECT_GT(counts[c], 96 * 96 * 9 / 10) << names[i].toStdString() << " colour " << c;
  }
}

TEST_F(ViewE2E, AGridHoldsEveryFormat) {
  const QString folder = env_.path() + "/grid";
  const QStringList names = WriteFormatFiles(folder);
  WriteSettings("ImagesPerSlide=1\nThumbWidth=4\nThumbHeight=2\n");
  Lumivane app(*x_, env_);
  app.start({folder});
  const auto win = x_->waitForWindow("^Lumivane ");
  ASSERT_TRUE(win) << app.output().toStdString();
  ASSERT_TRUE(WaitForTitle(*win, QStringLiteral(" [1-%1/%1]").arg(names.size()), 10000))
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
