/*
 * Implements the setters of the translation component, message translation, reading a section's
 * keys as lines, and the mapping from the Language setting to a file. Every translation call here
 * loads the language file again through LangDocument::Load, so nothing read earlier is kept
 * between calls. langFile_ starts empty, so SetLangFile has to run before TranslateMessage or
 * TranslateStrings can find a file.
 */
#include "lang/lang_changer.h"

#include "lang/lang_file.h"
#include "lang/lang_text.h"
#include "platform/core/file_name.h"
#include "platform/core/paths.h"

namespace lumivane::lang {

TLangChanger::TLangChanger(QObject* owner) : QObject(owner) {}

void TLangChanger::SetLangFile(const QString& value) {
  // The comparison is against requested_, the untrimmed text as given, not langFile_. Giving the
  // same text again therefore skips the normalising pass, even when langFile_ now names a copy in
  // the writable data folder.
  if (value == requested_) return;
  requested_ = value;
  langFile_ = Trim(value);
  // A path that is no existing file is still kept, trimmed; the translation calls then find no
  // file and change nothing.
  if (!platform::IsFile(langFile_)) return;
  langFile_ = NormaliseLangFile(langFile_, platform::WritableDataFolder());
}

void TLangChanger::SetSeparator(const QString& value) {
  if (value == separator_) return;
  // A non-blank value is stored untrimmed, so " ; " cuts list values at that three-character text,
  // blanks included.
  separator_ = Trim(value).isEmpty() ? QStringLiteral(",") : value;
}

void TLangChanger::SetLngPostfix(const QString& value) {
  if (value == lngPostfix_) return;
  lngPostfix_ = Trim(value).isEmpty() ? QStringLiteral("_lng") : value;
}

QString TLangChanger::TranslateMessage(const QString& userMessage) const {
  return LngTranslateMessage(langFile_, userMessage);
}

QString LngTranslateMessage(const QString& path, const QString& message) {
  const BlankSplit parts = SplitBlanks(message);
  // Example: " Save\r\nall " gives leading " ", trailing " " and the key "Save{\n}all", the form
  // the language file holds.
  const QString key = RemoveEnter(parts.core);
  QString translation = key;
  if (!key.isEmpty() && platform::IsFile(path)) {
    const LangDocument doc = LangDocument::Load(path);
    if (const auto v = doc.Value(kMessages, key))
      translation = *v;
    else if (const auto c = doc.Value(kLngCaptions, key))
      translation = *c;
  }
  // RestoreEnter runs over the whole result, so a "{\n}" in the found translation also becomes CR
  // LF.
  return RestoreEnter(parts.leading + translation + parts.trailing);
}

void TLangChanger::TranslateStrings(QStringList& lines, const QString& section) const {
  if (!platform::IsFile(langFile_)) return;
  // The list is cleared only once the file exists; an existing file without the section leaves
  // `lines` empty.
  lines.clear();
  for (const QString& key : LangDocument::Load(langFile_).Keys(section))
    lines.append(key.toUpper() == QLatin1String("{ENTER}") ? QString() : RestoreEnter(key));
}

QString TLangChanger::TemplatePath() { return platform::WritableDataFolder() + QStringLiteral("Native.lng"); }

QString LanguageFilePath(const QString& language) {
  // Only the last part of a path counts, "\" included, as settings written
  // on Windows hold it.
  const qsizetype cut = std::max(language.lastIndexOf('/'), language.lastIndexOf('\\'));
  // cut is -1 when there is no separator, so mid(0) keeps the whole text. Example: "lang\\de.lng"
  // gives "de.lng".
  const QString name = language.mid(cut + 1);
  const QString bare = Trim(name);
  if (bare.isEmpty() || bare == QLatin1String(".") || bare == QLatin1String(".."))
    return platform::ProgramFolder();
  return platform::DataFilePath(name);
}

}  // namespace lumivane::lang
