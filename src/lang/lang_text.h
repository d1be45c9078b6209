#pragma once

#include <QString>

namespace lumivane::lang {

// The four characters that stand for one CR LF in a language file.
inline const QString kLineBreakMark = QStringLiteral("{\\n}");

// Every occurrence of `from` in `text` replaced by `to`, left to right; the
// inserted text is not searched again. An empty `from` changes nothing.
QString ReplaceAll(const QString& text, const QString& from, const QString& to);

// CR LF -> "{\n}" and back. A lone CR or LF is left as it is.
QString RemoveEnter(const QString& text);
QString RestoreEnter(const QString& text);

// The text before the first ".", and the text after it; a path without "."
// gives the whole path for both.
QString LeadingSegment(const QString& path);
QString TrailingSegments(const QString& path);

// A blank is any character of code 32 or below.
bool IsBlank(QChar c);
// The text without blanks at either end.
QString Trim(const QString& text);

// A text cut into its leading blanks, its core and its trailing blanks. A
// text of blanks only has an empty core and is all trailing blanks.
struct BlankSplit {
  QString leading;
  QString core;
  QString trailing;
};
BlankSplit SplitBlanks(const QString& text);

}  // namespace lumivane::lang
