#pragma once

#include <QByteArray>
#include <QString>
#include <QStringEncoder>

namespace lumivane::lang::test {

// A language file's bytes: UTF-16 LE, with the byte-order mark unless asked not to.
inline QByteArray Utf16(const QString& text, bool mark = true) {
  QStringEncoder e(QStringEncoder::Utf16LE);
  const QByteArray body = e.encode(text);
  return mark ? QByteArray("\xFF\xFE", 2) + body : body;
}

}  // namespace lumivane::lang::test
