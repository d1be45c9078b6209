// The random big boxes, boxes with the word and random shapes: which cells of
// the grid a frame shows, that their order holds through a run and changes
// with the next run, that the generator is handed back as it was, and what
// the first and last frames show.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "effect_fixture.h"

namespace lumivane::transitions {
namespace {

using namespace testing;
using platform::raster::EngineRandom;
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
  Region all;
  for (const Cell& c : cells)
    if (c.threshold < step) all = all.Union(shape(c.x, c.y));
  return all;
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

}  // namespace
}  // namespace lumivane::transitions
