#pragma once

// The stand-in picture helper (tests/platform/imageio/fake_picture_helper)
// in place of the real one while this lives, counting its runs. The test
// defines LUMIVANE_FAKE_PICTURE_HELPER as its path.
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

namespace lumivane::test {

class StandInHelper {
 public:
  StandInHelper() {
    qputenv("LUMIVANE_TEST_PICTURE_HELPER", LUMIVANE_FAKE_PICTURE_HELPER);
    qputenv("LUMIVANE_FAKE_HELPER_LOG", QFile::encodeName(log_));
  }
  ~StandInHelper() {
    qunsetenv("LUMIVANE_TEST_PICTURE_HELPER");
    qunsetenv("LUMIVANE_FAKE_HELPER_LOG");
  }
  StandInHelper(const StandInHelper&) = delete;
  StandInHelper& operator=(const StandInHelper&) = delete;

  // How many times the helper was started so far.
  int Runs() const {
    QFile f(log_);
    return f.open(QIODevice::ReadOnly) ? int(f.readAll().count("run")) : 0;
  }
  // Starts the count again.
  void Reset() const { QFile::remove(log_); }

 private:
  QTemporaryDir dir_;
  QString log_ = dir_.filePath("log");
};

}  // namespace lumivane::test
