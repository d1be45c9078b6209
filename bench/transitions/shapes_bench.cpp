// Speed of the regions the shape and word effects paint through, at
// 1920x1080 on one core, as ratios to one memcpy of a frame (`x_memcpy`).
// BM_ShapeRegion/N builds the region of shape N over the whole frame (at
// angle 0 and turned a quarter); BM_LetterRegion/Q/D the region of a word in
// the middle 70% of the frame drawn at most Q pixels high, with D = 1 drawing
// the text anew every time (a new letter) and D = 0 reusing the drawing of
// the same text (the next frame of the same letter); BM_LetterGrid the
// 100 letter regions of a 10 x 10 grid of cells, as the grid effects ask for
// them every frame.

#include <benchmark/benchmark.h>

#include "support/frame_timing.h"
#include "support/gui_main.h"
#include "transitions/shape_region.h"
#include "transitions/transition_effects.h"

namespace {

using namespace lumivane::transitions;
using lumivane::bench::BM_MemcpyFrame;
using lumivane::bench::kFrameHeight;
using lumivane::bench::kFrameWidth;
using lumivane::bench::Timed;
using lumivane::platform::raster::MulDiv;

void BM_ShapeRegion(benchmark::State& state) {
  const auto shape = TIEShape(state.range(0));
  const int angle = int(state.range(1));
  Timed(state, [&] {
    const Region r =
        IECreateShapeRegion(shape, Rect{0, 0, kFrameWidth, kFrameHeight}, TIEBooleanEx::iebDefault, angle);
    benchmark::DoNotOptimize(r.box_count());
  });
}

void BM_LetterRegion(benchmark::State& state) {
  TIETransitionEffects engine;
  engine.Params().WordTransWord = "\"HELLO\"";
  engine.Params().WordTransQuality = uint16_t(state.range(0));
  const bool redraw = state.range(1) != 0;
  const Rect rect{MulDiv(kFrameWidth, 15, 100), MulDiv(kFrameHeight, 15, 100), MulDiv(kFrameWidth, 85, 100),
                  MulDiv(kFrameHeight, 85, 100)};
  int step = 0;
  Timed(state, [&] {
    // A new step each time, as the frames of a run ask.
    step = (step + 20) % 1024;
    if (redraw) engine.Params().WordTransWord = step % 40 ? "\"HELLO\"" : "\"WORLD\"";
    const auto r = engine.CreateRegionFromLetter(rect, step, 0, 1024, true, true);
    benchmark::DoNotOptimize(r->box_count());
  });
}

void BM_LetterGrid(benchmark::State& state) {
  TIETransitionEffects engine;
  engine.Params().WordTransWord = "HELLO";
  engine.Params().WordTransQuality = 100;
  int step = 0;
  Timed(state, [&] {
    step = (step + 20) % 512;
    for (int row = 0; row < 10; ++row) {
      for (int col = 0; col < 10; ++col) {
        const Rect cell{col * kFrameWidth / 10, row * kFrameHeight / 10, (col + 1) * kFrameWidth / 10,
                        (row + 1) * kFrameHeight / 10};
        const auto r = engine.CreateRegionFromLetter(cell, step, 0, 512, false, true);
        benchmark::DoNotOptimize(r->box_count());
      }
    }
  });
}

BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShapeRegion)
    ->ArgsProduct({{int(TIEShape::iesStar6), int(TIEShape::iesHeart), int(TIEShape::iesCloud),
                    int(TIEShape::iesFlower2), int(TIEShape::iesExplosion), int(TIEShape::iesLightningLeft)},
                   {0, 90}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LetterRegion)->ArgsProduct({{100, 200}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LetterGrid)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return lumivane::bench::GuiBenchmarkMain(argc, argv); }
