// Ctrl+C and termination requests on a real X server: they close the
// program as Exit does, during a transition and with or without music; a
// modal window holds the close back until it is done, and a second Ctrl+C
// ends the program at once.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "e2e/x_session.h"
#include "platform/media/media_fixtures.h"
#include "show/settings.h"

namespace lumivane::e2e {
namespace {

// Counts the saves of a file, each a rename of a finished temporary file
// onto it (a check that the file can be written opens it too).
class WriteCounter {
 public:
  explicit WriteCounter(const QString& path)
      : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), name_(QFile::encodeName(QFileInfo(path).fileName())) {
    inotify_add_watch(fd_, QFile::encodeName(QFileInfo(path).absolutePath()).constData(), IN_MOVED_TO);
  }
  ~WriteCounter() { close(fd_); }
  WriteCounter(const WriteCounter&) = delete;
  WriteCounter& operator=(const WriteCounter&) = delete;

  int Count() {
    alignas(inotify_event) char buffer[4096];
    ssize_t n;
    while ((n = read(fd_, buffer, sizeof buffer)) > 0)
      for (const char* p = buffer; p < buffer + n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(p);
        if (event->len > 0 && name_ == event->name) ++count_;
        p += sizeof(inotify_event) + event->len;
      }
    return count_;
  }

 private:
  int fd_;
  QByteArray name_;
  int count_ = 0;
};

// Waits until the sound written by SDL's disk driver holds more than silence.
bool WaitForSound(const QString& path, int timeoutMs) {
  QElapsedTimer t;
  t.start();
  do {
    QFile f(path);
    if (f.open(QIODevice::ReadOnly) && test::Peak(test::Samples16(f.readAll())) > 2000) return true;
    QThread::msleep(50);
  } while (t.elapsed() < timeoutMs);
  return false;
}

void PrintMeasure(const std::string& what, qint64 ms) {
  std::printf("[ measured ] %s: %lld ms from the signal to the end\n", what.c_str(),
              static_cast<long long>(ms));
}

// The bound leaves room for a loaded machine; the printed figure is the one
// to read. A wait for the transition's end would take twenty seconds.
constexpr int kEndBoundMs = 5000;

class SignalsE2E : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { x_ = new XSession(); }
  static void TearDownTestSuite() { delete x_; }
  void SetUp() override {
    if (!x_->ok()) GTEST_FAIL() << "no X server: Xvfb did not start (scripts/setup installs it)";
  }
  // Starts without a show and opens the folder dialog, which waits modally.
  std::optional<qulonglong> OpenFolderDialog(Lumivane& app) {
    env_.write("config/Korvath/Lumivane.conf",
               ("[Options]\nLastFolder=" + QDir::cleanPath(test::SourceDir() + "/samples") + "\n").toUtf8());
    app.start({"/showdelay=2345"});
    const auto main = x_->waitForWindow("^Lumivane ");
    if (!main) return std::nullopt;
    QThread::msleep(500);
    x_->click(*main, 30, 30);  // the first toolbar item, Open Folder
    const auto dialog = x_->waitForWindow("^Browse for Folder$", 10000);
    QThread::msleep(300);
    return dialog;
  }

  static XSession* x_;
  test::TempEnv env_;
};
XSession* SignalsE2E::x_ = nullptr;

struct ShowCase {
  int signalNumber;
  bool music;
};

class SignalEndsTheShow : public SignalsE2E, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(SignalEndsTheShow, AtOnceAndSavesTheRunsSettingsOnce) {
  const ShowCase c = GetParam();
  const std::string name =
      std::string(sigabbrev_np(c.signalNumber)) + (c.music ? " with music" : " without music");
  const QString played = env_.file("played.raw");
  test::ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  test::ScopedEnv file("SDL_DISKAUDIOFILE", QFile::encodeName(played));

  const QString folder = CopySamples(env_, {"01-dusk.jpg", "02-moon.png"});
  QString lines = "\"" + folder + "/01-dusk.jpg\",,1,\r\n\"" + folder + "/02-moon.png\",,1,\r\n";
  if (c.music) lines += test::WriteFile(env_.file("tone.wav"), test::ToneWav(20000, 22050, 8000)) + "\r\n";
  const QString list = env_.write("show.lmvp", lines.toUtf8());
  env_.write("config/Korvath/Lumivane.conf",
             QByteArray("[Options]\nRepeat=1\nDuration=20000\nSound%20Enable=") + (c.music ? "1\n" : "0\n"));
  WriteCounter saves(env_.settingsPath());

  Lumivane app(*x_, env_);
  app.start({list, "/start", "/showdelay=1234"});
  const auto win = x_->waitForWindow("^Lumivane ");
  ASSERT_TRUE(win) << app.output().toStdString();
  // The first activation shows the first slide with a twenty-second cross
  // fade; the music starts with the show.
  ASSERT_TRUE(x_->waitForTitle(*win, "[1/2] " + folder + "/01-dusk.jpg", 15000));
  if (c.music) {
    ASSERT_TRUE(WaitForSound(played, 15000)) << "the music did not start";
  }
  QThread::msleep(500);
  ASSERT_TRUE(app.running());

  QElapsedTimer t;
  t.start();
  app.sendSignal(c.signalNumber);
  ASSERT_TRUE(app.waitForExit(30000)) << name << ": the signal did not end the program";
  const qint64 ms = t.elapsed();
  PrintMeasure(name, ms);
  EXPECT_LT(ms, kEndBoundMs) << name;
  EXPECT_EQ(app.exitStatus(), QProcess::NormalExit) << name;
  EXPECT_EQ(app.exitCode(), 0) << name;
  // The values of this run, saved by the close and only by it.
  show::SettingsStore store(env_.settingsPath());
  EXPECT_EQ(store.ReadInteger("ShowDelay", 0), 1234);
  EXPECT_TRUE(store.ReadBool("Timed", false));
  EXPECT_EQ(saves.Count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalEndsTheShow,
                         ::testing::Values(ShowCase{SIGTERM, true}, ShowCase{SIGINT, true},
                                           ShowCase{SIGTERM, false}, ShowCase{SIGINT, false}));

TEST_F(SignalsE2E, ATerminationRequestWaitsForTheModalWindow) {
  Lumivane app(*x_, env_);
  const auto dialog = OpenFolderDialog(app);
  ASSERT_TRUE(dialog) << app.output().toStdString();
  WriteCounter saves(env_.settingsPath());

  app.sendSignal(SIGTERM);
  QThread::msleep(1000);
  EXPECT_TRUE(app.running());
  EXPECT_TRUE(x_->waitForWindow("^Browse for Folder$", 0)) << "the dialog was closed";
  EXPECT_EQ(saves.Count(), 0);

  x_->key(*dialog, "Escape");
  ASSERT_TRUE(app.waitForExit(10000)) << "the held-back close did not follow the dialog";
  EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(app.exitCode(), 0);
  EXPECT_EQ(show::SettingsStore(env_.settingsPath()).ReadInteger("ShowDelay", 0), 2345);
  EXPECT_EQ(saves.Count(), 1);
}

TEST_F(SignalsE2E, ASecondCtrlCEndsTheProgramAtOnce) {
  Lumivane app(*x_, env_);
  const auto dialog = OpenFolderDialog(app);
  ASSERT_TRUE(dialog) << app.output().toStdString();
  WriteCounter saves(env_.settingsPath());

  app.sendSignal(SIGINT);
  QThread::msleep(500);
  ASSERT_TRUE(app.running()) << "the modal window did not hold the close back";
  QElapsedTimer t;
  t.start();
  app.sendSignal(SIGINT);
  ASSERT_TRUE(app.waitForExit(10000)) << "the second Ctrl+C did not end the program";
  PrintMeasure("second SIGINT", t.elapsed());
  EXPECT_LT(t.elapsed(), kEndBoundMs);
  EXPECT_EQ(app.exitStatus(), QProcess::CrashExit);
  EXPECT_EQ(app.exitCode(), SIGINT);
  EXPECT_EQ(saves.Count(), 0);
}

}  // namespace
}  // namespace lumivane::e2e
