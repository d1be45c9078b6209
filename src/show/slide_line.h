#pragma once

#include <QString>
#include <QStringList>

namespace lumivane::show {

// A slide is one line of text: either a bare picture path, or comma text of
// the fields path, rotation marker ("", "m90", "p90", "p180"), effect number
// and interval in milliseconds. A line with no double quote anywhere is
// always a bare path, so such a path may hold blanks and commas.
enum SlideField { kFieldPath = 0, kFieldRotation = 1, kFieldEffect = 2, kFieldInterval = 3 };

// Comma text: the quoting and splitting rules the slide lines and project
// files share. A NUL character ends the text, as it did for the strings the
// format comes from.
QStringList ReadCommaText(const QString& text);
QString WriteCommaText(const QStringList& fields);

// Field `index` of a line, or "" when the line has fewer fields.
QString GetSlideField(const QString& line, int index);

// The line with field `index` replaced (fields in between become empty);
// the path is always written in double quotes, so the result reads back in
// field form.
QString SetSlideField(const QString& line, int index, const QString& value);

// The line of a path alone: the bare path, or the path in field form when
// a reader would take the bare path apart or change it (a double quote, a
// comma, or a blank or control character at either end). Either reads back
// as the path.
QString SlideLineForPath(const QString& path);

// Whether a line can stand in a text file: it holds no CR and no LF.
bool FitsOnOneLine(const QString& line);

// Reads a decimal integer; false when the text is not one.
bool ParseStrictInt(const QString& text, int& out);

}  // namespace lumivane::show
