#include "platform/core/text_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/core/file_name.h"
#include "support/temp_env.h"

namespace lumivane::platform {
namespace {

using namespace std::string_literals;

QByteArray Utf16(const QString& text, bool bigEndian) {
  QByteArray out;
  for (const QChar c : text) {
    const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
    out += bigEndian ? QByteArray(1, hi) + lo : QByteArray(1, lo) + hi;
  }
  return out;
}

TEST(DecodeText, ByMarkThenUtf8ThenWindows1252) {
  struct Case {
    QByteArray bytes;
    QString text;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"\xEF\xBB\xBFu\xC3\xA9", QString::fromUtf8("u\xC3\xA9")},
      {QByteArray("\xFF\xFEh\0i\0", 6), "hi"},
      {QByteArray("\xFE\xFF\0h\0i", 6), "hi"},
      {"caf\xC3\xA9", QString::fromUtf8("caf\xC3\xA9")},
      {"caf\xE9", QString::fromUtf8("caf\xC3\xA9")},  // Latin-1 range of 1252
      {"\x80 \x93q\x94", QString::fromUtf8("\xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D")},  // euro, curly quotes
      {"\x81", QString(QChar(0x81))},                                                   // unused byte
      // UTF-16 without a mark, plainly so; a stray NUL keeps UTF-8 UTF-8.
      {Utf16("\"/p/a.jpg\",,0,1\r\n", false), "\"/p/a.jpg\",,0,1\r\n"},
      {Utf16("\"/p/a.jpg\",,0,1\r\n", true), "\"/p/a.jpg\",,0,1\r\n"},
      {Utf16(QString::fromUtf8("/\xD0\x9F\xD0\xB8/\xC3\xA9.jpg"), false),
       QString::fromUtf8("/\xD0\x9F\xD0\xB8/\xC3\xA9.jpg")},
      {QByteArray::fromStdString("\"/p/a.jpg\",p\0,0,3000\r\n"s),
       QString::fromStdString("\"/p/a.jpg\",p\0,0,3000\r\n"s)},
      // UTF-16 drops a lone surrogate.
      {QByteArray("\xFF\xFE"
                  "a\0\x01\xDC",
                  6),
       "a\uFFFD"},
      // A last byte with no partner is a character cut off.
      {QByteArray("\xFF\xFEh\0i\0!", 7), "hi\uFFFD"},
      {QByteArray("\xFE\xFF\0h\0i\0", 7), "hi\uFFFD"},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeText(c.bytes), c.text) << c.bytes.toHex().toStdString();
}

// Lists of file names keep a name's bytes when the file says it is UTF-8.
TEST(DecodeText, MarkedUtf8KeepsRawBytesOnlyWhenAsked) {
  const QByteArray bytes =
      "\xEF\xBB\xBF"
      "caf\xE9";
  EXPECT_EQ(DecodeText(bytes, RawBytes::kKeep), "caf" + QString(QChar(0xDCE9)));
  EXPECT_EQ(DecodeText(bytes), "caf\uFFFD");
  EXPECT_EQ(DecodeText("caf\xE9", RawBytes::kKeep), "caf\u00e9");  // no mark: Windows-1252
}

// A NUL ends its line's text wherever it stands; the next line is whole.
TEST(SplitLines, ANulEndsItsLine) {
  const QString line = QStringLiteral("\"/p/a.jpg\",p90,0,3000");
  for (qsizetype at = 0; at <= line.size(); ++at) {
    QString text = line;
    text.insert(at, QChar(0));
    for (const char* end : {"\r\n", "\r", "\n"}) {
      const QStringList lines = SplitLines(text + QLatin1String(end) + "next");
      EXPECT_EQ(lines, QStringList({line.left(at), "next"})) << at << " " << end;
    }
  }
}

TEST(SplitLines, EveryLineEnd) {
  EXPECT_EQ(SplitLines("a\r\nb\rc\nd"), QStringList({"a", "b", "c", "d"}));
  EXPECT_EQ(SplitLines("a\r\n"), QStringList({"a"}));
  EXPECT_EQ(SplitLines("a\n\nb"), QStringList({"a", "", "b"}));
  EXPECT_EQ(SplitLines(""), QStringList());
  EXPECT_EQ(SplitLines("\r\n\r\n"), QStringList({"", ""}));
}

TEST(WriteFileAtomically, ReplacesWholeFile) {
  QTemporaryDir dir;
  const QString p = dir.filePath("f.txt");
  ASSERT_TRUE(WriteFileAtomically(p, "first version"));
  ASSERT_TRUE(WriteFileAtomically(p, "2nd"));
  EXPECT_EQ(ReadFileBytes(p).value(), "2nd");
  EXPECT_FALSE(WriteFileAtomically(dir.filePath("missing/folder/f.txt"), "x"));
  EXPECT_FALSE(ReadFileBytes(dir.filePath("nothing")).has_value());
}

QByteArray BytesOnDisk(const QByteArray& path) {
  QFile f;
  const int fd = ::open(path.constData(), O_RDONLY);
  if (fd < 0 || !f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) return "(missing)";
  return f.readAll();
}

QByteArrayList NamesIn(const QByteArray& folder) {
  QByteArrayList names;
  if (DIR* d = ::opendir(folder.constData())) {
    while (const dirent* e = ::readdir(d))
      if (qstrcmp(e->d_name, ".") != 0 && qstrcmp(e->d_name, "..") != 0) names << e->d_name;
    ::closedir(d);
  }
  return names;
}

// A folder whose name is not UTF-8 beside the folder Qt would take it for:
// each list is read and replaced in its own folder, never in the other.
TEST(TextFile, ReadsAndWritesTheRightOneOfTwoLookAlikeFolders) {
  test::TempEnv env;
  const test::TempEnv::LookAlikes folders = env.makeLookAlikeFolders();
  const QByteArray base = QFile::encodeName(env.path());
  const QString raw = folders.raw + "/list.txt", other = folders.replacement + "/list.txt";
  ASSERT_TRUE(WriteFileAtomically(other, "other"));
  ASSERT_TRUE(WriteFileAtomically(raw, "first"));
  ASSERT_TRUE(WriteFileAtomically(raw, "second"));
  EXPECT_EQ(BytesOnDisk(base + "/caf\xE9/list.txt"), "second");
  EXPECT_EQ(BytesOnDisk(base + "/caf\xEF\xBF\xBD/list.txt"), "other");
  EXPECT_EQ(ReadFileBytes(raw).value_or("(none)"), "second");
  EXPECT_EQ(ReadFileBytes(other).value_or("(none)"), "other");
  // No temporary file is left behind.
  EXPECT_EQ(NamesIn(base + "/caf\xE9"), QByteArrayList{"list.txt"});
  // A file whose own name is not UTF-8.
  const QString rawName = folders.raw + "/x" + QChar(0xDCFF) + ".txt";
  ASSERT_TRUE(WriteFileAtomically(rawName, "named"));
  EXPECT_EQ(BytesOnDisk(base + "/caf\xE9/x\xFF.txt"), "named");
  EXPECT_EQ(ReadFileBytes(rawName).value_or("(none)"), "named");
}

TEST(WriteFileAtomically, KeepsPermissionsAndFollowsALink) {
  test::TempEnv env;
  const QString file = env.write("f.txt", "old");
  const QByteArray native = QFile::encodeName(file);
  ASSERT_EQ(::chmod(native.constData(), 0640), 0);
  ASSERT_EQ(::symlink(native.constData(), QFile::encodeName(env.file("link.txt")).constData()), 0);
  ASSERT_TRUE(WriteFileAtomically(env.file("link.txt"), "new"));
  struct stat st {};
  ASSERT_EQ(::lstat(QFile::encodeName(env.file("link.txt")).constData(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(::stat(native.constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(BytesOnDisk(native), "new");
}

// Anything but a regular file is refused at once: a FIFO under a list's
// name must not wait for a writer.
TEST(ReadFileBytes, RefusesWhatIsNotARegularFile) {
  test::TempEnv env;
  const QString fifo = env.file("list.txt");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  EXPECT_FALSE(ReadFileBytes(fifo).has_value());
  EXPECT_FALSE(ReadFileBytes(env.path()).has_value());
  EXPECT_FALSE(ReadFileBytes(QString()).has_value());
  EXPECT_FALSE(WriteFileAtomically(fifo, "x"));  // nor replaced
  EXPECT_FALSE(WriteFileAtomically(env.path(), "x"));
}

}  // namespace
}  // namespace lumivane::platform
