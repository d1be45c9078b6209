#include "platform/core/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace lumivane::platform {
namespace {

QString g_override;

QString WithSlash(QString folder) {
  if (!folder.endsWith('/')) folder += '/';
  return folder;
}

bool LooksLikeProgramFolder(const QString& folder) {
  return QFileInfo::exists(folder + "back4.jpg") || QFileInfo::exists(folder + "English.lng");
}

}  // namespace

QString ProgramFolder() {
  if (!g_override.isEmpty()) return g_override;
  if (QCoreApplication::instance()) {
    const QString app = WithSlash(QCoreApplication::applicationDirPath());
    if (LooksLikeProgramFolder(app)) return app;
  }
  return WithSlash(QStringLiteral(LUMIVANE_DATA_DIR));
}

void SetProgramFolder(const QString& folder) {
  g_override = folder.isEmpty() ? QString() : WithSlash(folder);
}

QString WritableDataFolder() {
  const QString program = ProgramFolder();
  const QFileInfo info(program);
  if (info.isDir() && info.isWritable()) return program;
  QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (data.isEmpty()) data = QDir::homePath() + "/.local/share";
  const QString folder = WithSlash(data) + "Lumivane/";
  QDir().mkpath(folder);
  return folder;
}

QString DataFilePath(const QString& name) {
  const QString inProgram = ProgramFolder() + name;
  if (QFileInfo::exists(inProgram)) return inProgram;
  const QString inData = WritableDataFolder() + name;
  if (QFileInfo::exists(inData)) return inData;
  return inProgram;
}

QString ProgramPath() {
  const QStringList args = QCoreApplication::arguments();
  return args.isEmpty() ? QString() : args.first();
}

QString AbsolutePath(const QString& path) {
  if (path.isEmpty()) return QString();
  const QString full = path.startsWith('/') ? path : QDir::currentPath() + '/' + path;
  // By hand: QDir::cleanPath keeps "/.." above the root.
  QStringList parts;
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
