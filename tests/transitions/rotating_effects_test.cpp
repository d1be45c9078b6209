// The wide bars, the turning polygons, the starburst, the arrow and bow-tie
// wipes, the diagonal crosses, the zigzag wipes and the diamond effects.
#include <gtest/gtest.h>

#include <string>

#include "effect_fixture.h"
#include "platform/raster/arith.h"

namespace lumivane::transitions {
namespace {

using platform::raster::PixelFromColor;
using namespace testing;
using T = TIETransitionType;
using Rows = std::vector<std::string>;

// S and T swapped.
Rows Swapped(Rows rows) {
  for (std::string& row : rows)
    for (char& c : row) c = c == 'S' ? 'T' : c == 'T' ? 'S' : c;
  return rows;
}

Rows Transposed(const Rows& rows) {
  Rows out(rows.empty() ? 0 : rows[0].size(), std::string(rows.size(), ' '));
  for (size_t y = 0; y < rows.size(); ++y)
    for (size_t x = 0; x < rows[y].size(); ++x) out[x][y] = rows[y][x];
  return out;
}

// A row of `width` whose columns x with x mod period in [from, to] are T.
std::string Periodic(int width, int period, int from, int to) {
  std::string row;
  for (int x = 0; x < width; ++x) row += x % period >= from && x % period <= to ? 'T' : 'S';
  return row;
}

// The bar order a run makes when the generator's clock reads `seed`.
std::array<int, 30> OrderFor(uint32_t seed, int count) {
  EffectState state;
  state.random.SetEntropySource([seed] { return seed; });
  MakeRandomOrder(state, count - 1);
  return state.RandomOrder;
}

TEST(WideBarsTest, BarsWipeInOneAfterAnotherInARandomOrder) {
  // 24 x 24, 12 bars 3 wide, 85 steps each. At 200 the first two bars of
  // the order are complete and the third is MulDiv(24, 30, 85) = 8 long.
  struct Case {
    T type;
    bool across;     // bars across the frame (rows) or down it (columns)
    bool fromFront;  // wiped from the left or the top
  };
  const Case cases[] = {{T::iettRectanglesFromTheLeft, true, true},
                        {T::iettRectanglesFromTheRight, true, false},
                        {T::iettRectanglesFromTheTop, false, true},
                        {T::iettRectanglesFromTheBottom, false, false}};
  for (const Case& c : cases) {
    EffectRig rig(c.type, CodedSource(24, 24), CodedTarget(24, 24));
    rig.engine.State().random.SetEntropySource([] { return 4242u; });
    const Rows frame = Picture(rig.Walk({0, 100, 200}));
    const std::array<int, 30> order = OrderFor(4242, 12);
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 24; ++x) {
        const int bar = (c.across ? y : x) / 3, along = c.across ? x : y;
        const int from = c.fromFront ? along : 23 - along;
        const bool in = bar == order[0] || bar == order[1] || (bar == order[2] && from < 8);
        EXPECT_EQ(frame[size_t(y)][size_t(x)], in ? 'T' : 'S') << int(c.type) << " at " << x << "," << y;
      }
  }
}

TEST(WideBarsTest, OneOrderPerRun) {
  int reseeds = 0;
  EffectRig rig(T::iettRectanglesFromTheTop, CodedSource(24, 24), CodedTarget(24, 24));
  rig.engine.State().random.SetEntropySource([&reseeds] { return uint32_t(++reseeds) * 7919u; });
  rig.Walk({0, 100, 300, 600, 900});
  EXPECT_EQ(reseeds, 1);
  rig.engine.Rewind();
  rig.Walk({0, 100});
  EXPECT_EQ(reseeds, 2);
}

TEST(WideBarsTest, AlternativeHasSixBarsAndEveryDirectionEndsFull) {
  // Six bars of 24 div 6 + 1 = 5 rows, 170 steps each: at 170 exactly one is full.
  EffectRig rig(T::iettRectanglesFromTheLeft, CodedSource(24, 24), CodedTarget(24, 24), /*alternative=*/true);
  rig.engine.State().random.SetEntropySource([] { return 99u; });
  const Rows frame = Picture(rig.Walk({0, 170}));
  const int first = OrderFor(99, 6)[0];
  for (int y = 0; y < 24; ++y) EXPECT_EQ(frame[size_t(y)], std::string(24, y / 5 == first ? 'T' : 'S')) << y;
  for (int n = 165; n <= 168; ++n)
    for (bool alternative : {false, true})
      EXPECT_TRUE(AllTarget(Walked(T(n), 30, 20, {0, 1020}, alternative))) << n << " " << alternative;
}

TEST(TurningPolygonTest, RectangleGrowsAndTurnsAboutTheCentre) {
  // 16 x 8 at 256: the 4 x 2 rectangle about (8, 4) a quarter turned is
  // (7, 2) to (9, 6); at 512 the 8 x 4 one half turned is itself.
  const Rows quarter{"SSSSSSSSSSSSSSSS", "SSSSSSSSSSSSSSSS", "SSSSSSSTTSSSSSSS", "SSSSSSSTTSSSSSSS",
                     "SSSSSSSTTSSSSSSS", "SSSSSSSTTSSSSSSS", "SSSSSSSSSSSSSSSS", "SSSSSSSSSSSSSSSS"};
  const Rows half{"SSSSSSSSSSSSSSSS", "SSSSSSSSSSSSSSSS", "SSSSTTTTTTTTSSSS", "SSSSTTTTTTTTSSSS",
                  "SSSSTTTTTTTTSSSS", "SSSSTTTTTTTTSSSS", "SSSSSSSSSSSSSSSS", "SSSSSSSSSSSSSSSS"};
  for (T t : {T::iettRotationalRectangle, T::iettRotationalRectangleCounterClockwise}) {
    EXPECT_EQ(Walked(t, 16, 8, {0, 256}), quarter) << int(t);
    EXPECT_EQ(Walked(t, 16, 8, {0, 512}), half) << int(t);
  }
}

TEST(TurningPolygonTest, SpiralTurnsAboutATravellingPivotEachWay) {
  // 16 x 16 at 256: the rectangle (6, 6) to (10, 10) a quarter turned about
  // (4, 4): clockwise it lands at (-2, 6) to (2, 10), counter-clockwise at
  // (6, -2) to (10, 2).
  const Rows clockwise = Walked(T::iettSpirallingRectangleClockwise, 16, 16, {0, 256});
  const Rows counter = Walked(T::iettSpirallingRectangleCounterClockwise, 16, 16, {0, 256});
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      EXPECT_EQ(clockwise[size_t(y)][size_t(x)], x < 2 && y >= 6 && y < 10 ? 'T' : 'S') << x << "," << y;
      EXPECT_EQ(counter[size_t(y)][size_t(x)], x >= 6 && x < 10 && y < 2 ? 'T' : 'S') << x << "," << y;
    }
}

TEST(TurningPolygonTest, TriangleTurnsTheOtherWayWithTheAlternativeStyle) {
  // 16 x 16 at 256: the upward triangle of half-size 2 about (8, 8) a quarter
  // turned clockwise points right, counter-clockwise left.
  const Rows clockwise = Walked(T::iettTriangularWipe, 16, 16, {0, 256});
  const Rows counter = Walked(T::iettTriangularWipe, 16, 16, {0, 256}, /*alternative=*/true);
  EXPECT_EQ(clockwise[7][6], 'T');
  EXPECT_EQ(clockwise[7][9], 'S');
  EXPECT_EQ(counter[7][6], 'S');
  EXPECT_EQ(counter[7][9], 'T');
  // It never darkens: the source outside stays as it was.
  EXPECT_EQ(counter[0][0], 'S');
}

TEST(TurningPolygonTest, StarHasFourTipsAroundTheCentre) {
  // 16 x 16 at 256: tips 8 from the centre on the axes, inner corners 2 off
  // the centre on the diagonals; a quarter turn leaves it as it is.
  const Rows star = Walked(T::iettRotationalStar, 16, 16, {0, 256});
  for (auto [x, y] : {std::pair{8, 8}, {8, 2}, {2, 7}, {13, 8}, {8, 13}})
    EXPECT_EQ(star[size_t(y)][size_t(x)], 'T');
  for (auto [x, y] : {std::pair{2, 2}, {13, 2}, {2, 13}, {13, 13}, {5, 5}})
    EXPECT_EQ(star[size_t(y)][size_t(x)], 'S');
}

TEST(TurningPolygonTest, TheFrameKeepsTheTrailUnlessAlternative) {
  // The spiral at 256 covers (0..1, 6..9); at 512 it has moved on to the centre.
  EXPECT_EQ(Walked(T::iettSpirallingRectangleClockwise, 16, 16, {0, 256, 512})[6][0], 'T');
  EffectRig rig(T::iettSpirallingRectangleClockwise, Plain(16, 16, 0xFFFFFF), Plain(16, 16, 0xFF0000),
                /*alternative=*/true);
  const Bitmap& frame = rig.Walk({0, 256, 512});
  // Alpha 512 div 10 = 51 over a source drawn anew: 255 * 204 / 255 = 204.
  EXPECT_EQ(frame.Pixel(0, 6), PixelFromColor(0xCCCCCC));
  EXPECT_EQ(frame.Pixel(8, 8), PixelFromColor(0xFF0000));
}

TEST(StarburstTest, FourTrianglesFromTheCentre) {
  // 16 x 8 at 512: from (8, 4) to each corner and the point X or Y along the
  // edge, clockwise.
  EXPECT_EQ(Walked(T::iettStarburstClockwiseFromCenter, 16, 8, {0, 512}),
            (Rows{"STTTTTTTSSSSSSST", "SSSTTTTTSSSSSTTT", "SSSSSTTTSSSTTTTT", "SSSSSSSTSTTTTTTT",
                  "TTTTTTTSTSSSSSSS", "TTTTTSSSTTTSSSSS", "TTTSSSSSTTTTTSSS", "TSSSSSSSTTTTTTTS"}));
  // Counter-clockwise is its mirror image, left to right.
  const Rows clockwise = Walked(T::iettStarburstClockwiseFromCenter, 16, 8, {0, 512});
  Rows mirrored;
  for (const std::string& row : clockwise) mirrored.push_back(std::string(row.rbegin(), row.rend()));
  EXPECT_EQ(Walked(T::iettStarburstCounterClockwiseFromCenter, 16, 8, {0, 512}), mirrored);
}

TEST(ArrowWipeTest, TrianglesPointingAwayFromTheirEdge) {
  // 16 x 8 at 256: X = 4, Y = 2. From the left: (0, 2), (8, 4), (0, 6).
  EXPECT_EQ(Walked(T::iettArrowWipeFromLeft, 16, 8, {0, 256}),
            (Rows{"SSSSSSSSSSSSSSSS", "SSSSSSSSSSSSSSSS", "TTSSSSSSSSSSSSSS", "TTTTTTSSSSSSSSSS",
                  "TTTTTTSSSSSSSSSS", "TTSSSSSSSSSSSSSS", "SSSSSSSSSSSSSSSS", "SSSSSSSSSSSSSSSS"}));
  // From the top: (4, 0), (8, 4), (12, 0); a centre on the left side is
  // inside, one on the right side outside.
  EXPECT_EQ(Walked(T::iettArrowWipeFromTop, 16, 8, {0, 256}),
            (Rows{"SSSSTTTTTTTSSSSS", "SSSSSTTTTTSSSSSS", "SSSSSSTTTSSSSSSS", "SSSSSSSTSSSSSSSS",
                  "SSSSSSSSSSSSSSSS", "SSSSSSSSSSSSSSSS", "SSSSSSSSSSSSSSSS", "SSSSSSSSSSSSSSSS"}));
}

TEST(BowTieTest, VerticalClosesEarlyHorizontalAtTheEnd) {
  EXPECT_TRUE(AllTarget(Walked(T::iettVerticalBowTieWipe, 40, 20, {0, 800})));
  EXPECT_FALSE(AllTarget(Walked(T::iettVerticalBowTieWipe, 40, 20, {0, 700})));
  EXPECT_FALSE(AllTarget(Walked(T::iettHorizontalBowTieWipe, 40, 20, {0, 900})));
  EXPECT_TRUE(AllTarget(Walked(T::iettHorizontalBowTieWipe, 40, 20, {0, 1024})));
  // At 256 on 16 x 8 the horizontal one has two triangles reaching 4 in.
  EXPECT_EQ(Walked(T::iettHorizontalBowTieWipe, 16, 8, {0, 256}),
            (Rows{"SSSSSSSSSSSSSSSS", "SSSSSSSSSSSSSSSS", "TSSSSSSSSSSSSSST", "TTTSSSSSSSSSSTTT",
                  "TTTSSSSSSSSSSTTT", "TSSSSSSSSSSSSSST", "SSSSSSSSSSSSSSSS", "SSSSSSSSSSSSSSSS"}));
}

TEST(DiagonalCrossTest, ToAndFromTheCentreAreComplementsHalfway) {
  // 16 x 8 at 512 both use the triangles (0, 2), (4, 4), (0, 6) and their
  // mirror images on each edge: the one to the centre paints them, the one
  // from the centre everything else.
  const Rows to{"SSSSSTTTTTTSSSSS", "SSSSSSSTTSSSSSSS", "TSSSSSSSSSSSSSST", "TTTSSSSSSSSSSTTT",
                "TTTSSSSSSSSSSTTT", "TSSSSSSSSSSSSSST", "SSSSSSSTTSSSSSSS", "SSSSSTTTTTTSSSSS"};
  EXPECT_EQ(Walked(T::iettDiagonalCrossToCenter, 16, 8, {0, 512}), to);
  EXPECT_EQ(Walked(T::iettDiagonalCrossFromCenter, 16, 8, {0, 512}), Swapped(to));
  for (T t : {T::iettDiagonalCrossToCenter, T::iettDiagonalCrossFromCenter})
    EXPECT_TRUE(AllTarget(Walked(t, 30, 20, {0, 1024}))) << int(t);
}

TEST(ZigzagTest, OneSidedWipeFromTheBottomAndItsReverse) {
  // 40 x 10 at 256: teeth 1 high, 4 apart; the zigzag runs between rows 4
  // and 6 (d = 11, c = 6) and everything below it is the target.
  Rows forward(10, std::string(40, 'S'));
  forward[4] = Periodic(40, 8, 3, 4);
  forward[5] = Periodic(40, 8, 1, 6);
  for (int y = 6; y < 10; ++y) forward[size_t(y)] = std::string(40, 'T');
  EXPECT_EQ(Walked(T::iettZigzagDownUp, 40, 10, {0, 256}), forward);
  // In reverse at 768 the same zigzag holds the source over the target.
  EXPECT_EQ(Walked(T::iettZigzagUpDown, 40, 10, {0, 768}), Swapped(forward));
  // Left and right are the same across.
  EXPECT_EQ(Walked(T::iettZigzagRightLeft, 10, 40, {0, 256}), Transposed(forward));
  EXPECT_EQ(Walked(T::iettZigzagLeftRight, 10, 40, {0, 768}), Transposed(Swapped(forward)));
}

TEST(ZigzagTest, CentredBandBetweenTwoZigzags) {
  // 40 x 10 at 512: the upper zigzag between rows 1 and 3, the lower one
  // between 7 and 9.
  Rows band(10, std::string(40, 'T'));
  band[0] = std::string(40, 'S');
  band[1] = Periodic(40, 8, 3, 4);
  band[2] = Periodic(40, 8, 1, 6);
  band[7] = Swapped({Periodic(40, 8, 3, 4)})[0];
  band[8] = Swapped({Periodic(40, 8, 1, 6)})[0];
  band[9] = std::string(40, 'S');
  EXPECT_EQ(Walked(T::iettZigzagWipeFromHorizon, 40, 10, {0, 512}), band);
  EXPECT_EQ(Walked(T::iettZigzagWipeToHorizon, 40, 10, {0, 512}), Swapped(band));
  EXPECT_EQ(Walked(T::iettZigzagWipeFromVerticalCenter, 10, 40, {0, 512}), Transposed(band));
}

TEST(ZigzagTest, ForwardOneSidedWipesClearTheFrameAfterHalfway) {
  // 200 x 100: (H + 2 Amp) / (2H + 2 Amp) of the way, about 55 %, or 58 %
  // with the doubled teeth of the alternative style.
  for (T t : {T::iettZigzagDownUp, T::iettZigzagRightLeft}) {
    const int w = t == T::iettZigzagDownUp ? 200 : 100, h = t == T::iettZigzagDownUp ? 100 : 200;
    EXPECT_FALSE(AllTarget(Walked(t, w, h, {0, 540}))) << int(t);
    EXPECT_TRUE(AllTarget(Walked(t, w, h, {0, 570}))) << int(t);
    EXPECT_FALSE(AllTarget(Walked(t, w, h, {0, 580}, true))) << int(t);
    EXPECT_TRUE(AllTarget(Walked(t, w, h, {0, 610}, true))) << int(t);
  }
}

TEST(DiamondTest, ExpandingDiamondsOnAGrid) {
  // 20 x 20: centres 6 apart from (3, 3); at 256 each diamond has radius 2.
  const Rows frame = Walked(T::iettExpandingDiamonds, 20, 20, {0, 256});
  EXPECT_EQ(frame[0], std::string(20, 'S'));
  EXPECT_EQ(frame[1], "SSTSSSSSTSSSSSTSSSSS");
  EXPECT_EQ(frame[2], "STTTSSSTTTSSSTTTSSST");
  EXPECT_EQ(frame[3], "STTTSSSTTTSSSTTTSSST");
  EXPECT_EQ(frame[4], "SSTSSSSSTSSSSSTSSSSS");
  EXPECT_EQ(frame[5], std::string(20, 'S'));
  EXPECT_EQ(frame[7], "SSTSSSSSTSSSSSTSSSSS");
  EXPECT_TRUE(AllTarget(Walked(T::iettExpandingDiamonds, 20, 20, {0, 1024})));
  EXPECT_TRUE(AllTarget(Walked(T::iettExpandingDiamonds, 20, 20, {0, 1024}, true)));
}

TEST(DiamondTest, CentreWipeFromAndToTheCentre) {
  // 16 x 8 at 512: the diamond through (0, 4), (8, 0), (16, 4), (8, 8).
  const Rows from{"SSSSSSSTTSSSSSSS", "SSSSSTTTTTTSSSSS", "SSSTTTTTTTTTTSSS", "STTTTTTTTTTTTTTS",
                  "STTTTTTTTTTTTTTS", "SSSTTTTTTTTTTSSS", "SSSSSTTTTTTSSSSS", "SSSSSSSTTSSSSSSS"};
  EXPECT_EQ(Walked(T::iettDiamondWipeFromCenter, 16, 8, {0, 512}), from);
  EXPECT_EQ(Walked(T::iettDiamondWipeToCenter, 16, 8, {0, 512}), Swapped(from));
  for (T t : {T::iettDiamondWipeFromCenter, T::iettDiamondWipeToCenter})
    EXPECT_TRUE(AllTarget(Walked(t, 30, 20, {0, 1024}))) << int(t);
}

TEST(AngledEffectsTest, EveryOneCoversTheFrameAtTheEnd) {
  for (int n : {6,   8,   10,  12,  116, 141, 142, 143, 144, 145, 146, 169, 170, 171,
                172, 173, 174, 175, 176, 177, 178, 179, 180, 181, 182, 190, 191})
    for (auto [w, h] : {std::pair{20, 10}, {40, 30}, {30, 40}})
      for (bool alternative : {false, true})
        EXPECT_TRUE(AllTarget(Walked(T(n), w, h, {0, 1024}, alternative)))
            << n << " " << w << "x" << h << " alternative " << alternative;
}

TEST(ZigzagTest, TeethEndShortOfTheFarSideOnNarrowFrames) {
  // Twelve teeth span 11 (W div 10): on a frame 16 wide that is 11 columns,
  // and the run's final copy of the target fills the rest.
  Rows frame(8, std::string(11, 'T') + std::string(5, 'S'));
  EXPECT_EQ(Walked(T::iettZigzagDownUp, 16, 8, {0, 1024}), frame);
}

TEST(AngledEffectsTest, AlternativeDarkensTheSourceDrawnAnew) {
  // Every pixel is the target or the white source darkened once by the
  // routine's alpha at 500 (not again for the earlier frame at 250).
  struct Case {
    T type;
    int alpha;  // 0: the routine does not darken
  };
  const Case cases[] = {{T::iettRotationalRectangle, 50},
                        {T::iettRotationalStarCounterClockwise, 50},
                        {T::iettSpirallingRectangleClockwise, 50},
                        {T::iettTriangularWipe, 0},
                        {T::iettStarburstClockwiseFromCenter, 100},
                        {T::iettArrowWipeFromRight, 50},
                        {T::iettVerticalBowTieWipe, 50},
                        {T::iettDiagonalCrossToCenter, 50},
                        {T::iettDiagonalCrossFromCenter, 50},
                        {T::iettDiamondWipeToCenter, 50},
                        {T::iettZigzagWipeFromHorizon, 0},
                        {T::iettExpandingDiamonds, 0},
                        {T::iettRectanglesFromTheLeft, 0}};
  const uint32_t target = PixelFromColor(0xFF0000);
  for (const Case& c : cases) {
    const int v = (255 * (255 - c.alpha) + 127) / 255;
    const uint32_t source = PixelFromColor(TColor(v | (v << 8) | (v << 16)));
    EffectRig rig(c.type, Plain(32, 32, 0xFFFFFF), Plain(32, 32, 0xFF0000), /*alternative=*/true);
    const Bitmap& frame = rig.Walk({0, 250, 500});
    int sources = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        const uint32_t p = frame.Pixel(x, y);
        ASSERT_TRUE(p == target || p == source)
            << int(c.type) << " at " << x << "," << y << ": " << std::hex << p;
        sources += p == source;
      }
    EXPECT_GT(sources, 0) << int(c.type);
  }
}

}  // namespace
}  // namespace lumivane::transitions
