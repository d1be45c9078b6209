// What a metafile that declares a large canvas and draws nothing on it
// costs, against a blank PNG of the same size: the processor time of the
// program and its picture helper together, per load through the loader.
// The drawing's cost should be its records, not its canvas: the target is
// at most 1.5 times the PNG ("times_png").
//
// 8192 x 8192 pixels (1024 x 1024 in the ctest smoke run).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QImage>
#include <algorithm>

#include "picture_fixtures.h"
#include "platform/imageio/picture_loader.h"

namespace {

namespace fx = lumivane::fixtures;
using lumivane::platform::DecodePicture;
using lumivane::platform::PictureFormat;

int Side() { return qEnvironmentVariableIsSet("LUMIVANE_BENCH_SMOKE") ? 1024 : 8192; }

// This process and the helpers it has reaped.
double CpuSeconds() {
  double total = 0;
  for (const int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
    rusage use{};
    getrusage(who, &use);
    total += double(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
             double(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
  }
  return total;
}

// The processor time of one load of `bytes`, or a negative number when it
// gives no picture.
double LoadSeconds(const QByteArray& bytes, PictureFormat format) {
  const double before = CpuSeconds();
  const auto picture = DecodePicture(bytes, format);
  return picture.ok() ? CpuSeconds() - before : -1;
}

const QByteArray& BlankPng() {
  static const QByteArray png = [] {
    QImage blank(Side(), Side(), QImage::Format_RGB32);
    blank.fill(Qt::white);
    return fx::Png(blank);
  }();
  return png;
}

// The baseline, measured once in this run.
double PngSeconds() {
  static const double seconds = [] {
    double best = 1e9;
    for (int i = 0; i < 3; ++i) best = std::min(best, LoadSeconds(BlankPng(), PictureFormat::Png));
    return best;
  }();
  return seconds;
}

void BM_EmptyCanvas(benchmark::State& state) {
  const int side = Side();
  const PictureFormat format = state.range(0) == 0   ? PictureFormat::Png
                               : state.range(0) == 1 ? PictureFormat::Wmf
                                                     : PictureFormat::Emf;
  const QByteArray bytes = format == PictureFormat::Png   ? BlankPng()
                           : format == PictureFormat::Wmf ? fx::wmf::File({}, QRect(0, 0, side, side))
                                                          : fx::emf::File({}, QSize(side, side));
  state.SetLabel(lumivane::platform::FormatName(format).toStdString());
  double total = 0;
  for (auto _ : state) {
    const double seconds = LoadSeconds(bytes, format);
    if (seconds < 0) return state.SkipWithError("no picture");
    state.SetIterationTime(seconds);
    total += seconds;
  }
  if (state.iterations() > 0 && PngSeconds() > 0)
    state.counters["times_png"] = total / double(state.iterations()) / PngSeconds();
}
BENCHMARK(BM_EmptyCanvas)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
