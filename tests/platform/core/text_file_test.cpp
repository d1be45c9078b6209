#include "platform/core/text_file.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace lumivane::platform {
namespace {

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
      {"caf\xE9", QString::fromUtf8("caf\xC3\xA9")},            // Latin-1 range of 1252
      {"\x80 \x93q\x94", QString::fromUtf8("\xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D")},  // euro, curly quotes
      {"\x81", QString(QChar(0x81))},                                   // unused byte
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeText(c.bytes), c.text) << c.bytes.toHex().toStdString();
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

}  // namespace
}  // namespace lumivane::platform
