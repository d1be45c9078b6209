// The list editor's project files: Save writes the rows and the play list,
// Open reads a project into the play list and the rows.
#include <QDir>

#include "editor/core/project_file.h"
#include "editor/form_project_new.h"
#include "editor/row_list.h"
#include "platform/widgets/file_dialog.h"

namespace lumivane::editor {
namespace {

// The line breaks of the names shown as text, so each name stays on its line.
QString LeftOutMessage(const QStringList& paths) {
  QString text = QStringLiteral(
      "These files were left out of the saved list: a line break in the name cannot be written into a "
      "line of the file.");
  for (QString path : paths) {
    path.replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
    text += u'\n' + path;
  }
  return text;
}

}  // namespace

void TFormProjectNew::BtnSaveClick() {
  SaveDialog1->DefaultExt = QString::fromLatin1(kProjectDefaultExt);
  SaveDialog1->Filter = QString::fromLatin1(kProjectFilter);
  if (!SaveDialog1->Execute(this)) return;
  const QString path = SaveDialog1->FileName;
  const QStringList music = hooks_.musicTracks ? hooks_.musicTracks() : QStringList();
  const ProjectSave saved = WriteProjectFile(path, Rows().SlideLines(), music);
  if (!saved.written) {
    ShowError(QStringLiteral("Cannot create file \"%1\".").arg(QDir::toNativeSeparators(path)));
    return;
  }
  if (!saved.leftOut.isEmpty()) ShowError(LeftOutMessage(saved.leftOut));
}

void TFormProjectNew::BitBtnOpenClick() {
  if (DeferWhileWalking(&TFormProjectNew::BitBtnOpenClick)) return;
  if (!OpenDialog1->Execute(this)) return;
  const QString path = OpenDialog1->FileName;
  const std::optional<QStringList> lines = ReadProjectLines(path);
  if (!lines) {
    ShowError(QStringLiteral("Cannot open file \"%1\".").arg(QDir::toNativeSeparators(path)));
    return;
  }
  const ProjectContent content = SplitProjectLines(*lines, MusicTest::kWholeLine);
  // Music that cannot be opened stays listed without a length; the slides
  // are read all the same.
  if (!content.musicPaths.isEmpty() && hooks_.appendMusic) {
    const QStringList errors = hooks_.appendMusic(content.musicPaths);
    if (!errors.isEmpty()) ShowError(errors.join(u'\n'));
  }
  const RowsFromLines read = RowsFromSlideLines(content.slideLines, RowDefaults{settings_.ShowDelay, {}});
  rowList_->ChangeAll([&read](RowModel& rows) { rows.SetRows(read.rows); });
  SetRowsCaption();
  if (!read.error.isEmpty()) ShowError(read.error);
}

}  // namespace lumivane::editor
