/*
 * Starts a private X server for end-to-end tests, drives its windows through short-lived xdotool
 * processes, and launches the program under test against it. The XSession constructor starts Xvfb,
 * reads the display number it prints, then starts openbox; every later helper spawns a process
 * whose DISPLAY points at that display. Any early return in the constructor leaves the display
 * empty, so ok() reports failure. A Lumivane keeps references to its XSession and TempEnv, so both
 * must outlive it; it points the program's config, data and runtime folders into the TempEnv and
 * collects its merged output.
 */
#include "e2e/x_session.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QThread>
#include <csignal>

namespace lumivane::e2e {
namespace {

// Each X client started here, whether openbox, xdotool, the screenshot helper or the program, gets
// a copy of the test's environment with DISPLAY replaced. Forcing the xcb platform keeps Qt
// children from picking another platform plugin from the inherited environment.
QProcessEnvironment EnvFor(const QString& display) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", display);
  env.insert("QT_QPA_PLATFORM", "xcb");
  return env;
}

}  // namespace

QString LumivanePath() { return QStringLiteral(LUMIVANE_BINARY_DIR "/lumivane"); }

XSession::XSession(int width, int height) {
  if (QStandardPaths::findExecutable("Xvfb").isEmpty()) return;
  // -displayfd: Xvfb picks a free display and prints its number.
  xvfb_.setProcessChannelMode(QProcess::SeparateChannels);
  // With -displayfd 1, Xvfb chooses a free display and writes its number to its standard output,
  // which is read below; -noreset keeps the server from resetting when its last client
  // disconnects.
  xvfb_.start("Xvfb", {"-displayfd", "1", "-screen", "0", QStringLiteral("%1x%2x24").arg(width).arg(height),
                       "-nolisten", "tcp", "-noreset"});
  if (!xvfb_.waitForStarted(5000)) return;
  QByteArray number;
  QElapsedTimer t;
  t.start();
  // Reads in 200 ms slices until a full line arrives or 10 s pass; an output of "99\n" yields the
  // display ":99".
  while (!number.contains('\n') && t.elapsed() < 10000) {
    xvfb_.waitForReadyRead(200);
    number += xvfb_.readAllStandardOutput();
  }
  if (!number.contains('\n')) return;
  display_ = ":" + QString::fromLatin1(number.trimmed());
  wm_.setProcessEnvironment(EnvFor(display_));
  wm_.start("openbox", {"--sm-disable"});
  // The result is not checked, so a missing openbox still leaves ok() true.
  wm_.waitForStarted(5000);
  // Give the window manager a moment to take the screen.
  for (int i = 0; i < 50; ++i) {
    // Because of the i < 5 test, this makes at most five 100 ms waits while xdotool finds no
    // openbox window, then breaks whatever it finds.
    if (run("xdotool", {"search", "--class", "openbox"}).isEmpty() && i < 5)
      QThread::msleep(100);
    else
      break;
  }
  QThread::msleep(300);
}

// openbox is killed outright; Xvfb first gets SIGTERM and is killed only if it has not ended
// within 3 s.
XSession::~XSession() {
  wm_.kill();
  wm_.waitForFinished(2000);
  xvfb_.terminate();
  if (!xvfb_.waitForFinished(3000)) xvfb_.kill();
}

// On timeout the process is killed and whatever it printed before is returned; a program that
// fails to start yields an empty string.
QString XSession::run(const QString& program, const QStringList& args, int timeoutMs) const {
  QProcess p;
  p.setProcessEnvironment(EnvFor(display_));
  p.start(program, args);
  if (!p.waitForFinished(timeoutMs)) {
    p.kill();
    p.waitForFinished(1000);
  }
  return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// The do-while searches at least once, even with a timeout of 0; xdotool prints one decimal id per
// line, and the first one is taken.
std::optional<qulonglong> XSession::waitForWindow(const QString& titleRegex, int timeoutMs) const {
  QElapsedTimer t;
  t.start();
  do {
    const QStringList ids =
        run("xdotool", {"search", "--onlyvisible", "--name", titleRegex}).split('\n', Qt::SkipEmptyParts);
    if (!ids.isEmpty()) return ids.first().toULongLong();
    QThread::msleep(100);
  } while (t.elapsed() < timeoutMs);
  return std::nullopt;
}

QString XSession::windowTitle(qulonglong id) const {
  return run("xdotool", {"getwindowname", QString::number(id)}).trimmed();
}

bool XSession::waitForTitle(qulonglong id, const QString& suffix, int timeoutMs) const {
  QElapsedTimer t;
  t.start();
  do {
    if (windowTitle(id).endsWith(suffix)) return true;
    QThread::msleep(20);
  } while (t.elapsed() < timeoutMs);
  return false;
}

void XSession::click(qulonglong window, int x, int y) const {
  run("xdotool", {"windowactivate", "--sync", QString::number(window)});
  run("xdotool", {"mousemove", "--window", QString::number(window), QString::number(x), QString::number(y),
                  "click", "1"});
}

void XSession::key(qulonglong window, const QString& keys) const {
  run("xdotool", {"windowactivate", "--sync", QString::number(window)});
  run("xdotool", {"key", "--clearmodifiers", keys});
}

// The old file is removed first so that, if the helper fails, QImage gets no file and returns a
// null image rather than an earlier shot.
QImage XSession::screenshot(qulonglong window, const QString& saveAs) const {
  const QString folder = QStringLiteral(LUMIVANE_BINARY_DIR "/e2e-shots");
  QDir().mkpath(folder);
  const QString path = folder + "/" + saveAs + ".png";
  QFile::remove(path);
  run(QStringLiteral(E2E_XSHOT), {path, QString::number(window)});
  return QImage(path);
}

Lumivane::Lumivane(const XSession& x, const test::TempEnv& env) : x_(x), env_(env) {}

Lumivane::~Lumivane() { kill(); }

void Lumivane::start(const QStringList& args, const QString& workingFolder) {
  QProcessEnvironment env = EnvFor(x_.display());
  env.insert("XDG_CONFIG_HOME", env_.file("config"));
  env.insert("XDG_DATA_HOME", env_.file("data"));
  env.insert("XDG_RUNTIME_DIR", env_.file("runtime"));
  env.insert("SDL_AUDIODRIVER", qEnvironmentVariable("SDL_AUDIODRIVER", "dummy"));
  proc_.setProcessEnvironment(env);
  proc_.setProcessChannelMode(QProcess::MergedChannels);
  proc_.setWorkingDirectory(workingFolder);
  // As from a terminal, whatever the test runner ignores.
  proc_.setChildProcessModifier([] {
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
  });
  proc_.start(LumivanePath(), args);
  proc_.waitForStarted(5000);
}

// A process that never started counts as finished. running() calls this with 0 ms, which also
// makes QProcess notice an exit that has already happened.
bool Lumivane::waitForExit(int timeoutMs) {
  if (proc_.state() == QProcess::NotRunning) return true;
  const bool done = proc_.waitForFinished(timeoutMs);
  output_ += QString::fromLocal8Bit(proc_.readAll());
  return done;
}

// Drains the pipe until the program stops or 100 ms pass without data; the final readAll collects
// what was buffered when the process ended.
QString Lumivane::output() {
  // QProcess only reads the pipe when asked to wait.
  while (proc_.state() != QProcess::NotRunning && proc_.waitForReadyRead(100))
    output_ += QString::fromLocal8Bit(proc_.readAll());
  output_ += QString::fromLocal8Bit(proc_.readAll());
  return output_;
}

void Lumivane::kill() {
  if (proc_.state() == QProcess::NotRunning) return;
  proc_.kill();
  proc_.waitForFinished(3000);
}

void Lumivane::sendSignal(int signalNumber) const {
  if (proc_.state() != QProcess::NotRunning) ::kill(static_cast<pid_t>(proc_.processId()), signalNumber);
}

QString CopySamples(const test::TempEnv& env, const QStringList& names, const QString& sub) {
  const QString folder = env.path() + "/" + sub;
  QDir().mkpath(folder);
  for (const QString& n : names) QFile::copy(test::SourceDir() + "/samples/" + n, folder + "/" + n);
  return folder;
}

// Counting stops at limit; an empty image gives 0 and a single solid colour gives 1.
int DistinctColors(const QImage& image, int limit) {
  QSet<QRgb> colors;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      colors.insert(image.pixel(x, y));
      if (colors.size() >= limit) return limit;
    }
  return colors.size();
}

}  // namespace lumivane::e2e
