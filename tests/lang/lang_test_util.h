#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringEncoder>
#include <QStringList>
#include <ostream>

// Readable values in test failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) {
  *os << '{';
  for (const QString& s : l) *os << '"' << s.toStdString() << "\" ";
  *os << '}';
}

namespace lumivane::lang::test {

// A language file's bytes: UTF-16 LE, with the byte-order mark unless asked not to.
inline QByteArray Utf16(const QString& text, bool mark = true) {
  QStringEncoder e(QStringEncoder::Utf16LE);
  const QByteArray body = e.encode(text);
  return mark ? QByteArray("\xFF\xFE", 2) + body : body;
}

// Writes a file whole; returns its path.
inline QString WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(bytes);
  return path;
}

}  // namespace lumivane::lang::test
