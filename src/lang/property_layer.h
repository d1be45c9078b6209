#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <optional>

class QWidget;

namespace lumivane::lang {

// The published properties of the program's windows and controls, by the
// names the language files use (Caption, Hint, Items, Font.Name...).
//
// What an object publishes:
// - every Q_PROPERTY of its class whose name begins with a capital letter,
//   as it stands: a window or control of our own publishes a property for
//   the language files simply by declaring it so (`Q_PROPERTY(QString
//   Filter ...)`);
// - the rows of the alias table that fit its Qt class (property_aliases.cpp):
//   Name, Caption, Hint, Text, Items, Columns, Lines, Font, Filter, Title, Value...
// Qt's own lower-case properties are never reached directly.
//
// Texts are read with CR LF line breaks, as the language files write them,
// and written with the LF line breaks Qt shows.

enum class PropKind {
  String,
  Integer,
  Float,
  StringList,
  Object,  // holds another published object (a widget's Font, a button's Action)
  Other,   // Booleans, enumerations and the rest: listed, never set from a file
};

struct PropInfo {
  QString name;
  PropKind kind = PropKind::Other;
  bool writable = false;
};

// A handle on an object with published properties: a QObject, or an object
// nested in one (a widget's font). Cheap to copy; it does not own anything.
class Published {
 public:
  enum class Facet { Self, Font };

  Published() = default;
  explicit Published(QObject* object, Facet facet = Facet::Self) : object_(object), facet_(facet) {}

  bool isNull() const { return object_ == nullptr; }
  // The QObject itself, or the owner of a nested facet.
  QObject* object() const { return object_; }
  // Whether this is the QObject itself rather than an object nested in it.
  bool isSelf() const { return facet_ == Facet::Self; }
  bool operator==(const Published& other) const = default;

  // Every published property, sorted by name without regard to case.
  QList<PropInfo> Properties() const;
  // A property by name, without regard to case.
  std::optional<PropInfo> Property(const QString& name) const;

  // The value: QString, qlonglong, double or QStringList by kind; an
  // invalid QVariant for an unknown name and for Object and Other kinds.
  QVariant Read(const QString& name) const;
  // Sets a String, Integer, Float or StringList property from a value of its
  // kind. False when the name is unknown, read-only, of another kind, or the
  // object refuses the value (an integer out of range).
  bool Write(const QString& name, const QVariant& value) const;
  // The object an Object property holds; null when it holds none or the
  // property is not an Object property.
  Published Nested(const QString& name) const;

 private:
  QObject* object_ = nullptr;
  Facet facet_ = Facet::Self;
};

// A form: a window of its own (a main window or dialog). Menus, tool tips and
// floating tool bars are windows too, but they belong to a form.
bool IsForm(const QWidget* widget);

// The components a form owns: every object under it with an object name, in
// creation order, without descending into other forms it parents. Names that
// start with "qt_" or "_" belong to Qt and are left out.
QList<QObject*> Components(QWidget* form);

// The first component of the form with this name, compared without regard to case.
QObject* FindComponent(QWidget* form, const QString& name);

// A menu item: a QMenu or an action placed in one (not a tool bar item).
bool IsMenuItem(const QObject* object);

// Every named form the application has, ordered by name.
QList<QWidget*> ScreenForms();

}  // namespace lumivane::lang
