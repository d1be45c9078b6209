// The bar, crisscross, shred and speckle effects, their region builders, and
// the diagonal wipes, diagonal sweeps and expanding triangles.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "effect_fixture.h"
#include "platform/raster/arith.h"
#include "transitions/effect_regions.h"

namespace lumivane::transitions {
namespace {

using platform::raster::EngineRandom;
using platform::raster::PixelFromColor;
using namespace testing;
using T = TIETransitionType;
using Rows = std::vector<std::string>;

// A region as rows of '#' (inside) and '.' over a w x h picture.
Rows Mask(const std::optional<Region>& region, int w, int h) {
  Rows rows(size_t(h), std::string(size_t(w), '.'));
  if (!region) return rows;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (region->Contains(x, y)) rows[size_t(y)][size_t(x)] = '#';
  return rows;
}

TEST(BarsRegionTest, EvenBarsThenOddBarsByMode) {
  struct Case {
    int R, C, rowMode, columnMode;
    Rows mask;  // 8 x 6 with bars 3 thick (divisor 3)
  };
  const Case cases[] = {
      // Rows, first phase: the even bars (tops 0, 6) travel R.
      {4, 0, 2, 0, {"####....", "####....", "####....", "........", "........", "........"}},
      {3, 0, 1, 0, {".....###", ".....###", ".....###", "........", "........", "........"}},
      {3, 0, 4, 0, {"###.....", "###.....", "###.....", "........", "........", "........"}},
      {3, 0, 5, 0, {".....###", ".....###", ".....###", "........", "........", "........"}},
      // Mode 3: even bars from the right and odd ones from the left at once.
      {2, 0, 3, 0, {"......##", "......##", "......##", "##......", "##......", "##......"}},
      // Second phase (R > W): the even bar stands whole, the odd one comes
      // in by R - W from its own side.
      {12, 0, 4, 0, {"########", "########", "########", "....####", "....####", "....####"}},
      {12, 0, 5, 0, {"########", "########", "########", "####....", "####....", "####...."}},
      {12, 0, 1, 0, {"########", "########", "########", "....####", "....####", "....####"}},
      {12, 0, 2, 0, {"########", "########", "########", "####....", "####....", "####...."}},
      {16, 0, 1, 0, Rows(6, "########")},
      // Columns, the same across: even columns (lefts 0, 6) first.
      {0, 4, 0, 2, {"###...##", "###...##", "###...##", "###...##", "........", "........"}},
      {0, 2, 0, 1, {"........", "........", "........", "........", "###...##", "###...##"}},
      {0, 2, 0, 3, {"...###..", "...###..", "........", "........", "###...##", "###...##"}},
      {0, 9, 0, 5, {"########", "########", "########", "###...##", "###...##", "###...##"}},
      {0, 9, 0, 4, {"###...##", "###...##", "###...##", "########", "########", "########"}},
      // Both at once.
      {4, 4, 2, 2, {"####..##", "####..##", "####..##", "###...##", "........", "........"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Mask(CreateBarsRegion(c.R, c.C, 8, 6, c.rowMode, c.columnMode, 3), 8, 6), c.mask)
        << c.R << "," << c.C << " modes " << c.rowMode << "," << c.columnMode;
}

TEST(BarsRegionTest, NoModesGiveNoRegion) {
  EXPECT_FALSE(CreateBarsRegion(5, 5, 8, 6, 0, 0, 3).has_value());
  // A picture smaller than the divisor still gets bars, one pixel thick.
  EXPECT_EQ(Mask(CreateBarsRegion(4, 0, 4, 4, 2, 0, 50), 4, 4), (Rows{"####", "....", "####", "...."}));
}

TEST(BarsEffectTest, FramesOfEachMode) {
  struct Case {
    T type;
    std::vector<int> steps;
    Rows picture;  // 8 x 8: bars one pixel thick; X = Y = 2, 4, 6 at 256, 512, 768
  };
  const Rows evenRows{"TTTTTTTT", "SSSSSSSS", "TTTTTTTT", "SSSSSSSS",
                      "TTTTTTTT", "SSSSSSSS", "TTTTTTTT", "SSSSSSSS"};
  const Case cases[] = {
      {T::iettBarsInFromLeft, {0, 512}, evenRows},
      {T::iettBarsInFromLeft,
       {0, 512, 768},
       {"TTTTTTTT", "TTTTSSSS", "TTTTTTTT", "TTTTSSSS", "TTTTTTTT", "TTTTSSSS", "TTTTTTTT", "TTTTSSSS"}},
      {T::iettBarsInFromRight,
       {0, 768},
       {"TTTTTTTT", "SSSSTTTT", "TTTTTTTT", "SSSSTTTT", "TTTTTTTT", "SSSSTTTT", "TTTTTTTT", "SSSSTTTT"}},
      {T::iettBarsLeftThenRight,
       {0, 256},
       {"TTTTSSSS", "SSSSSSSS", "TTTTSSSS", "SSSSSSSS", "TTTTSSSS", "SSSSSSSS", "TTTTSSSS", "SSSSSSSS"}},
      {T::iettBarsLeftThenRight,
       {0, 256, 768},
       {"TTTTTTTT", "SSSSTTTT", "TTTTTTTT", "SSSSTTTT", "TTTTTTTT", "SSSSTTTT", "TTTTTTTT", "SSSSTTTT"}},
      {T::iettBarsRightThenLeft,
       {0, 768},
       {"TTTTTTTT", "TTTTSSSS", "TTTTTTTT", "TTTTSSSS", "TTTTTTTT", "TTTTSSSS", "TTTTTTTT", "TTTTSSSS"}},
      {T::iettBarsFromBothSides,
       {0, 256},
       {"SSSSSSTT", "TTSSSSSS", "SSSSSSTT", "TTSSSSSS", "SSSSSSTT", "TTSSSSSS", "SSSSSSTT", "TTSSSSSS"}},
      {T::iettBarsFromTop,
       {0, 256},
       {"TSTSTSTS", "TSTSTSTS", "TSTSTSTS", "TSTSTSTS", "SSSSSSSS", "SSSSSSSS", "SSSSSSSS", "SSSSSSSS"}},
      {T::iettBarsBottomThenTop,
       {0, 768},
       {"TTTTTTTT", "TTTTTTTT", "TTTTTTTT", "TTTTTTTT", "TSTSTSTS", "TSTSTSTS", "TSTSTSTS", "TSTSTSTS"}},
      {T::iettBarsFromTopAndBottom,
       {0, 256},
       {"STSTSTST", "STSTSTST", "SSSSSSSS", "SSSSSSSS", "SSSSSSSS", "SSSSSSSS", "TSTSTSTS", "TSTSTSTS"}},
      // Crisscross from the top left: rows from the left and columns from the top.
      {T::iettCrisscrossWipeFromTopLeft,
       {0, 256},
       {"TTTTTSTS", "TSTSTSTS", "TTTTTSTS", "TSTSTSTS", "TTTTSSSS", "SSSSSSSS", "TTTTSSSS", "SSSSSSSS"}},
      // With a mode 3 both directions run one phase: the columns from the top
      // bring only their even bars, and the rows complete the picture.
      {T::iettCrisscrossWipeFromLeftRightAndTop,
       {0, 512},
       {"TSTSTTTT", "TTTTTSTS", "TSTSTTTT", "TTTTTSTS", "SSSSTTTT", "TTTTSSSS", "SSSSTTTT", "TTTTSSSS"}},
      {T::iettCrisscrossWipeFromLeftRightAndTop, {0, 1024}, Rows(8, "TTTTTTTT")},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Walked(c.type, 8, 8, c.steps), c.picture) << int(c.type) << " at " << c.steps.back();
}

TEST(BarsEffectTest, AlternativeBarsAreFourTimesThicker) {
  // 24 x 24: divisor 12 gives bars 3 thick; at 512 the even bars are in.
  const Rows frame = Walked(T::iettBarsInFromLeft, 24, 24, {0, 512}, /*alternative=*/true);
  for (int y = 0; y < 24; ++y)
    EXPECT_EQ(frame[size_t(y)], std::string(24, (y / 3) % 2 == 0 ? 'T' : 'S')) << y;
}

TEST(BarsEffectTest, CrisscrossFromBottomLeftTopRightShowsWhereBothPatternsMeet) {
  // At 256 both patterns reach 4: bars from the right and bottom against
  // bars from the left and top; they meet only where an even row crosses an
  // even column in the other's half.
  EXPECT_EQ(
      Walked(T::iettCrisscrossWipeFromBottomLeftTopRight, 8, 8, {0, 256}),
      (Rows{"SSSSTSTS", "SSSSSSSS", "SSSSTSTS", "SSSSSSSS", "TSTSSSSS", "SSSSSSSS", "TSTSSSSS", "SSSSSSSS"}));
}

TEST(BarsEffectTest, PlainBarsAreAFiftiethOfTheShorterSidePlusOne) {
  // 320 x 160: bars 160 div 50 + 1 = 4 thick. At step 256 every reach (80,
  // 160, and the sides less them) is a multiple of 4 too, so every edge
  // between old and new lies on a multiple of 4, and the first bar of each
  // direction ends at 4.
  struct Case {
    int number;
    bool rows, columns;
  };
  std::vector<Case> cases;
  for (int n : {85, 86, 89, 90, 93}) cases.push_back({n, true, false});
  for (int n : {87, 88, 91, 92, 94}) cases.push_back({n, false, true});
  for (int n = 119; n <= 132; ++n) cases.push_back({n, true, true});
  for (const Case& c : cases) {
    const Rows frame = Walked(T(c.number), 320, 160, {256});
    std::set<int> across, along;  // edges between rows, between columns
    for (int y = 0; y < 160; ++y)
      for (int x = 0; x < 320; ++x) {
        if (y > 0 && frame[size_t(y)][size_t(x)] != frame[size_t(y - 1)][size_t(x)]) across.insert(y);
        if (x > 0 && frame[size_t(y)][size_t(x)] != frame[size_t(y)][size_t(x - 1)]) along.insert(x);
      }
    for (int e : across) EXPECT_EQ(e % 4, 0) << c.number << " edge below row " << e - 1;
    for (int e : along) EXPECT_EQ(e % 4, 0) << c.number << " edge right of column " << e - 1;
    if (c.rows) {
      EXPECT_TRUE(across.count(4)) << c.number;
    }
    if (c.columns) {
      EXPECT_TRUE(along.count(4)) << c.number;
    }
  }
}

TEST(BarsEffectTest, EveryBarAndCrisscrossCoversTheFrameAtTheEnd) {
  for (int n : {85,  86,  87,  88,  89,  90,  91,  92,  93,  94,  119, 120,
                121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 132})
    for (auto [w, h] : {std::pair{9, 7}, {7, 9}, {60, 26}})
      for (bool alternative : {false, true})
        EXPECT_TRUE(AllTarget(Walked(T(n), w, h, {0, 1024}, alternative)))
            << n << " " << w << "x" << h << " alternative " << alternative;
}

TEST(ShredRegionTest, StripsAndTheirSplitsWithoutJitter) {
  // Sides below 10 have no jitter (a tenth of the side is 0), so each strip
  // reaches exactly R. 8 x 7 with divisor 3: strips 3 thick, each 3 + 7 mod 3
  // = 4 high (rows), so the last one reaches the bottom edge.
  struct Case {
    int R, C, rowMode, columnMode;
    Rows mask;
  };
  const Case cases[] = {
      {3, 0, 1, 0, Rows(7, ".....###")},
      {3, 0, 2, 0, Rows(7, "###.....")},
      {5, 0, 3, 0, Rows(7, "..####..")},  // out from the vertical centre line, 2 each way
      {5, 0, 4, 0, Rows(7, "##....##")},  // in from both sides
      {0, 4, 0, 1, {"........", "........", "........", "########", "########", "########", "########"}},
      {0, 2, 0, 2, {"########", "########", "........", "........", "........", "........", "........"}},
      {0, 4, 0, 3, {"........", "########", "########", "########", "########", "........", "........"}},
      {0, 4, 0, 4, {"########", "########", "........", "........", "........", "########", "########"}},
  };
  for (const Case& c : cases) {
    EngineRandom random(1);
    EXPECT_EQ(Mask(CreateShredRegion(random, c.R, c.C, 8, 7, c.rowMode, c.columnMode, 3), 8, 7), c.mask)
        << c.R << "," << c.C << " modes " << c.rowMode << "," << c.columnMode;
  }
  EngineRandom random(1);
  EXPECT_FALSE(CreateShredRegion(random, 4, 4, 8, 7, 0, 0, 3).has_value());
  // A strip of no length (or a negative one) covers nothing.
  const std::optional<Region> none = CreateShredRegion(random, 0, 0, 8, 7, 1, 2, 3);
  ASSERT_TRUE(none.has_value());
  EXPECT_TRUE(none->empty());
}

TEST(ShredRegionTest, EachStripEndJittersByOneDrawInOrder) {
  // 40 x 20 with divisor 5: strips 5 thick, rows first (4 strips), then
  // columns (8 strips); each length is Random(2J) - J + reach.
  const int W = 40, H = 20, R = 12, C = 9;
  EngineRandom random(77), replay(77);
  const std::optional<Region> region = CreateShredRegion(random, R, C, W, H, 2, 1, 5);
  ASSERT_TRUE(region.has_value());
  std::vector<int> rowLength, columnLength;
  for (int top = 0; top < H; top += 5) rowLength.push_back(replay.Random(8) - 4 + R);
  for (int left = 0; left < W; left += 5) columnLength.push_back(replay.Random(4) - 2 + C);
  EXPECT_EQ(random.seed(), replay.seed());
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const bool inRow = x < rowLength[size_t(y / 5)];
      const bool inColumn = y >= H - columnLength[size_t(x / 5)];
      EXPECT_EQ(region->Contains(x, y), inRow || inColumn) << x << "," << y;
    }
  // Out to the reach minus a tenth of the side and up to the reach plus it.
  for (int L : rowLength) {
    EXPECT_GE(L, R - 4);
    EXPECT_LT(L, R + 4);
  }
}

TEST(ShredEffectTest, TheFrameKeepsTheLongestReachOfEachStrip) {
  // Shredded from Left on 40 x 4: strips one pixel high, each row a prefix
  // of the target at least as long as every earlier draw of it.
  EffectRig rig(T::iettShreddedFromLeft, CodedSource(40, 4), CodedTarget(40, 4));
  rig.engine.State().random.SetSeed(5);
  EngineRandom replay(5);
  std::vector<int> longest(4, 0);
  for (int step : {0, 200, 300, 400, 512}) {
    const Rows frame = Picture(rig.Frame(step));
    if (step == 0) continue;
    const int X = platform::raster::MulDiv(40, step, 1024);
    for (int y = 0; y < 4; ++y) {
      longest[size_t(y)] = std::max(longest[size_t(y)], replay.Random(8) - 4 + X);
      EXPECT_EQ(frame[size_t(y)], std::string(size_t(longest[size_t(y)]), 'T') +
                                      std::string(size_t(40 - longest[size_t(y)]), 'S'))
          << "step " << step << " row " << y;
    }
  }
  EXPECT_EQ(rig.engine.State().random.seed(), replay.seed());
}

TEST(ShredEffectTest, StripsAreTheThicknessPlusTheRemainderOfTheSide) {
  // 420 x 410, shredded from the left: strips 410 div 200 + 1 = 3 apart and
  // 3 + 410 mod 3 = 5 high. Rows 3k and 3k + 1 belong to strips k - 1 and k,
  // row 3k + 2 to strip k alone, so a row of the first pair reaches as far as
  // the farther of the rows 3k - 1 and 3k + 2. The same across for the
  // columns of 410 x 420 shredded from the top.
  for (bool rows : {true, false}) {
    const int w = rows ? 420 : 410, h = rows ? 410 : 420;
    EffectRig rig(rows ? T::iettShreddedFromLeft : T::iettShreddedFromTop, CodedSource(w, h),
                  CodedTarget(w, h));
    rig.engine.State().random.SetSeed(11);
    const Rows frame = Picture(rig.Frame(256));
    // How far each strip line reaches: the new picture from its edge on.
    const int lines = rows ? h : w, length = rows ? w : h;
    std::vector<int> reach(static_cast<size_t>(lines));
    for (int i = 0; i < lines; ++i) {
      auto at = [&](int j) { return rows ? frame[size_t(i)][size_t(j)] : frame[size_t(j)][size_t(i)]; };
      int r = 0;
      while (r < length && at(r) == 'T') ++r;
      for (int j = r; j < length; ++j) ASSERT_EQ(at(j), 'S') << i << " " << j;
      reach[size_t(i)] = r;
    }
    EXPECT_EQ(reach[0], reach[2]);
    EXPECT_EQ(reach[1], reach[2]);
    int overlaps = 0;
    for (int k = 1; 3 * k + 2 < lines; ++k) {
      const int longer = std::max(reach[size_t(3 * k - 1)], reach[size_t(3 * k + 2)]);
      EXPECT_EQ(reach[size_t(3 * k)], longer) << (rows ? "row " : "column ") << 3 * k;
      EXPECT_EQ(reach[size_t(3 * k + 1)], longer) << (rows ? "row " : "column ") << 3 * k + 1;
      overlaps += reach[size_t(3 * k - 1)] > reach[size_t(3 * k + 2)];
    }
    EXPECT_GT(overlaps, 10);  // the jitter makes the longer strip above show
  }
}

TEST(ShredEffectTest, EveryShredCoversTheFrameAtTheEnd) {
  for (int n = 95; n <= 112; ++n)
    for (auto [w, h] : {std::pair{8, 6}, {32, 46}, {300, 120}})
      for (bool alternative : {false, true})
        EXPECT_TRUE(AllTarget(Walked(T(n), w, h, {0, 300, 700, 1024}, alternative)))
            << n << " " << w << "x" << h << " alternative " << alternative;
}

TEST(ShredEffectTest, OddSidesSplitBelowTheMiddle) {
  // 9 x 7 (no jitter): the halves of a split strip are 4 and 3 long, so
  // out from the centre lines (4 and 3) the last column and row stay the
  // source, and in to them the centre column and row; the run's final copy
  // of the target closes them.
  Rows out = Rows(7, "TTTTTTTTT"), in = Rows(7, "TTTTTTTTT");
  out[6][8] = 'S';
  in[3][4] = 'S';
  EXPECT_EQ(Walked(T::iettShreddedFromCenter, 9, 7, {0, 1024}), out);
  EXPECT_EQ(Walked(T::iettShreddedToCenter, 9, 7, {0, 1024}), in);
}

TEST(SpeckleRegionTest, SpecksAheadOfTheBandByTheirOdds) {
  // 200 x 4 with divisor 4: zone 20 deep, specks 5 square, 4 slots, the
  // first 3 with odds 2 in i, the 4th with 1 in 4. Bands 5 high every 2 rows.
  const int W = 200, H = 4, R = 60;
  for (bool fromRight : {false, true}) {
    EngineRandom random(11), replay(11);
    const std::optional<Region> region = CreateSpeckleRegion(random, R, 0, W, H, fromRight ? 1 : 2, 0, 4);
    ASSERT_TRUE(region.has_value());
    std::vector<std::vector<bool>> speck;  // per band, per slot 1..4
    for (int top = 0; top < H; top += 2) {
      std::vector<bool> drawn(5, false);
      for (int i = 4; i >= 1; --i) {
        const int r = replay.Random(i);
        drawn[size_t(i)] = i <= 3 ? r <= 1 : r == 0;
      }
      speck.push_back(drawn);
    }
    EXPECT_EQ(random.seed(), replay.seed());
    for (int y = 0; y < H; ++y)
      for (int d = 0; d < W; ++d) {
        // d: the distance from the edge the band starts at.
        bool in = d < R;
        for (size_t band = 0; band < speck.size(); ++band) {
          const int top = int(band) * 2;
          if (y < top || y >= top + 5) continue;
          for (int i = 1; i <= 4; ++i)
            if (speck[band][size_t(i)] && d >= R + (i - 1) * 5 && d < R + i * 5) in = true;
        }
        const int x = fromRight ? W - 1 - d : d;
        EXPECT_EQ(region->Contains(x, y), in) << fromRight << " " << x << "," << y;
      }
  }
}

TEST(SpeckleRegionTest, NearSlotsAreAlwaysFilledAndTheLastStepHasNoSpecks) {
  EngineRandom random(3);
  // Slots 1 and 2 (5 pixels each) are always there: 20 pixels past the front
  // of 10 are target on every row.
  const std::optional<Region> region = CreateSpeckleRegion(random, 10, 0, 200, 6, 2, 0, 4);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 20; ++x) EXPECT_TRUE(region->Contains(x, y)) << x << "," << y;
  // At the full reach the zone has no depth: only the band, the whole picture.
  const uint32_t before = random.seed();
  EXPECT_EQ(Mask(CreateSpeckleRegion(random, 30, 20, 30, 20, 1, 2, 20), 30, 20),
            Rows(20, std::string(30, '#')));
  EXPECT_EQ(random.seed(), before);
}

TEST(ShredEffectTest, StripsAndSpecksOfEachStyle) {
  // The first frame shows exactly the builder's region for the effect's
  // divisor: the alternative style makes strips twice and specks half as
  // thick. 800 x 600 at 512: X = 400, Y = 300.
  struct Case {
    T type;
    bool alternative;
    int divisor;
    bool speckle;
    int rowMode, columnMode;
  };
  const Case cases[] = {
      {T::iettShreddedFromTopAndRight, false, 200, false, 1, 2},
      {T::iettShreddedFromTopAndRight, true, 100, false, 1, 2},
      {T::iettSpeckledWipeFromRight, false, 20, true, 1, 0},
      {T::iettSpeckledWipeFromTop, true, 40, true, 0, 2},
  };
  for (const Case& c : cases) {
    EffectRig rig(c.type, Plain(800, 600, 0), Plain(800, 600, 0xFFFFFF), c.alternative);
    rig.engine.State().random.SetSeed(9);
    rig.Frame(0);
    const Bitmap& frame = rig.Frame(512);
    EngineRandom replay(9);
    const std::optional<Region> region =
        c.speckle ? CreateSpeckleRegion(replay, 400, 300, 800, 600, c.rowMode, c.columnMode, c.divisor)
                  : CreateShredRegion(replay, c.rowMode ? 400 : 0, c.columnMode ? 300 : 0, 800, 600,
                                      c.rowMode, c.columnMode, c.divisor);
    ASSERT_TRUE(region.has_value());
    int wrong = 0;
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x)
        wrong += (frame.Pixel(x, y) == PixelFromColor(0xFFFFFF)) != region->Contains(x, y);
    EXPECT_EQ(wrong, 0) << int(c.type) << " alternative " << c.alternative;
    EXPECT_EQ(rig.engine.State().random.seed(), replay.seed()) << int(c.type);
  }
}

TEST(SpeckleEffectTest, ColumnsFromTheBottomAndTheEnd) {
  // Speckled from Bottom on 6 x 8 (no speck zone below 10 rows): at 512
  // the band has risen 4 rows.
  EXPECT_EQ(Walked(T::iettSpeckledWipeFromBottom, 6, 8, {0, 512}),
            (Rows{"SSSSSS", "SSSSSS", "SSSSSS", "SSSSSS", "TTTTTT", "TTTTTT", "TTTTTT", "TTTTTT"}));
  for (int n = 147; n <= 150; ++n)
    for (auto [w, h] : {std::pair{9, 7}, {150, 70}})
      for (bool alternative : {false, true})
        EXPECT_TRUE(AllTarget(Walked(T(n), w, h, {0, 500, 1024}, alternative)))
            << n << " " << w << "x" << h << " alternative " << alternative;
}

TEST(DiagonalWipeTest, TrianglesFromEachCorner) {
  struct Case {
    T type;
    Rows picture;  // 8 x 8 at 256: legs of 4
  };
  const Case cases[] = {
      {T::iettWipeDiagonalFromTopLeft,
       {"TTTSSSSS", "TTSSSSSS", "TSSSSSSS", "SSSSSSSS", "SSSSSSSS", "SSSSSSSS", "SSSSSSSS", "SSSSSSSS"}},
      {T::iettWipeDiagonalFromTopRight,
       {"SSSSTTTT", "SSSSSTTT", "SSSSSSTT", "SSSSSSST", "SSSSSSSS", "SSSSSSSS", "SSSSSSSS", "SSSSSSSS"}},
      {T::iettWipeDiagonalFromBottomLeft,
       {"SSSSSSSS", "SSSSSSSS", "SSSSSSSS", "SSSSSSSS", "SSSSSSSS", "TSSSSSSS", "TTSSSSSS", "TTTSSSSS"}},
      {T::iettWipeDiagonalFromBottomRight,
       {"SSSSSSSS", "SSSSSSSS", "SSSSSSSS", "SSSSSSSS", "SSSSSSST", "SSSSSSTT", "SSSSSTTT", "SSSSTTTT"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Walked(c.type, 8, 8, {0, 256}), c.picture) << int(c.type);
    EXPECT_TRUE(AllTarget(Walked(c.type, 9, 7, {0, 1024}))) << int(c.type);
  }
}

TEST(DiagonalSweepTest, EdgesPivotOnOppositeCorners) {
  // 8 x 4 at 512: X = 4, Y = 2.
  EXPECT_EQ(Walked(T::iettDiagonalSweepClockwise, 8, 4, {0, 512}),
            (Rows{"SSTTTTTT", "SSSSSSTT", "TTSSSSSS", "TTTTTTSS"}));
  EXPECT_EQ(Walked(T::iettDiagonalSweepCounterClockwise, 8, 4, {0, 512}),
            (Rows{"SSSSTTTT", "TSSSSTTT", "TTSSSSTT", "TTTSSSST"}));
  for (T t : {T::iettDiagonalSweepClockwise, T::iettDiagonalSweepCounterClockwise})
    for (auto [w, h] : {std::pair{9, 7}, {7, 9}})
      EXPECT_TRUE(AllTarget(Walked(t, w, h, {0, 1024}))) << int(t) << " " << w << "x" << h;
}

TEST(DiagonalWipeTest, AlternativeDrawsTheMovingEdges) {
  struct Case {
    T type;
    std::vector<std::pair<int, int>> onLine;  // pixels the pen covers at 512 on 40 x 40
  };
  // X = Y = 20: the wipe's long side from (0, 40) to (40, 0); the sweeps'
  // edges from the pivot corners.
  const Case cases[] = {
      {T::iettWipeDiagonalFromTopLeft, {{20, 20}, {10, 30}}},
      {T::iettWipeDiagonalFromBottomRight, {{20, 40 - 20}, {30, 10}}},
      {T::iettDiagonalSweepClockwise, {{20, 10}, {20, 30}}},
      {T::iettDiagonalSweepCounterClockwise, {{10, 20}, {30, 20}}},
  };
  for (const Case& c : cases) {
    EffectRig rig(c.type, CodedSource(40, 40), CodedTarget(40, 40), /*alternative=*/true);
    const Bitmap& frame = rig.Walk({0, 512});
    for (auto [x, y] : c.onLine) {
      bool near = false;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) near |= frame.Pixel(x + dx, y + dy) == PixelFromColor(kLine);
      EXPECT_TRUE(near) << int(c.type) << " at " << x << "," << y;
    }
    EffectRig plain(c.type, CodedSource(40, 40), CodedTarget(40, 40));
    for (const std::string& row : Picture(plain.Walk({0, 512})))
      EXPECT_EQ(row.find('?'), std::string::npos) << int(c.type);
  }
}

TEST(ExpandingTrianglesTest, GrowingTrianglesOnAGrid) {
  // 20 x 10: cells of 3 x 2 (divisor 10), centres 6 apart across and 4 down.
  // At 256 each triangle is 4 wide and 2 high: (cx - 2, cy + 1), (cx, cy - 1),
  // (cx + 2, cy + 1).
  const Rows early = Walked(T::iettExpandingTriangles, 20, 10, {0, 256});
  EXPECT_EQ(early[0], std::string(20, 'S'));
  EXPECT_EQ(early[1], "SSTSSSSSTSSSSSTSSSSS");
  EXPECT_EQ(early[2], "STTTSSSTTTSSSTTTSSST");
  // At the end the triangles overlap but for gaps between the apexes along
  // the top edge, which the run's final copy of the target closes.
  const Rows last = Walked(T::iettExpandingTriangles, 20, 10, {0, 1024});
  EXPECT_EQ(last[0], "STTTTSSTTTTSSTTTTSST");
  for (int y = 1; y < 10; ++y) EXPECT_EQ(last[size_t(y)], std::string(20, 'T')) << y;
}

}  // namespace
}  // namespace lumivane::transitions
