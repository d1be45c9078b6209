// libFuzzer entry for list and project files: the bytes are read as the
// player and the list editor read them (every encoding, every line end),
// made into editor rows, written back and read once more.
#include <cstddef>
#include <cstdint>

#include "editor/core/editor_row.h"
#include "editor/core/project_file.h"
#include "show/slide_line.h"

using namespace lumivane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  const QStringList lines = editor::DecodeProjectLines(bytes);
  const editor::ProjectContent player = editor::SplitProjectLines(lines, editor::MusicTest::kPathField);
  const editor::ProjectContent edited = editor::SplitProjectLines(lines, editor::MusicTest::kWholeLine);
  if (player.slideLines.size() + player.musicPaths.size() != lines.size()) __builtin_trap();

  const editor::RowsFromLines rows = editor::RowsFromSlideLines(edited.slideLines, {3000, 0});
  QStringList written;
  for (const editor::EditorRow& row : rows.rows) written.append(editor::RowToSlideLine(row));

  // What is written comes back line for line: no row splits or vanishes.
  const editor::ProjectFileText text = editor::ProjectFileBytes(written, edited.musicPaths);
  const QStringList again = editor::DecodeProjectLines(text.bytes);
  if (again.size() + text.leftOut.size() != written.size() + edited.musicPaths.size()) __builtin_trap();
  for (qsizetype i = 0, row = 0; i < written.size(); ++i) {
    if (!show::FitsOnOneLine(written.at(i))) continue;
    if (show::GetSlideField(again.at(row++), show::kFieldPath) !=
        show::GetSlideField(written.at(i), show::kFieldPath))
      __builtin_trap();
  }
  return 0;
}
