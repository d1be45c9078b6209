#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace lumivane::platform {

// Decodes text from a file of unknown origin: a UTF-8 or UTF-16 byte-order
// mark decides when present; otherwise valid UTF-8 is UTF-8 and anything
// else is Windows-1252 (files written on Windows in its code page).
QString DecodeText(const QByteArray& bytes);

// Windows-1252 to Unicode.
QString DecodeWindows1252(const QByteArray& bytes);

// Splits text into lines: CR LF, a lone CR and a lone LF each end a line.
// A final line end does not start another, empty, line.
QStringList SplitLines(const QString& text);

// Reads a whole file; nullopt when it cannot be opened or read.
std::optional<QByteArray> ReadFileBytes(const QString& path);

// Writes through a temporary file in the same folder and renames it over the
// target, so a failed write never leaves half a file. Returns false on any
// failure, with the old file intact.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes);

}  // namespace lumivane::platform
