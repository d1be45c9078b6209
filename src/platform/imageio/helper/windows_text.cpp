// Code pages through glibc's iconv: Qt's own converters know only the
// Unicode encodings and Latin-1.
#include "platform/imageio/helper/windows_text.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <mutex>
#include <vector>

namespace lumivane::platform::helper {
namespace {

// Every character set with a code page of its own, then the default.
constexpr int kCharsets[] = {77,  128, 129, 130, 134, 136, 161, 162, 163,
                             177, 178, 186, 204, 222, 238, 255, 0};

const char* CodePage(int charset) {
  switch (charset) {
    case 77:  // MAC_CHARSET
      return "MACINTOSH";
    case 128:  // SHIFTJIS_CHARSET
      return "CP932";
    case 129:  // HANGUL_CHARSET
      return "CP949";
    case 130:  // JOHAB_CHARSET
      return "JOHAB";
    case 134:  // GB2312_CHARSET
      return "CP936";
    case 136:  // CHINESEBIG5_CHARSET
      return "BIG5";
    case 161:  // GREEK_CHARSET
      return "CP1253";
    case 162:  // TURKISH_CHARSET
      return "CP1254";
    case 163:  // VIETNAMESE_CHARSET
      return "CP1258";
    case 177:  // HEBREW_CHARSET
      return "CP1255";
    case 178:  // ARABIC_CHARSET
      return "CP1256";
    case 186:  // BALTIC_CHARSET
      return "CP1257";
    case 204:  // RUSSIAN_CHARSET
      return "CP1251";
    case 222:  // THAI_CHARSET
      return "CP874";
    case 238:  // EASTEUROPE_CHARSET
      return "CP1250";
    case 255:  // OEM_CHARSET: the US PC's
      return "CP437";
    default:  // ANSI_CHARSET, DEFAULT_CHARSET and the unknown
      return "CP1252";
  }
}

// The Symbol font's letters A..Z and a..z, as Greek.
constexpr char16_t kSymbolUpper[] = u"ΑΒΧΔΕΦΓΗΙϑΚΛΜΝΟΠΘΡΣΤΥςΩΞΨΖ";
constexpr char16_t kSymbolLower[] = u"αβχδεφγηιϕκλμνοπθρστυϖωξψζ";

QString SymbolText(QByteArrayView bytes, bool symbolFace) {
  QString text;
  text.reserve(bytes.size());
  for (const char c : bytes) {
    const auto b = uint8_t(c);
    if (symbolFace && b >= 'A' && b <= 'Z')
      text.append(QChar(kSymbolUpper[b - 'A']));
    else if (symbolFace && b >= 'a' && b <= 'z')
      text.append(QChar(kSymbolLower[b - 'a']));
    else if (symbolFace && b < 0x80)
      text.append(QChar(b));
    else
      text.append(QChar(char16_t(0xF000 + b)));  // where symbol fonts map their glyphs
  }
  return text;
}

// A converter is opened once and kept: opening one loads its code page's
// module, which the sandboxed helper can no longer do. Converters keep a
// shift state, so one conversion at a time uses each.
struct Converter {
  std::mutex mutex;
  bool tried = false;
  iconv_t cd = iconv_t(-1);
};

Converter& ConverterFor(int charset) {
  static std::array<Converter, std::size(kCharsets)> converters;
  size_t i = 0;
  while (i + 1 < std::size(kCharsets) && kCharsets[i] != charset) ++i;
  return converters[i];
}

// Opens the converter if it was never tried; call with its mutex held.
iconv_t Opened(Converter& c, int charset) {
  if (!c.tried) {
    c.tried = true;
    c.cd = iconv_open("UTF-16LE", CodePage(charset));
  }
  return c.cd;
}

QString Convert(iconv_t cd, QByteArrayView bytes) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  // A byte gives at most one unit, and the flush at most one more.
  std::vector<char16_t> out(size_t(bytes.size()) + 2);
  QString text;
  // Converts what is left of the input, or with none flushes what the
  // converter holds back, appending what it writes.
  auto step = [&](char** in, size_t* inLeft) {
    char* to = reinterpret_cast<char*>(out.data());
    size_t toLeft = out.size() * sizeof(char16_t);
    const size_t done = iconv(cd, in, inLeft, &to, &toLeft);
    const int error = errno;
    text.append(reinterpret_cast<const QChar*>(out.data()),
                qsizetype((out.size() * sizeof(char16_t) - toLeft) / sizeof(char16_t)));
    errno = error;
    return done;
  };
  char* in = const_cast<char*>(bytes.data());  // iconv's signature; it does not write
  size_t inLeft = size_t(bytes.size());
  while (inLeft > 0) {
    if (step(&in, &inLeft) != size_t(-1)) break;
    if (errno == E2BIG) continue;
    // A byte the code page lacks, or a character cut off at the end; a
    // letter held back before it comes first.
    step(nullptr, nullptr);
    text.append(QChar::ReplacementCharacter);
    ++in, --inLeft;
  }
  // CP1255 and CP1258 hold the last letter back in case a combining mark
  // follows it.
  step(nullptr, nullptr);
  return text;
}

}  // namespace

void OpenCodePages() {
  for (int charset : kCharsets) {
    Converter& c = ConverterFor(charset);
    std::lock_guard lock(c.mutex);
    Opened(c, charset);
  }
}

QString DecodeCharsetText(QByteArrayView bytes, int charset, const QString& face) {
  if (charset == 2)  // SYMBOL_CHARSET
    return SymbolText(bytes, face.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0);
  // A code page this system lacks gives way to the default.
  for (int page : {charset, 0}) {
    Converter& c = ConverterFor(page);
    std::lock_guard lock(c.mutex);
    if (const iconv_t cd = Opened(c, page); cd != iconv_t(-1)) return Convert(cd, bytes);
  }
  return QString::fromLatin1(bytes);
}

namespace {

uint32_t Little(QByteArrayView bytes, qsizetype at, int size) {
  uint32_t v = 0;
  for (int i = size - 1; i >= 0; --i) v = v << 8 | uint8_t(bytes[at + i]);
  return v;
}

bool WmfMayDrawText(QByteArrayView file) {
  // TEXTOUT, EXTTEXTOUT, CREATEFONTINDIRECT
  constexpr uint32_t kText[] = {0x0521, 0x0A32, 0x02FB};
  qsizetype at = file.size() >= 22 && Little(file, 0, 4) == 0x9AC6CDD7 ? 22 : 0;
  if (file.size() < at + 18 || Little(file, at + 2, 2) != 9) return true;
  for (at += 18; at + 6 <= file.size();) {
    const uint32_t words = Little(file, at, 4), function = Little(file, at + 4, 2);
    if (words < 3 || words > uint32_t(file.size() - at) / 2) return true;
    if (function == 0) return false;  // the end
    for (uint32_t t : kText)
      if (function == t) return true;
    at += qsizetype(words) * 2;
  }
  return true;
}

bool EmfMayDrawText(QByteArrayView file) {
  // GDICOMMENT, EXTCREATEFONTINDIRECTW, EXTTEXTOUTA, EXTTEXTOUTW, POLYTEXTOUTA,
  // POLYTEXTOUTW, SMALLTEXTOUT
  constexpr uint32_t kText[] = {70, 82, 83, 84, 96, 97, 108};
  for (qsizetype at = 0; at + 8 <= file.size();) {
    const uint32_t type = Little(file, at, 4), size = Little(file, at + 4, 4);
    if (size < 8 || size % 4 != 0 || size > uint64_t(file.size() - at)) return true;
    if (type == 14) return false;  // EOF
    for (uint32_t t : kText)
      if (type == t) return true;
    at += qsizetype(size);
  }
  return true;
}

}  // namespace

bool MetafileMayDrawText(QByteArrayView file, bool enhanced) {
  return enhanced ? EmfMayDrawText(file) : WmfMayDrawText(file);
}

}  // namespace lumivane::platform::helper
