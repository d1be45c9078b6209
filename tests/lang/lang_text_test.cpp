/*
 * Tests the text helpers used on translations: literal replacement, the "{\n}" mark for CR LF
 * pairs, splitting a dotted property path at its first dot, and splitting a text into leading
 * blanks, core and trailing blanks.
 */
#include "lang/lang_text.h"

#include <gtest/gtest.h>

namespace lumivane::lang {
namespace {

TEST(ReplaceAll, LeftToRightWithoutRescanning) {
  struct Case {
    QString text, from, to, result;
  };
  // In "abab" each match is replaced once; the inserted "abab" is not searched again, so the text
  // only doubles instead of growing without end.
  const Case cases[] = {
      {"a-b-c", "-", "+", "a+b+c"},
      {"aaa", "aa", "a", "aa"},  // the rest after a match is searched, not the inserted text
      {"abab", "ab", "abab", "abababab"},
      {"xyz", "", "q", "xyz"},   // an empty pattern changes nothing
      {"ABC", "b", "x", "ABC"},  // case-sensitive
      {"", "a", "b", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ReplaceAll(c.text, c.from, c.to), c.result) << c.text.toStdString();
}

TEST(RemoveEnter, OnlyCrLfPairsBecomeTheMark) {
  EXPECT_EQ(RemoveEnter("One\r\nTwo"), "One{\\n}Two");
  EXPECT_EQ(RemoveEnter("a\nb\rc"), "a\nb\rc");
  // Only the middle CR LF pair forms a mark; the stray CR before it and the LF after it stay as
  // they are.
  EXPECT_EQ(RemoveEnter("\r\r\n\n"), "\r{\\n}\n");
  EXPECT_EQ(RestoreEnter("One{\\n}Two{\\n}"), "One\r\nTwo\r\n");
  // RestoreEnter matches the mark exactly, so neither a capital N nor a missing backslash is
  // restored.
  EXPECT_EQ(RestoreEnter("{\\N}{n}"), "{\\N}{n}");
  EXPECT_EQ(RestoreEnter(RemoveEnter("x\r\ny")), "x\r\ny");
}

TEST(Segments, FirstDotSplits) {
  EXPECT_EQ(LeadingSegment("Form.Button.Font.Name"), "Form");
  EXPECT_EQ(TrailingSegments("Form.Button.Font.Name"), "Button.Font.Name");
  EXPECT_EQ(LeadingSegment("Caption"), "Caption");
  EXPECT_EQ(TrailingSegments("Caption"), "Caption");
  // Without a dot both helpers give the whole text; a leading dot leaves an empty first segment,
  // and a trailing dot an empty rest.
  EXPECT_EQ(LeadingSegment(".x"), "");
  EXPECT_EQ(TrailingSegments("x."), "");
}

TEST(SplitBlanks, BlanksAreCode32AndBelow) {
  struct Case {
    QString text, leading, core, trailing;
  };
  // A blank is any character with a code of 32 or less, control characters included; text that is
  // all blanks goes wholly into the trailing part.
  const Case cases[] = {
      {" Stop ", " ", "Stop", " "},
      {"\t\r\nA B\x01", "\t\r\n", "A B", QString(QChar(1))},
      {"   ", "", "", "   "},  // blanks only: all trailing
      {"", "", "", ""},
      {QString::fromUtf8("\xC2\xA0x"), "", QString::fromUtf8("\xC2\xA0x"), ""},  // no-break space is no blank
  };
  for (const Case& c : cases) {
    const BlankSplit s = SplitBlanks(c.text);
    EXPECT_EQ(s.leading, c.leading);
    EXPECT_EQ(s.core, c.core);
    EXPECT_EQ(s.trailing, c.trailing);
    // Trim gives the same result as the core of the split.
    EXPECT_EQ(Trim(c.text), c.core);
  }
}

}  // namespace
}  // namespace lumivane::lang
