/*
 * Splits and builds comma text and uses it to read or rewrite one field of a slide line. FieldsOf
 * decides whether a line is a bare path or field form before ReadCommaText splits it.
 * SetSlideField always quotes the path, so its result reads back in field form. ParseStrictInt
 * checks the numeric fields.
 */
#include "show/slide_line.h"

namespace lumivane::show {
namespace {

bool IsBlank(QChar c) { return c.unicode() >= 1 && c.unicode() <= 32; }
// An empty field needs no quotes; WriteCommaText writes it bare, between commas.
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

// A line with no double quote is wrapped as one quoted field, so "a b,c.jpg" comes back as that
// single field.
QStringList FieldsOf(const QString& line) {
  return ReadCommaText(line.contains('"') ? line : '"' + line + '"');
}

}  // namespace

QStringList ReadCommaText(const QString& text) {
  QStringList fields;
  const qsizetype nul = text.indexOf(QChar(0));
  const qsizetype n = nul < 0 ? text.size() : nul;
  qsizetype i = 0;
  while (i < n && IsBlank(text.at(i))) ++i;
  // Blanks end an unquoted field as commas do: "a b" gives two fields, and ",a" gives an empty
  // first field, then "a".
  while (i < n) {
    QString field;
    if (text.at(i) == '"') {
      ++i;
      while (i < n) {
        if (text.at(i) == '"') {
          if (i + 1 < n && text.at(i + 1) == '"') {
            field += '"';
            i += 2;
            continue;
          }
          ++i;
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
      // A comma that ends the text still opens a field: "a," gives "a" and an empty field.
      if (i == n - 1) fields.append(QString());
      ++i;
      while (i < n && IsBlank(text.at(i))) ++i;
    }
  }
  return fields;
}

QString WriteCommaText(const QStringList& fields) {
  // Joined alone, one empty field would be the empty text, which reads back as no fields at all.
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
  QString out = Quote(fields.first());
  for (qsizetype i = 1; i < fields.size(); ++i) {
    const QString& f = fields.at(i);
    out += ',';
    out += NeedsQuotes(f) ? Quote(f) : f;
  }
  return out;
}

QString SlideLineForPath(const QString& path) {
  const bool blankAtEnd = !path.isEmpty() && (path.front().unicode() <= 32 || path.back().unicode() <= 32);
  return blankAtEnd || path.contains('"') || path.contains(',') ? Quote(path) : path;
}

bool FitsOnOneLine(const QString& line) { return !line.contains('\r') && !line.contains('\n'); }

bool ParseStrictInt(const QString& text, int& out) {
  if (text.isEmpty()) return false;
  bool ok = false;
  const int v = text.toInt(&ok, 10);
  if (!ok) return false;
  out = v;
  return true;
}

}  // namespace lumivane::show
