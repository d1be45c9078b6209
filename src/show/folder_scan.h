#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace lumivane::show {

// What a folder scan asks of its caller while it runs.
struct ScanHooks {
  // Whether a picture's file name (no folder) is one the loader reads.
  std::function<bool(const QString& name)> isKnownFormat;
  // Read at every file: sub-folders, the name masks, and whether paths
  // already listed are skipped (these can change while a scan runs).
  std::function<bool()> includeSubfolders;
  std::function<QString()> fileMask;
  std::function<bool()> avoidDuplicates;
  // Lets the window handle its events between directory entries (at most
  // every few milliseconds, so the scan stays fast and the window responsive).
  std::function<void()> processEvents;
  // The progress caption: the number of lines now listed and the folder
  // being read (with its trailing "/"). Called at most a few dozen times a
  // second, and always for the last entry.
  std::function<void(int count, const QString& folder)> progress;
  // A close or a new opening stops the scan.
  std::function<bool()> cancelled;
};

// Gives a folder its trailing "/": nothing is added to an empty text or one
// that already ends in "/".
QString WithTrailingSeparator(const QString& folder);

// Appends to `list` the pictures under `folder` that pass the filters (each
// as SlideLineForPath of its path; names that are not UTF-8 keep their bytes
// as DecodeFileName does), in
// the order of each folder's entries (sorted by name without regard to case,
// files and folders mixed); a sub-folder is scanned at the place of its
// entry. Symbolic links to folders are not followed. A folder that cannot be
// read adds nothing and reports no progress.
void ScanFolder(const QString& folder, QStringList& list, const ScanHooks& hooks);

}  // namespace lumivane::show
