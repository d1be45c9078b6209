/*
 * Maps between the options dialog's list items and the stored settings: effect numbers read from
 * item texts, stored zoom filters to the three-item list and back, and the language file list with
 * its lookup. Each function works on plain texts and numbers, so callers pass in item texts rather
 * than widgets.
 */
#include "dialogs/options_rules.h"

#include "platform/core/file_name.h"

namespace lumivane::dialogs {
namespace {

const QString kEnglish = QStringLiteral("English.lng");

}  // namespace

int EffectNumberOfItem(const QString& item) {
  // The number is the text before " -", or the whole text when there is none: "12 - Fade" gives
  // "12" and so 12. Text that is not a number gives 0 through toInt.
  const qsizetype dash = item.indexOf(QStringLiteral(" -"));
  return (dash < 0 ? item : item.left(dash)).trimmed().toInt();
}

int EffectItemOf(const QStringList& items, int effect) {
  for (qsizetype i = 0; i < items.size(); ++i)
    if (EffectNumberOfItem(items.at(i)) == effect) return static_cast<int>(i);
  // Index 0 rather than -1, so the box always keeps a selection.
  return 0;
}

int ZoomFilterItem(int stored) {
  // The round trip is not exact for other values: a stored 3 shows item 2, and OK then stores 5.
  if (stored == 0) return 0;
  if (stored == 9) return 1;
  return 2;
}

int8_t ZoomFilterOfItem(int item) {
  if (item == 0) return 0;
  if (item == 1) return 9;
  return 5;
}

QStringList LanguageList(const QStringList& folders) {
  // Listed first, so "English.lng" is item 0 even when no folder holds a file.
  QStringList items{kEnglish};
  for (const QString& folder : folders) {
    // Hidden ones too, as a directory search for "*.lng" finds them.
    const QStringList names =
        platform::EntryNames(folder, platform::EntryKind::kFiles, platform::HiddenNames::kListed);
    // Both checks match case exactly, so "english.lng" in a folder is listed next to
    // "English.lng".
    for (const QString& name : names)
      if (name.endsWith(QLatin1String(".lng"), Qt::CaseInsensitive) && name != kEnglish &&
          !items.contains(name))
        items << name;
  }
  return items;
}

int LanguageItem(const QStringList& items, const QString& language) {
  // The exact name first: on Linux "english.lng" and "English.lng" are two files.
  const qsizetype exact = items.indexOf(language);
  if (exact >= 0) return static_cast<int>(exact);
  for (qsizetype i = 0; i < items.size(); ++i)
    if (items.at(i).compare(language, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
  // With -1 the box has no item chosen, and BtnOkClick then keeps the stored Language.
  return -1;
}

}  // namespace lumivane::dialogs
