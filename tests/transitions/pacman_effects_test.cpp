// The pac-man effects: which row is eaten at a step and which way, the
// figure's head and mouth, the mouth's phases as the clock goes on, the dots
// ahead of the mouth, and the frames that must show the whole target.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "effect_fixture.h"
#include "platform/core/tick_clock.h"

namespace lumivane::transitions {
namespace {

using namespace testing;
using platform::ManualTickClock;
using T = TIETransitionType;

// What column x shows over rows [top, bottom): 'T' target throughout, 'S'
// source throughout, '+' both.
char Column(const std::vector<std::string>& picture, int x, int top, int bottom) {
  bool target = false, source = false;
  for (int y = top; y < bottom && y < int(picture.size()); ++y) {
    (picture[size_t(y)][size_t(x)] == 'T' ? target : source) = true;
  }
  return target && source ? '+' : target ? 'T' : 'S';
}

// The first fault of a row band [top, bottom) whose figure's head is at x,
// half a row high, facing right or left: the eaten side shows the target
// in every column, the head's column is bitten by the mouth, and beyond the
// head only the source shows (no dots here). Empty when none.
std::string BandFault(const std::vector<std::string>& picture, int top, int bottom, int x, int half,
                      bool leftward) {
  const int W = int(picture[0].size());
  for (int c = 0; c < W; ++c) {
    const bool eaten = leftward ? c >= x : c < x;
    const bool ahead = leftward ? c < x - half : c >= x + half;
    const char got = Column(picture, c, top, bottom);
    if ((eaten && got != 'T') || (ahead && got != 'S'))
      return "column " + std::to_string(c) + " shows " + got;
  }
  const char head = Column(picture, leftward ? x - 1 : x, top, bottom);
  if (head != '+') return std::string("no mouth in the head's column: ") + head;
  return {};
}

std::string Rows(const std::vector<std::string>& picture, int top, int bottom, char c) {
  for (int y = top; y < bottom; ++y)
    if (picture[size_t(y)].find_first_not_of(c) != std::string::npos) return "row " + std::to_string(y);
  return {};
}

struct Band {
  int top, bottom, x, half;
  bool leftward;
};

TEST(PacmanTest, RowsOneAfterAnotherAndAllAtOnce) {
  // Without dots (the alternative style). Row height H div rows + 1; a
  // row's figure is at W * (Step - i * Slice) / Slice one after another,
  // W * Step / 1024 all at once; odd rows (and the rows from the right) run
  // leftward, from W - HeadX. One after another, the rows above the active
  // one are eaten and the rows below untouched.
  struct Case {
    T type;
    int w, h, step;
    std::vector<Band> bands;
    int eaten_above, untouched_from;
  } cases[] = {
      // One row 23 high: the head at 18 of 60 (Step 300).
      {T::iettPacmanFromLeft, 60, 22, 300, {{0, 22, 18, 11, false}}, 0, 22},
      {T::iettPacmanFromRight, 60, 22, 300, {{0, 22, 42, 11, true}}, 0, 22},
      // Three rows of 12, slices of 341: row 0 at 35 (Step 200), row 1 at
      // 60 - 28 leftward (Step 500), row 2 at 38 (Step 900).
      {T::iettPacman3Row, 60, 33, 200, {{0, 12, 35, 6, false}}, 0, 13},
      {T::iettPacman3Row, 60, 33, 500, {{12, 24, 32, 6, true}}, 12, 25},
      {T::iettPacman3Row, 60, 33, 900, {{24, 33, 38, 6, false}}, 24, 33},
      // Four rows of 8 (slices of 256): row 3 leftward at 60 - 30.
      {T::iettPacman4Row, 60, 31, 896, {{24, 31, 30, 4, true}}, 24, 31},
      // Two rows of 12 at once, the head at 30: rightward, then leftward.
      {T::iettPacman2SimRow, 60, 22, 512, {{0, 12, 30, 6, false}, {13, 22, 30, 6, true}}, 0, 22},
      // Four rows of 6 at once, the head at 15 (Step 256).
      {T::iettPacman4SimRow,
       60,
       20,
       256,
       {{0, 6, 15, 3, false}, {7, 12, 45, 3, true}, {13, 18, 15, 3, false}},
       0,
       20},
  };
  for (const Case& c : cases) {
    ManualTickClock clock;
    EffectRig rig(c.type, CodedSource(c.w, c.h), CodedTarget(c.w, c.h), true, clock);
    rig.Frame(0);
    const std::vector<std::string> picture = Picture(rig.Frame(c.step));
    const std::string at = std::to_string(int(c.type)) + " step " + std::to_string(c.step);
    EXPECT_EQ(Rows(picture, 0, c.eaten_above, 'T'), "") << at;
    EXPECT_EQ(Rows(picture, c.untouched_from, c.h, 'S'), "") << at;
    for (const Band& b : c.bands)
      EXPECT_EQ(BandFault(picture, b.top, b.bottom, b.x, b.half, b.leftward), "") << at << " band " << b.top;
  }
}

TEST(PacmanTest, EveryRowIsEatenByTheLastFrame) {
  // The last row stays active to the end: with three rows its head passes
  // the far edge (W * 342 / 341). Dots or none, the last frame is the target.
  for (int n = int(T::iettPacmanFromLeft); n <= int(T::iettPacman6SimRow); ++n) {
    for (bool alternative : {false, true}) {
      ManualTickClock clock;
      EffectRig rig(T(n), CodedSource(37, 23), CodedTarget(37, 23), alternative, clock);
      EXPECT_TRUE(AllTarget(Picture(rig.RunTo(1024)))) << n << " " << alternative;
      rig.Frame(0);
      EXPECT_TRUE(AllTarget(Picture(rig.Frame(1024)))) << n << " " << alternative;
    }
  }
}

TEST(PacmanTest, EachFrameStartsFromTheSource) {
  // A run's frame is the frame drawn at once: nothing of the figures, mouths
  // and dots of earlier frames stays.
  for (T type : {T::iettPacmanFromRight, T::iettPacman4Row, T::iettPacman6SimRow}) {
    ManualTickClock clock;
    EffectRig walked(type, CodedSource(90, 40), CodedTarget(90, 40), false, clock);
    EffectRig jumped(type, CodedSource(90, 40), CodedTarget(90, 40), false, clock);
    jumped.Frame(0);
    EXPECT_EQ(FrameDifference(walked.RunTo(700), jumped.Frame(700)), "") << int(type);
  }
}

// How many pixels of column 42 the mouth leaves showing the source, in a
// 60 x 31 frame at step 512 (one row 32 high, head at 30, mouth tip at 46):
// rows 8 to 24 lie within the head.
int MouthGap(const Bitmap& frame) {
  const std::vector<std::string> picture = Picture(frame);
  int gap = 0;
  for (int y = 8; y <= 24; ++y) gap += picture[size_t(y)][42] == 'S';
  return gap;
}

TEST(PacmanTest, MouthChompsWithTheClock) {
  // Wide open on the first frame; then one phase further per frame once
  // more than 100 ms went by: wide, half, almost shut, half, wide.
  ManualTickClock clock(5000);
  EffectRig rig(T::iettPacmanFromLeft, CodedSource(60, 31), CodedTarget(60, 31), true, clock);
  rig.Frame(0);
  const int wide = MouthGap(rig.Frame(512));
  clock.Advance(60);
  EXPECT_EQ(MouthGap(rig.Frame(512)), wide);
  clock.Advance(40);  // 100 ms: not yet
  EXPECT_EQ(MouthGap(rig.Frame(512)), wide);
  clock.Advance(1);
  const int half = MouthGap(rig.Frame(512));
  clock.Advance(5000);  // one phase a frame, however long the frame took
  const int shut = MouthGap(rig.Frame(512));
  clock.Advance(101);
  EXPECT_EQ(MouthGap(rig.Frame(512)), half);
  clock.Advance(101);
  EXPECT_EQ(MouthGap(rig.Frame(512)), wide);
  EXPECT_GT(wide, half);
  EXPECT_GT(half, shut);
  // Wide open, the mouth takes the whole column; almost shut, at most a
  // pixel or two.
  EXPECT_EQ(wide, 17);
  EXPECT_LE(shut, 2);

  // A new transition opens the mouth wide again.
  clock.Advance(150);
  rig.Frame(512);
  EXPECT_NE(MouthGap(rig.engine.CurrentView()), wide);
  rig.Frame(0);
  EXPECT_EQ(MouthGap(rig.Frame(512)), wide);
}

TEST(PacmanTest, MouthKeepsItsPaceWhenTheTickCountWraps) {
  // The time since the last change counts, not the tick values: neither an
  // early change just before the count wraps nor a mouth that stops after.
  struct Case {
    uint32_t start, first, second;  // ms to each of two frames after the first
    bool first_changes, second_changes;
  } cases[] = {
      {0xFFFFFFC0u, 10, 100, false, true},  // 100 ms later wraps
      {0xFFFFFF80u, 150, 50, true, false},  // the change itself wraps
  };
  for (const Case& c : cases) {
    ManualTickClock clock(c.start);
    EffectRig rig(T::iettPacmanFromLeft, CodedSource(60, 31), CodedTarget(60, 31), true, clock);
    rig.Frame(0);
    const int wide = MouthGap(rig.Frame(512));
    clock.Advance(c.first);
    const int first = MouthGap(rig.Frame(512));
    EXPECT_EQ(first != wide, c.first_changes) << c.start;
    clock.Advance(c.second);
    EXPECT_EQ(MouthGap(rig.Frame(512)) != first, c.second_changes) << c.start;
  }
}

// The columns of row y that show the target at or beyond column `from`.
std::set<int> TargetColumns(const Bitmap& frame, int y, int from, int to) {
  std::set<int> xs;
  for (int x = from; x < to; ++x)
    if (Decode(frame.Pixel(x, y)).picture == 'T') xs.insert(x);
  return xs;
}

TEST(PacmanTest, DotsLieAheadOfTheMouthOnly) {
  // 100 x 14: one row 15 high, so dots of radius 1 on row 7, every 10
  // pixels from 5: each covers the two columns d - 1 and d. At step 256 the
  // head is at 25 (tip 32) from the left, at 75 (tip 68) from the right.
  struct Case {
    T type;
    bool alternative;
    int from, to;
    std::set<int> dots;
  } cases[] = {
      {T::iettPacmanFromLeft, false, 32, 100, {34, 35, 44, 45, 54, 55, 64, 65, 74, 75, 84, 85, 94, 95}},
      {T::iettPacmanFromRight, false, 0, 68, {4, 5, 14, 15, 24, 25, 34, 35, 44, 45, 54, 55, 64, 65}},
      {T::iettPacmanFromLeft, true, 32, 100, {}},
      {T::iettPacmanFromRight, true, 0, 68, {}},
  };
  for (const Case& c : cases) {
    ManualTickClock clock;
    EffectRig rig(c.type, CodedSource(100, 14), CodedTarget(100, 14), c.alternative, clock);
    rig.Frame(0);
    const Bitmap& frame = rig.Frame(256);
    for (int y : {6, 7}) EXPECT_EQ(TargetColumns(frame, y, c.from, c.to), c.dots) << int(c.type) << " " << y;
    EXPECT_EQ(TargetColumns(frame, 8, c.from, c.to), std::set<int>{}) << int(c.type);
    EXPECT_EQ(TargetColumns(frame, 5, c.from, c.to), std::set<int>{}) << int(c.type);
  }
}

TEST(PacmanTest, DotsSpreadAtLeastThreeRadiiApart) {
  // A tall row on a narrow frame: 40 x 59 gives a row 60 high, dots of
  // radius 5 on row 30, 15 apart (W div 10 is only 4): at 7, 22 and 37.
  ManualTickClock clock;
  EffectRig rig(T::iettPacmanFromLeft, CodedSource(40, 59), CodedTarget(40, 59), false, clock);
  rig.Frame(0);
  const Bitmap& frame = rig.Frame(1);  // head at 0, tip at 30
  EXPECT_EQ(TargetColumns(frame, 30, 31, 40), (std::set<int>{32, 33, 34, 35, 36, 37, 38, 39}));
  EXPECT_EQ(TargetColumns(frame, 30, 20, 26), std::set<int>{});
}

}  // namespace
}  // namespace lumivane::transitions
