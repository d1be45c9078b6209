// What the picture helper process costs per picture: BM_ThroughHelper loads
// a small WMF, EMF or JPEG XR file (the 384 x 192 block picture) through the
// loader, which starts the helper for it, against BM_InProcessBaseline, the
// same decoder run in this process. The difference is the price of
// isolation: starting the process, handing the file over, the reply.
//
// BM_LargeJpegXr is a pair on a 4000 x 3000 JPEG XR made at start (400 x 300
// in the ctest smoke run): its load through the helper (0) against jxrlib's
// own decoder program writing it to a BMP (1), the baseline a user would
// compare with; the target is at most 1.15 times the baseline. (2) is our
// decoder in this process, to tell decoding from the helper's transport.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>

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

// A photograph's worth of detail: smooth gradients under fine noise, so the
// encoder has both low and high frequencies to code.
QImage Photo(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  uint32_t state = 0x2545F491;
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      state ^= state << 13, state ^= state >> 17, state ^= state << 5;
      const int noise = int(state & 31) - 16;
      row[x] = qRgb(std::clamp(x * 255 / width + noise, 0, 255), std::clamp(y * 255 / height + noise, 0, 255),
                    std::clamp((x + y) * 255 / (width + height) - noise, 0, 255));
    }
  }
  return image;
}

void BM_LargeJpegXr(benchmark::State& state) {
  static QTemporaryDir dir;
  static const QString path = dir.filePath(QStringLiteral("large.jxr"));
  static const QByteArray bytes = [] {
    const bool smoke = qEnvironmentVariableIsSet("LUMIVANE_BENCH_SMOKE");
    QByteArray b = fx::JpegXr(Photo(smoke ? 400 : 4000, smoke ? 300 : 3000));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(b) != b.size()) b.clear();
    return b;
  }();
  if (bytes.isEmpty()) return state.SkipWithError("could not make the picture");
  if (state.range(0) == 0) {
    state.SetLabel("through the helper");
    for (auto _ : state) {
      const auto picture = lumivane::platform::DecodePicture(bytes, PictureFormat::JpegXr);
      if (!picture.ok()) state.SkipWithError(picture.error.toStdString().c_str());
      benchmark::DoNotOptimize(picture.image.constBits());
    }
    return;
  }
  if (state.range(0) == 2) {
    state.SetLabel("in this process");
    for (auto _ : state) {
      const helper::Decoded d = helper::DecodeJpegXr(bytes);
      if (!d.ok()) state.SkipWithError(d.error.toStdString().c_str());
      benchmark::DoNotOptimize(d.image.constBits());
    }
    return;
  }
  state.SetLabel("JxrDecApp to a BMP");
  const QString program = QStandardPaths::findExecutable(QStringLiteral("JxrDecApp"));
  if (program.isEmpty()) return state.SkipWithError("JxrDecApp is not installed (libjxr-tools)");
  const QStringList arguments = {QStringLiteral("-i"), path, QStringLiteral("-o"),
                                 dir.filePath(QStringLiteral("large.bmp"))};
  for (auto _ : state) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || !QFile::exists(arguments[3])) state.SkipWithError("JxrDecApp failed");
  }
}
BENCHMARK(BM_LargeJpegXr)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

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
