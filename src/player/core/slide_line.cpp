/*
 * Reads and writes comma text, gets and sets fields of slide lines, and matches wildcard masks.
 * FieldsOf wraps a line without quotes in quotes, so a bare path reads as a single field.
 * SetSlideField rewrites the whole line with the path quoted, so the result reads back in field
 * form. Masks are matched by the recursive MatchFrom, which backtracks at each "*".
 */
#include "player/core/slide_line.h"

namespace lumivane::player {
namespace {

// Control characters and the space count as blanks; NUL (0) does not.
bool IsBlank(QChar c) { return c.unicode() >= 1 && c.unicode() <= 32; }
bool NeedsQuotes(const QString& field) {
  for (QChar c : field)
    if (c == '"' || c == ',' || IsBlank(c)) return true;
  return false;
}
QString Quote(const QString& field) {
  QString q = field;
  q.replace('"', QStringLiteral("\"\""));
  return '"' + q + '"';
}

QStringList FieldsOf(const QString& line) {
  // For example, "/pics/a, b.jpg" is wrapped in quotes and reads as one field, the whole path.
  return ReadCommaText(line.contains('"') ? line : '"' + line + '"');
}

QChar Fold(QChar c) { return c.toLower(); }

// One mask element against the name from position i; a mask is a sequence
// of literal characters, "?", "*" and "[...]" sets.
bool MatchFrom(const QString& name, qsizetype ni, const QString& mask, qsizetype mi, bool& malformed) {
  while (mi < mask.size()) {
    const QChar m = mask.at(mi);
    if (m == '*') {
      while (mi < mask.size() && mask.at(mi) == '*') ++mi;
      if (mi == mask.size()) return true;
      // Every remaining tail of the name is tried, the empty tail included, so "*.jpg" matches
      // "x.y.jpg".
      for (qsizetype k = ni; k <= name.size(); ++k)
        if (MatchFrom(name, k, mask, mi, malformed)) return true;
      return false;
    }
    if (ni >= name.size()) return false;
    const QChar c = name.at(ni);
    if (m == '?') {
      ++mi;
      ++ni;
      continue;
    }
    if (m == '[') {
      qsizetype j = mi + 1;
      bool negate = false;
      if (j < mask.size() && mask.at(j) == '!') {
        negate = true;
        ++j;
      }
      bool matched = false;
      bool closed = false;
      while (j < mask.size()) {
        const QChar a = mask.at(j);
        if (a == ']') {
          closed = true;
          break;
        }
        // A "-" followed by "]" is taken literally: in "[a-]", "a" and "-" are single characters.
        if (j + 2 < mask.size() && mask.at(j + 1) == '-' && mask.at(j + 2) != ']') {
          // The character and both range bounds are lowercased before the range test.
          const QChar lo = Fold(a), hi = Fold(mask.at(j + 2));
          if (Fold(c) >= lo && Fold(c) <= hi) matched = true;
          j += 3;
        } else {
          if (Fold(a) == Fold(c)) matched = true;
          ++j;
        }
      }
      // A set without a closing "]" marks the whole mask as malformed, and MatchesMask then
      // refuses the match even if another "*" branch succeeded.
      if (!closed) {
        malformed = true;
        return false;
      }
      if (matched == negate) return false;
      mi = j + 1;
      ++ni;
      continue;
    }
    if (Fold(m) != Fold(c)) return false;
    ++mi;
    ++ni;
  }
  // Once the mask is used up, the match holds only if the whole name has been consumed too.
  return ni == name.size();
}

}  // namespace

QStringList ReadCommaText(const QString& text) {
  QStringList fields;
  const qsizetype n = text.size();
  qsizetype i = 0;
  while (i < n && IsBlank(text.at(i))) ++i;
  while (i < n) {
    QString field;
    if (text.at(i) == '"') {
      ++i;
      while (i < n) {
        if (text.at(i) == '"') {
          // Inside quotes, a doubled quote stands for one quote character.
          if (i + 1 < n && text.at(i + 1) == '"') {
            field += '"';
            i += 2;
            continue;
          }
          ++i;
          // After the closing quote, any text up to the next comma starts a new field; for
          // example, "a"b reads as "a" and "b".
          break;
        }
        field += text.at(i++);
      }
    } else {
      const qsizetype start = i;
      while (i < n && text.at(i) != ',' && text.at(i).unicode() > 32) ++i;
      field = text.mid(start, i - start);
    }
    fields.append(field);
    while (i < n && IsBlank(text.at(i))) ++i;
    if (i < n && text.at(i) == ',') {
      // A trailing comma adds an empty last field: "a," reads as "a" and "".
      if (i == n - 1) fields.append(QString());
      ++i;
      while (i < n && IsBlank(text.at(i))) ++i;
    }
  }
  return fields;
}

QString WriteCommaText(const QStringList& fields) {
  // A lone empty field is written as "" so that it reads back as one field; empty text would read
  // as no fields.
  if (fields.size() == 1 && fields.first().isEmpty()) return QStringLiteral("\"\"");
  QStringList parts;
  parts.reserve(fields.size());
  for (const QString& f : fields) parts.append(NeedsQuotes(f) ? Quote(f) : f);
  return parts.join(',');
}

QString GetSlideField(const QString& line, int index) {
  if (index < 0) return QString();
  const QStringList fields = FieldsOf(line);
  return index < fields.size() ? fields.at(index) : QString();
}

QString SetSlideField(const QString& line, int index, const QString& value) {
  if (index < 0) return line;
  QStringList fields = FieldsOf(line);
  while (fields.size() <= index) fields.append(QString());
  fields[index] = value;
  // The path is always quoted, so the line holds a quote and FieldsOf reads it as comma text, not
  // as a bare path.
  QString out = Quote(fields.first());
  for (qsizetype i = 1; i < fields.size(); ++i) {
    const QString& f = fields.at(i);
    out += ',';
    out += NeedsQuotes(f) ? Quote(f) : f;
  }
  return out;
}

bool MatchesMask(const QString& fileName, const QString& mask) {
  bool malformed = false;
  const bool ok = MatchFrom(fileName, 0, mask, 0, malformed);
  return ok && !malformed;
}

bool MatchesFileMask(const QString& fileName, const QString& masks) {
  qsizetype start = 0;
  while (true) {
    // For example, "*.jpg;*.png" tries "*.jpg" and then "*.png". Empty masks text tests the empty
    // mask, which matches only an empty name.
    const qsizetype semi = masks.indexOf(';', start);
    const QString mask = semi < 0 ? masks.mid(start) : masks.mid(start, semi - start);
    if (MatchesMask(fileName, mask)) return true;
    if (semi < 0) return false;
    start = semi + 1;
  }
}

bool ParseStrictInt(const QString& text, int& out) {
  if (text.isEmpty()) return false;
  bool ok = false;
  // toInt in base 10 refuses blanks and trailing characters; on failure, out is left unchanged.
  const int v = text.toInt(&ok, 10);
  if (!ok) return false;
  out = v;
  return true;
}

}  // namespace lumivane::player
