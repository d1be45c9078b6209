/*
 * Walks a folder tree depth-first and appends the paths of files of a known format whose names
 * match the mask. Every decision (cancel, handle events, go into subfolders, avoid duplicates,
 * which mask) is read from the hooks each time it is needed, so changes made during the scan take
 * effect at once. Progress is reported at most every 30 ms, with a final flush at the end. Because
 * processEvents runs between entries, the list may change under the scan, so the duplicate set is
 * rebuilt whenever the list no longer looks the way the scan left it.
 */
#include "player/core/folder_scan.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <algorithm>
#include <vector>

#include "platform/core/file_mask.h"

namespace lumivane::player {
namespace {

struct Entry {
  QString name;
  bool isDir;
};

// Each folder's entries, "." and ".." included, sorted by name without
// regard to case. nullopt-like false when the folder cannot be read.
bool ReadEntries(const QString& folder, std::vector<Entry>& out) {
  const QByteArray native = QFile::encodeName(folder);
  DIR* dir = ::opendir(native.constData());
  if (!dir) return false;
  const int dirFd = ::dirfd(dir);
  while (const dirent* e = ::readdir(dir)) {
    bool isDir = false;
    // Some file systems report DT_UNKNOWN; fstatat without following links then decides whether
    // the entry is a folder.
    if (e->d_type == DT_DIR) {
      isDir = true;
    } else if (e->d_type == DT_UNKNOWN) {
      struct stat st {};
      if (::fstatat(dirFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) isDir = S_ISDIR(st.st_mode);
    }
    // A link to a folder is neither followed nor taken for a picture; a link
    // to a file is a file like any other.
    if (e->d_type == DT_LNK) {
      struct stat st {};
      // Flags 0 follow the link, so a link to a folder is skipped; a link whose target cannot be
      // stat'ed stays in the list as a file.
      if (::fstatat(dirFd, e->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode)) continue;
    }
    out.push_back({QFile::decodeName(e->d_name), isDir});
  }
  ::closedir(dir);
  std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
    const int c = a.name.compare(b.name, Qt::CaseInsensitive);
    // Equal names without regard to case are ordered by exact comparison, so "A.jpg" always comes
    // before "a.jpg".
    return c != 0 ? c < 0 : a.name < b.name;
  });
  return !out.empty();
}

class Scanner {
 public:
  Scanner(QStringList& list, const ScanHooks& hooks) : list_(list), hooks_(hooks) { clock_.start(); }

  void Scan(const QString& folderWithSlash) {
    std::vector<Entry> entries;
    if (!ReadEntries(folderWithSlash, entries)) return;
    for (const Entry& e : entries) {
      // Cancellation is checked both before and after processEvents, because the events handled
      // there may cancel the scan.
      if (hooks_.cancelled && hooks_.cancelled()) return;
      if (hooks_.processEvents) hooks_.processEvents();
      if (hooks_.cancelled && hooks_.cancelled()) return;
      if (e.isDir) {
        // "." and ".." are skipped, or the scan would recurse into the same folder or its parent
        // forever.
        if (e.name != QLatin1String(".") && e.name != QLatin1String("..") && hooks_.includeSubfolders &&
            hooks_.includeSubfolders())
          Scan(folderWithSlash + e.name + '/');
      } else if (hooks_.isKnownFormat && hooks_.isKnownFormat(e.name) &&
                 platform::MatchesMaskList(e.name, hooks_.fileMask ? hooks_.fileMask() : QStringLiteral("*.*"))) {
        Add(folderWithSlash + e.name);
      }
      // Progress is reported after each entry, folders and non-matching files included.
      Report(folderWithSlash);
    }
  }

  // The caption of the last entry always shows.
  void Flush() {
    if (pending_ && hooks_.progress) hooks_.progress(pendingCount_, pendingFolder_);
    pending_ = false;
  }

 private:
  void Add(const QString& path) {
    if (hooks_.avoidDuplicates && hooks_.avoidDuplicates()) {
      SyncKnown();
      if (known_.contains(path)) return;
      known_.insert(path);
    }
    list_.append(path);
    knownSize_ = list_.size();
    knownLast_ = path;
  }

  // The duplicate test must see the list as it is now: an event handled in
  // between may have cleared or refilled it.
  void SyncKnown() {
    // Fast path: the list is taken as unchanged since the last Add or sync when its size and its
    // last path still match.
    if (knownValid_ && knownSize_ == list_.size() && (list_.isEmpty() || list_.last() == knownLast_)) return;
    known_ = QSet<QString>(list_.begin(), list_.end());
    knownSize_ = list_.size();
    knownLast_ = list_.isEmpty() ? QString() : list_.last();
    knownValid_ = true;
  }

  void Report(const QString& folder) {
    pending_ = true;
    pendingCount_ = static_cast<int>(list_.size());
    pendingFolder_ = folder;
    // lastReport_ starts at -1000, so the first entry is reported at once; after that, at most
    // every 30 ms.
    if (clock_.elapsed() - lastReport_ >= 30) {
      lastReport_ = clock_.elapsed();
      Flush();
    }
  }

  QStringList& list_;
  const ScanHooks& hooks_;
  QSet<QString> known_;
  qsizetype knownSize_ = -1;
  QString knownLast_;
  bool knownValid_ = false;
  QElapsedTimer clock_;
  qint64 lastReport_ = -1000;
  bool pending_ = false;
  int pendingCount_ = 0;
  QString pendingFolder_;
};

}  // namespace

QString WithTrailingSeparator(const QString& folder) {
  // An empty folder stays empty, and ScanFolder then does nothing.
  if (folder.isEmpty() || folder.endsWith('/')) return folder;
  return folder + '/';
}

void ScanFolder(const QString& folder, QStringList& list, const ScanHooks& hooks) {
  const QString root = WithTrailingSeparator(folder);
  if (root.isEmpty()) return;
  Scanner scanner(list, hooks);
  scanner.Scan(root);
  // A cancelled scan makes no final progress call.
  if (!(hooks.cancelled && hooks.cancelled())) scanner.Flush();
}

}  // namespace lumivane::player
