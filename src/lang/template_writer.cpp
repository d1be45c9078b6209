// The template writer: the current texts of a form as a language file.
#include <QLocale>
#include <QSet>
#include <QWidget>

#include "lang/lang_changer.h"
#include "lang/lang_file.h"
#include "lang/lang_text.h"
#include "platform/core/text_file.h"

namespace lumivane::lang {
namespace {

// Writes the properties of a published object, and of the objects its Object properties hold, into
// a LangDocument. One writer serves many Save calls. Each value lands under kTranslations as
// objectName.Property, or under kLngControls when the name ends with the postfix.
class TemplateWriter {
 public:
  TemplateWriter(LangDocument& doc, TSaveKindsProperties kinds, const QString& postfix,
                 const QStringList& excluded, const QSet<QObject*>& formComponents)
      : doc_(doc), kinds_(kinds), postfix_(postfix), excluded_(excluded), formComponents_(formComponents) {}

  // path_ holds the chain of handles being written. Handles compare by object and facet, so a
  // widget's Font facet is not mistaken for the widget. The handle is removed afterwards, so the
  // same object can still be written through another branch.
  void Save(const Published& object, const QString& objectName) {
    // An object that leads back to one being written is not written again.
    if (path_.contains(object)) return;
    path_.append(object);
    SaveProperties(object, objectName);
    path_.removeLast();
  }

 private:
  void SaveProperties(const Published& object, const QString& objectName) {
    // When the whole name ends with the postfix (case-sensitive), the key is its last dotted part.
    // With postfix "Lbl", "Main.Box.OkLbl" gives "OkLbl", and a name with no dot gives itself.
    // "Main.Box.OkLbl.Font" does not end with it, so nested objects go to kTranslations.
    const QString controlKey = objectName.endsWith(postfix_, Qt::CaseSensitive)
                                   ? objectName.mid(objectName.lastIndexOf('.') + 1)
                                   : QString();
    const QList<PropInfo> props = object.Properties();
    for (const PropInfo& p : props) {
      switch (p.kind) {
        case PropKind::String:
          if ((kinds_ & skStringProperties) && !Excluded(p.name))
            SaveText(object, props, p, objectName, controlKey);
          break;
        case PropKind::Integer:
          if ((kinds_ & skIntegerProperties) && !Excluded(p.name))
            Put(objectName, controlKey, p.name, QString::number(object.Read(p.name).toLongLong()));
          break;
        case PropKind::Float:
          if ((kinds_ & skFloatProperties) && !Excluded(p.name)) {
            // Formatted in the default locale without group separators and with up to 15
            // significant digits, so the decimal sign is that locale's.
            QLocale locale;
            locale.setNumberOptions(QLocale::OmitGroupSeparator);
            Put(objectName, controlKey, p.name, locale.toString(object.Read(p.name).toDouble(), 'g', 15));
          }
          break;
        case PropKind::Object: {
          const Published nested = object.Nested(p.name);
          // Components of the form are written once, under their own names.
          if (!nested.isNull() && !(nested.isSelf() && formComponents_.contains(nested.object())))
            Save(nested, objectName + '.' + p.name);
          break;
        }
        default:
          break;
      }
    }
  }

  void SaveText(const Published& object, const QList<PropInfo>& props, const PropInfo& p,
                const QString& objectName, const QString& controlKey) {
    const QString text = RemoveEnter(Trim(object.Read(p.name).toString()));
    // Empty texts are not written, and Name is never written as a text.
    if (text.isEmpty() || p.name == QLatin1String("Name")) return;
    // The action supplies the caption and hint of a control that has one.
    if (p.name == QLatin1String("Hint") || p.name == QLatin1String("Caption")) {
      // Only a property named exactly Action decides, and only when it holds an object; an Action
      // that holds none leaves the caption and hint written.
      for (const PropInfo& q : props) {
        if (q.name != QLatin1String("Action")) continue;
        if (q.kind == PropKind::Object && !object.Nested(q.name).isNull()) return;
        break;
      }
    }
    // LngCaptions of the template already covers a text it holds.
    if (controlKey.isEmpty() && doc_.Value(kLngCaptions, text)) return;
    Put(objectName, controlKey, p.name, text);
  }

  void Put(const QString& objectName, const QString& controlKey, const QString& property,
           const QString& value) {
    if (controlKey.isEmpty())
      doc_.Write(kTranslations, objectName + '.' + property, value);
    else
      doc_.Write(kLngControls, controlKey + '.' + property, value);
  }

  bool Excluded(const QString& name) const { return excluded_.contains(name, Qt::CaseInsensitive); }

  LangDocument& doc_;
  const TSaveKindsProperties kinds_;
  const QString postfix_;
  const QStringList excluded_;
  // A reference: the caller's set must outlive the writer.
  const QSet<QObject*>& formComponents_;
  QList<Published> path_;
};

}  // namespace

// Loads the current template, then writes the form under its own name and each component as
// form.component. The result goes back through WriteFileAtomically. The form is kept in SavedForm
// for later SaveObject calls.
bool TLangChanger::SaveProperties(QWidget* form, TSaveKindsProperties kinds) {
  if (!form) return false;
  SavedForm = form;
  const QString path = TemplatePath();
  LangDocument doc = LangDocument::Load(path);
  const QList<QObject*> components = Components(form);
  const QSet<QObject*> owned(components.cbegin(), components.cend());
  TemplateWriter writer(doc, kinds, lngPostfix_, excludeProperties_, owned);
  const QString formName = form->objectName();
  writer.Save(Published(form), formName);
  for (QObject* component : components)
    writer.Save(Published(component), formName + '.' + component->objectName());
  return platform::WriteFileAtomically(path, doc.Serialize());
}

bool TLangChanger::SaveObject(QObject* object, const QString& objectName, TSaveKindsProperties kinds) {
  if (!object) return false;
  const QString path = TemplatePath();
  LangDocument doc = LangDocument::Load(path);
  // The components of the form last given to SaveProperties decide which nested objects are
  // skipped as written under their own names.
  const QList<QObject*> components = Components(SavedForm);
  const QSet<QObject*> owned(components.cbegin(), components.cend());
  TemplateWriter writer(doc, kinds, lngPostfix_, excludeProperties_, owned);
  writer.Save(Published(object), objectName);
  return platform::WriteFileAtomically(path, doc.Serialize());
}

}  // namespace lumivane::lang
