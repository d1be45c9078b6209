#pragma once

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>

namespace lumivane::editor {

// Rotation codes of a row, in the order of the rotation combo.
enum RotationCode { kRotNone = 0, kRot90cw = 1, kRot180 = 2, kRot90ccw = 3 };
inline constexpr int kRotationCodeCount = 4;

// One row of the list editor: a picture with its rotation, transition and
// interval, as the rows list shows them.
struct EditorRow {
  int rotation = kRotNone;  // RotationCode; other values write no marker
  QString fileName;         // full path
  QString transition;       // effect number as text; "" = the Effect setting
  QString interval;         // seconds in the user's number format ("2.5")
  bool operator==(const EditorRow&) const = default;
};

// "" / "m90" / "p180" / "p90" for codes 0..3; "" for any other code.
QString RotationMarker(int code);
// The code of a marker, compared exactly; any other text gives 0.
int RotationCode(const QString& marker);

// Seconds as the rows show them: the shortest decimal text of at most 15
// significant digits, with the locale's decimal separator and no group
// separators ("3", "2.5", "1.234").
QString SecondsText(double seconds, const QLocale& locale = QLocale());
// Reads such a text; nullopt when it is not a number.
std::optional<double> ReadSeconds(const QString& text, const QLocale& locale = QLocale());
// The whole milliseconds of an interval text, truncated toward zero after
// the product is taken to 15 significant digits (so "1.15" gives 1150, not
// 1149); 0 when the text is not a number. Kept within 32 bits.
int IntervalMilliseconds(const QString& intervalText, const QLocale& locale = QLocale());

// The slide line of a row: the path in double quotes (inner quotes doubled),
// the rotation marker, the transition and the interval in whole milliseconds.
QString RowToSlideLine(const EditorRow& row, const QLocale& locale = QLocale());

// A row added from the file list: no rotation, the Effect setting as
// transition and the ShowDelay setting in seconds as interval.
EditorRow NewRow(const QString& path, int effect, int showDelayMs, const QLocale& locale = QLocale());

// How rows are rebuilt from slide lines. An empty interval field takes
// `showDelayMs`; an empty effect field stays empty unless `emptyEffect` is set.
struct RowDefaults {
  int showDelayMs = 3000;
  std::optional<int> emptyEffect;
};

// Rows rebuilt from slide lines, in order. An interval field that is neither
// empty nor a whole number stops the rebuild: `rows` holds the rows of the
// lines before it and `error` says why; otherwise `error` is empty.
struct RowsFromLines {
  QList<EditorRow> rows;
  QString error;
};
RowsFromLines RowsFromSlideLines(const QStringList& lines, const RowDefaults& defaults,
                                 const QLocale& locale = QLocale());

}  // namespace lumivane::editor
