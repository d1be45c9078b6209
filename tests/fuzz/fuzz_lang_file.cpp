// libFuzzer entry for language files: any bytes are decoded, parsed, looked
// up and written back; a file written from a parsed one parses the same.
#include <cstddef>
#include <cstdint>

#include "lang/lang_file.h"
#include "lang/lang_text.h"

using namespace lumivane::lang;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  (void)DetectEncoding(bytes);
  const LangDocument doc = LangDocument::Parse(DecodeLangText(bytes));
  for (const LangSection& section : doc.Sections()) {
    const QStringList keys = doc.Keys(section.name);
    (void)doc.Table(section.name);
    for (const QString& key : keys)
      if (!doc.Value(section.name, key)) __builtin_trap();
  }
  const QByteArray written = doc.Serialize();
  if (LangDocument::Parse(DecodeLangText(written)).Serialize() != written) __builtin_trap();
  (void)RestoreEnter(RemoveEnter(DecodeLangText(bytes)));
  return 0;
}
