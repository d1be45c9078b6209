#pragma once

#include <QString>

namespace lumivane::platform {

// A process-wide named lock standing in for a named mutex: an exclusive
// flock() on a file of that name in the user's runtime folder. The kernel
// releases it when the process ends, also after a crash.
class SingleInstanceLock {
 public:
  explicit SingleInstanceLock(const QString& name);
  ~SingleInstanceLock();
  SingleInstanceLock(const SingleInstanceLock&) = delete;
  SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

  enum class Outcome {
    Acquired,       // this process holds the lock now (or already did)
    HeldByAnother,  // another process holds it
    Unavailable,    // the lock file could not be opened: nothing is known
  };
  Outcome TryAcquire();
  void Release();
  bool Held() const { return fd_ >= 0; }
  QString Path() const { return path_; }

 private:
  QString path_;
  int fd_ = -1;
};

// Whether a start must be refused: another instance holds the lock and the
// user asked for a single copy. A lock that cannot be made at all (no
// writable runtime folder) refuses nothing: no other copy is known to run.
constexpr bool RefuseSecondStart(SingleInstanceLock::Outcome lock, bool oneCopy) {
  return lock == SingleInstanceLock::Outcome::HeldByAnother && oneCopy;
}

}  // namespace lumivane::platform
