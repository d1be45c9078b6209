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

  // True when this process now holds the lock (or already did).
  bool TryAcquire();
  void Release();
  bool Held() const { return fd_ >= 0; }
  QString Path() const { return path_; }

 private:
  QString path_;
  int fd_ = -1;
};

// Whether a start must be refused: another instance holds the lock and the
// user asked for a single copy.
constexpr bool RefuseSecondStart(bool lockAcquired, bool oneCopy) { return !lockAcquired && oneCopy; }

}  // namespace lumivane::platform
