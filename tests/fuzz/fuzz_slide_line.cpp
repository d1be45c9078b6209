// libFuzzer entry for slide lines and comma text. The input's bytes are
// taken as UTF-16 code units, so every character (NUL, lone surrogates,
// controls) reaches the readers; the first byte picks a field to set.
#include <cstddef>
#include <cstdint>

#include "show/slide_line.h"

using namespace lumivane::show;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int index = data[0] % 5;
  const QString line(reinterpret_cast<const QChar*>(data + 1), qsizetype((size - 1) / 2));

  const QStringList fields = ReadCommaText(line);
  if (fields.size() > line.size() + 1) __builtin_trap();  // a field per character at most
  (void)WriteCommaText(fields);
  for (int i = 0; i < 5; ++i) (void)GetSlideField(line, i);

  // Whatever a line holds, a value set into it reads back, and a path
  // alone reads back as itself (text after a NUL is not part of either).
  const QString value = line.left(line.indexOf(QChar(0)) < 0 ? line.size() : line.indexOf(QChar(0)));
  if (GetSlideField(SetSlideField(line, index, value), index) != value) __builtin_trap();
  if (!value.isEmpty() && GetSlideField(SlideLineForPath(value), kFieldPath) != value) __builtin_trap();
  return 0;
}
