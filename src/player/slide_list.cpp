// Filling the slide list from a folder, and the folder monitor's rescan.
#include <QCoreApplication>

#include "platform/core/folder_monitor.h"
#include "platform/imageio/picture_formats.h"
#include "player/main_window.h"
#include "show/folder_scan.h"

namespace lumivane::player {

void TFormMain::ScanFolder(const QString& folder) {
  const auto busy = Busy();
  // A newer scan (an opening or a rescan started from an event handled
  // below) makes this one pointless: it stops.
  const quint64 epoch = ++scanEpoch_;
  show::ScanHooks hooks;
  hooks.isKnownFormat = [](const QString& name) { return platform::IsKnownFormat(name); };
  hooks.includeSubfolders = [this] { return settings_.IncludeSubfolders; };
  hooks.fileMask = [this] { return settings_.file_mask; };
  hooks.avoidDuplicates = [this] { return state_.AvoidDuplicates; };
  hooks.processEvents = [] { QCoreApplication::processEvents(); };
  hooks.progress = [this](int count, const QString& at) {
    setWindowTitle(title_ + QStringLiteral(" [Files: %1] ").arg(count) + at);
  };
  hooks.cancelled = [this, epoch] { return epoch != scanEpoch_ || CloseDeferred(); };
  show::ScanFolder(folder, state_.SlideList, hooks);
}

void TFormMain::WatchFolder(const QString& folder, bool on) {
  FolderMonitor1->SetActive(false);
  FolderMonitor1->SetWatchSubtree(settings_.IncludeSubfolders);
  FolderMonitor1->SetFolder(folder);
  FolderMonitor1->SetActive(on && !folder.isEmpty());
}

void TFormMain::FolderMonitor1Notifications0Change() {
  state_.AvoidDuplicates = true;
  state_.SlideList.clear();
  // The folder watched is the one whose change this is.
  ScanFolder(FolderMonitor1->Folder());
  if (!state_.SlideList.isEmpty() && state_.CurrentIndex == -1) {
    state_.CurrentIndex = 0;
    EnableNavigation();
    ShowSlide();
  }
}

void TFormMain::EnableNavigation() {
  for (QAction* item :
       {ButtonLeft, ButtonStart, ButtonRight, Rotate90ccw, Rotate180, Rotate90cw, ButtonFullscr})
    item->setEnabled(true);
}

}  // namespace lumivane::player
