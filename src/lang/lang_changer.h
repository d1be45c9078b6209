#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "lang/property_layer.h"

namespace lumivane::lang {

// Property kinds the template writer writes.
enum TSaveKindProperties : unsigned {
  skStringProperties = 1u << 0,
  skIntegerProperties = 1u << 1,
  skFloatProperties = 1u << 2,
};
using TSaveKindsProperties = unsigned;

// The translation component: the language file in use and the settings of
// translation. The main window owns the one instance, LangChanger1; every
// other window reaches it through the main window.
//
// Language files are UTF-16 LE ini text (see lang_file.h) with the sections
// LngCaptions (text = translation), LngControls (Component.Property = value),
// Translations (Form.Component.Property = value) and Messages (message =
// translation). "{\n}" stands for a line break. Nothing is cached: every
// call reads the file afresh, so edits on disk take effect at the next call.
class TLangChanger : public QObject {
  Q_OBJECT

 public:
  explicit TLangChanger(QObject* owner = nullptr);

  // The language file read by the translation calls; empty until the first
  // SetLangFile. Usually the path given, or its normalised copy in the
  // writable data folder when the given file could not be rewritten.
  const QString& LangFile() const { return langFile_; }
  // Chooses the language file. A path equal to the last one given does
  // nothing; otherwise the path (trimmed) becomes the language file, and a
  // UTF-16 file whose bare text lines need "=" is normalised (NormaliseLangFile).
  void SetLangFile(const QString& value);

  // Separator of list values in the file (default ","); an empty or blank
  // value stores ",".
  const QString& Separator() const { return separator_; }
  void SetSeparator(const QString& value);
  // Name ending that files a component under LngControls in the template
  // (default "_lng"); an empty or blank value stores "_lng".
  const QString& LngPostfix() const { return lngPostfix_; }
  void SetLngPostfix(const QString& value);
  // Property names the template writer skips (default Category, DefaultExt).
  const QStringList& ExcludeProperties() const { return excludeProperties_; }
  void SetExcludeProperties(const QStringList& list) { excludeProperties_ = list; }

  // The message in the chosen language: Messages first, then LngCaptions,
  // else unchanged; blanks around the message are kept, and "{\n}" becomes CR LF.
  QString TranslateMessage(const QString& userMessage) const;

  // Brings a window and every component it owns into the chosen language,
  // in three passes: texts from LngCaptions, then LngControls entries, then
  // Translations entries of this form (by its object name). A null form
  // means every form of the application. Nothing happens while LangFile is
  // empty; a missing file changes nothing.
  void TranslateForm(QWidget* form);

  // Sets the property a dotted path names ("Button1.Caption",
  // "Button1.Font.Size", or "Caption" of the window itself) from its text
  // form; used by TranslateForm. False when the path names no settable
  // property or the value does not convert.
  bool ChangeProperty(QWidget* instance, const QString& path, const QString& value) const;

  // Replaces `lines` with the keys of a section of the language file, in
  // file order; "{ENTER}" gives an empty line. No file: `lines` is kept.
  void TranslateStrings(QStringList& lines, const QString& section) const;

  // The template file written by SaveProperties and SaveObject: "Native.lng"
  // in the program folder, or in the writable data folder when the program
  // folder is read-only.
  static QString TemplatePath();

  // Adds the current texts (and, by `kinds`, numbers) of a form and of every
  // component it owns to the template, under Translations (or LngControls
  // for components whose name ends with LngPostfix). Entries already in the
  // template are replaced in place, others added. The file is written
  // through a temporary file: false, with the old template intact, when it
  // cannot be written.
  bool SaveProperties(QWidget* form, TSaveKindsProperties kinds);
  // The same for one object under a full name ("FormOptions.Button1").
  bool SaveObject(QObject* object, const QString& objectName, TSaveKindsProperties kinds);

  // The form whose template SaveProperties is writing; SaveObject leaves its
  // components out of the nesting. Cleared when that form goes.
  QPointer<QWidget> SavedForm;

 private:
  QString requested_;
  QString langFile_;
  QString separator_ = QStringLiteral(",");
  QString lngPostfix_ = QStringLiteral("_lng");
  QStringList excludeProperties_ = {QStringLiteral("Category"), QStringLiteral("DefaultExt")};
};

// Message translation without a component, from the language file at `path`.
QString LngTranslateMessage(const QString& path, const QString& message);

// The language file the Language setting names: a file name looked up in the
// program folder, then the writable data folder. Only the name counts, so a
// path in the setting cannot reach another folder; an empty name gives the
// program folder itself, which translates nothing.
QString LanguageFilePath(const QString& language);

}  // namespace lumivane::lang
