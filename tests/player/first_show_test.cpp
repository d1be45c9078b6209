// The main window's first showing from stored settings (saved bounds, a
// window off the desktop or larger than it, each toolbar position, the
// caption font), and the report of a failed save at close.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "platform/core/vcl_timer.h"
#include "player/main_window.h"
#include "show/settings.h"
#include "support/temp_env.h"

namespace lumivane::player {
namespace {

// A main window whose stored settings are `options` (lines of [Options]),
// started with `arguments`.
struct StoredWindow {
  explicit StoredWindow(const QByteArray& options, QStringList arguments = {}) {
    QApplication::setQuitOnLastWindowClosed(false);
    env.write("config/Korvath/Lumivane.conf", "[Options]\n" + options);
    window = std::make_unique<TFormMain>(StartContext{std::move(arguments), env.settingsPath()});
  }
  TFormMain& Shown() {
    window->show();
    QTest::qWait(20);
    return *window;
  }
  test::TempEnv env;
  std::unique_ptr<TFormMain> window;
};

QRect Desktop() { return QGuiApplication::primaryScreen()->virtualGeometry(); }

QByteArray Bounds(qint64 left, qint64 top, qint64 width, qint64 height) {
  return "WindowLeft=" + QByteArray::number(left) + "\nWindowTop=" + QByteArray::number(top) +
         "\nWindowWidth=" + QByteArray::number(width) + "\nWindowHeight=" + QByteArray::number(height) + "\n";
}

TEST(FirstShow, SavedBoundsThatFitAreTakenAsTheyStand) {
  StoredWindow s(Bounds(5, 40, 790, 300));
  EXPECT_EQ(s.Shown().geometry(), QRect(5, 40, 790, 300));
}

TEST(FirstShow, BoundsLargerThanTheDesktopAreCutToIt) {
  // Within what the store keeps, but no screen is this large.
  StoredWindow s(Bounds(0, 0, 32767, 32767));
  const QRect g = s.Shown().geometry();
  EXPECT_LE(g.width(), Desktop().width());
  EXPECT_LE(g.height(), Desktop().height());
}

TEST(FirstShow, AbsurdSizesReadAsNoSavedGeometry) {
  StoredWindow plain("");
  StoredWindow s(Bounds(0, 0, 2147483647, 2147483647));
  EXPECT_EQ(s.Shown().size(), plain.Shown().size());
}

TEST(FirstShow, AWindowOffTheDesktopComesBackToItsCorner) {
  const QRect d = Desktop();
  for (const QByteArray& bounds : {Bounds(d.right() + 500, 10, 790, 200), Bounds(-2000, 10, 790, 200),
                                   Bounds(10, d.bottom() + 500, 790, 200), Bounds(10, -2000, 790, 200)}) {
    StoredWindow s(bounds);
    const TFormMain& w = s.Shown();
    EXPECT_EQ(w.frameGeometry().topLeft(), QPoint(0, 0)) << bounds.toStdString();
    EXPECT_EQ(w.size(), QSize(790, 200)) << bounds.toStdString();
  }
}

TEST(FirstShow, EachToolbarPositionDocksTheToolbarThere) {
  const std::pair<int, Qt::ToolBarArea> cases[] = {
      {0, Qt::TopToolBarArea},   {1, Qt::BottomToolBarArea}, {2, Qt::LeftToolBarArea},
      {3, Qt::RightToolBarArea}, {4, Qt::TopToolBarArea},    {-2147483647 - 1, Qt::TopToolBarArea}};
  for (const auto& [pos, area] : cases) {
    StoredWindow s("ToolbarPos=" + QByteArray::number(pos) + "\n" + Bounds(0, 0, 600, 400));
    TFormMain& w = s.Shown();
    EXPECT_EQ(w.toolBarArea(w.TBToolbar1), area) << pos;
    EXPECT_TRUE(w.TBToolbar1->isVisible()) << pos;
  }
}

TEST(FirstShow, TheCaptionBarKeepsToASaneHeight) {
  const std::pair<QByteArray, int> cases[] = {{"10", 30},     {"128", 266},       {"129", 30},
                                              {"100000", 30}, {"2000000000", 30}, {"-2147483648", 30}};
  for (const auto& [size, barHeight] : cases) {
    StoredWindow s("Show%20Caption=1\nCaption%20Font%20size=" + size + "\n");
    EXPECT_EQ(s.Shown().TBToolWindow1->height(), barHeight) << size.toStdString();
  }
}

// Accepts every message box that shows while it lives, keeping its text.
struct MessageRecorder {
  MessageRecorder() {
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        texts << box->text();
        box->accept();
      }
    });
    poll.start();
  }
  QTimer poll;
  QStringList texts;
};

// "Error saving INI data" shows only when the stored value asks for it and
// the write failed; a malformed line in the file read at start is no failure.
TEST(CloseSave, InfoIniErrorReportsOnlyAFailedWrite) {
  struct Case {
    const char* what;
    QByteArray options;
    bool writable;
    bool message;
  };
  const Case cases[] = {
      {"on, write fails", "Info%20Ini%20Error=1\n", false, true},
      {"off, write fails", "Info%20Ini%20Error=0\n", false, false},
      {"on, written", "Info%20Ini%20Error=1\n", true, false},
      {"on, malformed line, written", "Info%20Ini%20Error=1\nthis line is malformed\n[broken\n", true, false},
  };
  for (const Case& c : cases) {
    StoredWindow s(c.options);
    if (!c.writable) {
      // The stored file stays readable, but its folder becomes a file, so
      // nothing can be written there (also as root).
      const QString folder = s.env.file("config/Korvath");
      QFile::rename(folder, folder + ".moved");
      s.env.write("config/Korvath", "");
    }
    TFormMain& w = s.Shown();
    MessageRecorder recorder;
    w.close();
    QTest::qWait(20);
    EXPECT_EQ(recorder.texts, c.message ? QStringList{"Error saving INI data"} : QStringList()) << c.what;
  }
}

// "/showdelay=" takes any whole number, 0 and below too, and it is saved at
// close; the running show still moves on at the slide timer's shortest
// interval. Text that is no number keeps the stored delay.
TEST(CloseSave, TheShowDelaySwitchIsSavedAsGiven) {
  const struct {
    const char* argument;
    int saved;
    int timerInterval;
  } cases[] = {
      {"/showdelay=0", 0, 100},
      {"/showdelay=-5", -5, 100},
      {"/showdelay=abc", 4000, 4000},
      {"/SHOWDELAY=250", 250, 250},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    test::TempEnv pictures;
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(pictures.file("a.png")));
    ASSERT_TRUE(picture.save(pictures.file("b.png")));
    StoredWindow s("ShowDelay=4000\n", {pictures.path(), "/start", c.argument});
    TFormMain& w = s.Shown();
    QTest::qWait(50);
    EXPECT_TRUE(w.Timer1->Enabled());
    EXPECT_EQ(w.Timer1->Interval(), c.timerInterval);
    w.close();
    QTest::qWait(20);
    show::SettingsStore store(s.env.settingsPath());
    EXPECT_EQ(store.ReadInteger("ShowDelay", 3000), c.saved);
  }
}

}  // namespace
}  // namespace lumivane::player
