// The commands that open other windows or leave the program, the pause of
// the show and the music around them, and closing the main window.
#include <QCloseEvent>
#include <QDialog>
#include <QMessageBox>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>

#include "dialogs/about.h"
#include "dialogs/browse_folder.h"
#include "dialogs/info.h"
#include "dialogs/links.h"
#include "dialogs/multiple_images.h"
#include "dialogs/options.h"
#include "editor/form_project_new.h"
#include "platform/core/vcl_color.h"
#include "platform/core/vcl_timer.h"
#include "platform/imageview/image_view.h"
#include "platform/widgets/directory_list_box.h"
#include "platform/widgets/filter_combo_box.h"
#include "platform/widgets/plain_text.h"
#include "platform/widgets/shell_open.h"
#include "player/main_window.h"

namespace lumivane::player {

TFormMain::BusyScope::BusyScope(TFormMain* window) : window_(window) { ++window_->busy_; }

TFormMain::BusyScope::~BusyScope() {
  if (--window_->busy_ > 0 || !window_->closeDeferred_) return;
  // The close that waited runs once this handler has returned to the loop.
  window_->closeDeferred_ = false;
  QMetaObject::invokeMethod(
      window_, [w = window_] { w->close(); }, Qt::QueuedConnection);
}

int TFormMain::ShowModal(QDialog* form) {
  const int result = form->exec();
  FormActivate();
  return result;
}

void TFormMain::ShowPlainMessage(const QString& text) {
  platform::PlainMessageBox(this, QMessageBox::NoIcon, title_, text, QMessageBox::Ok);
}

void TFormMain::AbortTransition() {
  if (transition_.abort) transition_.abort();
}

void TFormMain::PauseMusic() {
  state_.MusicAutoAdvance = false;
  if (music_.setNotify) music_.setNotify(false);
  StopMusicIfPlaying();
}

void TFormMain::ResumeMusic() {
  state_.MusicAutoAdvance = true;
  state_.MusicTrackIndex = -1;
  if (music_.setNotify) music_.setNotify(true);
}

void TFormMain::ExecMusicWindow() {
  if (!music_.form) return;
  TranslateForm(music_.form);
  music_.form->exec();
}

QStringList TFormMain::MusicTracks() const { return music_.tracks ? music_.tracks() : QStringList(); }

void TFormMain::ButtonOpenClick() {
  const auto busy = Busy();
  const bool timerWasOn = Timer1->Enabled();
  Timer1->SetEnabled(false);
  state_.RotationMarker.clear();
  if (TransitionRunning()) AbortTransition();

  dialogs::TFormBrowseFolder dialog(this, settings_);
  TranslateForm(&dialog);
  if (ShowModal(&dialog) != QDialog::Accepted) {
    Timer1->SetEnabled(timerWasOn);
    return;
  }
  state_.SlideList.clear();
  state_.MusicTrackIndex = -1;
  state_.OpenedPath = dialog.JvDirectoryListBox1->Directory();
  settings_.file_mask = dialog.FilterComboBox2->Mask();
  OpenChosenFolder();
}

void TFormMain::ButtonOptionsClick() {
  const auto busy = Busy();
  Timer1->SetEnabled(false);
  PauseMusic();
  // The options dialog shows the window state and may change it.
  StoreGeometry();
  {
    dialogs::TFormOptions dialog(this, settings_, state_, random(), MakeOptionsHooks());
    TranslateForm(&dialog);
    ShowModal(&dialog);
  }
  ApplyGeometry();
  if (!show::WriteOneCopy(settings_.OneCopy, context_.settingsPath))
    ShowPlainMessage(TranslateMessage(QStringLiteral("An error occurred saving the registry keys (2)")));
  TBToolWindow1->setVisible(settings_.ShowCaption);
  PromptBar1->setVisible(settings_.ShowThePromptBar);
  ApplyBackground();
  UpdateShowState();
  ResumeMusic();
  TranslateForm(this);
}

dialogs::OptionsHooks TFormMain::MakeOptionsHooks() {
  dialogs::OptionsHooks hooks;
  hooks.makePreview = transition_.makePreview;
  hooks.setViewColors = [this](int color, int color2) {
    ImageView1->SetBackground(platform::ToQColor(color));
    ImageView1->SetGradientEndColor(platform::ToQColor(color2));
  };
  hooks.slidesOpened = [this] { return ButtonRight->isEnabled(); };
  hooks.clearView = [this] { ImageView1->Clear(); };
  hooks.musicPlaying = [this] { return music_.playing && music_.playing(); };
  hooks.closeMusic = [this] {
    if (music_.close) music_.close();
  };
  hooks.showMusicWindow = [this] { ExecMusicWindow(); };
  hooks.musicTracks = [this] { return MusicTracks(); };
  hooks.translateForm = [this](QWidget* form) { TranslateForm(form); };
  hooks.applyCaptionFont = [this] { ApplyCaptionFont(); };
  return hooks;
}

void TFormMain::ButtonSoundClick() {
  const auto busy = Busy();
  PauseMusic();
  Timer1->SetEnabled(false);
  if (music_.form) {
    TranslateForm(music_.form);
    ShowModal(music_.form);
  }
  ResumeMusic();
  // The show decides whether the slide timer runs again: a stopped show stays stopped.
  UpdateShowState();
}

void TFormMain::About1Click() {
  const auto busy = Busy();
  dialogs::TFormAbout about(this, state_.VersionText);
  TranslateForm(&about);
  ShowModal(&about);
}

void TFormMain::Content1Click() { platform::ShellOpen(QUrl::fromLocalFile(dialogs::HelpFilePath())); }

void TFormMain::TBEmailusClick() { platform::ShellOpen(QUrl(dialogs::SupportMailLink(state_.VersionText))); }

void TFormMain::TBWebpageClick() { platform::ShellOpen(QUrl(dialogs::WebPageLink(state_.VersionText))); }

void TFormMain::ButtonExitClick() { close(); }

void TFormMain::ButtonGetLanguageClick() {
  if (!templateWriter_) return;
  const auto busy = Busy();
  // The windows that live for the whole run, as they stand.
  templateWriter_(this);
  if (music_.form) templateWriter_(music_.form);
  // The others are made afresh with their design texts, each freed before
  // the next is made. The list editor written here is a second one: the
  // program's own keeps its state.
  {
    dialogs::TFormAbout form(this, state_.VersionText);
    templateWriter_(&form);
  }
  {
    dialogs::TFormOptions form(this, settings_, state_, random(), MakeOptionsHooks());
    templateWriter_(&form);
  }
  {
    dialogs::TFormBrowseFolder form(this, settings_);
    templateWriter_(&form);
  }
  {
    dialogs::TFormInfo form(this);
    templateWriter_(&form);
  }
  {
    editor::TFormProjectNew form(settings_, state_, this);
    templateWriter_(&form);
  }
  {
    dialogs::TFormMultipleImages form(this, settings_);
    templateWriter_(&form);
  }
}

void TFormMain::closeEvent(QCloseEvent* event) {
  bool canClose = true;
  FormCloseQuery(canClose);
  if (!canClose) {
    event->ignore();
    return;
  }
  FormClose();
  event->accept();
}

void TFormMain::FormCloseQuery(bool& canClose) {
  canClose = true;
  // A handler still waits in a modal window or a scan: close when it is done.
  if (busy_ > 0) {
    canClose = false;
    closeDeferred_ = true;
    return;
  }
  if (music_.playing && music_.playing() && music_.stop) music_.stop();
  if (TransitionRunning()) {
    canClose = false;
    Timer1->SetEnabled(false);
    state_.ClosePending = true;
    AbortTransition();
  }
}

void TFormMain::ImageView1Stop() {
  // Qt ignores a close requested from inside closeEvent, and the driver may
  // report the end from inside the abort above: close again from the loop.
  if (state_.ClosePending)
    QMetaObject::invokeMethod(
        this, [this] { close(); }, Qt::QueuedConnection);
}

void TFormMain::StoreGeometry() {
  const QRect r = isFullScreen() || isMaximized() ? geometry() : normalGeometry();
  settings_.WindowLeft = r.x();
  settings_.WindowTop = r.y();
  settings_.WindowWidth = r.width();
  settings_.WindowHeight = r.height();
  settings_.WindowState = isMinimized() ? 1 : (isMaximized() || isFullScreen()) ? 2 : 0;
}

int TFormMain::ToolbarPosFromDock(int current) const {
  if (TBToolbar1->isFloating()) return current;
  switch (toolBarArea(TBToolbar1)) {
    case Qt::TopToolBarArea:
      return 0;
    case Qt::BottomToolBarArea:
      return 1;
    case Qt::LeftToolBarArea:
      return 2;
    case Qt::RightToolBarArea:
      return 3;
    default:
      return current;
  }
}

void TFormMain::FormClose() {
  StoreGeometry();
  settings_.ToolbarPos = ToolbarPosFromDock(settings_.ToolbarPos);
  SaveSettings();
  state_.SlideList.clear();
}

void TFormMain::SaveSettings() {
  show::SettingsStore store(context_.settingsPath);
  if (!show::WriteSettings(store, settings_) && settings_.InfoIniError)
    ShowPlainMessage(TranslateMessage(QStringLiteral("Error saving INI data")));
}

}  // namespace lumivane::player
