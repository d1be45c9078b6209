/*
 * Turns inotify events for a folder tree into one delayed Change signal. Each setter that changes
 * a value calls Rewatch, which drops every watch and, when the monitor is active and the folder
 * exists, opens an inotify descriptor; a QSocketNotifier passes its readiness to ReadEvents.
 * ReadEvents drains the events, keeps watches_ (watch number to folder path) in step and calls
 * Notice, which drives the two timers.
 */
#include "platform/core/folder_monitor.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QSocketNotifier>

#include "platform/core/file_name.h"

namespace lumivane::platform {
namespace {

// Reads and plain opens are not in the mask, so they raise no event; IN_ONLYDIR and IN_DONT_FOLLOW
// watch only real folders, not links to them.
constexpr uint32_t kMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE |
                           IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_DONT_FOLLOW;
constexpr int kMaxDepth = 64;

// The sub-folders of a folder by their bytes, hidden ones too, links left out.
QByteArrayList SubFolders(const QByteArray& folder) {
  QByteArrayList names;
  DIR* dir = ::opendir(folder.constData());
  if (!dir) return names;
  while (const dirent* e = ::readdir(dir)) {
    if (qstrcmp(e->d_name, ".") == 0 || qstrcmp(e->d_name, "..") == 0) continue;
    struct stat st {};
    if (::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode))
      names << e->d_name;
  }
  ::closedir(dir);
  return names;
}

}  // namespace

FolderMonitor::FolderMonitor(QObject* parent) : QObject(parent) {
  settle_.setSingleShot(true);
  settle_.setInterval(kSettleMs);
  deadline_.setSingleShot(true);
  deadline_.setInterval(kMaxDelayMs);
  // Example: events 100 ms apart keep restarting settle_, so deadline_ fires Change at 600 ms; a
  // lone event fires it after 150 ms.
  auto fire = [this] {
    settle_.stop();
    deadline_.stop();
    if (active_) emit Change();
  };
  connect(&settle_, &QTimer::timeout, this, fire);
  connect(&deadline_, &QTimer::timeout, this, fire);
}

FolderMonitor::~FolderMonitor() { Unwatch(); }

void FolderMonitor::SetFolder(const QString& folder) {
  if (folder == folder_) return;
  folder_ = folder;
  Rewatch();
}

void FolderMonitor::SetWatchSubtree(bool on) {
  if (on == subtree_) return;
  subtree_ = on;
  Rewatch();
}

void FolderMonitor::SetActive(bool on) {
  if (on == active_) return;
  active_ = on;
  Rewatch();
}

void FolderMonitor::Unwatch() {
  // The notifier goes before its descriptor is closed; closing the descriptor drops every kernel
  // watch, hence the cleared map.
  delete notifier_;
  notifier_ = nullptr;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  watches_.clear();
  settle_.stop();
  deadline_.stop();
}

void FolderMonitor::Rewatch() {
  Unwatch();
  if (!active_ || !IsDirectory(folder_)) return;
  fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) return;
  notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &FolderMonitor::ReadEvents);
  AddWatch(QDir::cleanPath(folder_), 0);
}

void FolderMonitor::AddWatch(const QString& folder, int depth) {
  const QByteArray native = EncodeFileName(folder);
  const int wd = ::inotify_add_watch(fd_, native.constData(), kMask);
  if (wd < 0) return;
  watches_.insert(wd, folder);
  if (!subtree_ || depth >= kMaxDepth) return;
  // SubFolders leaves out links, so the recursion follows only real folders, and depth stops it
  // kMaxDepth levels below the root.
  for (const QByteArray& sub : SubFolders(native)) AddWatch(folder + '/' + DecodeFileName(sub), depth + 1);
}

void FolderMonitor::ReadEvents() {
  alignas(inotify_event) char buffer[8192];
  bool changed = false;
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    // The descriptor is non-blocking, so read returns -1 once the queue is empty, and the loop
    // ends.
    if (n <= 0) break;
    for (ssize_t off = 0; off < n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buffer + off);
      off += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      if (e->mask & IN_IGNORED) {
        // The kernel has dropped this watch because its folder was deleted or moved away, so its
        // path leaves the map.
        watches_.remove(e->wd);
        continue;
      }
      changed = true;
      // A folder made inside a watched tree is watched from now on.
      if (subtree_ && (e->mask & IN_ISDIR) && (e->mask & (IN_CREATE | IN_MOVED_TO)) && e->len > 0) {
        const QString parent = watches_.value(e->wd);
        if (!parent.isEmpty()) AddWatch(parent + '/' + DecodeFileName(static_cast<const char*>(e->name)), 1);
      }
    }
  }
  if (changed) Notice();
}

void FolderMonitor::Notice() {
  settle_.start();
  if (!deadline_.isActive()) deadline_.start();
}

}  // namespace lumivane::platform
