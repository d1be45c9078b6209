// Draws transition effects into PNG files, to look at them frame by frame.
//
//   lumivane-gallery --effect N [--size WxH] [--steps a,b,c] [--alternative]
//                    [--source FILE --target FILE] --out DIR
//       writes DIR/effect-N-step-S.png for every requested step S
//   lumivane-gallery --sheet FILE [--effects 1-30,187] [--columns 3] [--size WxH]
//                    [--steps a,b,c] [--alternative] [--source FILE --target FILE]
//       writes one contact sheet: a row of the requested steps per effect,
//       that many effects side by side
//
// The frames are drawn as a one-second run draws them: every 20 steps from 0,
// with the requested steps in between, so effects that build on the last
// frame look as they do on screen. Default pictures: two of the samples.
#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <set>
#include <vector>

#include "transitions/transition_effects.h"

namespace {

using namespace lumivane::transitions;

// The steps of a run up to the last requested one, requested ones included.
std::vector<int> Walk(const std::vector<int>& requested) {
  // A set drops duplicate requested steps and keeps them in ascending order, so each step is drawn
  // once. For example, requested {50, 30} becomes {0, 20, 30, 40, 50} after the loop below.
  std::set<int> steps(requested.begin(), requested.end());
  // With no requested steps, last is 0 and the walk is only step 0.
  const int last = requested.empty() ? 0 : *std::max_element(requested.begin(), requested.end());
  for (int s = 0; s <= last; s += 20) steps.insert(s);
  return {steps.begin(), steps.end()};
}

// Draws effect n at `size` and hands every requested frame to `take`.
template <class Take>
void DrawFrames(int n, const QImage& source, const QImage& target, QSize size,
                const std::vector<int>& requested, bool alternative, Take&& take) {
  // Each call builds its own engine, so one effect's run leaves no state behind for the next
  // effect on a sheet.
  TIETransitionEffects engine;
  engine.SetTransition(TIETransitionType(n));
  engine.Params().AlternativeStyle = alternative;
  engine.SetBackground(0x00202020);
  // A fixed seed makes effects that draw on this random state give the same frames on every
  // invocation.
  engine.State().random.SetSeed(1);
  // Both pictures are stretched to exactly `size`, ignoring aspect ratio, so the engine always
  // gets two bitmaps of the same size.
  engine.PrepareBitmap(source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                       target.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  // Every step of the walk is drawn, including the unrequested multiples of 20, so effects that
  // build on the previous frame reach each requested step as a real run would.
  for (int step : Walk(requested)) {
    const Bitmap& frame = engine.DrawStep(step);
    // Only requested steps reach `take`, and because Walk removed duplicates, `take` sees each
    // requested step once and in ascending order.
    if (std::find(requested.begin(), requested.end(), step) != requested.end()) take(step, frame.ToQImage());
  }
}

// Splits a comma list into integers. With `ranges`, a part such as "1-3" expands inclusively, so
// "1-3,7" gives 1, 2, 3, 7. A reversed range yields nothing, and text that is not a number reads
// as 0.
std::vector<int> ParseList(const QString& text, bool ranges) {
  std::vector<int> values;
  for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    const QStringList ends = part.split(QLatin1Char('-'));
    // Without `ranges`, or when a part has more than one '-', only the text before the first '-'
    // counts.
    const int from = ends.value(0).toInt(), to = ranges && ends.size() == 2 ? ends[1].toInt() : from;
    for (int v = from; v <= to; ++v) values.push_back(v);
  }
  return values;
}

QImage Sheet(const std::vector<int>& effects, int columnCount, const QImage& source, const QImage& target,
             QSize size, const std::vector<int>& steps, bool alternative) {
  const int label = 18, gap = 6;
  // Each frame takes its width plus a 2-pixel margin, and each cell ends with a gap. For example,
  // 3 steps at 160x120 give cellW = 3 * 162 + 6 = 492 and cellH = 18 + 120 + 6 = 144.
  const int cellW = int(steps.size()) * (size.width() + 2) + gap;
  const int cellH = label + size.height() + gap;
  // Ceiling division: 7 effects in 3 columns need 3 rows.
  const int rows = (int(effects.size()) + columnCount - 1) / columnCount;
  QImage sheet(columnCount * cellW + gap, rows * cellH + gap, QImage::Format_RGB32);
  sheet.fill(QColor(48, 48, 48));
  QPainter painter(&sheet);
  painter.setPen(Qt::white);
  QFont font = painter.font();
  font.setPixelSize(12);
  painter.setFont(font);
  for (size_t i = 0; i < effects.size(); ++i) {
    const int n = effects[i];
    // Effects fill the sheet left to right, then top to bottom: with 3 columns, i = 4 lands in
    // column 1 of row 1.
    const int x0 = gap + int(i % columnCount) * cellW, y0 = gap + int(i / columnCount) * cellH;
    const QString title = QString::number(n) + QStringLiteral(" ") + EffectName(n);
    // The baseline at 13 keeps the 12-pixel title inside the 18-pixel label band above the frames.
    painter.drawText(x0, y0 + 13, title);
    int column = 0;
    // `column` is captured by reference and counts up as frames arrive. Frames arrive in ascending
    // step order, so the columns are sorted by step whatever order --steps gave.
    DrawFrames(n, source, target, size, steps, alternative, [&](int, const QImage& frame) {
      painter.drawImage(x0 + column++ * (size.width() + 2), y0 + label, frame);
    });
  }
  return sheet;
}

}  // namespace

int main(int argc, char** argv) {
  // Defaults to the offscreen platform so the tool runs without a display, while a platform the
  // user has already set is left alone.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Draws transition effects into PNG files."));
  parser.addHelpOption();
  const QCommandLineOption effect(QStringLiteral("effect"), QStringLiteral("Effect number 1 to 249."),
                                  QStringLiteral("N"));
  const QCommandLineOption sheet(QStringLiteral("sheet"), QStringLiteral("Write a contact sheet to FILE."),
                                 QStringLiteral("FILE"));
  const QCommandLineOption effects(QStringLiteral("effects"), QStringLiteral("Effects on the sheet (1-249)."),
                                   QStringLiteral("LIST"), QStringLiteral("1-249"));
  const QCommandLineOption columns(QStringLiteral("columns"), QStringLiteral("Effects side by side."),
                                   QStringLiteral("N"), QStringLiteral("3"));
  const QCommandLineOption size(QStringLiteral("size"), QStringLiteral("Frame size."), QStringLiteral("WxH"));
  const QCommandLineOption steps(QStringLiteral("steps"), QStringLiteral("Steps 0 to 1024 to write."),
                                 QStringLiteral("LIST"));
  const QCommandLineOption alternative(QStringLiteral("alternative"),
                                       QStringLiteral("The alternative style."));
  const QCommandLineOption sourceFile(QStringLiteral("source"), QStringLiteral("The picture left."),
                                      QStringLiteral("FILE"));
  const QCommandLineOption targetFile(QStringLiteral("target"), QStringLiteral("The picture shown next."),
                                      QStringLiteral("FILE"));
  const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("Folder of the frames."),
                               QStringLiteral("DIR"));
  parser.addOptions({effect, sheet, effects, columns, size, steps, alternative, sourceFile, targetFile, out});
  parser.process(app);

  const QString samples = QStringLiteral(LUMIVANE_SOURCE_DIR "/samples/");
  // The default pictures come from the samples folder under LUMIVANE_SOURCE_DIR, fixed when the
  // tool is built.
  const QImage source(parser.isSet(sourceFile) ? parser.value(sourceFile) : samples + "01-dusk.jpg");
  const QImage target(parser.isSet(targetFile) ? parser.value(targetFile) : samples + "02-moon.png");
  if (source.isNull() || target.isNull()) {
    fprintf(stderr, "lumivane-gallery: cannot read the source or target picture\n");
    return 1;
  }
  const bool isSheet = parser.isSet(sheet);
  // A sheet defaults to 160x120 cells. A single effect defaults to the source picture's own size.
  QSize frameSize = isSheet ? QSize(160, 120) : source.size();
  if (parser.isSet(size)) {
    // A missing or non-numeric part of "WxH" reads as 0, which the range check below rejects.
    const QStringList wh = parser.value(size).split(QLatin1Char('x'));
    frameSize = QSize(wh.value(0).toInt(), wh.value(1).toInt());
  }
  // Steps are parsed without ranges, so "a-b" here means only a.
  std::vector<int> requested = parser.isSet(steps) ? ParseList(parser.value(steps), false)
                               : isSheet           ? std::vector<int>{256, 512, 768}
                                                   : std::vector<int>{0, 256, 512, 768, 1024};
  // Out-of-range steps are pulled to the nearest end: 2000 becomes 1024 and -5 becomes 0.
  for (int& s : requested) s = std::clamp(s, 0, 1024);
  if (frameSize.width() < 1 || frameSize.height() < 1 || frameSize.width() > 8192 ||
      frameSize.height() > 8192) {
    fprintf(stderr, "lumivane-gallery: the size must be from 1x1 to 8192x8192\n");
    return 1;
  }

  if (isSheet) {
    std::vector<int> list;
    for (int n : ParseList(parser.value(effects), true))
      if (n >= 1 && n <= kLastEffect) list.push_back(n);
    // A columns value that is not a number reads as 0 and is raised to 1.
    const QImage image = Sheet(list, std::clamp(parser.value(columns).toInt(), 1, 16), source, target,
                               frameSize, requested, parser.isSet(alternative));
    if (!image.save(parser.value(sheet))) {
      fprintf(stderr, "lumivane-gallery: cannot write %s\n", qPrintable(parser.value(sheet)));
      return 1;
    }
    return 0;
  }

  const int n = parser.value(effect).toInt();
  // Exit status 2 marks a wrong command line; status 1 is kept for unreadable pictures and failed
  // writes.
  if (!parser.isSet(effect) || n < 1 || n > kLastEffect || !parser.isSet(out)) {
    fprintf(stderr, "lumivane-gallery: give --effect 1..249 and --out DIR, or --sheet FILE (see --help)\n");
    return 2;
  }
  const QDir dir(parser.value(out));
  // The result of mkpath is not checked; if the folder cannot be made, each save fails and the
  // tool exits with 1.
  QDir().mkpath(dir.path());
  bool ok = true;
  DrawFrames(n, source, target, frameSize, requested, parser.isSet(alternative),
             [&](int step, const QImage& frame) {
               // Zero padding makes names sort by effect and then by step: effect 7 at step 256 is
               // written as effect-007-step-0256.png.
               const QString name = QStringLiteral("effect-%1-step-%2.png")
                                        .arg(n, 3, 10, QLatin1Char('0'))
                                        .arg(step, 4, 10, QLatin1Char('0'));
               // The save comes before `&& ok`, so every frame is still written after an earlier
               // failure, and `ok` stays false once any save fails.
               ok = frame.save(dir.filePath(name)) && ok;
             });
  return ok ? 0 : 1;
}
