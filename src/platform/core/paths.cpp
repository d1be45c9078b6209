/*
 * Locates the program's folders and makes paths absolute, keeping names that are not UTF-8 in
 * DecodeFileName form. ProgramFolder takes a test override first, then the executable's folder
 * when it holds one of two marker files, then the built-in data folder; WritableDataFolder and
 * DataFilePath build on it.
 */
#include "platform/core/paths.h"

#include <limits.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include "platform/core/file_name.h"

namespace lumivane::platform {
namespace {

// Empty means no override; otherwise the text ends in "/".
QString g_override;

QString WithSlash(QString folder) {
  if (!folder.endsWith('/')) folder += '/';
  return folder;
}

bool LooksLikeProgramFolder(const QString& folder) {
  return PathExists(folder + "back4.jpg") || PathExists(folder + "English.lng");
}

// The executable's folder by its bytes.
QString ExecutableFolder() {
  char buffer[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer);
  // readlink adds no terminator, and a result that fills the buffer may be cut short, so Qt's
  // answer is used instead.
  if (n <= 0 || n >= ssize_t(sizeof buffer)) return WithSlash(QCoreApplication::applicationDirPath());
  const QByteArray path(buffer, n);
  // Example: "/opt/app/bin/viewer" keeps "/opt/app/bin" and gains a trailing "/".
  return WithSlash(DecodeFileName(path.left(path.lastIndexOf('/'))));
}

}  // namespace

QString ProgramFolder() {
  if (!g_override.isEmpty()) return g_override;
  if (QCoreApplication::instance()) {
    const QString app = ExecutableFolder();
    if (LooksLikeProgramFolder(app)) return app;
  }
  return WithSlash(QStringLiteral(LUMIVANE_DATA_DIR));
}

void SetProgramFolder(const QString& folder) {
  g_override = folder.isEmpty() ? QString() : WithSlash(folder);
}

QString WritableDataFolder() {
  const QString program = ProgramFolder();
  // Only a folder this process may write to qualifies.
  if (IsDirectory(program) && ::access(EncodeFileName(program).constData(), W_OK) == 0) return program;
  QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (data.isEmpty()) data = QDir::homePath() + "/.local/share";
  const QString folder = WithSlash(data) + "Lumivane/";
  QDir().mkpath(folder);
  return folder;
}

QString DataFilePath(const QString& name) {
  const QString inProgram = ProgramFolder() + name;
  if (PathExists(inProgram)) return inProgram;
  const QString inData = WritableDataFolder() + name;
  if (PathExists(inData)) return inData;
  return inProgram;
}

QString ProgramPath() {
  const QStringList args = QCoreApplication::arguments();
  return args.isEmpty() ? QString() : args.first();
}

QString CurrentFolder() {
  char buffer[PATH_MAX];
  if (!::getcwd(buffer, sizeof buffer)) return QDir::currentPath();
  return DecodeFileName(buffer);
}

QString AbsolutePath(const QString& path) {
  if (path.isEmpty()) return QString();
  const QString full = path.startsWith('/') ? path : CurrentFolder() + '/' + path;
  // By hand: QDir::cleanPath keeps "/.." above the root.
  QStringList parts;
  // Example: "a/../../b" in "/home" gives home, a; each ".." removes one, so a and then home go;
  // then b gives "/b". "/.." gives "/".
  for (const QString& part : full.split('/', Qt::SkipEmptyParts)) {
    if (part == QLatin1String(".")) continue;
    if (part == QLatin1String("..")) {
      if (!parts.isEmpty()) parts.removeLast();
      continue;
    }
    parts << part;
  }
  return '/' + parts.join('/');
}

}  // namespace lumivane::platform
