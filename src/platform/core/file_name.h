#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>

class QFile;

namespace lumivane::platform {

// File names on Linux are bytes, and not every name is valid UTF-8 (a name
// copied from an old Latin-1 disk keeps its "caf\xE9.jpg"). Qt's own
// conversion replaces such bytes, so the name no longer reaches its file.
// Here every byte that is not part of valid UTF-8 becomes one lone surrogate
// U+DC80..U+DCFF and back, so DecodeFileName and EncodeFileName give back
// the bytes they were given. Every path the program hands to the system goes
// through EncodeFileName, through the helpers below.
QString DecodeFileName(QByteArrayView bytes);
QByteArray EncodeFileName(const QString& name);

// Whether a text holds a byte that DecodeFileName kept as a surrogate.
bool HoldsRawBytes(const QString& name);

// Tests of a path, following symbolic links.
bool PathExists(const QString& path);
bool IsFile(const QString& path);
bool IsDirectory(const QString& path);

// Opens a file into `file` (which closes it when it is closed or destroyed);
// false when the system refuses. Opening for writing creates the file, and
// writing only (without Append) empties it first, as QFile does.
bool OpenFile(QFile& file, const QString& path, QIODevice::OpenMode mode);

// Opens a regular file for reading and returns its descriptor (close-on-exec),
// or -1 with `error` saying why. Anything else named like a picture (a FIFO,
// a link to a device) is refused as "not a regular file" without waiting for
// a writer or reading a byte.
int OpenRegularFile(const QString& path, QString& error);

// Deletes a file; false when the system refuses.
bool RemoveFile(const QString& path);

// The names in a folder of one kind (links count as what they point to),
// hidden names (starting with ".") left out unless asked for, sorted by
// name without regard to case; an unreadable folder gives none.
enum class EntryKind { kFiles, kFolders };
enum class HiddenNames { kLeftOut, kListed };
QStringList EntryNames(const QString& folder, EntryKind kind, HiddenNames hidden = HiddenNames::kLeftOut);

}  // namespace lumivane::platform
