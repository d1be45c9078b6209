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
//
// BM_CostlyDrawing loads small metafiles made to cost much to draw (the
// hostile files, made ones, and variants of other shapes and sizes),
// refused by the drawing budget, and ordinary heavy drawings (many shapes,
// a chart, a map), drawn, through the helper at full size (0) and at a
// 1920 x 1080 view's size (1). BM_CostlyDrawingInProcess draws them in this
// process, its processor time the drawing's alone.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>

#include "heavy_drawings.h"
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

struct Drawing {
  const char* name;
  PictureFormat format;
  QByteArray (*make)();
};

namespace dr = fx::drawings;
const Drawing kDrawings[] = {
    {"hostile emf-wide-dashed-pen", PictureFormat::Emf,
     [] { return fx::HostileFile("emf-wide-dashed-pen.emf"); }},
    {"hostile emf-crowded-polygon", PictureFormat::Emf,
     [] { return fx::HostileFile("emf-crowded-polygon.emf"); }},
    {"hostile wmf-huge-glyphs", PictureFormat::Wmf, [] { return fx::HostileFile("wmf-huge-glyphs.wmf"); }},
    {"dashed pen 5000 wide, 1-unit dashes", PictureFormat::Emf,
     [] {
       return dr::EmfDashedZigzag({1000, 1000}, 5000, 1, 21);
     }},
    {"star of 1001 points", PictureFormat::Emf,
     [] {
       return dr::EmfStar({1000, 1000}, 1001);
     }},
    {"star of 1001 points as a clip path", PictureFormat::Emf,
     [] {
       return dr::EmfStar({1000, 1000}, 1001, true);
     }},
    {"1024 holes, 50 fills", PictureFormat::Emf,
     [] {
       return dr::EmfHoles({1000, 1000}, 1024, 50);
     }},
    {"XOR of 1024-square regions, 50 fills", PictureFormat::Emf,
     [] {
       return dr::EmfXorRegions({1000, 1000}, 1024, 50);
     }},
    {"8000 glyphs 5000 tall (EMF)", PictureFormat::Emf,
     [] {
       return dr::EmfHugeGlyphs({1000, 1000}, 8000, 5000);
     }},
    {"8000 glyphs 4000 tall (WMF)", PictureFormat::Wmf,
     [] {
       return dr::WmfHugeGlyphs({1000, 1000}, 8000, 4000);
     }},
    {"PS_DASH pen 1000 wide (WMF)", PictureFormat::Wmf,
     [] {
       return dr::WmfStyledZigzag({1000, 1000}, 1000, 21);
     }},
    // Variants no constant was tuned on.
    {"round-capped dashes 800 wide", PictureFormat::Emf,
     [] {
       return dr::EmfDashedZigzag({2000, 1500}, 800, 3, 41, 0);
     }},
    {"square-capped dashes 3000 wide", PictureFormat::Emf,
     [] {
       return dr::EmfDashedZigzag({600, 400}, 3000, 2, 9, 0x100);
     }},
    {"star of 401 points, wide page", PictureFormat::Emf,
     [] {
       return dr::EmfStar({1600, 900}, 401);
     }},
    {"star of 2001 points, small page", PictureFormat::Emf,
     [] {
       return dr::EmfStar({700, 700}, 2001);
     }},
    {"star of 601 points as a clip, 20 fills", PictureFormat::Emf,
     [] {
       return dr::EmfStar({1200, 800}, 601, true, 20);
     }},
    {"400 holes, 200 fills", PictureFormat::Emf,
     [] {
       return dr::EmfHoles({1500, 1000}, 400, 200);
     }},
    {"2048 holes, 10 fills", PictureFormat::Emf,
     [] {
       return dr::EmfHoles({800, 800}, 2048, 10);
     }},
    {"XOR of 300-square regions, 200 fills", PictureFormat::Emf,
     [] {
       return dr::EmfXorRegions({1200, 1200}, 300, 200);
     }},
    {"3000 glyphs 2500 tall (EMF)", PictureFormat::Emf,
     [] {
       return dr::EmfHugeGlyphs({1920, 1080}, 3000, 2500);
     }},
    {"20000 glyphs 1500 tall (WMF)", PictureFormat::Wmf,
     [] {
       return dr::WmfHugeGlyphs({800, 600}, 20000, 1500);
     }},
    {"PS_DOT pen 300 wide (WMF)", PictureFormat::Wmf,
     [] {
       return dr::WmfStyledZigzag({2000, 2000}, 300, 61, 2);
     }},
    {"solid pen 1000 wide (WMF)", PictureFormat::Wmf,
     [] {
       return dr::WmfStyledZigzag({1000, 1000}, 1000, 21, 0);
     }},
    // Ordinary heavy drawings, which must draw.
    {"20000 shapes", PictureFormat::Emf,
     [] {
       return dr::EmfManyShapes({1920, 1080}, 20000);
     }},
    {"20000 shapes on a 7680 x 4320 page", PictureFormat::Emf,
     [] {
       return dr::EmfManyShapes({7680, 4320}, 20000);
     }},
    {"chart of 8 series of 2000 points", PictureFormat::Emf,
     [] {
       return dr::EmfChart({1920, 1080}, 8, 2000);
     }},
    {"map of 2000 regions", PictureFormat::Emf,
     [] {
       return dr::EmfMap({1920, 1080}, 2000, 120);
     }},
};

double ViewScale(QSize full) { return std::min({1.0, 1920.0 / full.width(), 1080.0 / full.height()}); }

void BM_CostlyDrawing(benchmark::State& state) {
  const Drawing& d = kDrawings[state.range(0)];
  const QByteArray bytes = d.make();
  lumivane::platform::LoadOptions options;
  if (state.range(1) == 1) options.minimumScale = ViewScale;
  std::string outcome;
  for (auto _ : state) {
    const auto picture = lumivane::platform::DecodePicture(bytes, d.format, options);
    outcome = picture.ok() ? "drawn" : picture.error.toStdString();
  }
  state.SetLabel(std::string(d.name) + (state.range(1) == 1 ? ", view: " : ", full: ") + outcome);
}
BENCHMARK(BM_CostlyDrawing)
    ->ArgsProduct({benchmark::CreateDenseRange(0, std::size(kDrawings) - 1, 1), {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_CostlyDrawingInProcess(benchmark::State& state) {
  const Drawing& d = kDrawings[state.range(0)];
  const QByteArray bytes = d.make();
  const helper::ScaleRule scale = state.range(1) == 1 ? helper::ScaleRule(ViewScale) : helper::ScaleRule();
  std::string outcome;
  for (auto _ : state) {
    const helper::Decoded decoded =
        d.format == PictureFormat::Wmf ? helper::RenderWmf(bytes, scale) : helper::RenderEmf(bytes, scale);
    outcome = decoded.ok() ? "drawn" : decoded.error.toStdString();
  }
  state.SetLabel(std::string(d.name) + (state.range(1) == 1 ? ", view: " : ", full: ") + outcome);
}
BENCHMARK(BM_CostlyDrawingInProcess)
    ->ArgsProduct({benchmark::CreateDenseRange(0, std::size(kDrawings) - 1, 1), {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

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
