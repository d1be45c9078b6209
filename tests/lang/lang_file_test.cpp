/*
 * Tests the language-file layer from raw bytes up. DetectEncoding separates UTF-16 LE from every
 * other byte layout, and DecodeLangText turns each accepted encoding into the same text.
 * LangDocument parses that text into sections and entries, folding case on lookup, and serializes
 * back to UTF-16 LE with CR LF line ends. NormaliseLangFile rewrites bare lines as empty entries,
 * either in place or, when the file cannot be written, in a copy under a fallback folder. Inputs
 * are built with test::Utf16 and test::WriteBytes, so each case states its exact bytes.
 */
#include "lang/lang_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "lang/lang_test_util.h"
#include "platform/core/text_file.h"

namespace lumivane::lang {
namespace {

using test::Utf16;

// Only UTF-16 LE is accepted, whether or not it has the FF FE mark and even for non-Latin text; a
// UTF-8 mark, big-endian order, an odd byte count (which cannot be whole 16-bit units) and empty
// input all give Other.
TEST(DetectEncoding, Utf16OnlyWithMarkOrPlainly) {
  struct Case {
    const char* what;
    QByteArray bytes;
    LangEncoding encoding;
  };
  const Case cases[] = {
      {"mark", Utf16("[A]\r\nk=v\r\n"), LangEncoding::Utf16Le},
      {"no mark", Utf16("[A]\r\nk=v\r\n", false), LangEncoding::Utf16Le},
      {"no mark, Cyrillic", Utf16(QString::fromUtf8("[A]\r\n\xD0\x9F=\xD0\x9F\r\n"), false),
       LangEncoding::Utf16Le},
      {"UTF-8", "[A]\r\nk=v\r\n", LangEncoding::Other},
      {"UTF-8 mark", "\xEF\xBB\xBF[A]\r\nk=v\r\n", LangEncoding::Other},
      {"8-bit", "[A]\r\nk=caf\xE9\r\n", LangEncoding::Other},
      {"UTF-16 BE", QByteArray("\0[\0A\0]", 6), LangEncoding::Other},
      {"odd length", QByteArray("[\0A\0]", 5), LangEncoding::Other},
      {"empty", QByteArray(), LangEncoding::Other},
  };
  for (const Case& c : cases) EXPECT_EQ(DetectEncoding(c.bytes), c.encoding) << c.what;
}

TEST(DecodeLangText, ReadsEveryEncodingItAccepts) {
  const QString text = QString::fromUtf8("[A]\r\nk=\xC3\xB6\r\n");
  EXPECT_EQ(DecodeLangText(Utf16(text)), text);
  EXPECT_EQ(DecodeLangText(Utf16(text, false)), text);
  EXPECT_EQ(DecodeLangText(text.toUtf8()), text);
  // The same text as a single 8-bit byte per character; the byte must be read as Windows-1252 for
  // it to come out as the ö in the expected text.
  EXPECT_EQ(DecodeLangText("[A]\r\nk=\xF6\r\n"), text);  // Windows-1252
  QByteArray bigEndian = Utf16(text, false);
  // Swaps each byte pair to turn the LE bytes into big-endian; the i + 1 bound keeps the loop
  // inside the array.
  for (qsizetype i = 0; i + 1 < bigEndian.size(); i += 2) std::swap(bigEndian[i], bigEndian[i + 1]);
  EXPECT_EQ(DecodeLangText(bigEndian), text);  // UTF-16 BE without a mark
  // FE FF is the big-endian byte-order mark, which must be removed and not decoded as a character.
  EXPECT_EQ(DecodeLangText("\xFE\xFF" + bigEndian), text);
}

// Every reader ends: a NUL ends its line's text, and each line end counts.
TEST(LangDocument, NulAndEveryLineEnd) {
  // The explicit length of 62 keeps the two embedded NULs; building the std::string from the bare
  // literal would stop at the first NUL. Line ends here are a lone CR, a lone LF and a CR LF.
  const LangDocument doc = LangDocument::Parse(QString::fromStdString(
      std::string("[A]\rOpen=Ouvrir\0 and the rest\nSave=Enregistrer\r\n\0[B]\nStop=Halt", 62)));
  // The text after the NUL (" and the rest") is dropped from the value.
  EXPECT_EQ(doc.Value("A", "Open"), "Ouvrir");
  EXPECT_EQ(doc.Value("A", "Save"), "Enregistrer");
  EXPECT_EQ(doc.Value("A", "Stop"), "Halt");  // "[B]" followed a NUL: no section
  EXPECT_FALSE(doc.HasSection("B"));
}

TEST(LangDocument, ParsesSectionsEntriesAndComments) {
  // Covers each kind of line: an entry before any section (ignored), a section name with blanks
  // around it, a ";" comment, an empty line, a line ended by a lone CR, a line without "=", a
  // value holding "=", an empty key and an empty value.
  const LangDocument doc = LangDocument::Parse(
      "before=ignored\r\n"
      "  [ LngCaptions ]  \r\n"
      "; comment=no entry\r\n"
      "\r\n"
      "  Open = Offnen \r"
      "bare line\n"
      "a=b=c\r\n"
      "=empty key\r\n"
      "Empty=\r\n"
      "[Messages]\r\n"
      "Stop=Halt\r\n"
      "stop=Anhalten\r\n");
  ASSERT_EQ(doc.Sections().size(), 2);
  EXPECT_EQ(doc.Sections().at(0).name, "LngCaptions");
  // Both the section name and the key are matched without regard to case, and the blanks around
  // the key and the value are trimmed.
  EXPECT_EQ(doc.Value("lngcaptions", "OPEN"), "Offnen");
  EXPECT_EQ(doc.Value(kLngCaptions, "a"), "b=c");  // the first "=" splits
  EXPECT_EQ(doc.Value(kLngCaptions, ""), "empty key");
  EXPECT_EQ(doc.Value(kLngCaptions, "Empty"), "");     // an empty translation
  EXPECT_FALSE(doc.Value(kLngCaptions, "bare line"));  // no entry
  EXPECT_FALSE(doc.Value(kLngCaptions, "; comment"));
  EXPECT_FALSE(doc.Value(kLngCaptions, "before"));
  // Keys keeps the file's order and spelling, including the empty key; lines without "=" and
  // comment lines are not in the list.
  EXPECT_EQ(doc.Keys(kLngCaptions), QStringList({"Open", "a", "", "Empty"}));
  // A repeated key: lookups give the last value, the key list has both.
  EXPECT_EQ(doc.Value(kMessages, "STOP"), "Anhalten");
  EXPECT_EQ(doc.Keys(kMessages), QStringList({"Stop", "stop"}));
  // Table is keyed by FoldKey, so the two spellings of the key share one slot, and the later value
  // wins.
  EXPECT_EQ(doc.Table(kMessages).value(FoldKey("Stop")), "Anhalten");
}

TEST(LangDocument, LastBlockOfARepeatedSectionWins) {
  // "[a]" matches "[A]" without regard to case and replaces the whole first block, so y from that
  // block is lost rather than merged.
  const LangDocument doc = LangDocument::Parse("[A]\nx=1\ny=2\n[B]\nz=3\n[a]\nx=9\n");
  EXPECT_EQ(doc.Value("A", "x"), "9");
  EXPECT_FALSE(doc.Value("A", "y"));
  EXPECT_EQ(doc.Value("B", "z"), "3");
}

TEST(LangDocument, SerializesExactBytesAndMergesWrites) {
  // Serialization drops the text before the first section and the comment line, keeps the bare
  // line, writes "key=value" without blanks, ends every line with CR LF, follows each section with
  // an empty line and starts with the FF FE mark.
  LangDocument doc = LangDocument::Parse("junk\n[T]\n ; note\nk = v \nbare\n[U]\n");
  doc.Write("t", "K", "new");  // replaced in place with the new key's spelling
  doc.Write("T", "k2", "v2");  // added at the end of its section
  doc.Write("New", "x", "");   // a new section goes at the end
  const QByteArray expected = Utf16("[T]\r\nK=new\r\nbare\r\nk2=v2\r\n\r\n[U]\r\n\r\n[New]\r\nx=\r\n\r\n");
  EXPECT_EQ(doc.Serialize(), expected);
  // Parsing the serialized bytes again and serializing gives the same bytes, so a written file is
  // stable.
  EXPECT_EQ(LangDocument::Parse(DecodeLangText(expected)).Serialize(), expected);
}

TEST(LangDocument, MissingFileIsEmpty) {
  // A missing file, an empty path and a folder all load as a document without sections instead of
  // failing.
  EXPECT_TRUE(LangDocument::Load("/nonexistent/x.lng").Sections().isEmpty());
  EXPECT_TRUE(LangDocument::Load(QString()).Sections().isEmpty());
  EXPECT_TRUE(LangDocument::Load(QDir::tempPath()).Sections().isEmpty());  // a folder
}

// dir_ holds the file under test; fallback_ is passed as the fallback folder and must stay empty
// unless the file cannot be written.
class NormaliseTest : public ::testing::Test {
 protected:
  QString Write(const QString& name, const QByteArray& bytes) {
    return test::WriteBytes(dir_.filePath(name), bytes);
  }
  // "<missing>" stands in for an unreadable file, so the byte comparison fails visibly instead of
  // comparing against empty bytes.
  static QByteArray Read(const QString& p) { return platform::ReadFileBytes(p).value_or("<missing>"); }
  QTemporaryDir dir_;
  QTemporaryDir fallback_;
};

TEST_F(NormaliseTest, BareTextLinesBecomeEntries) {
  struct Case {
    const char* what;
    QByteArray before;
    QByteArray after;  // empty: the file is left byte-identical
  };
  // Only UTF-16 files are rewritten, and a rewrite also adds the mark, uses CR LF line ends and
  // trims blanks from section lines; UTF-8 and 8-bit files keep their bare lines byte-for-byte.
  const Case cases[] = {
      {"bare word, no mark", Utf16("[LngCaptions]\nOpen\n  Save as  \r\nk = v\n", false),
       Utf16("[LngCaptions]\r\nOpen=\r\nSave as=\r\nk = v\r\n")},
      {"comment without = gets one, section lines stay", Utf16("; note\r\n  [S]  \r\nx\r\n"),
       Utf16("; note=\r\n[S]\r\nx=\r\n")},
      {"clean file", Utf16("; c=1\r\n[S]  \r\n  k=v\r\n\r\n"), QByteArray()},
      {"clean file without mark", Utf16("[S]\nk=v\n", false), QByteArray()},
      {"UTF-8 file with a bare line", "[S]\r\nOpen\r\n", QByteArray()},
      {"8-bit file with a bare line", "[S]\r\nOffn\xE9n\r\n", QByteArray()},
  };
  for (const Case& c : cases) {
    const QString p = Write("f.lng", c.before);
    // When the file is written in place, the path returned is the path given.
    EXPECT_EQ(NormaliseLangFile(p, fallback_.path() + '/'), p) << c.what;
    EXPECT_EQ(Read(p), c.after.isEmpty() ? c.before : c.after) << c.what;
    EXPECT_TRUE(QDir(fallback_.path()).isEmpty()) << c.what;
  }
}

TEST_F(NormaliseTest, ReadOnlyFileIsNormalisedIntoTheFallbackFolder) {
  // A root process can write a file even without write permission, so the fallback would never be
  // used.
  if (geteuid() == 0) GTEST_SKIP() << "root writes read-only files";
  const QByteArray before = Utf16("[S]\r\nOpen\r\n");
  const QString p = Write("German.lng", before);
  QFile::setPermissions(p, QFileDevice::ReadOwner);
  const QString copy = NormaliseLangFile(p, fallback_.path() + '/');
  // The copy keeps the file's name under the fallback folder, while the original's bytes stay
  // untouched.
  EXPECT_EQ(copy, fallback_.filePath("German.lng"));
  EXPECT_EQ(Read(p), before);
  EXPECT_EQ(Read(copy), Utf16("[S]\r\nOpen=\r\n"));
}

}  // namespace
}  // namespace lumivane::lang
