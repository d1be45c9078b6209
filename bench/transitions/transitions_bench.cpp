// Speed of the transition effects at 1920x1080 and 3840x2160. BM_EffectFrame/N
// draws the frames of one whole transition of effect N at the steps a
// one-second run draws (0, 20, 40, ..., 1020, 1024) and reports the mean time
// per frame, `ms`, and its ratio to BM_MemcpyFrame, `x_memcpy`. `in_target`
// is 1 when the frame keeps within its budget: 8 ms, and for Cross Fade
// also 3 memcpys. BM_EffectFrameAlternative/N does the same with the
// alternative style on. BM_EffectFrameUhd/N and BM_EffectFrameUhdAlternative/N
// do the same at 3840x2160, against BM_MemcpyFrameUhd and a budget of 20 ms.
// The raster layer uses every processor; LUMIVANE_RASTER_THREADS=1 in the
// environment measures one thread.

#include <benchmark/benchmark.h>

#include <QImage>
#include <vector>

#include "support/frame_timing.h"
#include "support/gui_main.h"
#include "transitions/transition_effects.h"

namespace {

using namespace lumivane::transitions;
using lumivane::bench::BM_MemcpyFrame;
using lumivane::bench::BM_MemcpyFrameUhd;
using lumivane::bench::FrameSize;
using lumivane::bench::MemcpyMs;
using lumivane::bench::Timed;

constexpr double kFrameBudgetMs = 8;
constexpr double kUhdFrameBudgetMs = 20;
constexpr double kCrossFadeBudget = 3;  // memcpys

QSize SizeOf(FrameSize size) {
  return size == FrameSize::kHd ? QSize(lumivane::bench::kFrameWidth, lumivane::bench::kFrameHeight)
                                : QSize(lumivane::bench::kUhdWidth, lumivane::bench::kUhdHeight);
}

// A sample picture at the frame size, or a pattern when the samples are not there.
QImage Picture(const char* sample, int seed, FrameSize size) {
  const QSize frame = SizeOf(size);
  QImage image(QStringLiteral(LUMIVANE_SOURCE_DIR "/samples/") + QLatin1String(sample));
  if (!image.isNull()) return image.scaled(frame, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  image = QImage(frame, QImage::Format_RGB32);
  for (int y = 0; y < frame.height(); ++y) {
    auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
    for (int x = 0; x < frame.width(); ++x)
      row[x] = 0xFF000000u | uint32_t((x * 7 + y * 3 + seed) * 2654435761u >> 8);
  }
  return image;
}

// An engine holding the two pictures at a size, made once: each benchmark
// rewinds it, as each iteration does, rather than copying the pictures in
// again.
TIETransitionEffects& Engine(FrameSize size) {
  auto make = [](FrameSize size) {
    auto* engine = new TIETransitionEffects;
    engine->SetTransition(TIETransitionType::iettCrossDissolve);
    engine->PrepareBitmap(Picture("01-dusk.jpg", 1, size), Picture("02-moon.png", 2, size));
    return engine;
  };
  if (size == FrameSize::kHd) {
    static TIETransitionEffects* hd = make(FrameSize::kHd);
    return *hd;
  }
  static TIETransitionEffects* uhd = make(FrameSize::kUhd);
  return *uhd;
}

// The ctest smoke run (LUMIVANE_BENCH_SMOKE) only checks that every effect
// draws: a few steps are enough.
const std::vector<int>& Steps() {
  static const std::vector<int> steps = [] {
    std::vector<int> s;
    const int stride = qEnvironmentVariableIsSet("LUMIVANE_BENCH_SMOKE") ? 500 : 20;
    for (int step = 0; step <= 1020; step += stride) s.push_back(step);
    s.push_back(1024);
    return s;
  }();
  return steps;
}

void EffectFrame(benchmark::State& state, bool alternative, FrameSize size) {
  const auto type = TIETransitionType(state.range(0));
  TIETransitionEffects& engine = Engine(size);
  engine.SetTransition(type);
  engine.Params().AlternativeStyle = alternative;
  engine.SetBackground(0x00303030);
  Timed(
      state,
      [&] {
        engine.Rewind();
        for (int step : Steps()) engine.DrawStep(step);
        benchmark::DoNotOptimize(engine.CurrentView().data());
      },
      int(Steps().size()), size);
  const double ms = state.counters["ms"].value;
  bool ok = ms < (size == FrameSize::kHd ? kFrameBudgetMs : kUhdFrameBudgetMs);
  if (type == TIETransitionType::iettCrossDissolve) ok = ok && ms / MemcpyMs(size) <= kCrossFadeBudget;
  state.counters["in_target"] = ok ? 1 : 0;
  state.SetLabel(EffectName(int(type)).toStdString());
}

void BM_EffectFrame(benchmark::State& state) { EffectFrame(state, false, FrameSize::kHd); }
// The alternative drawings, which for some effects take another way (two
// phases through black, darkening, finer grids).
void BM_EffectFrameAlternative(benchmark::State& state) { EffectFrame(state, true, FrameSize::kHd); }
void BM_EffectFrameUhd(benchmark::State& state) { EffectFrame(state, false, FrameSize::kUhd); }
void BM_EffectFrameUhdAlternative(benchmark::State& state) { EffectFrame(state, true, FrameSize::kUhd); }

void EveryEffect(benchmark::internal::Benchmark* b) {
  for (int n = 1; n <= kLastEffect; ++n) b->Arg(n);
}

BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyFrameUhd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EffectFrame)->Apply(EveryEffect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EffectFrameAlternative)->Apply(EveryEffect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EffectFrameUhd)->Apply(EveryEffect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EffectFrameUhdAlternative)->Apply(EveryEffect)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return lumivane::bench::GuiBenchmarkMain(argc, argv); }
