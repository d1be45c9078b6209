#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace lumivane::platform {

// How the bytes of a text file of unknown origin are read.
enum class TextEncoding {
  Utf8,         // a UTF-8 mark, or no mark and valid UTF-8
  Utf16Le,      // FF FE first, or no mark and plainly UTF-16 LE
  Utf16Be,      // FE FF first, or no mark and plainly UTF-16 BE
  Windows1252,  // anything else: files written on Windows in its code page
};
// "Plainly UTF-16" without a mark: an even number of bytes that decode as
// UTF-16, with zero bytes on one side of at least a quarter of the units
// (the high bytes of ASCII text) and fewer on the other. A stray zero byte
// in UTF-8 text does not make it UTF-16.
TextEncoding DetectTextEncoding(const QByteArray& bytes);
// Whether the bytes start with the mark of their encoding.
bool HasByteOrderMark(const QByteArray& bytes);

// Decodes text by DetectTextEncoding, the mark dropped. Bytes that are not
// UTF-8 in text marked as UTF-8 read as U+FFFD, or, for lists of file names
// (kKeep), stay as DecodeFileName keeps them: names that are not UTF-8,
// written that way on purpose. A lone surrogate in UTF-16 reads as U+FFFD.
enum class RawBytes { kReplace, kKeep };
QString DecodeText(const QByteArray& bytes, RawBytes rawBytes = RawBytes::kReplace);

// Windows-1252 to Unicode.
QString DecodeWindows1252(const QByteArray& bytes);

// Splits text into lines: CR LF, a lone CR and a lone LF each end a line.
// A final line end does not start another, empty, line. A NUL character ends
// its line's text: the rest of that line is dropped.
QStringList SplitLines(const QString& text);

// Reads a whole regular file; nullopt when it cannot be opened or read, and
// at once, without blocking, for anything but a regular file (a FIFO, a
// device). Paths go through EncodeFileName, as every path below.
std::optional<QByteArray> ReadFileBytes(const QString& path);

// Writes through a temporary file in the same folder and renames it over the
// target, so a failed write never leaves half a file. The file keeps its
// permissions; a symbolic link is followed and stays. Returns false on any
// failure, with the old file intact.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes);

}  // namespace lumivane::platform
