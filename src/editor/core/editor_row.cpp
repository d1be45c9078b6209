/*
 * Converts between editor rows and slide list lines. An editor row holds a rotation code, a file
 * name, the transition text and an interval as seconds text. RowsFromSlideLines reads each field
 * with show::GetSlideField and turns the millisecond interval into seconds text. RowToSlideLine
 * goes the other way: it quotes the path and writes the rotation marker, the transition and the
 * milliseconds as comma text. Seconds are read and written in the given locale without group
 * separators.
 */
#include "editor/core/editor_row.h"

#include <cmath>

#include "show/slide_line.h"
#include "show/slide_rules.h"

namespace lumivane::editor {
namespace {

// The array index is the rotation code, so RotationMarker and RotationCode undo each other for
// these four.
constexpr const char* kMarkers[kRotationCodeCount] = {"", "m90", "p180", "p90"};

QLocale PlainNumbers(const QLocale& locale) {
  QLocale plain = locale;
  // Rejecting group separators makes text such as "1,000" fail to read in an English locale
  // instead of giving 1000.
  plain.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
  return plain;
}

QString QuotedPath(const QString& path) {
  QString q = path;
  // Quotes inside the path are doubled: a"b is written as "a""b".
  q.replace(u'"', QStringLiteral("\"\""));
  return u'"' + q + u'"';
}

QString IntervalFromField(const QString& field, int showDelayMs, const QLocale& locale, QString& error) {
  int ms = showDelayMs;
  // An empty field takes the show delay. A field of "2500" gives 2.5 s, written as "2.5". A field
  // that is not an integer sets error and gives an empty string.
  if (!field.isEmpty() && !show::ParseStrictInt(field, ms)) {
    error = QStringLiteral("'%1' is not a valid integer value").arg(field);
    return QString();
  }
  return SecondsText(ms / 1000.0, locale);
}

}  // namespace

QString RotationMarker(int code) {
  return code >= 0 && code < kRotationCodeCount ? QString::fromLatin1(kMarkers[code]) : QString();
}

int RotationCode(const QString& marker) {
  for (int code = 0; code < kRotationCodeCount; ++code)
    if (marker == QLatin1String(kMarkers[code])) return code;
  // An unknown marker reads as no rotation.
  return kRotNone;
}

QString SecondsText(double seconds, const QLocale& locale) {
  return PlainNumbers(locale).toString(seconds, 'g', 15);
}

std::optional<double> ReadSeconds(const QString& text, const QLocale& locale) {
  bool ok = false;
  const double v = PlainNumbers(locale).toDouble(text, &ok);
  if (!ok || !std::isfinite(v)) return std::nullopt;
  return v;
}

int IntervalMilliseconds(const QString& intervalText, const QLocale& locale) {
  const std::optional<double> seconds = ReadSeconds(intervalText, locale);
  // An interval that cannot be read is written as 0 ms.
  return seconds ? show::SecondsToMilliseconds(*seconds) : 0;
}

QString RowToSlideLine(const EditorRow& row, const QLocale& locale) {
  const QString ms = QString::number(IntervalMilliseconds(row.interval, locale));
  return QuotedPath(row.fileName) + u',' +
         show::WriteCommaText({RotationMarker(row.rotation), row.transition, ms});
}

EditorRow NewRow(const QString& path, int effect, int showDelayMs, const QLocale& locale) {
  // The seconds are shown as short text: a delay of 3000 ms gives "3".
  return EditorRow{kRotNone, path, QString::number(effect), SecondsText(showDelayMs * 0.001, locale)};
}

RowsFromLines RowsFromSlideLines(const QStringList& lines, const RowDefaults& defaults,
                                 const QLocale& locale) {
  RowsFromLines out;
  out.rows.reserve(lines.size());
  for (const QString& line : lines) {
    auto field = [&line](int i) { return show::GetSlideField(line, i); };
    EditorRow row;
    row.rotation = RotationCode(field(show::kFieldRotation));
    row.fileName = field(show::kFieldPath);
    row.transition = field(show::kFieldEffect);
    // An empty effect field is filled only when defaults gives an effect for it.
    if (row.transition.isEmpty() && defaults.emptyEffect)
      row.transition = QString::number(*defaults.emptyEffect);
    row.interval = IntervalFromField(field(show::kFieldInterval), defaults.showDelayMs, locale, out.error);
    // The first bad interval stops the reading: the rows before it stay in out.rows, and the bad
    // row is not added.
    if (!out.error.isEmpty()) break;
    out.rows.append(std::move(row));
  }
  return out;
}

}  // namespace lumivane::editor
