/*
 * Reads, queries, edits and writes language files. Load decodes the bytes and Parse builds the
 * list of sections plus an index from folded section name to position. Value, Keys and Table look
 * a section up through that index, Write edits the document in memory, and Serialize with
 * EncodeLangLines turns it back into UTF-16 LE bytes behind a byte order mark. NormaliseLangFile
 * works on the raw lines, not on a LangDocument, so lines holding "=" keep their text and repeated
 * sections are not merged.
 */
#include "lang/lang_file.h"

#include <QFileInfo>
#include <QStringEncoder>

#include "lang/lang_text.h"
#include "platform/core/file_name.h"
#include "platform/core/text_file.h"

namespace lumivane::lang {

QString FoldKey(const QString& key) { return key.toCaseFolded(); }

LangEncoding DetectEncoding(const QByteArray& bytes) {
  // Only UTF-16 LE as the platform detects it counts; every other encoding is Other.
  return platform::DetectTextEncoding(bytes) == platform::TextEncoding::Utf16Le ? LangEncoding::Utf16Le
                                                                                : LangEncoding::Other;
}

QString DecodeLangText(const QByteArray& bytes) { return platform::DecodeText(bytes); }

QByteArray EncodeLangLines(const QStringList& lines) {
  QString text;
  for (const QString& line : lines) {
    text += line;
    text += QStringLiteral("\r\n");
  }
  QStringEncoder e(QStringEncoder::Utf16LE);
  // The encoder is built without its byte-order-mark flag, so FF FE is put in front by hand, once.
  return QByteArray("\xFF\xFE", 2) + QByteArray(e.encode(text));
}

LangDocument LangDocument::Parse(const QString& text) {
  LangDocument doc;
  // A repeated section name drops the earlier block: it is only marked here,
  // so a file of many thousands of sections takes no pass over all of them.
  QHash<QString, qsizetype> lastBlock;
  QList<LangSection> blocks;
  QList<bool> dropped;
  LangSection* current = nullptr;
  for (const QString& raw : platform::SplitLines(text)) {
    const QString line = Trim(raw);
    if (line.isEmpty() || line.startsWith(';')) continue;
    if (line.size() >= 2 && line.startsWith('[') && line.endsWith(']')) {
      const QString name = Trim(line.mid(1, line.size() - 2));
      qsizetype& last = lastBlock[FoldKey(name)];
      if (last > 0) dropped[last - 1] = true;
      blocks.append({name, {}});
      dropped.append(false);
      last = blocks.size();  // 1-based: 0 is a name not seen before
      // The pointer is taken only after the append, because appending to blocks can move its
      // elements.
      current = &blocks.last();
      continue;
    }
    // Lines before the first section header have no block and are skipped.
    if (!current) continue;
    // The line is cut at the first "=", so "a=b=c" gives key "a" and value "b=c"; "=x" gives an
    // entry with an empty key.
    const qsizetype eq = line.indexOf('=');
    if (eq < 0)
      current->lines.append({line, QString(), false});
    else
      current->lines.append({Trim(line.left(eq)), Trim(line.mid(eq + 1)), true});
  }
  for (qsizetype i = 0; i < blocks.size(); ++i) {
    if (dropped.at(i)) continue;
    // The index is built only from kept blocks, in order, so each stored number is the block's
    // position in sections_.
    doc.index_.insert(FoldKey(blocks.at(i).name), doc.sections_.size());
    doc.sections_.append(std::move(blocks[i]));
  }
  return doc;
}

LangDocument LangDocument::Load(const QString& path) {
  if (!platform::IsFile(path)) return {};
  const std::optional<QByteArray> bytes = platform::ReadFileBytes(path);
  if (!bytes) return {};
  return Parse(DecodeLangText(*bytes));
}

const LangSection* LangDocument::Find(const QString& section) const {
  const auto it = index_.constFind(FoldKey(section));
  return it == index_.cend() ? nullptr : &sections_.at(*it);
}

std::optional<QString> LangDocument::Value(const QString& section, const QString& key) const {
  const LangSection* s = Find(section);
  if (!s) return std::nullopt;
  const QString folded = FoldKey(key);
  // Searching from the end makes the last entry win, as the overwriting inserts of Table also do.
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
  // Find is const and returns a pointer into this document's own sections_, which this non-const
  // method may change.
  auto* s = const_cast<LangSection*>(Find(section));
  if (!s) {
    // A new section's index entry is its position before the append, which is where it lands.
    index_.insert(FoldKey(section), sections_.size());
    sections_.append({section, {}});
    s = &sections_.last();
  }
  const QString folded = FoldKey(key);
  // Only the first matching entry is changed, and it takes the new key's spelling.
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
    // A bare line is written back as its text alone, with no "=".
    for (const LangLine& l : s.lines) lines.append(l.entry ? l.key + '=' + l.value : l.key);
    lines.append(QString());
  }
  return EncodeLangLines(lines);
}

QString NormaliseLangFile(const QString& path, const QString& fallbackFolder) {
  const std::optional<QByteArray> bytes = platform::ReadFileBytes(path);
  // An unreadable file or one that is not UTF-16 LE is left alone, and its own path is returned.
  if (!bytes || DetectEncoding(*bytes) != LangEncoding::Utf16Le) return path;
  QStringList lines = platform::SplitLines(DecodeLangText(*bytes));
  int added = 0;
  for (QString& line : lines) {
    // Lines already holding "=" are kept as they are, untrimmed.
    if (line.contains('=')) continue;
    line = Trim(line);
    // Empty lines and lines ending with "]" (section headers) get no "="; every other bare line
    // does, comment lines included.
    if (!line.isEmpty() && !line.endsWith(']')) {
      line += '=';
      ++added;
    }
  }
  // With nothing added the file is not written at all.
  if (added == 0) return path;
  const QByteArray out = EncodeLangLines(lines);
  if (platform::WriteFileAtomically(path, out)) return path;
  // The folder and file name are joined without a separator, so fallbackFolder has to end with
  // one, as TemplatePath also assumes of the writable data folder.
  const QString copy = fallbackFolder + QFileInfo(path).fileName();
  // Comparing absolute paths keeps the copy from landing on the very file whose rewrite just
  // failed.
  if (QFileInfo(copy).absoluteFilePath() != QFileInfo(path).absoluteFilePath() &&
      platform::WriteFileAtomically(copy, out))
    return copy;
  return path;
}

}  // namespace lumivane::lang
