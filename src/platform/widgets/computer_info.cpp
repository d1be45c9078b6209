/*
 * Gives the desktop folder as a clean path, or the home folder when the desktop location is not an
 * existing directory.
 */
#include "platform/widgets/computer_info.h"

#include <QDir>
#include <QStandardPaths>

#include "platform/core/file_name.h"

namespace lumivane::platform {

QString DesktopFolder() {
  const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  if (IsDirectory(desktop)) return QDir::cleanPath(desktop);
  return QDir::cleanPath(QDir::homePath());
}

}  // namespace lumivane::platform
