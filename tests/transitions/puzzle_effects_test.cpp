// The random puzzle pieces: which pieces show at a step (their thresholds
// drawn column by column from the transition's seed), their tabs and
// sockets, the seed kept for a transition and given back to the generator,
// and the whole target at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "effect_fixture.h"

namespace lumivane::transitions {
namespace {

using namespace testing;
using platform::raster::EngineRandom;
using T = TIETransitionType;

// The grid of a w x h frame: piece half size N, tab size Tb, tab offset o,
// centres from N - 2Tb every 2N, and each piece's threshold drawn from
// `seed` column by column.
struct Grid {
  int N, Tb, o;
  std::vector<int> xs, ys;
  std::vector<std::vector<int>> threshold;  // [column][row]

  Grid(int w, int h, bool alternative, uint32_t seed) {
    const int side = std::min(w, h) / 8;
    N = (alternative ? side / 2 : side) + 1;
    Tb = N / 3;
    o = Tb / 5;
    for (int x = N - 2 * Tb; x - N < w; x += 2 * N) xs.push_back(x);
    for (int y = N - 2 * Tb; y - N < h; y += 2 * N) ys.push_back(y);
    EngineRandom random(seed);
    threshold.assign(xs.size(), std::vector<int>(ys.size()));
    for (auto& column : threshold)
      for (int& t : column) t = random.Random(1024);
  }
  bool Shown(int i, int j, int step) const {
    if (i < 0 || j < 0 || i >= int(xs.size()) || j >= int(ys.size())) return false;
    return threshold[size_t(i)][size_t(j)] < step;
  }
};

// The first pixel that shows the wrong picture among the probes of every
// piece: its centre, and the middle of each edge's tab (just outside the
// square, the piece's own) or socket (just inside, its neighbour's).
// Pieces whose column and row add up to odd have their tabs left and right.
std::string ProbeFault(const Bitmap& frame, const Grid& g, int step) {
  const int d = g.Tb - g.o;
  for (int i = 0; i < int(g.xs.size()); ++i) {
    for (int j = 0; j < int(g.ys.size()); ++j) {
      const int x = g.xs[size_t(i)], y = g.ys[size_t(j)];
      struct Probe {
        int x, y;
        bool shown;
      };
      std::vector<Probe> probes = {{x, y, g.Shown(i, j, step)}};
      const bool odd = (i + j) % 2 == 1;
      for (auto [dx, dy] : {std::pair{0, -1}, {-1, 0}, {0, 1}, {1, 0}}) {
        const bool tab = odd == (dx != 0);
        const int reach = tab ? g.N + d : g.N - d;
        probes.push_back(
            {x + dx * reach, y + dy * reach, tab ? g.Shown(i, j, step) : g.Shown(i + dx, j + dy, step)});
      }
      for (const Probe& p : probes) {
        if (p.x < 0 || p.y < 0 || p.x >= frame.width() || p.y >= frame.height()) continue;
        const Origin want{p.shown ? 'T' : 'S', p.x, p.y};
        if (Decode(frame.Pixel(p.x, p.y)) != want)
          return "piece " + std::to_string(i) + "," + std::to_string(j) + " at " + std::to_string(p.x) + "," +
                 std::to_string(p.y) + " should show " + want.picture;
      }
    }
  }
  return {};
}

TEST(RandomPuzzlePiecesTest, PiecesShowOnceTheStepPassesTheirThreshold) {
  // 160 x 130: pieces of 34 with tabs of 5 offset 1, centres 7, 41, 75, 109
  // and 143 across and down. The alternative style halves them: on 160 x
  // 120, pieces of 16 with tabs of 2. The steps walk one run; the
  // entropy source gives another value each time it is asked, so a frame
  // that drew a new seed would show other pieces.
  struct Case {
    bool alternative;
    int w, h;
  } cases[] = {{false, 160, 130}, {true, 160, 120}, {false, 61, 37}};
  for (const Case& c : cases) {
    constexpr uint32_t kSeed = 0x2F6A91u;
    const Grid grid(c.w, c.h, c.alternative, kSeed);
    EffectRig rig(T::iettRandomPuzzlePieces, CodedSource(c.w, c.h), CodedTarget(c.w, c.h), c.alternative);
    rig.engine.State().random.SetEntropySource([n = kSeed]() mutable { return n++; });
    rig.Frame(0);
    // A step equal to a threshold does not show that piece yet. Frames keep
    // what earlier ones drew, so the steps go up.
    std::vector<int> steps = {1, 300, grid.threshold[1][1], 700, 1000, 1024};
    std::sort(steps.begin(), steps.end());
    for (int step : steps) {
      EXPECT_EQ(ProbeFault(rig.Frame(step), grid, step), "")
          << c.alternative << " " << c.w << "x" << c.h << " step " << step;
    }
  }
}

TEST(RandomPuzzlePiecesTest, EachTransitionDrawsItsOwnOrderAndTheGeneratorKeepsItsSeed) {
  EffectRig rig(T::iettRandomPuzzlePieces, CodedSource(160, 130), CodedTarget(160, 130));
  rig.engine.State().random.SetEntropySource([n = 11u]() mutable { return n++ * 7919u; });
  for (uint32_t seed : {11u * 7919u, 12u * 7919u}) {
    rig.Frame(0);
    rig.engine.State().random.SetSeed(424242);
    EXPECT_EQ(ProbeFault(rig.Frame(500), Grid(160, 130, false, seed), 500), "") << seed;
    EXPECT_EQ(rig.engine.State().random.seed(), 424242u);
  }
}

TEST(RandomPuzzlePiecesTest, NeighboursInterlockWithoutGapsOrOverlaps) {
  // At the end every piece shows. The pieces are combined by exclusive or,
  // so a pixel two pieces claimed would show the source, and one no piece
  // claimed would too. Only the sockets along the right and bottom edges
  // have no neighbour to fill them when the last pieces end near the edge:
  // 160 x 130 (pieces of 34, tabs of 5) ends flush on the right, 90 x 60
  // (pieces of 16, tabs of 2) on both; the others end 20 and more pixels
  // past the edges.
  struct Case {
    int w, h;
    bool notches;
  } cases[] = {{160, 130, true}, {90, 60, true}, {97, 203, false}, {240, 135, false}};
  for (const Case& c : cases) {
    EffectRig rig(T::iettRandomPuzzlePieces, CodedSource(c.w, c.h), CodedTarget(c.w, c.h));
    rig.engine.State().random.SetEntropySource([] { return 5u; });
    const std::vector<std::string> picture = Picture(rig.RunTo(1024));
    const int depth = 2 * (std::min(c.w, c.h) / 8 + 1) / 3;
    int notched = 0;
    for (int y = 0; y < c.h; ++y) {
      for (int x = 0; x < c.w; ++x) {
        if (picture[size_t(y)][size_t(x)] == 'T') continue;
        ++notched;
        EXPECT_TRUE(x >= c.w - depth || y >= c.h - depth) << c.w << "x" << c.h << " at " << x << "," << y;
      }
    }
    EXPECT_EQ(notched > 0, c.notches) << c.w << "x" << c.h;
  }
}

}  // namespace
}  // namespace lumivane::transitions
