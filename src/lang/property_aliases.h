#pragma once

#include <QList>
#include <QVariant>

#include "lang/property_layer.h"

struct QMetaObject;

namespace lumivane::lang::detail {

// One row of the alias table: a published name on objects of a Qt class,
// served by a Qt property or by accessors.
struct Alias {
  Published::Facet facet;
  const QMetaObject* cls;  // applies to objects of this class and its subclasses
  const char* name;
  PropKind kind;
  const char* qtProperty = nullptr;  // the Qt property it stands for, or
  QVariant (*get)(QObject*) = nullptr;
  bool (*set)(QObject*, const QVariant&) = nullptr;
  Published (*nested)(QObject*) = nullptr;    // for Object rows
  bool (*applies)(const QObject*) = nullptr;  // a further condition
};

// The table, most specific rows first: for a name, the first row that fits wins.
const QList<Alias>& AliasTable();

}  // namespace lumivane::lang::detail
