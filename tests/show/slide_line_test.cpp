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

}  // namespace
}  // namespace lumivane::show
