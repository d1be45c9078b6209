/*
 * Holds an exclusive flock on a file in the user's runtime folder, or in a folder named with the
 * user's id under the temp folder when there is no runtime folder. TryAcquire returns at once when
 * the lock is already held; Release unlocks and closes the file but leaves it in place.
 */
#include "platform/core/single_instance.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QStandardPaths>

namespace lumivane::platform {

SingleInstanceLock::SingleInstanceLock(const QString& name) {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (folder.isEmpty()) folder = QDir::tempPath() + QStringLiteral("/lumivane-%1").arg(getuid());
  QDir().mkpath(folder);
  path_ = folder + '/' + name;
}

SingleInstanceLock::~SingleInstanceLock() { Release(); }

SingleInstanceLock::Outcome SingleInstanceLock::TryAcquire() {
  if (fd_ >= 0) return Outcome::Acquired;
  const QByteArray native = QFile::encodeName(path_);
  const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return Outcome::Unavailable;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // With LOCK_NB a lock held elsewhere fails with EWOULDBLOCK; any other error says nothing
    // about other copies.
    const bool busy = errno == EWOULDBLOCK;
    ::close(fd);
    return busy ? Outcome::HeldByAnother : Outcome::Unavailable;
  }
  fd_ = fd;
  return Outcome::Acquired;
}

void SingleInstanceLock::Release() {
  if (fd_ < 0) return;
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
}

}  // namespace lumivane::platform
