// The whole frame path of a transition: BM_ViewTransitionTick/H runs one
// tick of Cross Fade through a view's transition driver (the effect draws
// the frame, the view takes it) and the paint of the view into its window's
// backing store, on a shown H-line view (1920x1080 or 3840x2160, offscreen
// platform). It reports `ms` per tick, `effect_ms` for the same tick without
// the paint (the effect's drawing and the hand-over of its frame), and
// `paint_memcpys`: what the paint adds, in memcpys of a frame. `in_target`
// is 1 when that is at most 3.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <chrono>

#include "platform/imageview/image_view.h"
#include "support/frame_timing.h"
#include "support/gui_main.h"
#include "transitions/driver/view_transition_driver.h"

namespace {

using lumivane::bench::BM_MemcpyFrame;
using lumivane::bench::BM_MemcpyFrameUhd;
using lumivane::bench::FrameSize;
using lumivane::bench::MemcpyMs;
using lumivane::bench::Timed;
using lumivane::platform::ManualTickClock;
using lumivane::platform::TImageView;
using lumivane::transitions::TIETransitionType;
using lumivane::transitions::ViewTransitionDriver;

constexpr double kPaintBudget = 3;  // memcpys

QImage Pattern(int w, int h, int seed) {
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
    for (int x = 0; x < w; ++x) row[x] = 0xFF000000u | uint32_t((x * 7 + y * 3 + seed) * 2654435761u >> 8);
  }
  return image;
}

void BM_ViewTransitionTick(benchmark::State& state) {
  const int h = int(state.range(0)), w = h * 16 / 9;
  const FrameSize size = h > 1080 ? FrameSize::kUhd : FrameSize::kHd;
  TImageView view;
  view.resize(w, h);
  view.show();
  QApplication::processEvents();
  ManualTickClock clock(1000);
  ViewTransitionDriver driver(&view, clock);
  view.SetBitmap(Pattern(w, h, 1));
  driver.PrepareTransition();
  view.SetBitmap(Pattern(w, h, 2));
  driver.RunTransition(TIETransitionType::iettCrossDissolve, 1000);
  auto* engine = driver.Engine();
  if (!engine || !engine->Running()) {
    state.SkipWithError("the transition did not start");
    return;
  }
  // Half the run has passed and the clock stands still: every tick draws
  // step 512.
  clock.Advance(500);
  engine->TimerEvent();
  view.repaint();

  // The tick without the paint, timed the same way: what the paint adds is
  // the difference.
  constexpr int kTicks = 100;
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < kTicks; ++i) engine->TimerEvent();
  const double effect_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / kTicks;
  QApplication::processEvents();

  Timed(
      state,
      [&] {
        engine->TimerEvent();
        view.repaint();
      },
      1, size);
  QApplication::processEvents();
  const double paint = (state.counters["ms"].value - effect_ms) / MemcpyMs(size);
  state.counters["effect_ms"] = effect_ms;
  state.counters["paint_memcpys"] = paint;
  state.counters["in_target"] = paint <= kPaintBudget ? 1 : 0;
  driver.AbortTransition();
}

BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyFrameUhd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewTransitionTick)->Arg(1080)->Arg(2160)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return lumivane::bench::GuiBenchmarkMain<QApplication>(argc, argv); }
