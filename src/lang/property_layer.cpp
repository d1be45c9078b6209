/*
 * Builds, for a QObject and a facet, the list of published properties, and serves reads, writes
 * and nested lookups through that list; it also finds forms and their named components. EntriesOf
 * merges the object's capitalised Qt properties (Self facet only) with the alias-table rows that
 * fit its class, keeps the first of any case-insensitive duplicate, and sorts by name. Every
 * Published method goes through FindEntry, which rebuilds that list on each call. Values pass
 * through RawRead and RawWrite, which prefer a valid Qt property over the row's accessors. Values
 * are converted between the file's form and Qt's form: CR LF against LF breaks, and integer ranges
 * checked by Qt type.
 */
#include "lang/property_layer.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMetaProperty>
#include <QWidget>
#include <algorithm>
#include <limits>

#include "lang/property_aliases.h"

namespace lumivane::lang {
namespace {

using detail::Alias;

// A published property and what serves it: a capitalised Q_PROPERTY of the
// object's class, or a row of the alias table.
struct Entry {
  PropInfo info;
  // Points into the list AliasTable returns; null for an entry that comes from the class's own
  // Q_PROPERTY.
  const Alias* alias = nullptr;
  // Valid for a Q_PROPERTY entry and for an alias row whose qtProperty the class has; otherwise
  // invalid, and reads and writes fall to the row's get and set.
  QMetaProperty meta;
};

// Enumerations are tested first, so an enum property is Other whatever its metatype; QObject
// pointers become Object, and unlisted types, bool included, become Other.
PropKind KindOf(const QMetaProperty& p) {
  if (p.isEnumType()) return PropKind::Other;
  const QMetaType t = p.metaType();
  if (t.flags() & QMetaType::PointerToQObject) return PropKind::Object;
  switch (t.id()) {
    case QMetaType::QString:
      return PropKind::String;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
      return PropKind::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
      return PropKind::Float;
    case QMetaType::QStringList:
      return PropKind::StringList;
    default:
      return PropKind::Other;
  }
}

// Only the four value kinds can be set from a file; PropInfo::writable needs this as well as the
// Qt or accessor writability.
bool Settable(PropKind kind) { return kind != PropKind::Object && kind != PropKind::Other; }

// Only the first character decides, ASCII A to Z, so Qt's lower-case properties such as objectName
// are left out.
bool IsCapitalised(const char* name) { return name[0] >= 'A' && name[0] <= 'Z'; }

QList<Entry> EntriesOf(QObject* object, Published::Facet facet) {
  QList<Entry> entries;
  // taken compares case-insensitively against entries already added, so the first claimant keeps a
  // name: a capitalised Q_PROPERTY beats an alias row, and an earlier row beats a later one.
  auto taken = [&entries](const QString& name) {
    return std::any_of(entries.cbegin(), entries.cend(),
                       [&](const Entry& e) { return e.info.name.compare(name, Qt::CaseInsensitive) == 0; });
  };
  const QMetaObject* mo = object->metaObject();
  if (facet == Published::Facet::Self) {
    // Qt numbers properties from the base class down, so inherited properties are seen before a
    // subclass's own.
    for (int i = 0; i < mo->propertyCount(); ++i) {
      const QMetaProperty p = mo->property(i);
      if (!IsCapitalised(p.name()) || taken(QString::fromLatin1(p.name()))) continue;
      const PropKind kind = KindOf(p);
      entries.append({{QString::fromLatin1(p.name()), kind, p.isWritable() && Settable(kind)}, nullptr, p});
    }
  }
  for (const Alias& a : detail::AliasTable()) {
    // A row applies when its facet matches, the object's class is cls or inherits it, and its
    // applies test, if any, passes.
    if (a.facet != facet || !mo->inherits(a.cls) || (a.applies && !a.applies(object))) continue;
    const QString name = QString::fromLatin1(a.name);
    if (taken(name)) continue;
    QMetaProperty meta;
    // indexOfProperty gives -1 for a name the class lacks, leaving meta invalid; such an entry
    // reads through get and is not writable, since writable then rests on meta.isWritable().
    if (a.qtProperty) meta = mo->property(mo->indexOfProperty(a.qtProperty));
    const bool writable = Settable(a.kind) && (a.qtProperty ? meta.isWritable() : a.set != nullptr);
    entries.append({{name, a.kind, writable}, &a, meta});
  }
  // Sorting comes after duplicates are settled, so table order still picks the winner while
  // callers see names alphabetically.
  std::sort(entries.begin(), entries.end(), [](const Entry& x, const Entry& y) {
    return x.info.name.compare(y.info.name, Qt::CaseInsensitive) < 0;
  });
  return entries;
}

// Returns the first case-insensitive match from a freshly built list; a null object finds nothing.
std::optional<Entry> FindEntry(QObject* object, Published::Facet facet, const QString& name) {
  if (!object) return std::nullopt;
  for (const Entry& e : EntriesOf(object, facet))
    if (e.info.name.compare(name, Qt::CaseInsensitive) == 0) return e;
  return std::nullopt;
}

// Texts are published with CR LF line breaks, whatever the control holds.
QString ToFileBreaks(QString text) {
  // Every break is first made LF, lone CR included, then each LF becomes CR LF, so "a\r\nb\rc"
  // becomes "a\r\nb\r\nc" with no doubled CR.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n');
  return text.replace('\n', QStringLiteral("\r\n"));
}

// Only CR LF pairs become LF; a lone CR is kept.
QString ToQtBreaks(QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

// Checked before writing, by the Qt property's own type; alias rows and entries without a valid Qt
// property are held to int. Example: 3000000000 fails for an int property but passes for UInt, and
// -1 fails for every unsigned type.
bool FitsInteger(const Entry& e, qlonglong v) {
  if (e.alias || !e.meta.isValid())
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
  switch (e.meta.metaType().id()) {
    case QMetaType::LongLong:
    case QMetaType::Long:
      return true;
    case QMetaType::ULongLong:
    case QMetaType::ULong:
      return v >= 0;
    case QMetaType::UInt:
      return v >= 0 && v <= std::numeric_limits<unsigned>::max();
    case QMetaType::Short:
      return v >= std::numeric_limits<short>::min() && v <= std::numeric_limits<short>::max();
    case QMetaType::UShort:
      return v >= 0 && v <= std::numeric_limits<unsigned short>::max();
    default:
      return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
  }
}

// With neither a valid Qt property nor a getter the result is an invalid QVariant, which Read
// turns into an empty or zero value of the entry's kind.
QVariant RawRead(QObject* object, const Entry& e) {
  if (e.meta.isValid()) return e.meta.read(object);
  return e.alias && e.alias->get ? e.alias->get(object) : QVariant();
}

bool RawWrite(QObject* object, const Entry& e, const QVariant& value) {
  if (e.meta.isValid()) return e.meta.write(object, value);
  return e.alias && e.alias->set && e.alias->set(object, value);
}

// Depth-first, each child before its own children, so named objects inside unnamed containers are
// still collected; a child that is a form is skipped together with everything under it.
void CollectComponents(QObject* parent, QList<QObject*>& out) {
  for (QObject* child : parent->children()) {
    if (const auto* w = qobject_cast<const QWidget*>(child); w && IsForm(w)) continue;
    const QString name = child->objectName();
    if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")) && !name.startsWith('_')) out.append(child);
    CollectComponents(child, out);
  }
}

}  // namespace

QList<PropInfo> Published::Properties() const {
  QList<PropInfo> list;
  if (object_)
    for (const Entry& e : EntriesOf(object_, facet_)) list.append(e.info);
  return list;
}

std::optional<PropInfo> Published::Property(const QString& name) const {
  const std::optional<Entry> e = FindEntry(object_, facet_, name);
  if (!e) return std::nullopt;
  return e->info;
}

// The raw value is converted by kind, so an Integer always comes back as qlonglong and a Float as
// double, whatever the Qt type.
QVariant Published::Read(const QString& name) const {
  const std::optional<Entry> e = FindEntry(object_, facet_, name);
  if (!e) return {};
  const QVariant v = RawRead(object_, *e);
  switch (e->info.kind) {
    case PropKind::String:
      return ToFileBreaks(v.toString());
    case PropKind::Integer:
      return v.toLongLong();
    case PropKind::Float:
      return v.toDouble();
    case PropKind::StringList:
      return v.toStringList();
    default:
      return {};
  }
}

bool Published::Write(const QString& name, const QVariant& value) const {
  const std::optional<Entry> e = FindEntry(object_, facet_, name);
  // Unknown or read-only names fail before any conversion is tried.
  if (!e || !e->info.writable) return false;
  switch (e->info.kind) {
    case PropKind::String:
      return RawWrite(object_, *e, ToQtBreaks(value.toString()));
    case PropKind::Integer: {
      bool ok = false;
      // A value that does not convert, such as the string "abc", or one outside the property's
      // range, fails without anything being written.
      const qlonglong v = value.toLongLong(&ok);
      return ok && FitsInteger(*e, v) && RawWrite(object_, *e, v);
    }
    case PropKind::Float: {
      bool ok = false;
      const double v = value.toDouble(&ok);
      return ok && RawWrite(object_, *e, v);
    }
    case PropKind::StringList:
      return RawWrite(object_, *e, value.toStringList());
    default:
      return false;
  }
}

Published Published::Nested(const QString& name) const {
  const std::optional<Entry> e = FindEntry(object_, facet_, name);
  if (!e || e->info.kind != PropKind::Object) return {};
  // A row's nested function takes precedence; otherwise the Qt property is read as a QObject
  // pointer and wrapped with the Self facet, giving a null handle when it holds none.
  if (e->alias && e->alias->nested) return e->alias->nested(object_);
  if (e->meta.isValid()) return Published(e->meta.read(object_).value<QObject*>());
  return {};
}

bool IsForm(const QWidget* widget) {
  if (!widget || !widget->isWindow()) return false;
  // A dialog stays a form whatever its frame (the about box is a tool window).
  if (qobject_cast<const QDialog*>(widget) || qobject_cast<const QMainWindow*>(widget)) return true;
  const Qt::WindowType type = widget->windowType();
  // Popups, tool tips and tool windows such as floating tool bars fail here unless they are
  // dialogs or main windows.
  return type == Qt::Window || type == Qt::Dialog || type == Qt::Sheet;
}

QList<QObject*> Components(QWidget* form) {
  QList<QObject*> components;
  if (form) CollectComponents(form, components);
  return components;
}

QObject* FindComponent(QWidget* form, const QString& name) {
  // When two names differ only in case, the first in Components' order is returned.
  if (name.isEmpty()) return nullptr;
  for (QObject* c : Components(form))
    if (c->objectName().compare(name, Qt::CaseInsensitive) == 0) return c;
  return nullptr;
}

bool IsMenuItem(const QObject* object) {
  if (qobject_cast<const QMenu*>(object)) return true;
  const auto* action = qobject_cast<const QAction*>(object);
  if (!action) return false;
  // An action counts when any object it is associated with is a QMenu, even if it also sits on a
  // tool bar.
  const QList<QObject*> places = action->associatedObjects();
  return std::any_of(places.cbegin(), places.cend(),
                     [](const QObject* place) { return qobject_cast<const QMenu*>(place) != nullptr; });
}

QList<QWidget*> ScreenForms() {
  QList<QWidget*> forms;
  // Only top-level widgets with an object name are listed; the sort ignores case.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (IsForm(w) && !w->objectName().isEmpty()) forms.append(w);
  std::sort(forms.begin(), forms.end(), [](const QWidget* a, const QWidget* b) {
    return a->objectName().compare(b->objectName(), Qt::CaseInsensitive) < 0;
  });
  return forms;
}

}  // namespace lumivane::lang
