#include "show/slide_line.h"

#include <gtest/gtest.h>

#include "support/qt_printers.h"

namespace lumivane::show {
namespace {

TEST(CommaText, Reading) {
  struct Case {
    QString text;
    QStringList fields;
  };
  const Case cases[] = {
      {"a,b,c", {"a", "b", "c"}},
      {"  a , b", {"a", "b"}},
      {"a b", {"a", "b"}},  // a blank ends an unquoted field
      {"\"a b\",c", {"a b", "c"}},
      {"\"say \"\"hi\"\"\",x", {"say \"hi\"", "x"}},
      {"\"open", {"open"}},  // no closing quote: the rest
      {"a,", {"a", ""}},     // a final comma adds an empty field
      {"a,,b", {"a", "", "b"}},
      {",a", {"", "a"}},
      {"\"\"", {""}},
      {"", {}},
      {"\"p\",,5,", {"p", "", "5", ""}},
      {"\"a\"b,c", {"a", "b", "c"}},  // text right after a closing quote starts a field
  };
  for (const auto& c : cases) EXPECT_EQ(ReadCommaText(c.text), c.fields) << c.text.toStdString();
}

// Every reader ends: a NUL anywhere ends the text (the fields before it
// stand), whatever quoting is open at that point.
TEST(CommaText, ANulAnywhereEndsTheText) {
  const QString line = QStringLiteral("\"/pics/a.jpg\",p90,0,3000");
  for (qsizetype at = 0; at <= line.size(); ++at) {
    QString text = line;
    text.insert(at, QChar(0));
    EXPECT_EQ(ReadCommaText(text), ReadCommaText(line.left(at))) << at;
    EXPECT_EQ(GetSlideField(text, kFieldPath), GetSlideField(line.left(at), kFieldPath)) << at;
  }
  // The case that once spun: a NUL outside quotes, after a field.
  EXPECT_EQ(ReadCommaText(QString::fromStdString(std::string("\"/pics/a.jpg\",p90\0,0,3000", 26))),
            QStringList({"/pics/a.jpg", "p90"}));
  // A bare path is cut at its NUL too.
  EXPECT_EQ(GetSlideField(QString::fromStdString(std::string("/pics/a b.jpg\0rest", 18)), kFieldPath),
            "/pics/a b.jpg");
}

TEST(CommaText, OddQuotingAndLineBreaks) {
  struct Case {
    QString text;
    QStringList fields;
  };
  const Case cases[] = {
      {"\"", {""}},                         // a lone quote
      {"\",", {","}},                       // unterminated: the rest, comma included
      {"\"a\"\"", {"a\""}},                 // a doubled quote at the very end
      {"\"a\r\nb\",c", {"a\r\nb", "c"}},    // line breaks inside quotes stay
      {"a\rb,c\nd", {"a", "b", "c", "d"}},  // outside quotes they separate fields
      {"\x01\x02"
       "a\x1f,\x7f",
       {"a", "\x7f"}},  // controls are blanks; DEL is not
      {QString(QChar(0xDC80)) + ",x", {QString(QChar(0xDC80)), "x"}},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadCommaText(c.text), c.fields) << c.text.toStdString();
}

TEST(CommaText, Writing) {
  EXPECT_EQ(WriteCommaText({""}), "\"\"");
  EXPECT_EQ(WriteCommaText({"a", "", "b"}), "a,,b");
  EXPECT_EQ(WriteCommaText({"a b", "c,d", "e\"f"}), "\"a b\",\"c,d\",\"e\"\"f\"");
  EXPECT_EQ(WriteCommaText({"a", ""}), "a,");
  for (const QStringList& fields : {QStringList{"x y", "", "\"q\"", "tab\there"}, QStringList{"a", "b"}})
    EXPECT_EQ(ReadCommaText(WriteCommaText(fields)), fields);
}

TEST(SlideField, Get) {
  struct Case {
    QString line;
    int index;
    QString value;
  };
  const Case cases[] = {
      {"/p/My Pictures, 2024/a b.jpg", 0, "/p/My Pictures, 2024/a b.jpg"},
      {"/p/My Pictures, 2024/a b.jpg", 1, ""},
      {"/p/My Pictures, 2024/a b.jpg", 3, ""},
      {"\"/p/a.jpg\",p90,12", 1, "p90"},
      {"\"/p/a.jpg\",p90,12", 2, "12"},
      {"\"/p/a.jpg\",p90,12", 3, ""},
      {"\"\"", 0, ""},
      {"\"/p/a.jpg\",,,5000", 3, "5000"},
      {"\"/p/unclosed.jpg", 0, "/p/unclosed.jpg"},
      {"/p/a.jpg", -1, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(GetSlideField(c.line, c.index), c.value) << c.line.toStdString();
}

TEST(SlideField, Set) {
  struct Case {
    QString line;
    int index;
    QString value;
    QString result;
  };
  const Case cases[] = {
      {"/p/a.jpg", 1, "p90", "\"/p/a.jpg\",p90"},
      {"/p/a b.jpg", 1, "p90", "\"/p/a b.jpg\",p90"},
      {"/p/a.jpg", 3, "5000", "\"/p/a.jpg\",,,5000"},
      {"\"/p/a.jpg\",m90,7,300", 1, "", "\"/p/a.jpg\",,7,300"},
      {"\"/p/a.jpg\",m90", 1, "", "\"/p/a.jpg\","},
      {"\"/p/a.jpg\"", 2, "a,b", "\"/p/a.jpg\",,\"a,b\""},
      {"\"/p/say \"\"hi\"\".jpg\"", 1, "p180", "\"/p/say \"\"hi\"\".jpg\",p180"},
  };
  for (const auto& c : cases) {
    const QString out = SetSlideField(c.line, c.index, c.value);
    EXPECT_EQ(out, c.result) << c.line.toStdString();
    EXPECT_EQ(GetSlideField(out, c.index), c.value);
  }
  // A path without blanks still reads back whole after a marker is added.
  EXPECT_EQ(GetSlideField(SetSlideField("/p/plain.jpg", 1, "m90"), 0), "/p/plain.jpg");
}

// The folder scan lists a name in field form whenever a reader would take
// the bare path apart or change it; either way the path reads back whole.
TEST(SlideLineForPath, FieldFormOnlyWhereNeeded) {
  struct Case {
    QString path;
    QString line;
  };
  const Case cases[] = {
      {"/p/a.jpg", "/p/a.jpg"},
      {"/p/My Pictures/a b.jpg", "/p/My Pictures/a b.jpg"},  // inner blanks are safe
      {"/p/say \"hi\".jpg", "\"/p/say \"\"hi\"\".jpg\""},
      {"/p/a,b.jpg", "\"/p/a,b.jpg\""},
      {"/p/a.jpg ", "\"/p/a.jpg \""},
      {" /p/a.jpg", "\" /p/a.jpg\""},
      {"/p/a.jpg\t", "\"/p/a.jpg\t\""},
      {"/p/a\nb.jpg", "/p/a\nb.jpg"},  // held in memory whole; never written to a file
      {"/p/caf" + QString(QChar(0xDCE9)) + ".jpg", "/p/caf" + QString(QChar(0xDCE9)) + ".jpg"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SlideLineForPath(c.path), c.line) << c.path.toStdString();
    EXPECT_EQ(GetSlideField(c.line, kFieldPath), c.path) << c.path.toStdString();
    EXPECT_EQ(GetSlideField(SetSlideField(c.line, kFieldRotation, "p90"), kFieldPath), c.path);
  }
  EXPECT_TRUE(FitsOnOneLine("\"/p/a b.jpg\",p90,,3000"));
  EXPECT_FALSE(FitsOnOneLine("\"/p/a\nb.jpg\""));
  EXPECT_FALSE(FitsOnOneLine("/p/a\rb.jpg"));
}

}  // namespace
}  // namespace lumivane::show
