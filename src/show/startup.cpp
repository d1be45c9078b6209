/*
 * Reads start-up facts from the command line and the saved window geometry: whether a screen-saver
 * call means quit, which switches are set, how the window is placed and whether a frame lies off
 * the desktop. Every function is free of state; IsOffDesktop is the check for where a window
 * placed by PlanGeometry's plan stands.
 */
#include "show/startup.h"

#include <algorithm>

namespace lumivane::show {
namespace {

// Only the letters A to Z are lowered; other characters stay as they are.
QString LowerAsciiLetters(QString s) {
  for (QChar& c : s)
    if (c >= 'A' && c <= 'Z') c = QChar(c.unicode() + ('a' - 'A'));
  return s;
}

}  // namespace

bool IsScreenSaverQuit(const QString& programPath, const QStringList& args) {
  if (!programPath.toUpper().endsWith(QLatin1String(".SCR"))) return false;
  if (args.isEmpty()) return false;
  QString first = args.first();
  // The second character is upper-cased, so "/p" and "/c" quit and "/s" does not; an argument of
  // one character is compared as it stands.
  if (first.size() > 1) first = first.mid(1, 1).toUpper();
  return first == QLatin1String("P") || first == QLatin1String("C");
}

CommandLineSwitches ParseSwitches(const QStringList& args) {
  CommandLineSwitches out;
  for (const QString& arg : args) {
    const QString s = LowerAsciiLetters(arg);
    const qsizetype eq = s.indexOf('=');
    // The key keeps its '=', so only "/showdelay=..." matches; a later switch overrides an earlier
    // one, and a value that is not a number keeps the earlier value.
    const QString key = eq < 0 ? QString() : s.left(eq + 1);
    const QString value = eq < 0 ? s : s.mid(eq + 1);
    if (s == QLatin1String("/exit")) out.exitAtEnd = true;
    if (s == QLatin1String("/fullscr")) out.fullScreen = true;
    if (s == QLatin1String("/start")) out.start = true;
    if (key == QLatin1String("/showdelay=")) {
      // Any whole number is taken, 0 and below too: the slide timer keeps
      // to its own shortest interval.
      bool ok = false;
      const int ms = value.toInt(&ok, 10);
      if (ok) out.showDelay = ms;
    }
    if (s == QLatin1String("/foldermonitor")) out.folderMonitor = true;
  }
  return out;
}

GeometryPlan PlanGeometry(int left, int top, int width, int height, int windowState, const QRect& desktop) {
  GeometryPlan plan;
  // Either size 0 means no saved geometry, and the plan keeps apply false.
  if (width == 0 || height == 0) return plan;
  plan.apply = true;
  if (!desktop.isEmpty()) {
    // Only the size is cut: 3000×1200 on a 1920×1080 desktop becomes 1920×1080, left and top
    // unchanged.
    width = std::min(width, desktop.width());
    height = std::min(height, desktop.height());
  }
  plan.bounds = QRect(left, top, width, height);
  plan.windowState = windowState;
  plan.stateFirst = windowState == 0;
  return plan;
}

bool IsOffDesktop(const QRect& frame, const QRect& desktop) {
  // The comparisons are strict, so a frame touching an edge counts as on: with a 1920×1080 desktop
  // at 0,0, x 1920 is on and 1921 is off.
  return frame.x() > desktop.x() + desktop.width() || frame.x() + frame.width() < desktop.x() ||
         frame.y() > desktop.y() + desktop.height() || frame.y() + frame.height() < desktop.y();
}

}  // namespace lumivane::show
