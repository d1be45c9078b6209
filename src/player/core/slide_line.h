#pragma once

#include <QString>
#include <QStringList>

namespace lumivane::player {

// A slide is one line of text: either a bare picture path, or comma text of
// the fields path, rotation marker ("", "m90", "p90", "p180"), effect number
// and interval in milliseconds. A line with no double quote anywhere is
// always a bare path, so such a path may hold blanks and commas.
enum SlideField { kFieldPath = 0, kFieldRotation = 1, kFieldEffect = 2, kFieldInterval = 3 };

// Comma text: the quoting and splitting rules the slide lines and project
// files share.
QStringList ReadCommaText(const QString& text);
QString WriteCommaText(const QStringList& fields);

// Field `index` of a line, or "" when the line has fewer fields.
QString GetSlideField(const QString& line, int index);

// The line with field `index` replaced (fields in between become empty);
// the path is always written in double quotes, so the result reads back in
// field form.
QString SetSlideField(const QString& line, int index, const QString& value);

// Whether a file name matches one of the ";"-separated wildcard masks
// ("*", "?", "[a-z]", "[!a]"), letters compared without regard to case.
// Blanks around a mask are kept; a malformed mask matches nothing.
bool MatchesFileMask(const QString& fileName, const QString& masks);

// A single wildcard mask.
bool MatchesMask(const QString& fileName, const QString& mask);

// Strict decimal integer (an optional sign and digits only); nullopt-like
// false when the text is not one.
bool ParseStrictInt(const QString& text, int& out);

}  // namespace lumivane::player
