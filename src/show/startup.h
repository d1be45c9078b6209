#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>

namespace lumivane::show {

// Under a program name ending in ".SCR" (any case), a first argument whose
// second character is "P" or "C" asks the program to quit before any show.
// args are the arguments after the program's own path.
bool IsScreenSaverQuit(const QString& programPath, const QStringList& args);

// Switches found among the arguments (the first one included).
struct CommandLineSwitches {
  bool exitAtEnd = false;        // "/exit"
  bool fullScreen = false;       // "/fullscr"
  bool start = false;            // "/start"
  bool folderMonitor = false;    // "/foldermonitor"
  std::optional<int> showDelay;  // "/showdelay=N", N a decimal integer
};
CommandLineSwitches ParseSwitches(const QStringList& args);

// Window placement from the saved geometry.
struct GeometryPlan {
  bool apply = false;       // a saved geometry exists (both sizes non-zero)
  bool stateFirst = false;  // set the state before the bounds (state normal)
  QRect bounds;             // left, top, width, height
  int windowState = 0;      // 0 normal, 1 minimised, 2 maximised
};
// The size is cut to the desktop's (all screens together), when one is
// known: a window larger than every screen only costs memory. Where the
// window then stands is IsOffDesktop's question.
GeometryPlan PlanGeometry(int left, int top, int width, int height, int windowState,
                          const QRect& desktop = QRect());

// Whether a window at `frame` lies outside the desktop (all screens together):
// right of it, left of it, above or below it.
bool IsOffDesktop(const QRect& frame, const QRect& desktop);

}  // namespace lumivane::show
