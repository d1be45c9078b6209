// A tiled wallpaper behind a full-screen view: one paint of a 1920x1080 view
// whose wallpaper is a tile of 1x1, 16x10 or 160x100 pixels. The cost should
// not depend on the tile's size: compare each to the 160x100 tile. The
// stretched wallpaper is the same paint from one cached picture.
// LUMIVANE_BENCH_SMOKE=1 shrinks the view for the ctest smoke run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>

#include "platform/imageview/image_view.h"

namespace {

using lumivane::platform::TImageView;

QSize ViewSize() {
  return qEnvironmentVariableIsSet("LUMIVANE_BENCH_SMOKE") ? QSize(320, 180) : QSize(1920, 1080);
}

QImage Tile(int width, int height) {
  QImage tile(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) tile.setPixel(x, y, qRgb(x * 7 % 256, y * 11 % 256, (x + y) % 256));
  return tile;
}

void PaintWallpaper(benchmark::State& state, lumivane::platform::TIEWallpaperStyle style) {
  TImageView view;
  view.resize(ViewSize());
  view.SetWallpaper(Tile(int(state.range(0)), int(state.range(1))));
  view.SetWallpaperStyle(style);
  QImage screen(ViewSize(), QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter painter(&screen);
    view.PaintView(painter);
    benchmark::DoNotOptimize(screen.bits());
  }
  state.counters["tile_pixels"] = double(state.range(0) * state.range(1));
}

void BM_TiledWallpaper(benchmark::State& state) { PaintWallpaper(state, lumivane::platform::iewoTile); }
BENCHMARK(BM_TiledWallpaper)->Args({1, 1})->Args({16, 10})->Args({160, 100})->Unit(benchmark::kMicrosecond);

void BM_StretchedWallpaper(benchmark::State& state) {
  PaintWallpaper(state, lumivane::platform::iewoStretch);
}
BENCHMARK(BM_StretchedWallpaper)->Args({160, 100})->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);  // the view is a widget
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
