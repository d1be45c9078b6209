// Where a show's slides come from: the command line, the last folder, Open
// Folder; and what the main window does each time it is activated.
#include <QCollator>
#include <QFileInfo>
#include <QStatusBar>
#include <algorithm>
#include <vector>

#include "editor/core/project_file.h"
#include "platform/core/file_name.h"
#include "platform/core/folder_monitor.h"
#include "platform/core/paths.h"
#include "platform/core/vcl_timer.h"
#include "platform/imageio/picture_formats.h"
#include "player/main_window.h"
#include "show/slide_line.h"

namespace lumivane::player {
namespace {

// By the path each line names: a line written in field form because of its
// name sorts among the others, not before them for its opening quote.
void SortNoCase(QStringList& list) {
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  std::vector<std::pair<QString, QString>> keyed;
  keyed.reserve(list.size());
  for (const QString& line : list) keyed.emplace_back(show::GetSlideField(line, show::kFieldPath), line);
  std::stable_sort(keyed.begin(), keyed.end(), [&collator](const auto& a, const auto& b) {
    return collator.compare(a.first, b.first) < 0;
  });
  for (qsizetype i = 0; i < list.size(); ++i) list[i] = std::move(keyed[size_t(i)].second);
}

// The first line naming `path`, compared exactly ("photo.jpg" and
// "Photo.jpg" are two files), or 0 when none does.
int IndexOfPathOrFirst(const QStringList& list, const QString& path) {
  for (qsizetype i = 0; i < list.size(); ++i)
    if (show::GetSlideField(list.at(i), show::kFieldPath) == path) return static_cast<int>(i);
  return 0;
}

}  // namespace

bool TFormMain::ReadListFile(const QString& path, QStringList* music) {
  const auto lines = editor::ReadProjectLines(path);
  if (!lines) return false;
  // Music lines are told by their path field; the other lines stay when
  // they name a picture the loader reads.
  editor::ProjectContent content = editor::SplitProjectLines(*lines, editor::MusicTest::kPathField);
  content.slideLines.removeIf([](const QString& line) {
    return !platform::IsKnownFormat(show::GetSlideField(line, show::kFieldPath));
  });
  state_.SlideList = content.slideLines;
  if (music) *music = content.musicPaths;
  return true;
}

void TFormMain::AppendMusic(const QStringList& paths) {
  if (paths.isEmpty() || !music_.appendTracks) return;
  const QStringList errors = music_.appendTracks(paths);
  if (!errors.isEmpty()) ShowPlainMessage(errors.join('\n'));
}

void TFormMain::FormActivate() {
  // 1. The command line's path, opened once: later activations (after a
  // dialog) keep the list the user has.
  if (!context_.arguments.isEmpty() && !commandLineOpened_) {
    commandLineOpened_ = true;
    OpenCommandLine();
  }
  // 2. The last folder, when nothing else was opened.
  if (settings_.AutoOpenFolder && !settings_.LastFolder.isEmpty() &&
      platform::IsDirectory(settings_.LastFolder) && state_.SlideList.isEmpty())
    OpenLastFolder();
  // 3. A language chosen in a dialog reaches the main window.
  TranslateForm(this);
  // 4. Full screen at start, once.
  if (state_.FullScreenAtStart && !state_.FullScreenAtStartDone) {
    ButtonFullscrClick();
    state_.FullScreenAtStartDone = true;
    state_.CurrentIndex = 0;
  }
  // 5. The first activation shows the current slide once more.
  if (state_.FirstActivation) {
    state_.FirstActivation = false;
    const bool timerOn = Timer1->Enabled();
    Timer1->SetEnabled(false);
    state_.RotationMarker.clear();
    ShowSlideAgain();
    Timer1->SetEnabled(timerOn);
  }
  // 6.
  PromptBar1->setVisible(settings_.ShowThePromptBar);
}

void TFormMain::OpenCommandLine() {
  Timer1->SetEnabled(false);
  state_.SlideList.clear();
  // Absolute from the start, so the scan's lines, the monitor and the
  // stored folders all name the file the same way.
  state_.OpenedPath = platform::AbsolutePath(context_.arguments.first());
  if (state_.OpenedPath.isEmpty()) {
    // An empty argument names nothing: no scan of the working folder.
    WatchFolder(QString(), false);
    state_.CurrentIndex = -1;
  } else if (editor::IsProjectFile(state_.OpenedPath)) {
    QStringList music;
    ReadListFile(state_.OpenedPath, &music);
    AppendMusic(music);
    if (!state_.SlideList.isEmpty()) {
      state_.CurrentIndex = 0;
      ShowSlide();
    } else {
      state_.CurrentIndex = -1;
    }
  } else {
    const QString& path = state_.OpenedPath;
    // A path that does not exist is taken for a folder: the scan finds nothing.
    state_.CurrentFolder = platform::IsDirectory(path) || !platform::PathExists(path)
                               ? WithSlash(path)
                               : WithSlash(QFileInfo(path).absolutePath());
    // The monitor watches a folder, never a picture.
    WatchFolder(state_.CurrentFolder, state_.FolderMonitorSwitch);
    ScanFolder(state_.CurrentFolder);
    if (!state_.SlideList.isEmpty()) {
      state_.CurrentIndex = IndexOfPathOrFirst(state_.SlideList, state_.OpenedPath);
      ShowSlide();
    } else {
      state_.CurrentIndex = -1;
    }
  }
  if (!state_.SlideList.isEmpty()) EnableNavigation();
  setWindowTitle(PositionCaption(state_.OpenedPath));
  UpdateShowState();
}

void TFormMain::OpenLastFolder() {
  // The folder opened is the one the caption names and the monitor rescans.
  state_.OpenedPath = platform::AbsolutePath(settings_.LastFolder);
  WatchFolder(state_.OpenedPath, settings_.FolderMonitor);
  ScanFolder(state_.OpenedPath);
  SortNoCase(state_.SlideList);
  // The automatic open starts at the last picture shown, when it is listed.
  StartOpenedShow(platform::IsFile(settings_.AutoFolder) ? platform::AbsolutePath(settings_.AutoFolder)
                                                         : QString());
  setWindowTitle(PositionCaption(state_.OpenedPath));
}

void TFormMain::StartOpenedShow(const QString& startAt) {
  if (state_.SlideList.isEmpty()) {
    state_.CurrentIndex = -1;
    return;
  }
  if (settings_.Random) {
    ShowRandomSlide();
  } else {
    state_.CurrentIndex = startAt.isEmpty() ? 0 : IndexOfPathOrFirst(state_.SlideList, startAt);
    ShowSlide();
  }
  EnableNavigation();
}

void TFormMain::OpenChosenFolder() {
  if (editor::IsProjectFile(state_.OpenedPath)) {
    // Music lines are dropped here: the play list stays as it is.
    ReadListFile(state_.OpenedPath, nullptr);
  } else {
    WatchFolder(state_.OpenedPath, settings_.FolderMonitor);
    if (settings_.FolderMonitor) {
      // A watched folder's show runs, as the Start item's starting half does.
      SetStartItem(true);
      settings_.Timed = true;
      UpdateShowState();
    }
    ScanFolder(state_.OpenedPath);
    SortNoCase(state_.SlideList);
  }
  StartOpenedShow(QString());
  if (!settings_.ImagesPerSlide) setWindowTitle(PositionCaption(state_.OpenedPath));
}

QString TFormMain::WithSlash(const QString& folder) { return folder.endsWith('/') ? folder : folder + '/'; }

}  // namespace lumivane::player
