// The random big boxes, boxes with the word and random shapes: which cells of
// the grid a frame shows, that their order holds through a run and changes
// with the next run, that the generator is handed back as it was, and what
// the first and last frames show.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "effect_fixture.h"
#include "transitions/effect_regions.h"
#include "transitions/shape_region.h"

namespace lumivane::transitions {
namespace {

using namespace testing;
using platform::raster::EngineRandom;
using platform::raster::MulDiv;
using T = TIETransitionType;

constexpr uint32_t kSeed = 0x5EED1234u;

// An engine without an owner whose runs take `seed` as their clock reading.
struct Rig : EffectRig {
  Rig(T type, int w, int h, bool alternative = false, uint32_t seed = kSeed)
      : EffectRig(type, CodedSource(w, h), CodedTarget(w, h), alternative) {
    engine.State().random.SetEntropySource([seed] { return seed; });
  }
};

// The cells of a grid of half pitch `half` over w x h, column by column as
// they draw their thresholds, and the threshold of each from `seed`.
struct Cell {
  int x, y, threshold;
};
std::vector<Cell> Cells(uint32_t seed, int half, int w, int h) {
  EngineRandom random(seed);
  std::vector<Cell> cells;
  for (int x = half; x - half < w; x += 2 * half)
    for (int y = half; y - half < h; y += 2 * half) cells.push_back({x, y, random.Random(1024)});
  return cells;
}

// The union of `shape` at each cell whose threshold is below `step`.
Region Shown(const std::vector<Cell>& cells, int step, const std::function<Region(int, int)>& shape) {
  std::vector<Region> shown;
  for (const Cell& c : cells)
    if (c.threshold < step) shown.push_back(shape(c.x, c.y));
  return OrRegions(shown);
}

std::function<Region(int, int)> Box(int half) {
  return [half](int x, int y) { return Region::FromRect(x - half, y - half, x + half, y + half); };
}

bool Has(const std::vector<std::string>& picture, char c) {
  for (const std::string& row : picture)
    if (row.find(c) != std::string::npos) return true;
  return false;
}

TEST(RandomBigBoxesTest, CellsShowOnceTheStepPassesTheirThresholds) {
  // N = min(W, H) div 20 + 1, halved before the + 1 in the alternative style.
  // 37 x 23: N = 2 (10 columns by 6 rows, the last column half outside),
  // alternative 1. 80 x 60: N = 4, alternative 2. 45 x 90: N = 3.
  const struct {
    int w, h;
    bool alternative;
    int half, columns, rows;
  } grids[] = {
      {37, 23, false, 2, 10, 6}, {37, 23, true, 1, 19, 12}, {80, 60, false, 4, 10, 8},
      {80, 60, true, 2, 20, 15}, {45, 90, false, 3, 8, 15},
  };
  for (const auto& g : grids) {
    const std::vector<Cell> cells = Cells(kSeed, g.half, g.w, g.h);
    ASSERT_EQ(cells.size(), size_t(g.columns * g.rows)) << g.w << "x" << g.h;
    for (int step : {1, 300, 700, 1023}) {
      Rig rig(T::iettRandomBigBoxes, g.w, g.h, g.alternative);
      const std::vector<std::string> want = Through(g.w, g.h, Shown(cells, step, Box(g.half)));
      if (step == 300 || step == 700) {
        ASSERT_TRUE(Has(want, 'S') && Has(want, 'T')) << step;
      }
      EXPECT_EQ(Picture(rig.Frame(step)), want)
          << g.w << "x" << g.h << " alternative " << g.alternative << " step " << step;
    }
    // No threshold reaches 1024: the last step shows every cell.
    Rig rig(T::iettRandomBigBoxes, g.w, g.h, g.alternative);
    EXPECT_EQ(Picture(rig.Frame(1024)), All(g.w, g.h, 'T')) << g.w << "x" << g.h;
  }
}

TEST(RandomBigBoxesTest, ARunKeepsItsOrderAndTheNextRunTakesANewOne) {
  // The clock reads 1 for the first run and 2 for the second.
  uint32_t clock = 0;
  EffectRig rig(T::iettRandomBigBoxes, CodedSource(40, 30), CodedTarget(40, 30));
  rig.engine.State().random.SetEntropySource([&clock] { return ++clock; });
  for (uint32_t run : {1u, 2u}) {
    if (run == 2) rig.engine.PrepareBitmap(CodedSource(40, 30).ToQImage(), CodedTarget(40, 30).ToQImage());
    const std::vector<Cell> cells = Cells(run, 2, 40, 30);
    for (int step = 0; step <= 1024; step += 20) {
      // Another user of the generator draws between the frames.
      rig.engine.State().random.SetSeed(uint32_t(step) * 7919u);
      const Bitmap& frame = rig.Frame(step);
      ASSERT_EQ(rig.engine.State().random.seed(), uint32_t(step) * 7919u) << "the generator was not handed back";
      if (step == 0) continue;
      ASSERT_EQ(Picture(frame), Through(40, 30, Shown(cells, step, Box(2)))) << "run " << run << " step " << step;
    }
    EXPECT_EQ(clock, run) << "one clock reading per run";
  }
  const std::vector<std::string> first = Through(40, 30, Shown(Cells(1, 2, 40, 30), 500, Box(2)));
  EXPECT_NE(first, Through(40, 30, Shown(Cells(2, 2, 40, 30), 500, Box(2))));
}

// The word effects' text drawn into `box` by an engine of its own.
Region Letter(const QString& word, const Rect& box, int step, bool whole, bool cell_height) {
  TIETransitionEffects engine;
  engine.Params().WordTransWord = word;
  return engine.CreateRegionFromLetter(box, step, 0, 512, whole, cell_height).value();
}

// The word's box: 5 % in from every edge.
Rect Middle(int w, int h) {
  using platform::raster::MulDiv;
  return Rect{MulDiv(w, 5, 100), MulDiv(h, 5, 100), MulDiv(w, 95, 100), MulDiv(h, 95, 100)};
}

struct WordRig : Rig {
  WordRig(int w, int h, const QString& word, bool alternative = false)
      : Rig(T::iettRandomBoxesWithWord, w, h, alternative) {
    engine.Params().WordTransWord = word;
  }
};

TEST(RandomBoxesWithWordTest, BoxesFillAroundTheWordThenTheWord) {
  // 60 x 40: N = 1, boxes of 2 x 2 on a pitch of 2. Up to step 614 a box
  // shows once its threshold is below MulDiv(step, 1024, 614), outside the
  // word only; from there on below MulDiv(step - 614, 1024, 410), inside it.
  const int w = 60, h = 40;
  const Region word = Letter("AB", Middle(w, h), 0, true, true);
  const Region frame = Region::FromRect(0, 0, w, h);
  const std::vector<Cell> cells = Cells(kSeed, 1, w, h);
  const struct {
    int step, reach;
    bool inside;
  } cases[] = {
      {1, 2, false}, {307, 512, false}, {614, 1024, false}, {615, 2, true}, {819, 512, true}, {1023, 1022, true},
  };
  for (const auto& c : cases) {
    const Region boxes = Shown(cells, c.reach, Box(1));
    const Region want = c.inside ? frame.Subtract(word).Union(boxes.Intersect(word)) : boxes.Subtract(word);
    WordRig rig(w, h, "AB");
    rig.Frame(0);
    EXPECT_EQ(Picture(rig.Frame(c.step)), Through(w, h, want)) << c.step;
  }
  // Step 614 shows everything but the word, the last step everything.
  WordRig at614(w, h, "AB"), at1024(w, h, "AB");
  EXPECT_EQ(Picture(at614.Frame(614)), Through(w, h, frame.Subtract(word)));
  EXPECT_EQ(Picture(at1024.Frame(1024)), All(w, h, 'T'));
}

TEST(RandomBoxesWithWordTest, AroundTheWordIsCompleteWhenNoFrameFallsOnStep614) {
  // A run whose frames jump from 600 to 620: the boxes around the word left
  // at 600 must not stay on the old picture for the rest of the run.
  const int w = 60, h = 40;
  const Region word = Letter("AB", Middle(w, h), 0, true, true);
  WordRig rig(w, h, "AB");
  const std::vector<std::string> at600 = Picture(rig.Walk({0, 600}));
  ASSERT_NE(at600, Through(w, h, Region::FromRect(0, 0, w, h).Subtract(word)));
  // Outside the word (inside it counted as shown) everything shows.
  std::vector<std::string> at620 = Picture(rig.Frame(620));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (word.Contains(x, y)) at620[size_t(y)][size_t(x)] = 'T';
  EXPECT_EQ(at620, All(w, h, 'T'));
}

TEST(RandomBoxesWithWordTest, BoxSizeFollowsTheShorterSide) {
  // 410 x 400: N = 400 div 400 + 1 = 2, and 1 in the alternative style.
  const int w = 410, h = 400;
  const Region word = Letter("A", Middle(w, h), 0, true, true);
  for (bool alternative : {false, true}) {
    const int half = alternative ? 1 : 2;
    WordRig rig(w, h, "A", alternative);
    EXPECT_EQ(Picture(rig.Frame(300)),
              Through(w, h, Shown(Cells(kSeed, half, w, h), MulDiv(300, 1024, 614), Box(half)).Subtract(word)))
        << alternative;
  }
}

TEST(RandomBoxesWithWordTest, AWordWithoutPixelsLeavesNothingOut) {
  // A space has no letter region: the boxes fall everywhere, and from step
  // 615 on the whole frame shows.
  const int w = 30, h = 20;
  WordRig early(w, h, " "), late(w, h, " ");
  EXPECT_EQ(Picture(early.Frame(307)), Through(w, h, Shown(Cells(kSeed, 1, w, h), 512, Box(1))));
  EXPECT_EQ(Picture(late.Frame(615)), All(w, h, 'T'));
}

using S = TIEShape;

std::function<Region(int, int)> ShapeAt(S shape, int half, int angle) {
  return [=](int x, int y) {
    return IECreateShapeRegion(shape, Rect{x - half, y - half, x + half, y + half}, TIEBooleanEx::iebDefault,
                               angle);
  };
}

TEST(RandomShapesTest, ShapesFallOnAGridOfTheirSpacing) {
  // Half size N = min(W, H) div divisor + 1, half pitch P = Trunc(N * spacing).
  struct Case {
    T type;
    bool alternative;
    int w, h, step;
    S shape;
    int N, P, angle;
  };
  // clang-format off
  const Case cases[] = {
      // 120 x 90: divisor 12, N = 8, P = 4.
      {T::iettRandomHearts, false, 120, 90, 400, S::iesHeart, 8, 4, 0},
      {T::iettRandomHearts, true, 120, 90, 400, S::iesDoubleHeart, 8, 4, 0},
      // Divisor 14, N = 7, P = Trunc(2.8) = 2.
      {T::iettRandomStar5s, false, 120, 90, 600, S::iesStar5, 7, 2, 0},
      {T::iettRandomStar5s, true, 120, 90, 600, S::iesFlower2, 7, 2, 0},
      // Spacing 0.6: P = Trunc(4.2) = 4; turned by 90 in the alternative style.
      {T::iettRandomStar6s, false, 120, 90, 500, S::iesStar6, 7, 4, 0},
      {T::iettRandomStar6s, true, 120, 90, 500, S::iesStar6, 7, 4, 90},
      // Divisor 18: N = 6, P = 3; half round on even steps.
      {T::iettRandomExplosions, false, 120, 90, 501, S::iesExplosion, 6, 3, 0},
      {T::iettRandomExplosions, false, 120, 90, 502, S::iesExplosion, 6, 3, 180},
      {T::iettRandomExplosions, true, 120, 90, 502, S::iesCloud, 6, 3, 0},
      // Odd and tall: 41 x 73, N = 41 div 12 + 1 = 4, P = 2, the last column
      // and row hang over the edges.
      {T::iettRandomHearts, false, 41, 73, 700, S::iesHeart, 4, 2, 0},
      {T::iettRandomExplosions, false, 41, 73, 300, S::iesExplosion, 3, 1, 180},
  };
  // clang-format on
  for (const Case& c : cases) {
    Rig rig(c.type, c.w, c.h, c.alternative);
    const std::vector<std::string> want =
        Through(c.w, c.h, Shown(Cells(kSeed, c.P, c.w, c.h), c.step, ShapeAt(c.shape, c.N, c.angle)));
    ASSERT_TRUE(Has(want, 'S') && Has(want, 'T')) << int(c.type);
    EXPECT_EQ(Picture(rig.Frame(c.step)), want)
        << int(c.type) << " alternative " << c.alternative << " " << c.w << "x" << c.h << " step " << c.step;
  }
}

TEST(RandomShapesTest, SixPointedStarsTakeTheChosenShape) {
  // Every shape of the catalogue, each in its own box (upright and turned);
  // 100 stands for the word, as in every shape effect.
  const std::vector<Cell> cells = Cells(kSeed, 4, 120, 90);
  for (int shape = 0; shape <= 118; ++shape) {
    if (shape == kShapeWord) continue;
    for (bool alternative : {false, true}) {
      Rig rig(T::iettRandomStar6s, 120, 90, alternative);
      rig.engine.Params().TransitionShape = S(shape);
      EXPECT_EQ(Picture(rig.Frame(150)), Through(120, 90, Shown(cells, 150, ShapeAt(S(shape), 7, alternative ? 90 : 0))))
          << shape << " alternative " << alternative;
    }
  }
  // A shape value the regions cannot make draws nothing.
  Rig rig(T::iettRandomStar6s, 120, 90);
  rig.engine.Params().TransitionShape = S(200);
  EXPECT_EQ(Picture(rig.Frame(500)), All(120, 90, 'S'));
}

TEST(RandomShapesTest, ExplosionsOfBothTurnsStay) {
  // Frames at odd steps add upright explosions, at even steps turned ones;
  // neither takes away what the other drew.
  Rig rig(T::iettRandomExplosions, 120, 90);
  const std::vector<Cell> cells = Cells(kSeed, 3, 120, 90);
  const Region upright = Shown(cells, 301, ShapeAt(S::iesExplosion, 6, 0));
  const Region turned = Shown(cells, 600, ShapeAt(S::iesExplosion, 6, 180));
  ASSERT_NE(Through(120, 90, upright.Union(turned)), Through(120, 90, turned));
  EXPECT_EQ(Picture(rig.Walk({0, 301, 600})), Through(120, 90, upright.Union(turned)));
}

TEST(RandomShapesTest, LettersOfTheWord) {
  // 120 x 90: N = 7, P = Trunc(7 * 0.4) = 2, alternative Trunc(1.4) = 1.
  // The letters are drawn at the character height, each taking a share of
  // steps 0 to 512: for "AB" the A below 256 and the B from there on.
  for (bool alternative : {false, true}) {
    const int P = alternative ? 1 : 2;
    const std::vector<Cell> cells = Cells(kSeed, P, 120, 90);
    const auto letters = [&](const QString& letter, int step) {
      return Shown(cells, step, [&](int x, int y) { return Letter(letter, Rect{x - 7, y - 7, x + 7, y + 7}, 0, true, false); });
    };
    ASSERT_NE(letters("A", 300), letters("B", 300));
    // Several letters: every frame starts from the old picture again, so the
    // A of step 200 is gone at step 300.
    Rig several(T::iettRandomWord, 120, 90, alternative);
    several.engine.Params().WordTransWord = "AB";
    EXPECT_EQ(Picture(several.Walk({0, 200, 300})), Through(120, 90, letters("B", 300))) << alternative;
    // One letter: frames add to what is there.
    Rig one(T::iettRandomWord, 120, 90, alternative);
    one.engine.Params().WordTransWord = "B";
    EXPECT_EQ(Picture(one.Walk({0, 200, 300})), Through(120, 90, letters("B", 300))) << alternative;
  }
}

TEST(RandomShapesTest, PicturesTooSmallForTheGridShowNoShapes) {
  // The half pitch comes out 0: hearts below 12 pixels (N = 1, P = Trunc(0.5)),
  // letters in the alternative style below 56 (N = 4, P = Trunc(0.8)). The
  // frames keep the old picture; the run's end shows the new one.
  const struct {
    T type;
    bool alternative;
    int w, h;
  } cases[] = {
      {T::iettRandomHearts, false, 11, 30}, {T::iettRandomStar5s, false, 40, 27},
      {T::iettRandomWord, true, 80, 55},
  };
  for (const auto& c : cases) {
    Rig rig(c.type, c.w, c.h, c.alternative);
    EXPECT_EQ(Picture(rig.Walk({0, 500, 1024})), All(c.w, c.h, 'S')) << int(c.type);
  }
  // One pixel more and the grid appears.
  Rig hearts(T::iettRandomHearts, 12, 30);
  EXPECT_TRUE(Has(Picture(hearts.Frame(1024)), 'T'));
}

}  // namespace
}  // namespace lumivane::transitions
