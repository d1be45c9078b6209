/*
 * Converts file names between the system's bytes and QString so that every name survives the round
 * trip, then wraps the POSIX calls made on paths. DecodeFileName splits the bytes into runs of
 * valid UTF-8, which ValidSequence checks and Qt decodes, and single stray bytes stored as U+DC00
 * plus the byte. EncodeFileName finds those units with IsRawByteAt and writes the bytes back.
 * Every helper below encodes its path this way, and EntryNames decodes the names it reads.
 */
#include "platform/core/file_name.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QStringDecoder>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace lumivane::platform {
namespace {

// A stray byte b is kept as U+DC00 + b; only bytes 0x80..0xFF reach this, since every byte below
// 0x80 is valid UTF-8 on its own.
constexpr char16_t kRawByteBase = 0xDC00;

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The length of the valid UTF-8 sequence at `p`, or 0 when there is none:
// overlong forms, surrogates and code points past U+10FFFF are not valid.
int ValidSequence(const unsigned char* p, qsizetype left) {
  const unsigned char b = p[0];
  if (b < 0x80) return 1;
  int length = 0;
  char32_t min = 0;
  char32_t cp = 0;
  if ((b & 0xE0) == 0xC0) {
    // Example: C3 A9 gives cp = (0x03 << 6) | 0x29 = 0xE9, at least min 0x80, so length 2; C0 80
    // gives cp 0, below min, so it is overlong and rejected.
    length = 2, min = 0x80, cp = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    length = 3, min = 0x800, cp = b & 0x0F;
  } else if ((b & 0xF8) == 0xF0) {
    length = 4, min = 0x10000, cp = b & 0x07;
  } else {
    return 0;
  }
  if (left < length) return 0;
  for (int i = 1; i < length; ++i) {
    if (!IsContinuation(p[i])) return 0;
    cp = (cp << 6) | (p[i] & 0x3F);
  }
  // ED A0 80 decodes to 0xD800, a surrogate, and fails here; its three bytes then become three
  // raw-byte units, one per pass.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return length;
}

// A lone U+DC80..U+DCFF; the same unit after a high surrogate is half of a
// character beyond U+FFFF.
bool IsRawByteAt(QStringView text, qsizetype i) {
  const char16_t c = text.at(i).unicode();
  return c >= kRawByteBase + 0x80 && c <= kRawByteBase + 0xFF &&
         (i == 0 || !text.at(i - 1).isHighSurrogate());
}

}  // namespace

QString DecodeFileName(QByteArrayView bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const qsizetype n = bytes.size();
  // A U+FEFF that starts a run is part of the name, not a byte-order mark.
  QStringDecoder utf8(QStringDecoder::Utf8,
                      QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
  QString out;
  out.reserve(n);
  qsizetype i = 0;
  while (i < n) {
    // Runs of valid UTF-8 go to Qt's decoder in one piece.
    const qsizetype start = i;
    int length = 0;
    while (i < n && (length = ValidSequence(p + i, n - i)) > 0) i += length;
    if (i > start) out += utf8.decode(bytes.sliced(start, i - start));
    if (i < n) out += QChar(char16_t(kRawByteBase + p[i++]));
  }
  return out;
}

QByteArray EncodeFileName(const QString& name) {
  if (!HoldsRawBytes(name)) return name.toUtf8();
  QByteArray out;
  // Each UTF-16 unit yields at most three bytes, so this reservation covers the whole result.
  out.reserve(name.size() * 3);
  qsizetype start = 0;
  for (qsizetype i = 0; i < name.size(); ++i) {
    if (!IsRawByteAt(name, i)) continue;
    out += QStringView(name).sliced(start, i - start).toUtf8();
    // The unit minus U+DC00 is the original byte: U+DCE9 writes 0xE9 between the UTF-8 of the text
    // around it.
    out += char(name.at(i).unicode() - kRawByteBase);
    start = i + 1;
  }
  out += QStringView(name).sliced(start).toUtf8();
  return out;
}

bool HoldsRawBytes(const QString& name) {
  for (qsizetype i = 0; i < name.size(); ++i)
    if (IsRawByteAt(name, i)) return true;
  return false;
}

namespace {
bool Stat(const QString& path, struct stat& st) {
  return !path.isEmpty() && ::stat(EncodeFileName(path).constData(), &st) == 0;
}
}  // namespace

bool PathExists(const QString& path) {
  struct stat st {};
  return Stat(path, st);
}

bool IsFile(const QString& path) {
  struct stat st {};
  return Stat(path, st) && S_ISREG(st.st_mode);
}

bool IsDirectory(const QString& path) {
  struct stat st {};
  return Stat(path, st) && S_ISDIR(st.st_mode);
}

bool OpenFile(QFile& file, const QString& path, QIODevice::OpenMode mode) {
  if (path.isEmpty()) return false;
  int flags = O_CLOEXEC;
  if ((mode & QIODevice::ReadWrite) == QIODevice::ReadWrite)
    flags |= O_RDWR | O_CREAT;
  else if (mode & QIODevice::WriteOnly)
    flags |= O_WRONLY | O_CREAT;
  else
    flags |= O_RDONLY;
  // As QFile: writing alone starts the file afresh unless it appends.
  if (mode & QIODevice::Append)
    flags |= O_APPEND;
  else if ((mode & QIODevice::Truncate) || (mode & QIODevice::ReadWrite) == QIODevice::WriteOnly)
    flags |= O_TRUNC;
  const int fd = ::open(EncodeFileName(path).constData(), flags, 0666);
  if (fd < 0) return false;
  // On success the QFile owns the descriptor and closes it; when Qt refuses it, the descriptor is
  // closed here.
  if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return false;
  }
  return true;
}

int OpenRegularFile(const QString& path, QString& error) {
  const int fd =
      path.isEmpty() ? -1 : ::open(EncodeFileName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = QString::fromLocal8Bit(strerror(path.isEmpty() ? ENOENT : errno));
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = QStringLiteral("not a regular file");
    ::close(fd);
    return -1;
  }
  // Reads of a regular file never wait; blocking mode is what readers expect.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

bool RemoveFile(const QString& path) {
  return !path.isEmpty() && ::unlink(EncodeFileName(path).constData()) == 0;
}

QStringList EntryNames(const QString& folder, EntryKind kind, HiddenNames hidden) {
  QStringList names;
  DIR* dir = folder.isEmpty() ? nullptr : ::opendir(EncodeFileName(folder).constData());
  if (!dir) return names;
  const int dirFd = ::dirfd(dir);
  while (const dirent* e = ::readdir(dir)) {
    if (e->d_name[0] == '.' &&
        (hidden == HiddenNames::kLeftOut || qstrcmp(e->d_name, ".") == 0 || qstrcmp(e->d_name, "..") == 0))
      continue;
    struct stat st {};
    // Flags 0 follow links, so a link counts as what it points to; an entry that cannot be
    // stat'ed, such as a broken link, is left out.
    if (::fstatat(dirFd, e->d_name, &st, 0) != 0) continue;
    if (kind == EntryKind::kFolders ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode))
      names.append(DecodeFileName(e->d_name));
  }
  ::closedir(dir);
  // Ties on case are broken by code unit, so the order is fixed: "B.jpg", "a.jpg", "A.jpg" sort as
  // "A.jpg", "a.jpg", "B.jpg".
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
  });
  return names;
}

}  // namespace lumivane::platform
