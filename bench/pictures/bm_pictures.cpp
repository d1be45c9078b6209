// Picture loading for a slide show, against plain libjpeg-turbo in the same
// run: BM_LoadForView (a 6000x4000 JPEG into a 1920x1080 fitted view, ready
// to show: decoded, scaled with the view's filter, painted at client size)
// against BM_JpegDecodeBaseline (the same file decoded by libjpeg-turbo at
// the same DCT scale into a buffer). Both report the process's processor
// time beside the real time: the view scales on several threads, and on a
// busy machine the real time of threads that wait for a processor says more
// of the machine than of the load. A view keeps the outcome of its last
// load, so BM_LoadForView alternates between two copies of the file: every
// iteration loads afresh. BM_Show reports the process's peak
// memory over a show of such pictures. LUMIVANE_BENCH_SMOKE=1 shrinks
// everything for the ctest smoke run.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "picture_fixtures.h"
#include "platform/imageio/jpeg_lib.h"
#include "platform/imageview/image_io.h"
#include "platform/imageview/image_view.h"

namespace {

using lumivane::platform::TImageView;

bool Smoke() { return qEnvironmentVariableIsSet("LUMIVANE_BENCH_SMOKE"); }
QSize PictureSize() { return Smoke() ? QSize(1500, 1000) : QSize(6000, 4000); }
QSize ViewSize() { return Smoke() ? QSize(480, 270) : QSize(1920, 1080); }

// A photo-like picture: smooth colour fields with fine grain, which
// compresses like a camera picture (a few megabytes at quality 90).
QString TestJpeg() {
  const QSize size = PictureSize();
  const QString path = QDir(LUMIVANE_BINARY_DIR "/bench")
                           .filePath(QString("picture_%1x%2.jpg").arg(size.width()).arg(size.height()));
  if (QFile::exists(path)) return path;
  QImage image(size, QImage::Format_RGB32);
  std::mt19937 rng(42);
  for (int y = 0; y < size.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < size.width(); ++x) {
      const double u = double(x) / size.width(), v = double(y) / size.height();
      const int grain = int(rng() % 17) - 8;
      auto c = [&](double f) { return std::clamp(int(127 + 110 * f) + grain, 0, 255); };
      row[x] = qRgb(c(std::sin(9 * u + 4 * v)), c(std::cos(7 * v - 3 * u * u)), c(std::sin(13 * u * v + 1)));
    }
  }
  lumivane::fixtures::JpegExtras extras;
  extras.quality = 90;
  const QByteArray bytes = lumivane::fixtures::Jpeg(image, extras);
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(bytes);
  return path;
}

double PeakRssMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

// Registered first, so the peak it reports is the show's own.
void BM_Show(benchmark::State& state) {
  const QString path = TestJpeg();
  TImageView view;
  view.resize(ViewSize());
  view.SetAutoShrink(true);
  view.SetZoomFilter(lumivane::platform::rfLanczos3);
  view.IO().Params().JPEG_EnableAdjustOrientation = true;
  for (auto _ : state) {
    // Ten slides, the last one zoomed to full resolution by the user.
    for (int slide = 0; slide < 10; ++slide) {
      view.IO().LoadFromFile(path, true);
      benchmark::DoNotOptimize(view.RenderView());
    }
    view.SetAutoShrink(false);
    view.SetZoom(100);
    benchmark::DoNotOptimize(view.RenderView());
    view.SetAutoShrink(true);
  }
  state.counters["peak_rss_mb"] = PeakRssMb();
}
BENCHMARK(BM_Show)->Unit(benchmark::kMillisecond)->Iterations(1);

// A second copy of the test picture: another file with the same bytes.
QString TestJpegCopy() {
  const QString path = TestJpeg();
  const QString copy = QString(path).replace(".jpg", "-copy.jpg");
  if (!QFile::exists(copy)) QFile::copy(path, copy);
  return copy;
}

void BM_LoadForView(benchmark::State& state) {
  const QString paths[] = {TestJpeg(), TestJpegCopy()};
  TImageView view;
  view.resize(ViewSize());
  view.SetAutoShrink(true);
  view.SetZoomFilter(lumivane::platform::TResampleFilter(state.range(0)));
  view.IO().Params().JPEG_EnableAdjustOrientation = true;
  int next = 0;
  for (auto _ : state) {
    if (!view.IO().LoadFromFile(paths[next], true)) state.SkipWithError("load failed");
    next ^= 1;
    benchmark::DoNotOptimize(view.RenderView());
  }
  state.counters["decoded_width"] = view.Bitmap().width();
}
BENCHMARK(BM_LoadForView)
    ->Arg(5)
    ->Arg(9)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// Plain libjpeg-turbo: the file read and decoded at the scale the view chose.
void BM_JpegDecodeBaseline(benchmark::State& state) {
  const QString path = TestJpeg();
  TImageView probe;
  probe.resize(ViewSize());
  probe.SetAutoShrink(true);
  probe.IO().LoadFromFile(path, true);
  const int num = int(std::lround(8.0 * probe.Bitmap().width() / probe.PictureSize().width()));
  const QByteArray name = path.toLocal8Bit();
  std::vector<unsigned char> buffer;
  for (auto _ : state) {
    FILE* file = std::fopen(name.constData(), "rb");
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, file);
    jpeg_read_header(&cinfo, TRUE);
    cinfo.scale_num = num;
    cinfo.scale_denom = 8;
    cinfo.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&cinfo);
    buffer.resize(size_t(cinfo.output_width) * cinfo.output_height * 4);
    while (cinfo.output_scanline < cinfo.output_height) {
      JSAMPROW row = &buffer[size_t(cinfo.output_scanline) * cinfo.output_width * 4];
      jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(file);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.counters["scale_eighths"] = num;
}
BENCHMARK(BM_JpegDecodeBaseline)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// A repaint of the view: the scaled picture comes from the cache.
void BM_Repaint(benchmark::State& state) {
  TImageView view;
  view.resize(ViewSize());
  view.SetAutoShrink(true);
  view.SetZoomFilter(lumivane::platform::rfLanczos3);
  view.IO().LoadFromFile(TestJpeg(), true);
  view.RenderView();
  for (auto _ : state) benchmark::DoNotOptimize(view.RenderView());
}
BENCHMARK(BM_Repaint)->Unit(benchmark::kMillisecond)->UseRealTime();

// The view's scaling alone: the reduced decode to the fitted size.
void BM_ResampleToFit(benchmark::State& state) {
  const QSize from = PictureSize() * 3 / 8, to = PictureSize() * 0.27;
  QImage source(from, QImage::Format_RGB32);
  source.fill(qRgb(90, 30, 200));
  for (auto _ : state)
    benchmark::DoNotOptimize(
        lumivane::platform::Resample(source, to, lumivane::platform::TResampleFilter(state.range(0))));
}
BENCHMARK(BM_ResampleToFit)->Arg(5)->Arg(9)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// Why the view holds 32-bit pictures: drawing a fitted picture onto the
// screen's 32-bit surface from each candidate format.
void BM_DrawPicture(benchmark::State& state) {
  const QSize view = ViewSize();
  QImage source(view * 0.84, QImage::Format_RGB32);
  source.fill(qRgb(10, 120, 200));
  if (state.range(0) == 24) source = source.convertToFormat(QImage::Format_RGB888);
  QImage screen(view, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter p(&screen);
    p.drawImage(0, 0, source);
  }
}
BENCHMARK(BM_DrawPicture)->Arg(32)->Arg(24)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
