#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace lumivane::test {

// A temporary folder that also serves as XDG_CONFIG_HOME, XDG_DATA_HOME and
// XDG_RUNTIME_DIR while the object lives, so settings and locks of a test
// never touch the user's.
class TempEnv {
 public:
  TempEnv();
  ~TempEnv();
  QString path() const { return dir_.path(); }
  QString file(const QString& name) const { return dir_.filePath(name); }
  // The settings file the program would use.
  QString settingsPath() const;
  // Writes a file (creating folders), returns its path.
  QString write(const QString& name, const QByteArray& bytes) const;
  // Writes a file whose name is given in bytes, which need not be UTF-8 (the
  // folder must exist); returns its full path in bytes. Such files are
  // removed with the folder, which Qt alone could not find by name.
  QByteArray writeRaw(const QByteArray& name, const QByteArray& bytes);
  // Makes, side by side in the temporary folder, a folder named "caf\xE9"
  // (not UTF-8) and one named "caf" U+FFFD: the name Qt's own conversion
  // gives the first. Their paths come as the program holds them (the first
  // with U+DCE9, as DecodeFileName keeps the byte).
  struct LookAlikes {
    QString raw;
    QString replacement;
  };
  LookAlikes makeLookAlikeFolders() const;

 private:
  QTemporaryDir dir_;
  QByteArray oldConfig_, oldData_, oldRuntime_;
};

// The folder of the test's source tree and build tree.
QString SourceDir();
QString BinaryDir();

}  // namespace lumivane::test
