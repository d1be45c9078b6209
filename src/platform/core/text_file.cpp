#include "platform/core/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QRandomGenerator>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/core/file_name.h"

namespace lumivane::platform {
namespace {

// Code points of Windows-1252 bytes 0x80..0x9F; 0 marks the five unused ones,
// which map to the C1 control of the same value.
constexpr char16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

struct FdCloser {
  int fd;
  ~FdCloser() { ::close(fd); }
};

}  // namespace

QString DecodeWindows1252(const QByteArray& bytes) {
  QString out;
  out.reserve(bytes.size());
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x80 && b <= 0x9F && kCp1252High[b - 0x80] != 0)
      out.append(QChar(kCp1252High[b - 0x80]));
    else
      out.append(QChar(static_cast<char16_t>(b)));
  }
  return out;
}

namespace {

bool DecodesAs(QStringDecoder::Encoding encoding, QByteArrayView bytes) {
  QStringDecoder d(encoding, QStringDecoder::Flag::Stateless);
  const QString text = d.decode(bytes);  // decoding happens on conversion
  return !d.hasError();
}

// Qt's UTF-16 decoder lets a lone surrogate through; it is no character,
// and on its way to UTF-8 (a file name) it would change. Stateless: the
// whole text is here, so an odd last byte is a character cut off, not one
// kept for more input that never comes.
QString DecodeUtf16(QStringDecoder::Encoding encoding, QByteArrayView bytes) {
  QString text = QStringDecoder(encoding, QStringDecoder::Flag::Stateless).decode(bytes);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
      ++i;
    else if (c.isSurrogate())
      text[i] = QChar::ReplacementCharacter;
  }
  return text;
}

}  // namespace

TextEncoding DetectTextEncoding(const QByteArray& bytes) {
  if (bytes.startsWith("\xEF\xBB\xBF")) return TextEncoding::Utf8;
  if (bytes.startsWith("\xFF\xFE")) return TextEncoding::Utf16Le;
  if (bytes.startsWith("\xFE\xFF")) return TextEncoding::Utf16Be;
  if (!bytes.isEmpty() && bytes.size() % 2 == 0) {
    qsizetype zerosEven = 0, zerosOdd = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i)
      if (bytes.at(i) == 0) ++(i % 2 ? zerosOdd : zerosEven);
    const qsizetype units = bytes.size() / 2;
    if (zerosOdd * 4 >= units && zerosOdd > zerosEven && DecodesAs(QStringDecoder::Utf16LE, bytes))
      return TextEncoding::Utf16Le;
    if (zerosEven * 4 >= units && zerosEven > zerosOdd && DecodesAs(QStringDecoder::Utf16BE, bytes))
      return TextEncoding::Utf16Be;
  }
  return DecodesAs(QStringDecoder::Utf8, bytes) ? TextEncoding::Utf8 : TextEncoding::Windows1252;
}

bool HasByteOrderMark(const QByteArray& bytes) {
  return bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
}

QString DecodeText(const QByteArray& bytes, RawBytes rawBytes) {
  const bool mark = HasByteOrderMark(bytes);
  switch (DetectTextEncoding(bytes)) {
    case TextEncoding::Utf8:
      if (mark && rawBytes == RawBytes::kKeep) return DecodeFileName(QByteArrayView(bytes).sliced(3));
      return QString::fromUtf8(QByteArrayView(bytes).sliced(mark ? 3 : 0));
    case TextEncoding::Utf16Le:
      return DecodeUtf16(QStringDecoder::Utf16LE, QByteArrayView(bytes).sliced(mark ? 2 : 0));
    case TextEncoding::Utf16Be:
      return DecodeUtf16(QStringDecoder::Utf16BE, QByteArrayView(bytes).sliced(mark ? 2 : 0));
    case TextEncoding::Windows1252:
      break;
  }
  return DecodeWindows1252(bytes);
}

QStringList SplitLines(const QString& text) {
  QStringList lines;
  qsizetype start = 0;
  qsizetype end = -1;  // where the line's text stops: a NUL, else its line end
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text.at(i);
    if (c.isNull() && end < 0) end = i;
    if (c == '\r' || c == '\n') {
      lines.append(text.mid(start, (end < 0 ? i : end) - start));
      if (c == '\r' && i + 1 < n && text.at(i + 1) == '\n') ++i;
      start = i + 1;
      end = -1;
    }
  }
  if (start < n) lines.append(text.mid(start, (end < 0 ? n : end) - start));
  return lines;
}

std::optional<QByteArray> ReadFileBytes(const QString& path) {
  // A FIFO or a device under a list's name is refused at once instead of
  // waiting for a writer that never comes.
  QString error;
  const int fd = OpenRegularFile(path, error);
  if (fd < 0) return std::nullopt;
  const FdCloser closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) return std::nullopt;
  QByteArray bytes;
  // The size is a hint only: the file may change while it is read.
  bytes.reserve(qsizetype(std::min<off_t>(st.st_size, off_t{1} << 26)));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) return bytes;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    bytes.append(buffer, n);
  }
}

bool WriteFileAtomically(const QString& path, const QByteArray& bytes) {
  if (path.isEmpty()) return false;
  QByteArray target = EncodeFileName(path);
  // A link is followed: the file it names is replaced, the link stays.
  struct stat st {};
  if (::lstat(target.constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
    char* real = ::realpath(target.constData(), nullptr);
    if (real) target = real;
    ::free(real);
  }
  const bool existed = ::stat(target.constData(), &st) == 0;
  if (existed && !S_ISREG(st.st_mode)) return false;

  const qsizetype slash = target.lastIndexOf('/');
  const QByteArray folder = slash < 0 ? QByteArray(".") : target.left(slash + 1);
  const QByteArray base = target.mid(slash + 1);
  QByteArray temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = folder + (slash < 0 ? "/." : ".") + base + '.' +
           QByteArray::number(QRandomGenerator::global()->generate(), 36);
    // The mode is taken down by the umask, as for any new file.
    fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  bool ok = existed ? ::fchmod(fd, st.st_mode & 07777) == 0 : true;
  for (qsizetype done = 0; ok && done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += n;
  }
  ok = ok && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(temp.constData(), target.constData()) == 0;
  if (!ok) ::unlink(temp.constData());
  return ok;
}

}  // namespace lumivane::platform
