#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

namespace lumivane::dialogs {

// The number of an effect list item: its text before " -"; 0 when that is
// not a number.
int EffectNumberOfItem(const QString& item);
// The first item of the list whose number is `effect`; 0 when none is.
int EffectItemOf(const QStringList& items, int effect);

// The zoom filter list "None", "Best Speed", "Best Quality" and the stored
// filter: 0 is item 0, 9 item 1, and every other value item 2; the items
// store 0 (no filter), 9 (fast linear) and 5 (Lanczos 3).
int ZoomFilterItem(int stored);
int8_t ZoomFilterOfItem(int item);

// The language list: "English.lng" first, then every "*.lng" file of the
// folders, in order and each folder's by name, except a file named exactly
// "English.lng" and names already listed.
QStringList LanguageList(const QStringList& folders);
// The item that names the Language setting: the one that equals it, else
// the first that equals it without regard to case; -1 when none does.
int LanguageItem(const QStringList& items, const QString& language);

}  // namespace lumivane::dialogs
