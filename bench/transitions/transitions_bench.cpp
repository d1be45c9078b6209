// Speed of the transition effects at 1920x1080 on one core. BM_EffectFrame/N
// draws the frames of one whole transition of effect N at the steps a
// one-second run draws (0, 20, 40, ..., 1020, 1024) and reports the mean time
// per frame, `ms`, and its ratio to BM_MemcpyFrame, `x_memcpy`. `in_target`
// is 1 when the frame keeps within its budget: 8 ms, and for Cross Fade
// also 3 memcpys. BM_EffectFrameAlternative/N does the same with the
// alternative style on.

#include <benchmark/benchmark.h>

#include <QImage>
#include <vector>

#include "support/frame_timing.h"
#include "support/gui_main.h"
#include "transitions/transition_effects.h"

namespace {

using namespace lumivane::transitions;
using lumivane::bench::BM_MemcpyFrame;
using lumivane::bench::kFrameHeight;
using lumivane::bench::kFrameWidth;
using lumivane::bench::MemcpyMs;
using lumivane::bench::Timed;

constexpr double kFrameBudgetMs = 8;
constexpr double kCrossFadeBudget = 3;  // memcpys

// A sample picture at the frame size, or a pattern when the samples are not there.
QImage Picture(const char* sample, int seed) {
  QImage image(QStringLiteral(LUMIVANE_SOURCE_DIR "/samples/") + QLatin1String(sample));
  if (!image.isNull())
    return image.scaled(kFrameWidth, kFrameHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  image = QImage(kFrameWidth, kFrameHeight, QImage::Format_RGB32);
  for (int y = 0; y < kFrameHeight; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
    for (int x = 0; x < kFrameWidth; ++x)
      row[x] = 0xFF000000u | uint32_t((x * 7 + y * 3 + seed) * 2654435761u >> 8);
  }
  return image;
}

const std::vector<int>& Steps() {
  static const std::vector<int> steps = [] {
    std::vector<int> s;
    for (int step = 0; step <= 1020; step += 20) s.push_back(step);
    s.push_back(1024);
    return s;
  }();
  return steps;
}

void EffectFrame(benchmark::State& state, bool alternative) {
  const auto type = TIETransitionType(state.range(0));
  static const QImage source = Picture("01-dusk.jpg", 1), target = Picture("02-moon.png", 2);
  TIETransitionEffects engine;
  engine.SetTransition(type);
  engine.Params().AlternativeStyle = alternative;
  engine.SetBackground(0x00303030);
  engine.PrepareBitmap(source, target);
  Timed(
      state,
      [&] {
        engine.Rewind();
        for (int step : Steps()) engine.DrawStep(step);
        benchmark::DoNotOptimize(engine.CurrentView().data());
      },
      int(Steps().size()));
  const double ms = state.counters["ms"].value;
  bool ok = ms < kFrameBudgetMs;
  if (type == TIETransitionType::iettCrossDissolve) ok = ok && ms / MemcpyMs() <= kCrossFadeBudget;
  state.counters["in_target"] = ok ? 1 : 0;
  state.SetLabel(EffectName(int(type)).toStdString());
}

void BM_EffectFrame(benchmark::State& state) { EffectFrame(state, false); }
// The alternative drawings, which for some effects take another way (two
// phases through black, darkening, finer grids).
void BM_EffectFrameAlternative(benchmark::State& state) { EffectFrame(state, true); }

// Every effect that is drawn (the others only cut to the new picture).
void BuiltEffects(benchmark::internal::Benchmark* b) {
  for (int n = 1; n <= kLastEffect; ++n)
    if (RoutineBuilt(ResolveEffectCall(TIETransitionType(n), 1, {}, 0).routine)) b->Arg(n);
}

BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EffectFrame)->Apply(BuiltEffects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EffectFrameAlternative)->Apply(BuiltEffects)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return lumivane::bench::GuiBenchmarkMain(argc, argv); }
