#pragma once

#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "support/temp_env.h"

namespace lumivane::e2e {

// A private X server (Xvfb) with a window manager (openbox), for one test
// program. Tests fail when it cannot start: a skipped end-to-end test
// would pass unseen.
class XSession {
 public:
  XSession(int width = 1280, int height = 800);
  ~XSession();
  bool ok() const { return !display_.isEmpty(); }
  QString display() const { return display_; }

  // Runs a program on this display and returns its standard output.
  QString run(const QString& program, const QStringList& args, int timeoutMs = 10000) const;

  // The id of the first visible window whose title matches the regular
  // expression, waiting up to timeoutMs; nullopt when none shows.
  std::optional<qulonglong> waitForWindow(const QString& titleRegex, int timeoutMs = 15000) const;
  // The window's title, or empty.
  QString windowTitle(qulonglong id) const;
  // Waits until the window's title ends with `suffix`.
  bool waitForTitle(qulonglong id, const QString& suffix, int timeoutMs) const;
  // Activates the window and clicks at a point of it.
  void click(qulonglong window, int x, int y) const;
  // Sends keys (xdotool names: "Right", "ctrl+Left", "space", "KP_Add").
  void key(qulonglong window, const QString& keys) const;
  // A screenshot of a window (0 = the whole screen), also saved under build/e2e-shots/.
  QImage screenshot(qulonglong window, const QString& saveAs) const;

 private:
  QProcess xvfb_;
  QProcess wm_;
  QString display_;
};

// The program under test, started with its own settings and runtime folders.
class Lumivane {
 public:
  Lumivane(const XSession& x, const test::TempEnv& env);
  ~Lumivane();
  // Starts the program; `workingFolder` empty: the test's own.
  void start(const QStringList& args, const QString& workingFolder = {});
  bool waitForExit(int timeoutMs);
  int exitCode() const { return proc_.exitCode(); }  // the signal's number after a CrashExit
  QProcess::ExitStatus exitStatus() const { return proc_.exitStatus(); }
  // QProcess learns of the program's end only when asked: ask.
  bool running() { return !waitForExit(0); }
  QString output();  // standard output and error so far
  void kill();
  void sendSignal(int signalNumber) const;
  qint64 pid() const { return proc_.processId(); }

 private:
  const XSession& x_;
  const test::TempEnv& env_;
  QProcess proc_;
  QString output_;
};

// Copies sample pictures (by name, from samples/) into a folder `sub` of the
// test's temporary environment; returns that folder.
QString CopySamples(const test::TempEnv& env, const QStringList& names, const QString& sub = "show");

// Number of distinct colours in an image: a blank window has very few.
int DistinctColors(const QImage& image, int limit = 100000);

// Path of the program under test.
QString LumivanePath();

}  // namespace lumivane::e2e
