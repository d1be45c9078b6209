// The shape grids and the in-and-out shape wipes: the grid's cells and the
// size of their shapes, letters and their steps, the ring between the outer
// and inner shapes, what each frame keeps of the one before, the darkening,
// and the frames that must cover the whole picture.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "effect_fixture.h"
#include "transitions/shape_region.h"

namespace lumivane::transitions {
namespace {

using namespace testing;
using platform::raster::FillMode;
using T = TIETransitionType;
using S = TIEShape;

using Options = ShapeOptions;
using Rig = ShapeRig;

Region Square(int cx, int cy, int half) {
  return Region::FromRect(cx - half, cy - half, cx + half, cy + half);
}

// The union of one region per cell centre.
Region Grid(const std::vector<int>& xs, const std::vector<int>& ys,
            const std::function<Region(int, int)>& cell) {
  Region all;
  for (int x : xs)
    for (int y : ys) all = all.Union(cell(x, y));
  return all;
}

Region Diamond(std::array<Point, 4> corners) { return Region::Polygon(corners, FillMode::kWinding); }

TEST(ExpandShapeTest, CellsAndShapeSizesFollowTheGrid) {
  // Plain rectangles show the boxes as they are. A 24 x 20 frame: N = 20
  // div 10 + 1 = 3, so the centres are 3, 9, 15 and 21 across and down (21 -
  // 3 < 20 still counts), and the six-pointed stars' scale 4 gives
  // Round(12); half a box is MulDiv(12, step, 2048). A 50 x 50 frame: N =
  // 6, centres 6 to 54, MulDiv(24, step, 2048).
  const std::vector<int> small = {3, 9, 15, 21}, large = {6, 18, 30, 42, 54};
  struct Case {
    int size, step;
    bool alternative;
    int half;
  };
  const Case cases[] = {
      {24, 100, false, 1},  // 0.59
      {24, 256, false, 2},  // 1.5, away from zero
      {24, 512, true, 3},   // turned by 90 degrees, a rectangle stays one
      {24, 853, false, 5},  // 4.998
      {50, 384, false, 5},  // 4.5, away from zero
  };
  for (const Case& c : cases) {
    const int w = c.size, h = c.size == 24 ? 20 : 50;
    const std::vector<int>& at = c.size == 24 ? small : large;
    Rig rig(T::iettExpandingStar6, w, h, c.alternative, {.shape = S::iesRectangle});
    const Region want = Grid(at, at, [&](int x, int y) { return Square(x, y, c.half); });
    EXPECT_EQ(Picture(rig.Frame(c.step)), Through(w, h, want)) << c.size << " at " << c.step;
  }
  // At 256 by hand: columns 1-4, 7-10, 13-16 and 19-22 in rows 1-4, 7-10,
  // 13-16 and 19.
  Rig rig(T::iettExpandingStar6, 24, 20, false, {.shape = S::iesRectangle});
  const std::vector<std::string> frame = Picture(rig.Frame(256));
  EXPECT_EQ(frame[0], std::string(24, 'S'));
  EXPECT_EQ(frame[1], "STTTTSSTTTTSSTTTTSSTTTTS");
  EXPECT_EQ(frame[5], std::string(24, 'S'));
  EXPECT_EQ(frame[19], "STTTTSSTTTTSSTTTTSSTTTTS");
}

TEST(ExpandShapeTest, CirclesUseTheirDivisorAndScale) {
  // 24 x 20 at 512. Plain: N = 3, h = MulDiv(Round(9), 512, 2048) = 2.25,
  // so 2, on centres 3, 9, 15, 21. Alternative: divisor 20, N = 2, h =
  // MulDiv(6, 512, 2048) = 1.5, so 2, on centres 2, 6, ..., 22 across and
  // 2, 6, ..., 18 down.
  const struct {
    bool alternative;
    std::vector<int> xs, ys;
  } cases[] = {
      {false, {3, 9, 15, 21}, {3, 9, 15, 21}},
      {true, {2, 6, 10, 14, 18, 22}, {2, 6, 10, 14, 18}},
  };
  for (const auto& c : cases) {
    Rig rig(T::iettExpandingCircles, 24, 20, c.alternative);
    const Region want =
        Grid(c.xs, c.ys, [](int x, int y) { return Region::Ellipse(x - 2, y - 2, x + 2, y + 2); });
    EXPECT_EQ(Picture(rig.Frame(512)), Through(24, 20, want)) << c.alternative;
  }
}

TEST(ExpandShapeTest, EveryCellHoldsItsOwnShapeRegion) {
  // Against shape regions made box by box: the shapes, their turns in the
  // alternative style and the odd sizes where a column or row of cells
  // hangs over the edge.
  const struct {
    T type;
    S shape, alternative_shape;
    int scale_x10;
    int angle, alternative_angle;
  } cases[] = {
      {T::iettExpandingHearts, S::iesHeart, S::iesDoubleHeart, 30, 0, 0},
      {T::iettExpandingStar5, S::iesStar5, S::iesFlower2, 40, 0, 0},
      {T::iettExpandingStar6, S::iesStar6, S::iesStar6, 40, 0, 90},
      {T::iettExpandingExplosions, S::iesExplosion, S::iesExplosion, 40, 0, 180},
      {T::iettExpandingLightningBolts, S::iesLightningLeft, S::iesLightningRight, 60, 0, 0},
  };
  const std::pair<int, int> sizes[] = {{73, 41}, {40, 64}};
  for (const auto& c : cases) {
    for (bool alternative : {false, true}) {
      for (auto [w, h] : sizes) {
        for (int step : {90, 400, 1024}) {
          const int N = std::min(w, h) / 10 + 1;
          const int half = platform::raster::MulDiv(N * c.scale_x10 / 10, step, 2048);
          std::vector<int> xs, ys;
          for (int x = N; x - N < w; x += 2 * N) xs.push_back(x);
          for (int y = N; y - N < h; y += 2 * N) ys.push_back(y);
          const Region want = Grid(xs, ys, [&](int x, int y) {
            return IECreateShapeRegion(alternative ? c.alternative_shape : c.shape,
                                       Rect{x - half, y - half, x + half, y + half}, TIEBooleanEx::iebDefault,
                                       alternative ? c.alternative_angle : c.angle);
          });
          Rig rig(c.type, w, h, alternative);
          EXPECT_EQ(Picture(rig.Frame(step)), Through(w, h, want))
              << int(c.type) << " alternative " << alternative << " " << w << "x" << h << " step " << step;
        }
      }
    }
  }
}

TEST(ExpandShapeTest, LettersOfTheWordChangeInTheFirstHalf) {
  // 80 x 60: N = 7, centres 7, 21, ... 77 across and 7, ... 63 down. At 400
  // the word "AB" shows its B (its second half of steps 0 to 512), scale 6
  // gives h = MulDiv(42, 400, 2048) = 8, scale 12 (alternative) 16.
  const std::vector<int> xs = {7, 21, 35, 49, 63, 77}, ys = {7, 21, 35, 49, 63};
  for (bool alternative : {false, true}) {
    const int half = alternative ? 16 : 8;
    const auto cells = [&](const QString& letter) {
      return Grid(xs, ys, [&](int x, int y) {
        return Letter(letter, Rect{x - half, y - half, x + half, y + half});
      });
    };
    ASSERT_NE(cells("A"), cells("B"));
    Rig rig(T::iettExpandingWord, 80, 60, alternative, {.word = "AB"});
    EXPECT_EQ(Picture(rig.Frame(400)), Through(80, 60, cells("B"))) << alternative;
  }
  // At 100 the A: h = MulDiv(42, 100, 2048) = 2.05, so 2.
  Rig rig(T::iettExpandingWord, 80, 60, false, {.word = "AB"});
  EXPECT_EQ(Picture(rig.Frame(100)), Through(80, 60, Grid(xs, ys, [](int x, int y) {
                                               return Letter("A", Rect{x - 2, y - 2, x + 2, y + 2});
                                             })));
}

TEST(ExpandShapeTest, WhatEarlierFramesLeave) {
  // Words and double hearts start each frame from the source again; the
  // other shapes add to what is there. A letter without pixels (the space of
  // "A ") paints nothing and leaves the frame as it was.
  const struct {
    T type;
    bool alternative;
    QString word;
    bool redraws;
  } cases[] = {
      {T::iettExpandingHearts, true, "A", true},  // double hearts
      {T::iettExpandingWord, false, "A", true},    {T::iettExpandingHearts, false, "A", false},  // hearts
      {T::iettExpandingCircles, true, "A", false}, {T::iettExpandingExplosions, false, "A", false},
  };
  for (const auto& c : cases) {
    const Options setup{.word = c.word};
    Rig early(c.type, 60, 40, c.alternative, setup), late(c.type, 60, 40, c.alternative, setup),
        both(c.type, 60, 40, c.alternative, setup);
    const std::vector<std::string> at600 = Picture(early.Frame(600)), at200 = Picture(late.Frame(200));
    const std::vector<std::string> walked = Picture(both.Walk({600, 200}));
    std::vector<std::string> kept = at200;
    for (size_t y = 0; y < kept.size(); ++y)
      for (size_t x = 0; x < kept[y].size(); ++x)
        if (at600[y][x] == 'T') kept[y][x] = 'T';
    ASSERT_NE(kept, at200);
    EXPECT_EQ(walked, c.redraws ? at200 : kept) << int(c.type) << " alternative " << c.alternative;
  }
  Rig spaced(T::iettExpandingWord, 60, 40, false, {.word = "A "});
  Rig first(T::iettExpandingWord, 60, 40, false, {.word = "A "});
  EXPECT_EQ(Picture(spaced.Walk({100, 400})), Picture(first.Frame(100)));
}

TEST(ExpandShapeTest, CirclesCoverTheFrameAtTheEnd) {
  // Each circle's radius, about 1.5 N, is more than the distance from its
  // cell's centre to the cell's corners.
  const std::pair<int, int> sizes[] = {{1, 1}, {2, 1}, {37, 23}, {64, 36}, {30, 50}, {100, 100}, {199, 101}};
  for (bool alternative : {false, true})
    for (auto [w, h] : sizes)
      EXPECT_EQ(Picture(Rig(T::iettExpandingCircles, w, h, alternative).Frame(1024)), All(w, h, 'T'))
          << w << "x" << h << " alternative " << alternative;
}

Region Shape(S shape, const Rect& box, int angle) {
  return IECreateShapeRegion(shape, box, TIEBooleanEx::iebDefault, angle);
}

TEST(ShapeWipeInAndOutTest, RingBetweenTheOuterAndInnerShapes) {
  struct Case {
    const char* what;
    T type;
    bool alternative;
    Options setup;
    int w, h, step;
    Region want;
  };
  // The single-precision 1.1 is a little more than 1.1: 15 * 1.1 rounds to
  // 17, where the even 16 would be the rounding of an exact 16.5.
  const Region explosions =
      Shape(S::iesExplosion, Rect{-17, -11, 77, 51}, 0).Xor(Shape(S::iesExplosion, Rect{15, 10, 45, 30}, 0));
  const Region even =
      Shape(S::iesExplosion, Rect{-16, -11, 76, 51}, 0).Xor(Shape(S::iesExplosion, Rect{15, 10, 45, 30}, 0));
  ASSERT_NE(Through(60, 40, even), Through(60, 40, explosions));
  // clang-format off
  const Case cases[] = {
      // 40 x 20 at 512: X = 20, Y = 10, X2 = 10, Y2 = 5, W2 = 20, H2 = 10.
      {"diamonds", T::iettDiagonalBoxWipe, false, {}, 40, 20, 512,
       Diamond({Point{-10, 10}, {20, -5}, {50, 10}, {20, 25}})
           .Xor(Diamond({Point{10, 10}, {20, 5}, {30, 10}, {20, 15}}))},
      // 41 x 21 at 300: X = 12, Y = MulDiv(12, 21, 41) = 6, X2 = 6, Y2 = 3,
      // and the odd pixel is left out of 2 W2 = 40 and 2 H2 = 20.
      {"diamonds, odd size", T::iettDiagonalBoxWipe, false, {}, 41, 21, 300,
       Diamond({Point{-6, 10}, {20, -3}, {46, 10}, {20, 23}})
           .Xor(Diamond({Point{6, 10}, {20, 3}, {34, 10}, {20, 17}}))},
      // Scale 1.6 grows by Round(10 * 1.6) = 16 and Round(5 * 1.6) = 8.
      {"ellipses", T::iettStar6WipeInAndOut, false, {.shape = S::iesEllipse}, 40, 20, 512,
       Region::Ellipse(-16, -8, 56, 28).Xor(Region::Ellipse(10, 5, 30, 15))},
      // 60 x 40 at 512: X2 = 15, Y2 = 10, grown by 17 and 11.
      {"explosions", T::iettExplosionWipeInAndOut, false, {}, 60, 40, 512, explosions},
      {"explosions turned", T::iettExplosionWipeInAndOut, true, {}, 60, 40, 512,
       Shape(S::iesExplosion, Rect{-17, -11, 77, 51}, 180)
           .Xor(Shape(S::iesExplosion, Rect{15, 10, 45, 30}, 180))},
      // Scale 2.4: 36 and 24; flowers in the alternative style.
      {"flowers", T::iettStar5WipeInAndOut, true, {}, 60, 40, 512,
       Shape(S::iesFlower2, Rect{-36, -24, 96, 64}, 0).Xor(Shape(S::iesFlower2, Rect{15, 10, 45, 30}, 0))},
      {"six-pointed stars turned", T::iettStar6WipeInAndOut, true, {}, 60, 40, 512,
       Shape(S::iesStar6, Rect{-24, -16, 84, 56}, 90).Xor(Shape(S::iesStar6, Rect{15, 10, 45, 30}, 90))},
      // 40 x 30 at 300: X = 12, Y = 9, X2 = 6, Y2 = 4, scale 4. "AB": the
      // outer letter counts steps 0 to 512 (B by now), the inner one 102 to
      // 820 (still A).
      {"letters", T::iettWordWipeInAndOut, false, {.word = "AB"}, 40, 30, 300,
       Letter("B", Rect{-24, -16, 64, 46}).Xor(Letter("A", Rect{6, 4, 34, 26}))},
      // "A B": the outer letter is the space, which has no region; the inner
      // A is the ring alone.
      {"no outer letter", T::iettWordWipeInAndOut, false, {.word = "A B"}, 40, 30, 300,
       Letter("A", Rect{6, 4, 34, 26})},
      // Scale 8 in the alternative style.
      {"letters, alternative", T::iettWordWipeInAndOut, true, {.word = "AB"}, 40, 30, 300,
       Letter("B", Rect{-48, -32, 88, 62}).Xor(Letter("A", Rect{6, 4, 34, 26}))},
  };
  // clang-format on
  for (const Case& c : cases) {
    Rig rig(c.type, c.w, c.h, c.alternative, c.setup);
    ASSERT_NE(Through(c.w, c.h, c.want), All(c.w, c.h, 'S')) << c.what;
    EXPECT_EQ(Picture(rig.Frame(c.step)), Through(c.w, c.h, c.want)) << c.what;
  }
}

TEST(ShapeWipeInAndOutTest, WhatEarlierFramesLeave) {
  // Words and double hearts start from the source again, the darkened
  // diamonds from the darkened source; the others add to the frame.
  const struct {
    T type;
    bool alternative;
    bool redraws;
  } cases[] = {
      {T::iettWordWipeInAndOut, false, true}, {T::iettHeartWipeInAndOut, true, true},
      {T::iettDiagonalBoxWipe, true, true},   {T::iettHeartWipeInAndOut, false, false},
      {T::iettDiagonalBoxWipe, false, false}, {T::iettStar6WipeInAndOut, true, false},
  };
  for (const auto& c : cases) {
    // Red below 128: no pixel of it reads as a coded one.
    const Bitmap source = Plain(50, 30, 0x00A0C060), target = CodedTarget(50, 30);
    EffectRig early(c.type, source, target, c.alternative), late(c.type, source, target, c.alternative),
        both(c.type, source, target, c.alternative);
    const Bitmap at800 = early.Frame(800), at300 = late.Frame(300);
    const Bitmap& walked = both.Walk({800, 300});
    bool differs = false;
    for (int y = 0; y < 30; ++y) {
      for (int x = 0; x < 50; ++x) {
        const bool ring = Decode(at300.Pixel(x, y)).picture == 'T';
        const uint32_t want = ring || c.redraws                          ? at300.Pixel(x, y)
                              : Decode(at800.Pixel(x, y)).picture == 'T' ? at800.Pixel(x, y)
                                                                         : at300.Pixel(x, y);
        differs = differs || want != at300.Pixel(x, y);
        ASSERT_EQ(walked.Pixel(x, y), want)
            << int(c.type) << " alternative " << c.alternative << " at " << x << "," << y;
      }
    }
    EXPECT_EQ(differs, !c.redraws) << int(c.type);
  }
}

TEST(ShapeWipeInAndOutTest, DiamondsDarkenTheSourceInTheAlternativeStyle) {
  // Outside the ring the source under black at Step div 10 out of 255; inside
  // it the target as it is. Without the style the source stays as it is.
  for (int step : {300, 700}) {
    for (bool alternative : {false, true}) {
      int ring = 0;
      EXPECT_EQ(DarkeningFault(T::iettDiagonalBoxWipe, 40, 20, step, alternative, alternative, ring), "");
      EXPECT_GT(ring, 0);
      EXPECT_LT(ring, 40 * 20);
    }
  }
}

TEST(ShapeWipeInAndOutTest, DiamondsCoverTheFrameAtTheEnd) {
  // The outer diamond's half-diagonals are about W and H, so its edges pass
  // through the corners, and the inner one is gone. An odd last column or
  // row lies beyond 2 W2 or 2 H2, where the edges can miss its end pixels
  // (the run's final copy of the target covers them); all the rest is
  // covered.
  const std::pair<int, int> sizes[] = {{2, 2}, {38, 24}, {64, 36}, {30, 50},   {100, 100},
                                       {1, 1}, {2, 1},   {37, 23}, {101, 101}, {41, 80}};
  for (bool alternative : {false, true}) {
    for (auto [w, h] : sizes) {
      std::vector<std::string> frame = Picture(Rig(T::iettDiagonalBoxWipe, w, h, alternative).Frame(1024));
      const int right = w / 2 * 2, bottom = h / 2 * 2;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          if (x >= right || y >= bottom) frame[size_t(y)][size_t(x)] = 'T';
      EXPECT_EQ(frame, All(w, h, 'T')) << w << "x" << h << " alternative " << alternative;
    }
  }
}

TEST(ShapeEffectsTest, ShapesTheRegionsCannotMakeDrawNothing) {
  // A shape value from the settings beyond the catalogue is no region, not
  // an error: the frame keeps the source.
  for (T type : {T::iettExpandingStar6, T::iettStar6WipeInAndOut})
    for (S shape : {S(119), S(255)})
      for (bool alternative : {false, true})
        EXPECT_EQ(Picture(Rig(type, 30, 20, alternative, {.shape = shape}).Frame(512)), All(30, 20, 'S'))
            << int(type) << " shape " << int(shape);
}

}  // namespace
}  // namespace lumivane::transitions
