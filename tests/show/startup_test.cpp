/*
 * Table checks for the start-up decisions. They cover when a program named like a screen saver
 * quits on a preview or configure switch, and how slash switches become flags and an optional
 * delay. They also cover when a second copy is refused, and how a saved window place and state
 * become a geometry plan. Each test passes plain values to one function and compares the result
 * field by field.
 */
#include "show/startup.h"

#include <gtest/gtest.h>

#include "platform/core/single_instance.h"

namespace lumivane::show {
namespace {

// One row: the program path, its arguments, and the answer IsScreenSaverQuit must give.
struct SaverCase {
  const char* program;
  QStringList args;
  bool quits;
};

TEST(ScreenSaver, QuitsOnlyForPreviewAndConfigureUnderScrName) {
  // Only a program whose extension is .scr, in any letter case, can quit. It also needs a first
  // argument that names preview or configure after one leading character of any kind. The P and p
  // rows show that a one-character argument is matched with its case kept.
  const SaverCase cases[] = {
      {"/opt/lumivane.scr", {"/p", "1234"}, true},
      {"/opt/lumivane.SCR", {"/c"}, true},
      {"/opt/lumivane.Scr", {"/C:5678"}, true},
      {"/opt/lumivane.scr", {"/s"}, false},
      {"/opt/lumivane.scr", {}, false},
      {"/opt/lumivane.scr", {"P"}, true},  // one character: compared as it is
      {"/opt/lumivane.scr", {"p"}, false},
      {"/opt/lumivane.scr", {"-p"}, true},  // any first character
      {"/opt/lumivane", {"/p"}, false},
      {"/opt/lumivane.exe", {"/c"}, false},
      {"/opt/scr", {"/p"}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsScreenSaverQuit(QString::fromUtf8(c.program), c.args), c.quits)
        << c.program << " " << c.args.join(' ').toStdString();
}

// A flag is expected only when its switch appears. The delay stays empty unless /showdelay= is
// followed by a whole number that fits in 32 bits.
TEST(Switches, TableOfArguments) {
  struct Case {
    QStringList args;
    bool exit, full, start, monitor;
    std::optional<int> delay;
  };
  // Switch names match without regard to case, and a switch must stand alone: /exit=1 sets
  // nothing. /showdelay=200=3 gives nothing, because the value is all the text after the first "="
  // and that is not a number.
  const Case cases[] = {
      {{"/exit"}, true, false, false, false, {}},
      {{"/EXIT"}, true, false, false, false, {}},
      {{"/exit=1"}, false, false, false, false, {}},
      {{"/fullscr", "/start"}, false, true, true, false, {}},
      {{"/FoLdErMoNiToR"}, false, false, false, true, {}},
      {{"/SHOWDELAY=5000"}, false, false, false, false, 5000},
      {{"/showdelay=abc"}, false, false, false, false, {}},
      {{"/showdelay"}, false, false, false, false, {}},
      {{"/showdelay=0"}, false, false, false, false, 0},
      {{"/showdelay=-50"}, false, false, false, false, -50},
      {{"/showdelay=2147483648"}, false, false, false, false, {}},  // beyond 32 bits
      {{"/showdelay=200=3"}, false, false, false, false, {}},       // value after the first "="
      {{"/home/u/Pictures", "/start", "/showdelay=200", "/exit"}, true, false, true, false, 200},
      {{"/start"}, false, false, true, false, {}},  // the first argument counts too
      {{"/Ärger"}, false, false, false, false, {}},
  };
  for (const auto& c : cases) {
    const auto sw = ParseSwitches(c.args);
    // Labels every failing expectation below with this row's arguments.
    SCOPED_TRACE(c.args.join(' ').toStdString());
    EXPECT_EQ(sw.exitAtEnd, c.exit);
    EXPECT_EQ(sw.fullScreen, c.full);
    EXPECT_EQ(sw.start, c.start);
    EXPECT_EQ(sw.folderMonitor, c.monitor);
    EXPECT_EQ(sw.showDelay, c.delay);
  }
}

TEST(Switches, OnlyAsciiLettersAreLowered) {
  // A dotted capital I must not become "i" by locale rules.
  EXPECT_FALSE(ParseSwitches({QString::fromUtf8("/EXİT")}).exitAtEnd);
}

// A start is refused only when another copy holds the lock and the one-copy setting is on. An
// unavailable lock lets the program run either way.
TEST(SingleInstance, Decision) {
  using Lock = platform::SingleInstanceLock::Outcome;
  const struct {
    Lock lock;
    bool oneCopy;
    bool refused;
  } cases[] = {
      {Lock::Acquired, true, false},     {Lock::Acquired, false, false},
      {Lock::HeldByAnother, true, true}, {Lock::HeldByAnother, false, false},
      {Lock::Unavailable, true, false},  {Lock::Unavailable, false, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::RefuseSecondStart(c.lock, c.oneCopy), c.refused) << int(c.lock) << c.oneCopy;
}

TEST(Geometry, Plans) {
  struct Case {
    int l, t, w, h, state;
    bool apply, stateFirst;
  };
  // A plan is applied only when the width and the height are both non-zero. The state goes first
  // only for state 0, and the saved rectangle and state come through unchanged.
  const Case cases[] = {
      {10, 20, 800, 600, 0, true, true},  {10, 20, 800, 600, 2, true, false},
      {10, 20, 800, 600, 1, true, false}, {10, 20, 0, 600, 2, false, false},
      {10, 20, 800, 0, 0, false, false},
  };
  for (const auto& c : cases) {
    const auto plan = PlanGeometry(c.l, c.t, c.w, c.h, c.state);
    EXPECT_EQ(plan.apply, c.apply);
    if (!plan.apply) continue;
    EXPECT_EQ(plan.stateFirst, c.stateFirst);
    EXPECT_EQ(plan.bounds, QRect(c.l, c.t, c.w, c.h));
    EXPECT_EQ(plan.windowState, c.state);
  }
}

// A saved size larger than the desktop is cut to it; the place is kept
// (whether it is on the desktop is IsOffDesktop's question).
TEST(Geometry, SizeCutToTheDesktop) {
  const QRect desktop(-1920, 0, 3840, 1080);  // two screens, the second left of the first
  // Sizes larger than the desktop's 3840 by 1080 are cut to it. The x and y stay as saved, even at
  // -32768, 32767 in the last row.
  const std::pair<QRect, QRect> cases[] = {
      {{10, 20, 800, 600}, {10, 20, 800, 600}},
      {{0, 0, 32767, 32767}, {0, 0, 3840, 1080}},
      {{-1900, 5, 3840, 1080}, {-1900, 5, 3840, 1080}},
      {{-32768, 32767, 5000, 2000}, {-32768, 32767, 3840, 1080}},
  };
  for (const auto& [saved, planned] : cases)
    EXPECT_EQ(PlanGeometry(saved.x(), saved.y(), saved.width(), saved.height(), 0, desktop).bounds, planned);
  EXPECT_EQ(PlanGeometry(0, 0, 32767, 32767, 0).bounds, QRect(0, 0, 32767, 32767));  // no desktop known
}

TEST(Geometry, OffDesktop) {
  const QRect desktop(0, 0, 1920, 1080);
  struct Case {
    QRect frame;
    bool off;
  };
  // The frame is 800 wide. From -700 it ends at 100 and so is partly on the desktop, while from
  // -900 it ends at -100 and is off. Likewise, a top of -700 with height 600 ends at -100, which
  // is above the desktop.
  const Case cases[] = {
      {{100, 100, 800, 600}, false},
      {{1920, 100, 800, 600}, false},  // left edge at the desktop width is still on
      {{1921, 100, 800, 600}, true},   // right of every screen
      {{-900, 100, 800, 600}, true},   // left of every screen
      {{-700, 100, 800, 600}, false},  // partly visible
      {{100, 1200, 800, 600}, true},   // below
      {{100, -700, 800, 600}, true},   // above
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsOffDesktop(c.frame, desktop), c.off) << c.frame.x() << "," << c.frame.y();
}

}  // namespace
}  // namespace lumivane::show
