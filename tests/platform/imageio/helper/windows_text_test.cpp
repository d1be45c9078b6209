// Metafile text in the code page of its font's character set: every letter
// of a string arrives, the last one too, in code pages whose converters hold
// a letter back in case a combining mark follows it, as in those that do not.
#include "platform/imageio/helper/windows_text.h"

#include <gtest/gtest.h>

namespace lumivane::platform::helper {
namespace {

TEST(DecodeCharsetText, EveryLetterArrivesTheLastOneToo) {
  const struct {
    const char* what;
    int charset;
    QByteArray bytes;
    const char* text;  // UTF-8
  } cases[] = {
      {"Hebrew", 177, "\xF2\xE1\xF8\xE9\xFA \xF9\xEC\xE5\xED", "עברית שלום"},
      {"one Hebrew letter", 177, "\xED", "ם"},
      {"a Hebrew letter before a byte CP1255 lacks", 177, "\xF9\xEC\xE5\xED\xFF", "שלום\uFFFD"},
      {"Vietnamese", 163, "Xin ch\xE0o ban", "Xin chào ban"},
      {"Vietnamese, a mark combined with the letter before it", 163, "Vi\xEA\xF2t", "Việt"},
      {"Vietnamese ending in a combining mark", 163, "ba\xCC", "bà"},
      {"Greek", 161, "\xCA\xE1\xEB\xE7\xEC\xDD\xF1\xE1", "Καλημέρα"},
      {"Arabic", 178, "\xD3\xE1\xC7\xE3", "سلام"},
      {"Cyrillic", 204, "\xCF\xF0\xE8\xE2\xE5\xF2", "Привет"},
      {"Latin", 0, "caf\xE9", "café"},
      {"Japanese", 128, "\x93\xFA\x96\x7B", "日本"},
      {"Japanese cut off inside a character", 128, "\x93\xFA\x96", "日\uFFFD"},
      {"nothing", 177, "", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DecodeCharsetText(c.bytes, c.charset, {}), QString::fromUtf8(c.text)) << c.what;
}

}  // namespace
}  // namespace lumivane::platform::helper
