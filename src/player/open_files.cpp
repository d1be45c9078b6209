// Open Files: the list editor, filled from the current show, and the show
// of the list it hands back.
#include <QDialog>

#include "editor/form_project_new.h"
#include "platform/core/file_name.h"
#include "platform/core/folder_monitor.h"
#include "platform/core/vcl_timer.h"
#include "platform/widgets/directory_list_box.h"
#include "platform/widgets/file_list_box.h"
#include "platform/widgets/filter_combo_box.h"
#include "player/main_window.h"
#include "show/slide_line.h"

namespace lumivane::player {

void TFormMain::SetListEditor(editor::TFormProjectNew* form) {
  listEditor_ = form;
  if (!form) return;
  // Through the main window, so a music window set later is reached too.
  editor::EditorHooks hooks;
  hooks.pauseMusic = [this] { PauseMusic(); };
  hooks.resumeMusic = [this] { ResumeMusic(); };
  hooks.musicTracks = [this] { return MusicTracks(); };
  hooks.appendMusic = [this](const QStringList& paths) {
    return music_.appendTracks ? music_.appendTracks(paths) : QStringList();
  };
  hooks.showMusicWindow = [this] { ExecMusicWindow(); };
  form->SetHooks(std::move(hooks));
}

void TFormMain::ButtonManagerClick() {
  if (!listEditor_) return;
  const auto busy = Busy();
  editor::TFormProjectNew& editor = *listEditor_;
  TranslateForm(&editor);
  // Unless a new list is shown, a running show goes on, as its Start/Stop
  // item still says.
  const bool timerWasOn = Timer1->Enabled();
  const auto resumeShow = [this, timerWasOn] { Timer1->SetEnabled(timerWasOn); };
  Timer1->SetEnabled(false);
  if (TransitionRunning()) AbortTransition();

  if (!state_.OpenedPath.isEmpty() && platform::IsDirectory(state_.OpenedPath))
    editor.JvDirectoryListBox1->SetDirectory(state_.OpenedPath);
  editor.FilterComboBox2->SetItemIndex(0);
  editor.JvFileListBox1->SetMask(editor.FilterComboBox2->Mask());
  // With no slides the rows of the last visit stay.
  if (!state_.SlideList.isEmpty()) {
    const QString error = editor.LoadRowsFromSlideList(state_.SlideList);
    if (!error.isEmpty()) {
      ShowPlainMessage(error);
      resumeShow();
      return;
    }
  }

  if (ShowModal(&editor) != QDialog::Accepted) {
    resumeShow();
    return;
  }
  // Show switched the FolderMonitor setting off: the monitor must not
  // replace the user's list with the folder's at its next change.
  FolderMonitor1->SetActive(false);
  if (state_.SlideList.isEmpty()) {
    resumeShow();
    return;
  }
  // Show has rebuilt SlideList from the rows and set CurrentIndex to 0.
  const QString first = show::GetSlideField(state_.SlideList.first(), show::kFieldPath);
  EnableNavigation();
  SetCaptionText(first);
  setWindowTitle(PositionCaption(first));
  ShowSlide();
}

}  // namespace lumivane::player
