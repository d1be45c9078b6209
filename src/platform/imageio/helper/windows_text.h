#pragma once

// Text as Windows metafiles store it: bytes in the code page of the font's
// character set.

#include <QByteArrayView>
#include <QString>

namespace lumivane::platform::helper {

// `bytes` read in the code page of the font character set `charset`
// (ANSI_CHARSET is Windows-1252, RUSSIAN_CHARSET Windows-1251, and so on).
// Symbol fonts give their Greek letters for the Symbol face and the
// private-use characters symbol fonts map otherwise. Bytes the code page
// does not define come out as U+FFFD; this never fails.
QString DecodeCharsetText(QByteArrayView bytes, int charset, const QString& face);

// Opens the converter of every code page DecodeCharsetText may use, so that
// it needs no file afterwards (the helper calls it before its sandbox).
void OpenCodePages();

// Whether a WMF (or, `enhanced`, an EMF) file may draw text: it has a record
// that makes a font or draws text or, as an EMF, a comment (which may hold
// EMF+ text), or its records cannot be walked to the end. Reads record
// headers only. The helper loads fonts and code pages before its sandbox
// when this says so, and spares the time otherwise.
bool MetafileMayDrawText(QByteArrayView file, bool enhanced);

}  // namespace lumivane::platform::helper
