#include "platform/widgets/computer_info.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace lumivane::platform {

QString DesktopFolder() {
  const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  if (!desktop.isEmpty() && QFileInfo(desktop).isDir()) return QDir::cleanPath(desktop);
  return QDir::cleanPath(QDir::homePath());
}

}  // namespace lumivane::platform
