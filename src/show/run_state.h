#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace lumivane::show {

// The main window's run state: what the player's parts and the other
// windows read and write while the program runs. Owned by the main window
// and handed by reference to those that need it.
struct RunState {
  bool ExitAtEnd = false;
  bool FullScreenAtStart = false;
  bool FullScreenAtStartDone = false;
  bool FirstActivation = true;
  bool FolderMonitorSwitch = false;
  bool AvoidDuplicates = false;
  QStringList SlideList;
  int CurrentIndex = 0;
  int SlideInterval = 0;
  uint8_t SlideEffect = 0;
  QString RotationMarker;
  bool RotateInPlace = false;
  bool SkipTransitionOnce = true;
  bool ClosePending = false;
  QString OpenedPath;
  QString CurrentFolder;
  QString CurrentFile;
  QRect NormalBounds;
  int LastMouseX = 0;
  bool SpecialKeyToggle = false;
  int MusicTrackIndex = -1;
  bool MusicAutoAdvance = true;
  int64_t TotalMusicLength = 0;
  QString DefaultBackgroundFile;
  QString VersionText;
};

}  // namespace lumivane::show
