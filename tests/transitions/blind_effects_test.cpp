// The blinds, the uneven blinds and the expanding rectangles: which columns,
// rows and squares of the new picture a frame shows.
#include <gtest/gtest.h>

#include <string>

#include "effect_fixture.h"

namespace lumivane::transitions {
namespace {

using namespace testing;
using T = TIETransitionType;
using Rows = std::vector<std::string>;

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The frame's pixels along one axis, as letters (see Picture), for a frame
// made of full-height slats (along x) or full-width slats (along y); fails
// when a slat does not run the whole frame.
std::string Slats(const Bitmap& frame, bool along_x) {
  const Rows rows = Picture(frame);
  std::string line;
  if (along_x) {
    line = rows[0];
    for (const std::string& row : rows) EXPECT_EQ(row, line) << "a slat ends inside the frame";
  } else {
    for (const std::string& row : rows) {
      EXPECT_EQ(row, std::string(row.size(), row[0])) << "a slat ends inside the frame";
      line += row[0];
    }
  }
  return line;
}

// One frame drawn on a fresh run: the source first, then `step`.
struct Case {
  T type;
  int w, h;
  bool alternative;
  int step;
  std::string slats;
};

void ExpectSlats(const Case& c, bool along_x) {
  EffectRig rig(c.type, CodedSource(c.w, c.h), CodedTarget(c.w, c.h), c.alternative);
  rig.Frame(0);
  EXPECT_EQ(Slats(rig.Frame(c.step), along_x), c.slats)
      << int(c.type) << " " << c.w << "x" << c.h << " alternative " << c.alternative << " at " << c.step;
}

TEST(BlindsTest, SlatsOpenAboutTheirCentreLines) {
  const Case cases[] = {
      // 12 x 40: N = 40 div 40 + 1 = 2, centres at 2, 6 and 10; at step 512
      // each slat is 2 * MulDiv(2, 512, 1024) = 2 wide.
      {T::iettVerticalBlinds, 12, 40, false, 512, "STTSSTTSSTTS"},
      // MulDiv rounds halves away from zero: 2 * 256 / 1024 = 0.5 opens the
      // slats by one pixel each side, 0.498 at step 255 not at all.
      {T::iettVerticalBlinds, 12, 40, false, 256, "STTSSTTSSTTS"},
      {T::iettVerticalBlinds, 12, 40, false, 255, "SSSSSSSSSSSS"},
      // A slat whose centre lies past the edge still opens into the frame
      // (centre 14: 14 - 2 < 13), and at the last step they all meet.
      {T::iettVerticalBlinds, 13, 40, false, 700, "STTSSTTSSTTSS"},
      {T::iettVerticalBlinds, 13, 40, false, 1024, "TTTTTTTTTTTTT"},
      // The alternative style: N = 40 div 16 + 1 = 3, centres 3 and 9.
      {T::iettVerticalBlinds, 12, 40, true, 512, "STTTTSSTTTTS"},
      // The pitch comes from the height, for the vertical blinds too.
      {T::iettVerticalBlinds, 80, 40, false, 512, Repeat("STTS", 20)},
      {T::iettVerticalBlinds, 40, 80, false, 512, Repeat("STTTTS", 6) + "STTT"},
      {T::iettVerticalBlinds, 40, 12, false, 511, Repeat("S", 40)},
      {T::iettVerticalBlinds, 40, 12, false, 512, Repeat("T", 40)},
  };
  for (const Case& c : cases) ExpectSlats(c, true);
  const Case horizontal[] = {
      {T::iettHorizontalBlinds, 6, 40, false, 512, Repeat("STTS", 10)},
      {T::iettHorizontalBlinds, 6, 40, true, 512, Repeat("STTTTS", 6) + "STTT"},
      {T::iettHorizontalBlinds, 6, 40, false, 255, Repeat("S", 40)},
      {T::iettHorizontalBlinds, 3, 41, false, 1024, Repeat("T", 41)},
  };
  for (const Case& c : horizontal) ExpectSlats(c, false);
}

TEST(UnevenBlindsTest, SpacingAndWidthGrowWithTheStep) {
  const Case across[] = {
      // 16 x 4 at step 256: spacing X = 4, width MulDiv(4, 256, 1024) = 1.
      {T::iettUnevenBlindsFromLeft, 16, 4, false, 256, "TSSSTSSSTSSSTSSS"},
      {T::iettUnevenBlindsFromRight, 16, 4, false, 256, "SSSTSSSTSSSTSSST"},
      // Step 512: spacing 8, width 4.
      {T::iettUnevenBlindsFromLeft, 16, 4, false, 512, "TTTTSSSSTTTTSSSS"},
      {T::iettUnevenBlindsFromRight, 16, 4, false, 512, "SSSSTTTTSSSSTTTT"},
      // The slats start at the side the blinds come from: 11 wide, spacing 3.
      {T::iettUnevenBlindsFromLeft, 11, 2, false, 300, "TSSTSSTSSTS"},
      {T::iettUnevenBlindsFromRight, 11, 2, false, 300, "STSSTSSTSST"},
      // The left and right blinds space by the progressed width also when
      // the height is the longer side: on 4 x 16 at step 512 X = 2.
      {T::iettUnevenBlindsFromLeft, 4, 16, false, 512, "TSTS"},
      // No spacing yet (X = Round(0.48) = 0): nothing, and no endless loop.
      {T::iettUnevenBlindsFromLeft, 16, 4, false, 31, Repeat("S", 16)},
      {T::iettUnevenBlindsFromRight, 16, 4, false, 31, Repeat("S", 16)},
      // The routines do not read the alternative style (only the run's
      // timing does).
      {T::iettUnevenBlindsFromRight, 16, 4, true, 512, "SSSSTTTTSSSSTTTT"},
      {T::iettUnevenBlindsFromLeft, 16, 4, false, 1024, Repeat("T", 16)},
      {T::iettUnevenBlindsFromRight, 13, 5, false, 1024, Repeat("T", 13)},
  };
  for (const Case& c : across) ExpectSlats(c, true);
  const Case down[] = {
      {T::iettUnevenBlindsFromTop, 4, 16, false, 256, "TSSSTSSSTSSSTSSS"},
      {T::iettUnevenBlindsFromBottom, 4, 16, false, 512, "SSSSTTTTSSSSTTTT"},
      {T::iettUnevenBlindsFromTop, 2, 11, false, 300, "TSSTSSTSSTS"},
      {T::iettUnevenBlindsFromBottom, 2, 11, false, 300, "STSSTSSTSST"},
      // Spaced by the progressed height: on 16 x 4 at step 512 Y = 2.
      {T::iettUnevenBlindsFromTop, 16, 4, false, 512, "TSTS"},
      {T::iettUnevenBlindsFromBottom, 4, 16, false, 31, Repeat("S", 16)},
      {T::iettUnevenBlindsFromBottom, 5, 13, false, 1024, Repeat("T", 13)},
  };
  for (const Case& c : down) ExpectSlats(c, false);
}

TEST(UnevenBlindsTest, EarlierSlatsStay) {
  EffectRig rig(T::iettUnevenBlindsFromLeft, CodedSource(16, 4), CodedTarget(16, 4));
  // Columns 0, 4, 8, 12 at step 256, then 0-3 and 8-11 at step 512.
  rig.Walk({0, 256, 512});
  EXPECT_EQ(Slats(rig.engine.CurrentView(), true), "TTTTTSSSTTTTTSSS");
  // A new run starts from the source again.
  EXPECT_EQ(Slats(rig.Frame(0), true), Repeat("S", 16));
}

TEST(ExpandingRectanglesTest, SquaresGrowAboutTheirCentres) {
  struct Square {
    int w, h;
    bool alternative;
    int step;
    // Which columns and which rows the squares cover: a pixel shows the
    // target when both its column and its row are covered.
    std::string columns, rows;
  };
  const Square cases[] = {
      // 20 x 20: N = 20 div 10 + 1 = 3, centres 3, 9, 15 and 21 (21 - 3 <
      // 20); at step 512 the half side is Round(1.5) = 2.
      {20, 20, false, 512, "STTTTSSTTTTSSTTTTSST", "STTTTSSTTTTSSTTTTSST"},
      // N from the shorter side: 30 x 12 gives N = 2, and the centres run
      // on to 30 across (30 - 2 < 30) and to 10 down.
      {30, 12, false, 512, Repeat("STTS", 7) + "ST", "STTSSTTSSTTS"},
      // The alternative style halves N: 20 div 20 + 1 = 2.
      {20, 20, true, 512, Repeat("STTS", 5), Repeat("STTS", 5)},
      {20, 20, false, 170, Repeat("S", 20), Repeat("S", 20)},  // MulDiv(3, 170, 1024) = 0
      {20, 20, false, 171, "SSTTSSSSTTSSSSTTSSSS", "SSTTSSSSTTSSSSTTSSSS"},
  };
  for (const Square& c : cases) {
    EffectRig rig(T::iettExpandingRectangles, CodedSource(c.w, c.h), CodedTarget(c.w, c.h), c.alternative);
    rig.Frame(0);
    Rows expected;
    for (int y = 0; y < c.h; ++y) {
      std::string row;
      for (int x = 0; x < c.w; ++x)
        row += c.columns[size_t(x)] == 'T' && c.rows[size_t(y)] == 'T' ? 'T' : 'S';
      expected.push_back(row);
    }
    EXPECT_EQ(Picture(rig.Frame(c.step)), expected)
        << c.w << "x" << c.h << " alternative " << c.alternative << " at " << c.step;
  }
}

TEST(BlindsTest, TheLastStepShowsTheWholeTarget) {
  const T types[] = {T::iettHorizontalBlinds,      T::iettVerticalBlinds,      T::iettUnevenBlindsFromLeft,
                     T::iettUnevenBlindsFromRight, T::iettUnevenBlindsFromTop, T::iettUnevenBlindsFromBottom,
                     T::iettExpandingRectangles};
  const std::pair<int, int> sizes[] = {{1, 1}, {7, 5}, {5, 7}, {41, 81}, {81, 41}, {100, 3}, {3, 100}};
  for (T type : types)
    for (auto [w, h] : sizes)
      for (bool alternative : {false, true}) {
        EffectRig rig(type, CodedSource(w, h), CodedTarget(w, h), alternative);
        rig.Frame(0);
        EXPECT_EQ(Picture(rig.Frame(1024)), Picture(CodedTarget(w, h)))
            << int(type) << " " << w << "x" << h << " alternative " << alternative;
      }
}

}  // namespace
}  // namespace lumivane::transitions
