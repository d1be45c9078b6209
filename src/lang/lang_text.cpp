/*
 * Small text helpers that the language code shares: trimming by character code, literal
 * replacement, the conversion between CR LF and the line-break mark, and the cutting of dotted
 * paths at their first dot. None of them uses regular expressions or the locale.
 */
#include "lang/lang_text.h"

namespace lumivane::lang {

QString ReplaceAll(const QString& text, const QString& from, const QString& to) {
  if (from.isEmpty()) return text;
  QString result;
  qsizetype start = 0;
  for (;;) {
    const qsizetype at = text.indexOf(from, start, Qt::CaseSensitive);
    if (at < 0) break;
    // The search goes on after the match, so a replacement is never searched again. Example: "aaa"
    // with "aa" to "b" gives "ba".
    result += QStringView(text).mid(start, at - start);
    result += to;
    start = at + from.size();
  }
  result += QStringView(text).mid(start);
  return result;
}

QString RemoveEnter(const QString& text) { return ReplaceAll(text, QStringLiteral("\r\n"), kLineBreakMark); }

QString RestoreEnter(const QString& text) { return ReplaceAll(text, kLineBreakMark, QStringLiteral("\r\n")); }

QString LeadingSegment(const QString& path) {
  const qsizetype dot = path.indexOf('.');
  return dot < 0 ? path : path.left(dot);
}

QString TrailingSegments(const QString& path) {
  const qsizetype dot = path.indexOf('.');
  return dot < 0 ? path : path.mid(dot + 1);
}

bool IsBlank(QChar c) { return c.unicode() <= 32; }

QString Trim(const QString& text) {
  const BlankSplit s = SplitBlanks(text);
  return s.core;
}

BlankSplit SplitBlanks(const QString& text) {
  qsizetype first = 0;
  const qsizetype n = text.size();
  while (first < n && IsBlank(text.at(first))) ++first;
  // With no non-blank character, the whole text goes to trailing and the core is empty.
  if (first == n) return {QString(), QString(), text};
  qsizetype last = n - 1;
  while (IsBlank(text.at(last))) --last;
  return {text.left(first), text.mid(first, last - first + 1), text.mid(last + 1)};
}

}  // namespace lumivane::lang
