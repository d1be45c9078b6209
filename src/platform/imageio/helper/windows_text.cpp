// Code pages through glibc's iconv: Qt's own converters know only the
// Unicode encodings and Latin-1.
#include "platform/imageio/helper/windows_text.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace lumivane::platform::helper {
namespace {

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

}  // namespace

QString DecodeCharsetText(QByteArrayView bytes, int charset, const QString& face) {
  if (charset == 2)  // SYMBOL_CHARSET
    return SymbolText(bytes, face.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0);
  iconv_t cd = iconv_open("UTF-16LE", CodePage(charset));
  if (cd == iconv_t(-1)) cd = iconv_open("UTF-16LE", "CP1252");
  if (cd == iconv_t(-1)) return QString::fromLatin1(bytes);
  std::vector<char16_t> out(size_t(bytes.size()) + 1);
  QString text;
  char* in = const_cast<char*>(bytes.data());  // iconv's signature; it does not write
  size_t inLeft = size_t(bytes.size());
  while (inLeft > 0) {
    char* to = reinterpret_cast<char*>(out.data());
    size_t toLeft = out.size() * sizeof(char16_t);
    const size_t done = iconv(cd, &in, &inLeft, &to, &toLeft);
    text.append(reinterpret_cast<const QChar*>(out.data()),
                qsizetype((out.size() * sizeof(char16_t) - toLeft) / sizeof(char16_t)));
    if (done != size_t(-1)) break;
    if (errno == E2BIG) continue;
    // A byte the code page lacks, or a character cut off at the end.
    text.append(QChar::ReplacementCharacter);
    ++in, --inLeft;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(cd);
  return text;
}

}  // namespace lumivane::platform::helper
