/*
 * Points the XDG config, data and runtime folders at a private temporary folder for as long as a
 * TempEnv lives, and puts back the earlier values when it is destroyed. The constructor saves the
 * old values, makes the three subfolders, then sets the variables. The destructor removes the
 * folder's contents by raw bytes before restoring. Files can be written under QString names or
 * byte names.
 */
#include "support/temp_env.h"

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace lumivane::test {

// The old values are read here, before the body overwrites them; a null QByteArray records that a
// variable was unset.
TempEnv::TempEnv()
    : oldConfig_(qgetenv("XDG_CONFIG_HOME")),
      oldData_(qgetenv("XDG_DATA_HOME")),
      oldRuntime_(qgetenv("XDG_RUNTIME_DIR")) {
  QDir(dir_.path()).mkpath("config");
  QDir(dir_.path()).mkpath("data");
  QDir(dir_.path()).mkpath("runtime");
  // The runtime folder gets owner-only access, as the XDG base directory rules expect.
  QFile::setPermissions(dir_.filePath("runtime"),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.filePath("config")));
  qputenv("XDG_DATA_HOME", QFile::encodeName(dir_.filePath("data")));
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir_.filePath("runtime")));
}

// Depth-first with FTW_PHYS, so children go before their folder and links are not followed; level
// 0, the folder itself, is left for QTemporaryDir.
TempEnv::~TempEnv() {
  // By bytes: Qt's removal cannot reach names that are not UTF-8.
  ::nftw(
      QFile::encodeName(dir_.path()).constData(),
      [](const char* path, const struct stat*, int, FTW* at) { return at->level > 0 ? ::remove(path) : 0; },
      16, FTW_DEPTH | FTW_PHYS);
  // Only a null value unsets; a variable that was set but empty is set again to empty.
  auto restore = [](const char* name, const QByteArray& v) {
    if (v.isNull())
      qunsetenv(name);
    else
      qputenv(name, v);
  };
  restore("XDG_CONFIG_HOME", oldConfig_);
  restore("XDG_DATA_HOME", oldData_);
  restore("XDG_RUNTIME_DIR", oldRuntime_);
}

QString TempEnv::settingsPath() const { return dir_.filePath("config/Korvath/Lumivane.conf"); }

QString TempEnv::write(const QString& name, const QByteArray& bytes) const {
  const QString p = dir_.filePath(name);
  QDir().mkpath(QFileInfo(p).absolutePath());
  QFile f(p);
  if (f.open(QIODevice::WriteOnly)) f.write(bytes);
  return p;
}

QByteArray TempEnv::writeRaw(const QByteArray& name, const QByteArray& bytes) {
  // The name is joined as bytes, with no conversion; open creates no folders.
  const QByteArray raw = QFile::encodeName(dir_.path()) + '/' + name;
  const int fd = ::open(raw.constData(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
  if (fd >= 0) {
    // The write's result is ignored, so a failed write leaves a shorter or empty file.
    [[maybe_unused]] const ssize_t written = ::write(fd, bytes.constData(), size_t(bytes.size()));
    ::close(fd);
  }
  return raw;
}

TempEnv::LookAlikes TempEnv::makeLookAlikeFolders() const {
  const QByteArray base = QFile::encodeName(dir_.path());
  ::mkdir((base + "/caf\xE9").constData(), 0755);
  ::mkdir((base + "/caf\xEF\xBF\xBD").constData(), 0755);
  return {dir_.path() + "/caf" + QChar(0xDCE9), dir_.path() + "/caf" + QChar(QChar::ReplacementCharacter)};
}

QString SourceDir() { return QStringLiteral(LUMIVANE_SOURCE_DIR); }
QString BinaryDir() { return QStringLiteral(LUMIVANE_BINARY_DIR); }

}  // namespace lumivane::test
