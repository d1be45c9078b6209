#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace lumivane::editor {

// A project file holds one slide line per picture, then one bare path per
// play-list entry. It is text without a byte-order mark, every line ended by
// CR LF; the content does not depend on the extension (".lmvp" or ".txt").

inline constexpr char kProjectFilter[] = "Lumivane Project|*.lmvp|Text file|*.txt";
inline constexpr char kProjectDefaultExt[] = "lmvp";

// Whether a path is read as a project file: its extension, in any case, is
// ".lmvp" or ".txt".
bool IsProjectFile(const QString& path);

// The extension of a text in lower case, with its dot: from the last "."
// after the last "/"; empty when there is none.
QString LowerExtension(const QString& text);
// Whether a text names a sound file the play list takes: ".mid", ".wav" or
// ".mp3" in any case.
bool IsMusicName(const QString& text);

// The lines of a project file's bytes: a UTF-8 or UTF-16 byte-order mark
// chooses that encoding; without one, UTF-16 when the bytes plainly are,
// else UTF-8, or Windows-1252 when the bytes are not UTF-8. Marked UTF-8
// keeps the bytes of names that are not UTF-8 (DecodeText's kKeep). CR LF,
// CR and LF each end a line; a final line end adds no empty line, and a NUL
// ends its line's text.
QStringList DecodeProjectLines(const QByteArray& bytes);
// Reads a project file's lines; nullopt when it cannot be read.
std::optional<QStringList> ReadProjectLines(const QString& path);

// How music lines are told from slide lines.
enum class MusicTest {
  // The whole line names a sound file (the list editor's reader): a music
  // path written in field form stays a slide line.
  kWholeLine,
  // The line or its field 0 names a sound file (the command-line open): a
  // bare music path that holds a double quote stays whole.
  kPathField,
};

// A project's lines taken apart. Music entries keep their case and their
// order in the file, wherever they stood; with kPathField an entry is the
// line's field 0.
struct ProjectContent {
  QStringList slideLines;
  QStringList musicPaths;
};
ProjectContent SplitProjectLines(const QStringList& lines, MusicTest test);

// A project file's bytes: UTF-8, CR LF after every line, nothing at all for
// no lines. A line whose path holds CR or LF cannot stand in the file: it is
// left out (every other line keeps its place) and its path listed in
// `leftOut`. Names that are not UTF-8 keep their bytes (EncodeFileName); the
// file then starts with the UTF-8 mark, so that it is read back as UTF-8 and
// not as an 8-bit code page. So does a file whose first line starts with
// U+FEFF, which the reader would otherwise take for the mark.
struct ProjectFileText {
  QByteArray bytes;
  QStringList leftOut;
};
ProjectFileText ProjectFileBytes(const QStringList& slideLines, const QStringList& musicPaths);

// Writes a project file through a temporary file and a rename; `written` is
// false when it cannot be written, the old file then left as it was.
struct ProjectSave {
  bool written = false;
  QStringList leftOut;  // as ProjectFileBytes
};
ProjectSave WriteProjectFile(const QString& path, const QStringList& slideLines,
                             const QStringList& musicPaths);

}  // namespace lumivane::editor
