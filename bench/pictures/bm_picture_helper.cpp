// What the picture helper process costs per picture: BM_ThroughHelper loads
// a small WMF, EMF or JPEG XR file (the 384 x 192 block picture) through the
// loader, which starts the helper for it, against BM_InProcessBaseline, the
// same decoder run in this process. The difference is the price of
// isolation: starting the process, handing the file over, the reply.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "picture_fixtures.h"
#include "platform/imageio/helper/helper_decoders.h"
#include "platform/imageio/picture_loader.h"

namespace {

namespace fx = lumivane::fixtures;
namespace helper = lumivane::platform::helper;
using lumivane::platform::PictureFormat;

const PictureFormat kFormats[] = {PictureFormat::Wmf, PictureFormat::Emf, PictureFormat::JpegXr};

QByteArray SmallFile(PictureFormat format) {
  const QImage big = fx::BlockPicture().scaled(384, 192);
  switch (format) {
    case PictureFormat::Wmf:
      return fx::Wmf(fx::BlockPicture(), 180);
    case PictureFormat::Emf:
      return fx::Emf(big);
    default:
      return fx::JpegXr(big);
  }
}

void BM_ThroughHelper(benchmark::State& state) {
  const PictureFormat format = kFormats[state.range(0)];
  const QByteArray bytes = SmallFile(format);
  state.SetLabel(lumivane::platform::FormatName(format).toStdString());
  for (auto _ : state) {
    const auto picture = lumivane::platform::DecodePicture(bytes, format);
    if (!picture.ok()) state.SkipWithError(picture.error.toStdString().c_str());
    benchmark::DoNotOptimize(picture.image.constBits());
  }
}
BENCHMARK(BM_ThroughHelper)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_InProcessBaseline(benchmark::State& state) {
  const PictureFormat format = kFormats[state.range(0)];
  const QByteArray bytes = SmallFile(format);
  state.SetLabel(lumivane::platform::FormatName(format).toStdString());
  for (auto _ : state) {
    const helper::Decoded d = format == PictureFormat::Wmf   ? helper::RenderWmf(bytes)
                              : format == PictureFormat::Emf ? helper::RenderEmf(bytes)
                                                             : helper::DecodeJpegXr(bytes);
    if (!d.ok()) state.SkipWithError(d.error.toStdString().c_str());
    benchmark::DoNotOptimize(d.image.constBits());
  }
}
BENCHMARK(BM_InProcessBaseline)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // The metafile renderers draw text through Qt's fonts, as in the helper.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
