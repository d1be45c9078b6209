/*
 * Reads and writes project files. Bytes are decoded into lines, and the lines are split into slide
 * lines and music paths. On save, both lists are encoded back into one CR LF text, which is
 * written atomically. The extension helpers decide which names are projects and which are sound
 * files, and SplitProjectLines applies the sound test to either the whole line or the slide line's
 * path field. ProjectFileBytes is the only encoder, and WriteProjectFile hands back its leftOut
 * list as it is.
 */
#include "editor/core/project_file.h"

#include "platform/core/file_name.h"
#include "platform/core/text_file.h"
#include "show/slide_line.h"

namespace lumivane::editor {

bool IsProjectFile(const QString& path) {
  const QString ext = LowerExtension(path);
  return ext == QLatin1String(".lmvp") || ext == QLatin1String(".txt");
}

QString LowerExtension(const QString& text) {
  const qsizetype dot = text.lastIndexOf(u'.');
  // The dot counts only after the last "/": in "dir.v2/photo" the dot is at 3 and the slash at 6,
  // so there is no extension, while "a/b.JPG" gives ".jpg". A backslash is not looked at.
  if (dot < 0 || dot < text.lastIndexOf(u'/')) return QString();
  return text.mid(dot).toLower();
}

bool IsMusicName(const QString& text) {
  const QString ext = LowerExtension(text);
  return ext == QLatin1String(".mid") || ext == QLatin1String(".wav") || ext == QLatin1String(".mp3");
}

QStringList DecodeProjectLines(const QByteArray& bytes) {
  return platform::SplitLines(platform::DecodeText(bytes, platform::RawBytes::kKeep));
}

std::optional<QStringList> ReadProjectLines(const QString& path) {
  const std::optional<QByteArray> bytes = platform::ReadFileBytes(path);
  if (!bytes) return std::nullopt;
  return DecodeProjectLines(*bytes);
}

ProjectContent SplitProjectLines(const QStringList& lines, MusicTest test) {
  ProjectContent out;
  for (const QString& line : lines) {
    // With kPathField, a line that names a sound file as a whole is taken whole and never parsed
    // as fields. Any other line is judged by its path field, so a quoted music path becomes the
    // entry without its quotes and the rest of the line.
    const QString name = test == MusicTest::kWholeLine || IsMusicName(line)
                             ? line
                             : show::GetSlideField(line, show::kFieldPath);
    // Music entries are collected in file order, even when they stand between slide lines.
    if (IsMusicName(name))
      out.musicPaths.append(name);
    else
      out.slideLines.append(line);
  }
  return out;
}

ProjectFileText ProjectFileBytes(const QStringList& slideLines, const QStringList& musicPaths) {
  ProjectFileText out;
  bool rawBytes = false;
  // Slide lines are written before music paths, the order SplitProjectLines gets back.
  for (const QStringList* part : {&slideLines, &musicPaths})
    for (const QString& line : *part) {
      // A dropped slide line is reported by its path field, a dropped music entry by its whole
      // text. The lines after it still follow in order.
      if (!show::FitsOnOneLine(line)) {
        out.leftOut.append(part == &slideLines ? show::GetSlideField(line, show::kFieldPath) : line);
        continue;
      }
      // Only lines actually written decide whether the mark is needed.
      rawBytes = rawBytes || platform::HoldsRawBytes(line);
      out.bytes += platform::EncodeFileName(line);
      out.bytes += "\r\n";
    }
  // A first line that starts with U+FEFF would lose it to the reader, which
  // drops a leading mark: a mark of its own keeps it.
  if (rawBytes || out.bytes.startsWith("\xEF\xBB\xBF")) out.bytes.prepend("\xEF\xBB\xBF");
  return out;
}

ProjectSave WriteProjectFile(const QString& path, const QStringList& slideLines,
                             const QStringList& musicPaths) {
  ProjectFileText text = ProjectFileBytes(slideLines, musicPaths);
  // written is the atomic write's result; leftOut is passed through even when the write fails.
  return {platform::WriteFileAtomically(path, text.bytes), std::move(text.leftOut)};
}

}  // namespace lumivane::editor
