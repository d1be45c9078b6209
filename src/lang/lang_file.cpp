#include "lang/lang_file.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include "lang/lang_text.h"
#include "platform/core/text_file.h"

namespace lumivane::lang {
namespace {

bool PlainlyUtf16Le(const QByteArray& bytes) {
  if (bytes.isEmpty() || bytes.size() % 2 != 0) return false;
  // ASCII text in UTF-16 LE has its zero bytes at odd offsets; UTF-8 and
  // 8-bit text have none at all.
  qsizetype zerosEven = 0, zerosOdd = 0;
  for (qsizetype i = 0; i < bytes.size(); ++i)
    if (bytes.at(i) == 0) ++(i % 2 ? zerosOdd : zerosEven);
  if (zerosOdd == 0 || zerosOdd <= zerosEven) return false;
  QStringDecoder d(QStringDecoder::Utf16LE, QStringDecoder::Flag::Stateless);
  (void)d.decode(bytes);
  return !d.hasError();
}

}  // namespace

QString FoldKey(const QString& key) { return key.toCaseFolded(); }

LangEncoding DetectEncoding(const QByteArray& bytes) {
  if (bytes.startsWith("\xFF\xFE")) return LangEncoding::Utf16Le;
  if (bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFE\xFF")) return LangEncoding::Other;
  return PlainlyUtf16Le(bytes) ? LangEncoding::Utf16Le : LangEncoding::Other;
}

QString DecodeLangText(const QByteArray& bytes) {
  if (DetectEncoding(bytes) == LangEncoding::Other) return platform::DecodeText(bytes);
  QStringDecoder d(QStringDecoder::Utf16LE);
  return d.decode(bytes.startsWith("\xFF\xFE") ? bytes.mid(2) : bytes);
}

QByteArray EncodeLangLines(const QStringList& lines) {
  QString text;
  for (const QString& line : lines) {
    text += line;
    text += QStringLiteral("\r\n");
  }
  QStringEncoder e(QStringEncoder::Utf16LE);
  return QByteArray("\xFF\xFE", 2) + QByteArray(e.encode(text));
}

LangDocument LangDocument::Parse(const QString& text) {
  LangDocument doc;
  LangSection* current = nullptr;
  for (const QString& raw : platform::SplitLines(text)) {
    const QString line = Trim(raw);
    if (line.isEmpty() || line.startsWith(';')) continue;
    if (line.size() >= 2 && line.startsWith('[') && line.endsWith(']')) {
      const QString name = Trim(line.mid(1, line.size() - 2));
      const QString folded = FoldKey(name);
      doc.sections_.removeIf([&](const LangSection& s) { return FoldKey(s.name) == folded; });
      doc.sections_.append({name, {}});
      current = &doc.sections_.last();
      continue;
    }
    if (!current) continue;
    const qsizetype eq = line.indexOf('=');
    if (eq < 0)
      current->lines.append({line, QString(), false});
    else
      current->lines.append({Trim(line.left(eq)), Trim(line.mid(eq + 1)), true});
  }
  return doc;
}

LangDocument LangDocument::Load(const QString& path) {
  if (path.isEmpty() || !QFileInfo(path).isFile()) return {};
  const std::optional<QByteArray> bytes = platform::ReadFileBytes(path);
  if (!bytes) return {};
  return Parse(DecodeLangText(*bytes));
}

const LangSection* LangDocument::Find(const QString& section) const {
  const QString folded = FoldKey(section);
  for (const LangSection& s : sections_)
    if (FoldKey(s.name) == folded) return &s;
  return nullptr;
}

std::optional<QString> LangDocument::Value(const QString& section, const QString& key) const {
  const LangSection* s = Find(section);
  if (!s) return std::nullopt;
  const QString folded = FoldKey(key);
  for (auto it = s->lines.crbegin(); it != s->lines.crend(); ++it)
    if (it->entry && FoldKey(it->key) == folded) return it->value;
  return std::nullopt;
}

QStringList LangDocument::Keys(const QString& section) const {
  QStringList keys;
  if (const LangSection* s = Find(section))
    for (const LangLine& l : s->lines)
      if (l.entry) keys.append(l.key);
  return keys;
}

QHash<QString, QString> LangDocument::Table(const QString& section) const {
  QHash<QString, QString> table;
  if (const LangSection* s = Find(section))
    for (const LangLine& l : s->lines)
      if (l.entry) table.insert(FoldKey(l.key), l.value);
  return table;
}

void LangDocument::Write(const QString& section, const QString& key, const QString& value) {
  auto* s = const_cast<LangSection*>(Find(section));
  if (!s) {
    sections_.append({section, {}});
    s = &sections_.last();
  }
  const QString folded = FoldKey(key);
  for (LangLine& l : s->lines) {
    if (l.entry && FoldKey(l.key) == folded) {
      l.key = key;
      l.value = value;
      return;
    }
  }
  s->lines.append({key, value, true});
}

QByteArray LangDocument::Serialize() const {
  QStringList lines;
  for (const LangSection& s : sections_) {
    lines.append('[' + s.name + ']');
    for (const LangLine& l : s.lines) lines.append(l.entry ? l.key + '=' + l.value : l.key);
    lines.append(QString());
  }
  return EncodeLangLines(lines);
}

QString NormaliseLangFile(const QString& path, const QString& fallbackFolder) {
  const std::optional<QByteArray> bytes = platform::ReadFileBytes(path);
  if (!bytes || DetectEncoding(*bytes) != LangEncoding::Utf16Le) return path;
  QStringList lines = platform::SplitLines(DecodeLangText(*bytes));
  int added = 0;
  for (QString& line : lines) {
    if (line.contains('=')) continue;
    line = Trim(line);
    if (!line.isEmpty() && !line.endsWith(']')) {
      line += '=';
      ++added;
    }
  }
  if (added == 0) return path;
  const QByteArray out = EncodeLangLines(lines);
  if (platform::WriteFileAtomically(path, out)) return path;
  const QString copy = fallbackFolder + QFileInfo(path).fileName();
  if (QFileInfo(copy).absoluteFilePath() != QFileInfo(path).absoluteFilePath() &&
      platform::WriteFileAtomically(copy, out))
    return copy;
  return path;
}

}  // namespace lumivane::lang
