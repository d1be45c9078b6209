#pragma once

#include <QObject>
#include <QString>

namespace lumivane::platform {

// The user's desktop folder (XDG_DESKTOP_DIR), or the home folder when the
// desktop folder does not exist. Never ends in "/" unless it is the root.
QString DesktopFolder();

// Information about the computer that dialogs ask for; a component of the
// form so that it carries its own name.
class ComputerInfo : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  QString DesktopFolder() const { return platform::DesktopFolder(); }
};

}  // namespace lumivane::platform
