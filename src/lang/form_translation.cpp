// Form translation: the three passes and the property setter they share.
#include <QHash>
#include <QLocale>
#include <QWidget>

#include "lang/lang_changer.h"
#include "lang/lang_file.h"
#include "lang/lang_text.h"

namespace lumivane::lang {
namespace {

// LngCaptions without the switched-off "#" keys, by case-folded key.
QHash<QString, QString> CaptionTable(const LangDocument& doc) {
  QHash<QString, QString> table = doc.Table(kLngCaptions);
  table.removeIf([](const QHash<QString, QString>::iterator it) { return it.key().startsWith('#'); });
  return table;
}

QStringList ActiveKeys(const LangDocument& doc, const QString& section) {
  QStringList keys = doc.Keys(section);
  keys.removeIf([](const QString& key) { return key.startsWith('#'); });
  return keys;
}

// Pass 1 for one object: every text property whose text is a key of
// LngCaptions takes the key's value. A menu item's caption is also looked up
// without its "&"; then the text is looked up trimmed, and its blanks are put
// back around the translation. The component's name is never changed.
void TranslateObjLngProperties(const Published& object, const QHash<QString, QString>& captions) {
  const bool menuItem = IsMenuItem(object.object());
  for (const PropInfo& p : object.Properties()) {
    if (p.kind != PropKind::String || !p.writable || p.name == QLatin1String("Name")) continue;
    const QString text = RemoveEnter(object.Read(p.name).toString());
    QString leading, trailing;
    auto found = captions.constEnd();
    if (!text.isEmpty()) found = captions.constFind(FoldKey(text));
    if (found == captions.constEnd() && menuItem &&
        p.name.compare(QLatin1String("Caption"), Qt::CaseInsensitive) == 0) {
      const QString bare = QString(text).remove('&');
      if (!bare.isEmpty()) found = captions.constFind(FoldKey(bare));
    }
    if (found == captions.constEnd()) {
      const BlankSplit parts = SplitBlanks(text);
      if (parts.core.isEmpty()) continue;
      found = captions.constFind(FoldKey(parts.core));
      leading = parts.leading;
      trailing = parts.trailing;
    }
    if (found != captions.constEnd()) object.Write(p.name, leading + RestoreEnter(*found) + trailing);
  }
}

// A list value cut at the separator: every piece trimmed, empty pieces
// between two separators kept, an empty rest after the last one dropped.
QStringList SplitList(const QString& value, const QString& separator) {
  QStringList items;
  qsizetype start = 0;
  for (;;) {
    const qsizetype at = value.indexOf(separator, start, Qt::CaseSensitive);
    if (at < 0) break;
    items.append(Trim(value.mid(start, at - start)));
    start = at + separator.size();
  }
  const QString rest = Trim(value.mid(start));
  if (!rest.isEmpty()) items.append(rest);
  return items;
}

}  // namespace

void TLangChanger::TranslateForm(QWidget* form) {
  if (langFile_.isEmpty()) return;
  // One reading serves the three passes.
  const LangDocument doc = LangDocument::Load(langFile_);
  const QList<QWidget*> forms = form ? QList<QWidget*>{form} : ScreenForms();

  const QHash<QString, QString> captions = CaptionTable(doc);
  if (!captions.isEmpty()) {
    for (QWidget* f : forms) {
      TranslateObjLngProperties(Published(f), captions);
      for (QObject* component : Components(f)) TranslateObjLngProperties(Published(component), captions);
    }
  }

  for (const QString& key : ActiveKeys(doc, kLngControls)) {
    const QString value = RestoreEnter(doc.Value(kLngControls, key).value_or(QString()));
    for (QWidget* f : forms) ChangeProperty(f, key, value);
  }

  for (const QString& key : ActiveKeys(doc, kTranslations)) {
    // A key without a form name matches no form.
    const QString formName = key.contains('.') ? LeadingSegment(key) : QString();
    if (formName.isEmpty()) continue;
    const QString value = RestoreEnter(doc.Value(kTranslations, key).value_or(QString()));
    for (QWidget* f : forms)
      if (f->objectName().compare(formName, Qt::CaseInsensitive) == 0)
        ChangeProperty(f, TrailingSegments(key), value);
  }
}

bool TLangChanger::ChangeProperty(QWidget* instance, const QString& path, const QString& value) const {
  if (!instance) return false;
  Published current(instance);
  QString rest = path;
  if (rest.contains('.')) {
    if (QObject* component = FindComponent(instance, LeadingSegment(rest))) {
      current = Published(component);
      rest = TrailingSegments(rest);
    }
  }
  while (rest.contains('.')) {
    current = current.Nested(LeadingSegment(rest));
    if (current.isNull()) return false;
    rest = TrailingSegments(rest);
  }
  const std::optional<PropInfo> info = current.Property(rest);
  if (!info || !info->writable) return false;

  switch (info->kind) {
    case PropKind::Integer: {
      bool ok = false;
      const qlonglong n = value.toLongLong(&ok, 10);
      return ok && current.Write(info->name, n);
    }
    case PropKind::Float: {
      // The file writes a decimal point; the user's locale reads the number.
      QLocale locale;
      locale.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
      bool ok = false;
      const double d = locale.toDouble(QString(value).replace('.', ','), &ok);
      return ok && current.Write(info->name, d);
    }
    case PropKind::String: {
      const BlankSplit old = SplitBlanks(current.Read(info->name).toString());
      return current.Write(info->name, old.leading + Trim(value) + old.trailing);
    }
    case PropKind::StringList:
      return current.Write(info->name, SplitList(value, separator_));
    default:
      return false;
  }
}

}  // namespace lumivane::lang
