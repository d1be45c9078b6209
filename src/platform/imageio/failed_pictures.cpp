/*
 * Holds a process-wide, mutex-guarded list of helper failures keyed by file identity and format.
 * RememberFailure drops any earlier entry for the same pair and, once kRememberedFailures are
 * held, the oldest, so the deque stays in age order; RememberedFailure copies a match out under
 * the lock and then weighs it against the caller's scale.
 */
#include "platform/imageio/failed_pictures.h"

#include <algorithm>
#include <deque>
#include <mutex>

namespace lumivane::platform {
namespace {

struct Failure {
  FileIdentity file;
  PictureFormat format;
  QSize askedFullSize;  // empty: failed before it knew its size
  double scale;
  QString error;
};

std::mutex mutex;
std::deque<Failure> failures;  // the newest last

}  // namespace

std::optional<QString> RememberedFailure(const FileIdentity& file, PictureFormat format,
                                         const std::function<double(QSize)>& minimumScale) {
  std::optional<Failure> found;
  {
    const std::lock_guard lock(mutex);
    const auto it = std::find_if(failures.begin(), failures.end(),
                                 [&](const Failure& f) { return f.format == format && f.file == file; });
    if (it == failures.end()) return std::nullopt;
    found = *it;
  }
  // The rule is the caller's: run it outside the lock.
  if (!found->askedFullSize.isEmpty() &&
      HelperScale(found->askedFullSize, minimumScale) < found->scale * 0.9999)
    return std::nullopt;
  // Reached when no size was recorded, or when the scale HelperScale derives for the recorded size
  // is not below the failed one (0.9999 absorbs rounding): failed at 1.0 and now asked 0.5, the
  // check above returns nullopt and the file is tried again.
  return found->error;
}

void RememberFailure(const FileIdentity& file, PictureFormat format, const HelperRun& run,
                     const QString& error) {
  const std::lock_guard lock(mutex);
  std::erase_if(failures, [&](const Failure& f) { return f.format == format && f.file == file; });
  if (failures.size() >= size_t(kRememberedFailures)) failures.pop_front();
  failures.push_back({file, format, run.askedFullSize, run.scale, error});
}

}  // namespace lumivane::platform
