// File names as bytes: every byte string comes back from a decode and an
// encode, and the helpers reach files whose names are not UTF-8.
#include "platform/core/file_name.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace lumivane::platform {
namespace {

// A byte that is not part of valid UTF-8 decodes to one surrogate, 0xDC00 plus the byte. For
// example, 0xE9 becomes U+DCE9.
QString Raw(char16_t byte) { return QString(QChar(char16_t(0xDC00 + byte))); }

TEST(FileName, InvalidBytesBecomeSurrogatesAndBack) {
  struct Case {
    const char* what;
    QByteArray bytes;
    QString text;
  };
  // Each bad byte gets its own surrogate, even inside a sequence that looks whole. For example,
  // the three bytes of an encoded surrogate give three characters.
  const Case cases[] = {
      {"ASCII", "/pics/a.jpg", "/pics/a.jpg"},
      {"UTF-8", "caf\xC3\xA9", QString::fromUtf8("caf\xC3\xA9")},
      {"four-byte UTF-8", "\xF0\x9F\x98\x80", QString::fromUtf8("\xF0\x9F\x98\x80")},
      {"Latin-1 byte", "caf\xE9.jpg", "caf" + Raw(0xE9) + ".jpg"},
      {"sequence cut short", "a\xE2\x82", "a" + Raw(0xE2) + Raw(0x82)},
      {"lone continuation", "\x80x", Raw(0x80) + "x"},
      {"overlong slash", "\xC0\xAF", Raw(0xC0) + Raw(0xAF)},
      {"encoded surrogate", "\xED\xA0\x80", Raw(0xED) + Raw(0xA0) + Raw(0x80)},
      {"past U+10FFFF", "\xF4\x90\x80\x80", Raw(0xF4) + Raw(0x90) + Raw(0x80) + Raw(0x80)},
      {"byte-order mark after a bad byte", "\xD2\xEF\xBB\xBFx", Raw(0xD2) + QChar(0xFEFF) + "x"},
      {"bad byte inside good text", "\xC3\xA9\xFF\xC3\xA9",
       QString::fromUtf8("\xC3\xA9") + Raw(0xFF) + QString::fromUtf8("\xC3\xA9")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeFileName(c.bytes), c.text) << c.what;
    EXPECT_EQ(EncodeFileName(c.text), c.bytes) << c.what;
    // HoldsRawBytes must be true exactly when Qt's plain UTF-8 decode differs from DecodeFileName.
    // That happens only when at least one byte became a surrogate.
    EXPECT_EQ(HoldsRawBytes(c.text), c.text != QString::fromUtf8(c.bytes)) << c.what;
  }
}

TEST(FileName, EveryByteStringComesBack) {
  // The fixed seed makes the 20000 names the same on every run. bounded() excludes its upper
  // bound, so lengths run from 1 to 11 and bytes from 1 to 255.
  QRandomGenerator random(16);
  for (int i = 0; i < 20000; ++i) {
    QByteArray bytes(int(random.bounded(1, 12)), Qt::Uninitialized);
    for (char& b : bytes) b = char(random.bounded(1, 256));  // names hold no NUL
    ASSERT_EQ(EncodeFileName(DecodeFileName(bytes)), bytes) << bytes.toHex().toStdString();
  }
}

TEST(FileName, TheHelpersReachANameThatIsNotUtf8) {
  QTemporaryDir dir;
  const QByteArray folder = QFile::encodeName(dir.path());
  // The file is made with open() on raw bytes, so its name holds 0xE9 on its own, which is not
  // UTF-8.
  const QByteArray raw = folder + "/caf\xE9.jpg";
  const int fd = ::open(raw.constData(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "pic", 3), 3);
  ::close(fd);

  const QString path = DecodeFileName(raw);
  // QFile converts the surrogate its own way, which does not give back 0xE9, so it looks for some
  // other name. The helpers go through EncodeFileName and find the real file.
  EXPECT_FALSE(QFile::exists(path));  // Qt's own conversion loses the byte
  EXPECT_TRUE(PathExists(path));
  EXPECT_TRUE(IsFile(path));
  EXPECT_FALSE(IsDirectory(path));
  EXPECT_TRUE(IsDirectory(DecodeFileName(folder)));
  QFile file;
  ASSERT_TRUE(OpenFile(file, path, QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), "pic");
  file.close();
  // Writing starts the file afresh; a new name is created.
  ASSERT_TRUE(OpenFile(file, path, QIODevice::WriteOnly));
  file.write("x");
  file.close();
  struct stat st {};
  ASSERT_EQ(::stat(raw.constData(), &st), 0);
  EXPECT_EQ(st.st_size, 1);
  // This name does not exist yet, so OpenFile must create it under its raw bytes.
  const QString fresh = DecodeFileName(folder + "/na\xEFve.png");
  ASSERT_TRUE(OpenFile(file, fresh, QIODevice::WriteOnly));
  file.close();
  EXPECT_TRUE(IsFile(fresh));
  EXPECT_TRUE(RemoveFile(fresh));
  EXPECT_TRUE(RemoveFile(path));
  EXPECT_FALSE(PathExists(path));
  // Once the file is gone, a second removal and a read both fail. An empty path is never a file.
  EXPECT_FALSE(RemoveFile(path));
  EXPECT_FALSE(OpenFile(file, path, QIODevice::ReadOnly));
  EXPECT_FALSE(IsFile(QString()));
}

}  // namespace
}  // namespace lumivane::platform
