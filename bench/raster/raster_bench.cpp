// Speed of the raster layer at 1920x1080, as ratios to one memcpy of a frame
// measured in the same run. Every benchmark reports `ms` (per iteration) and
// `x_memcpy` (that time over BM_MemcpyFrame's).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <numbers>
#include <random>
#include <vector>

#include "platform/raster/canvas.h"
#include "platform/raster/region.h"
#include "platform/raster/warp.h"
#include "support/frame_timing.h"
#include "transitions/toolkit.h"

namespace {

using namespace lumivane::platform::raster;
using lumivane::transitions::CopyThroughRegion;
using lumivane::transitions::TComplexRegion;

constexpr int kW = lumivane::bench::kFrameWidth;
constexpr int kH = lumivane::bench::kFrameHeight;

Bitmap Picture() {
  Bitmap b(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) b.Row(y)[x] = Bitmap::kOpaque | uint32_t((x * 7 + y * 3) & 0xFFFFFF);
  return b;
}

const Bitmap& Source() {
  static const Bitmap picture = Picture();
  return picture;
}

using lumivane::bench::BM_MemcpyFrame;
using lumivane::bench::Timed;

BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMillisecond);

// Building the region of 60,000 overlapping rectangles and copying a frame
// through it, as the box and shred effects do every frame.
void BM_CopyThroughRegion(benchmark::State& state) {
  const int count = int(state.range(0));
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> px(-8, kW), py(-8, kH), size(1, 16);
  std::vector<Rect> rects;
  for (int i = 0; i < count; ++i) {
    const int x = px(rng), y = py(rng);
    rects.push_back(count == 1 ? Rect{0, 0, kW, kH} : Rect{x, y, x + size(rng), y + size(rng)});
  }
  Bitmap frame(kW, kH);
  Canvas canvas(frame);
  Timed(state, [&] {
    TComplexRegion list;
    for (const Rect& r : rects) list.AddRect(r.left, r.top, r.right, r.bottom);
    const std::optional<Region> region = list.CreateRegion();
    CopyThroughRegion(canvas, kW, kH, region ? &*region : nullptr, Source());
    benchmark::DoNotOptimize(frame.data());
  });
}
BENCHMARK(BM_CopyThroughRegion)->Arg(1)->Arg(60000)->Unit(benchmark::kMillisecond);

// The whole frame shrunk by 2.5 (arg 0) and enlarged by 1.6 about its
// centre (arg 1), in HALFTONE mode.
void BM_StretchHalftone(benchmark::State& state) {
  Bitmap frame(kW, kH);
  Canvas canvas(frame);
  canvas.SetStretchBltMode(StretchMode::kHalftone);
  const bool up = state.range(0) == 1;
  const int w = up ? kW * 16 / 10 : kW * 10 / 25, h = up ? kH * 16 / 10 : kH * 10 / 25;
  Timed(state, [&] {
    canvas.StretchBlt((kW - w) / 2, (kH - h) / 2, w, h, Source(), 0, 0, kW, kH);
    benchmark::DoNotOptimize(frame.data());
  });
}
BENCHMARK(BM_StretchHalftone)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The whole frame turned by 30 degrees about its centre.
void BM_PlgBlt(benchmark::State& state) {
  Bitmap frame(kW, kH);
  Canvas canvas(frame);
  const double a = 30 * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
  auto turn = [&](double x, double y) {
    const double dx = x - kW / 2.0, dy = y - kH / 2.0;
    return Point{int(std::lround(kW / 2.0 + dx * c - dy * s)), int(std::lround(kH / 2.0 + dx * s + dy * c))};
  };
  const std::array<Point, 3> corners{turn(0, 0), turn(kW, 0), turn(0, kH)};
  Timed(state, [&] {
    canvas.PlgBlt(corners, Source(), 0, 0, kW, kH);
    benchmark::DoNotOptimize(frame.data());
  });
}
BENCHMARK(BM_PlgBlt)->Unit(benchmark::kMillisecond);

// The whole frame onto a trapezoid (a cube face at mid-turn).
void BM_Perspective(benchmark::State& state) {
  Bitmap frame(kW, kH);
  Canvas canvas(frame);
  const int g = kH / 8;
  Timed(state, [&] {
    PerspectiveTransform(canvas, Source(), {Point{0, g}, Point{kW, 0}, Point{kW, kH}, Point{0, kH - g}});
    benchmark::DoNotOptimize(frame.data());
  });
}
BENCHMARK(BM_Perspective)->Unit(benchmark::kMillisecond);

// The region of a 1,000-point star (500 spikes) over the frame.
void BM_PolygonRegion(benchmark::State& state) {
  std::vector<Point> star;
  for (int i = 0; i < 1000; ++i) {
    const double t = i * 2 * std::numbers::pi / 1000, r = (i % 2 ? 0.45 : 0.2) * kH;
    star.push_back(Point{int(kW / 2 + r * std::cos(t)), int(kH / 2 + r * std::sin(t))});
  }
  Timed(state, [&] {
    Region r = Region::Polygon(star);
    benchmark::DoNotOptimize(r);
  });
}
BENCHMARK(BM_PolygonRegion)->Unit(benchmark::kMillisecond);

// The layout decision: a cross fade's blend on 32-bit and on 24-bit rows,
// and the conversion a 24-bit frame would need before every paint (the
// screen takes 32-bit pixels).
void BlendRows(uint8_t* dst, const uint8_t* a, const uint8_t* b, size_t bytes, uint32_t p) {
  for (size_t i = 0; i < bytes; ++i) dst[i] = uint8_t((a[i] * (1024 - p) + b[i] * p) >> 10);
}

void BM_LayoutBlend(benchmark::State& state) {
  const int bpp = int(state.range(0));
  const size_t bytes = size_t(kW) * kH * size_t(bpp);
  std::vector<uint8_t> a(bytes, 10), b(bytes, 200), d(bytes);
  Timed(state, [&] {
    BlendRows(d.data(), a.data(), b.data(), bytes, 300);
    benchmark::DoNotOptimize(d.data());
  });
}
BENCHMARK(BM_LayoutBlend)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_LayoutConvert24To32(benchmark::State& state) {
  std::vector<uint8_t> a(size_t(kW) * kH * 3, 7);
  std::vector<uint32_t> d(size_t(kW) * kH);
  Timed(state, [&] {
    for (size_t i = 0; i < d.size(); ++i)
      d[i] =
          0xFF000000u | uint32_t(a[3 * i]) | (uint32_t(a[3 * i + 1]) << 8) | (uint32_t(a[3 * i + 2]) << 16);
    benchmark::DoNotOptimize(d.data());
  });
}
BENCHMARK(BM_LayoutConvert24To32)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
