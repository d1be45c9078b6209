#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace lumivane::lang {

// Section names of a language file.
inline const QString kLngCaptions = QStringLiteral("LngCaptions");
inline const QString kLngControls = QStringLiteral("LngControls");
inline const QString kTranslations = QStringLiteral("Translations");
inline const QString kMessages = QStringLiteral("Messages");

// How a language file's bytes are read. Language files are UTF-16 LE; a file
// a translator saved in another encoding is read as UTF-8 (Windows-1252 when
// its bytes are not UTF-8) and is never rewritten by the program.
enum class LangEncoding {
  Utf16Le,  // FF FE first, or no mark and plainly UTF-16 LE
  Other,
};
LangEncoding DetectEncoding(const QByteArray& bytes);
QString DecodeLangText(const QByteArray& bytes);
// FF FE, then the lines in UTF-16 LE, each followed by CR LF.
QByteArray EncodeLangLines(const QStringList& lines);

// One line kept in a section: an entry "key=value", or a bare line without "=".
struct LangLine {
  QString key;  // the bare line's text when not an entry
  QString value;
  bool entry = true;
};

struct LangSection {
  QString name;
  QList<LangLine> lines;
};

// A language file in memory. Lines are trimmed of blanks (code 32 or below);
// empty lines, lines starting with ";" and lines before the first section are
// dropped. Section names and keys compare without regard to case. When a
// section name repeats, the last block replaces the earlier one.
class LangDocument {
 public:
  static LangDocument Parse(const QString& text);
  // A missing or unreadable file gives an empty document.
  static LangDocument Load(const QString& path);

  const QList<LangSection>& Sections() const { return sections_; }
  bool HasSection(const QString& section) const { return Find(section) != nullptr; }

  // The value of the key's last entry in the section.
  std::optional<QString> Value(const QString& section, const QString& key) const;
  // The keys of every entry of the section, in file order, repeats included.
  QStringList Keys(const QString& section) const;
  // The section's entries by case-folded key; a repeated key gives its last value.
  QHash<QString, QString> Table(const QString& section) const;

  // Replaces the first entry with this key (taking the new key's spelling),
  // or adds the entry at the end of the section; a new section goes at the end.
  void Write(const QString& section, const QString& key, const QString& value);

  // The file's bytes: each section as "[name]", its lines, and an empty line.
  QByteArray Serialize() const;

 private:
  const LangSection* Find(const QString& section) const;
  QList<LangSection> sections_;
  QHash<QString, qsizetype> index_;  // folded name -> place in sections_
};

// The fold used for every comparison of names and keys.
QString FoldKey(const QString& key);

// Turns every bare text line of a UTF-16 language file into an entry with an
// empty value (a line "Open" becomes "Open="), trimming the lines without "=".
// Files without such a line, and files that are not UTF-16, are left as they
// are. When the file itself cannot be rewritten, the result goes to a file of
// the same name in `fallbackFolder`. Returns the path to read from now on.
QString NormaliseLangFile(const QString& path, const QString& fallbackFolder);

}  // namespace lumivane::lang
