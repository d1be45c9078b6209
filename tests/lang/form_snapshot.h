#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "lang/property_layer.h"

namespace lumivane::lang::test {

// Every published value of a form and its components, read through the
// property layer, under the keys the template writer uses: "Form.Property",
// "Form.Component.Property", nested objects "Form.Component.Font.Size".
inline void SnapshotObject(const Published& object, const QString& name, QList<Published>& path,
                           QMap<QString, QString>& out) {
  if (path.contains(object)) return;
  path.append(object);
  for (const PropInfo& p : object.Properties()) {
    const QString key = name + '.' + p.name;
    switch (p.kind) {
      case PropKind::String:
      case PropKind::Integer:
      case PropKind::Float:
        out.insert(key, object.Read(p.name).toString());
        break;
      case PropKind::StringList:
        out.insert(key, object.Read(p.name).toStringList().join(QChar(0x1F)));
        break;
      case PropKind::Object:
        if (const Published nested = object.Nested(p.name); !nested.isNull() && !nested.isSelf())
          SnapshotObject(nested, key, path, out);
        break;
      default:
        break;
    }
  }
  path.removeLast();
}

inline QMap<QString, QString> Snapshot(QWidget* form) {
  QMap<QString, QString> out;
  QList<Published> path;
  const QString name = form->objectName();
  SnapshotObject(Published(form), name, path, out);
  for (QObject* c : Components(form)) SnapshotObject(Published(c), name + '.' + c->objectName(), path, out);
  return out;
}

// The entries of `after` that differ from `before`, for failure messages.
inline QStringList Differences(const QMap<QString, QString>& before, const QMap<QString, QString>& after) {
  QStringList diff;
  for (auto it = after.cbegin(); it != after.cend(); ++it)
    if (before.value(it.key()) != it.value())
      diff << it.key() + ": " + before.value(it.key()) + " -> " + it.value();
  return diff;
}

}  // namespace lumivane::lang::test
