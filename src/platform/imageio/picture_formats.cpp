/*
 * Maps file names to picture formats by their extension, and a file's first bytes to a format by
 * its signature. One table, kExtensions, serves both FormatFromFileName and KnownExtensions, so
 * the extensions listed and the extensions matched are always the same set. DetectFormat tries its
 * signatures in a fixed order, strong ones before weak ones, and returns the first match. Nothing
 * here keeps state between calls.
 */
#include "platform/imageio/picture_formats.h"

#include <QFileInfo>
#include <cstring>

namespace lumivane::platform {
namespace {

// The extension is lower case, has no dot and is at most five characters, because
// FormatFromFileName compares it with strcmp against a folded five-character buffer.
struct ExtensionEntry {
  const char* extension;
  PictureFormat format;
};

// Several extensions may share one format. KnownExtensions lists them in this order. An entry
// longer than five characters or holding an upper-case letter could never be matched.
constexpr ExtensionEntry kExtensions[] = {
    {"jpg", PictureFormat::Jpeg},     {"jpeg", PictureFormat::Jpeg},    {"jpe", PictureFormat::Jpeg},
    {"png", PictureFormat::Png},      {"bmp", PictureFormat::Bmp},      {"dib", PictureFormat::Bmp},
    {"rle", PictureFormat::Bmp},      {"gif", PictureFormat::Gif},      {"tif", PictureFormat::Tiff},
    {"tiff", PictureFormat::Tiff},    {"fax", PictureFormat::Fax},      {"g3n", PictureFormat::Fax},
    {"g3f", PictureFormat::Fax},      {"pcx", PictureFormat::Pcx},      {"ico", PictureFormat::Ico},
    {"cur", PictureFormat::Ico},      {"tga", PictureFormat::Tga},      {"targa", PictureFormat::Tga},
    {"vda", PictureFormat::Tga},      {"icb", PictureFormat::Tga},      {"vst", PictureFormat::Tga},
    {"pix", PictureFormat::Tga},      {"pxm", PictureFormat::Pnm},      {"ppm", PictureFormat::Pnm},
    {"pgm", PictureFormat::Pnm},      {"pbm", PictureFormat::Pnm},      {"jp2", PictureFormat::Jpeg2000},
    {"j2k", PictureFormat::Jpeg2000}, {"jpc", PictureFormat::Jpeg2000}, {"j2c", PictureFormat::Jpeg2000},
    {"webp", PictureFormat::WebP},    {"heic", PictureFormat::Heif},    {"heif", PictureFormat::Heif},
    {"heics", PictureFormat::Heif},   {"heifs", PictureFormat::Heif},   {"avcs", PictureFormat::Heif},
    {"wmf", PictureFormat::Wmf},      {"emf", PictureFormat::Emf},      {"wdp", PictureFormat::JpegXr},
    {"jxr", PictureFormat::JpegXr},   {"hdp", PictureFormat::JpegXr},   {"dds", PictureFormat::Dds},
};

// The length is given explicitly because some signatures contain zero bytes, where a string length
// would stop early. A head shorter than the signature never matches.
bool StartsWith(QByteArrayView head, const char* magic, qsizetype length) {
  return head.size() >= length && std::memcmp(head.data(), magic, length) == 0;
}

// Past the end of the head this gives 0, so byte checks on a short head compare against zero
// instead of reading beyond the data.
unsigned char At(QByteArrayView head, qsizetype i) {
  return i < head.size() ? static_cast<unsigned char>(head[i]) : 0;
}

bool IsHeifBrand(QByteArrayView brand) {
  // avci and avcs (AVC-coded) are claimed too, so such a file gets the HEIF
  // reader's clear refusal rather than another reader's confusion.
  static const char* const kBrands[] = {"heic", "heix", "hevc", "hevx", "heim",
                                        "heis", "mif1", "msf1", "avci", "avcs"};
  // Brands are compared on exactly four bytes, the width of the ftyp brand field.
  for (const char* b : kBrands)
    if (brand == QByteArrayView(b, 4)) return true;
  return false;
}

}  // namespace

// Unknown, and any value no case names, falls through to "unknown".
QString FormatName(PictureFormat format) {
  switch (format) {
    case PictureFormat::Jpeg:
      return QStringLiteral("JPEG");
    case PictureFormat::Png:
      return QStringLiteral("PNG");
    case PictureFormat::Bmp:
      return QStringLiteral("BMP");
    case PictureFormat::Gif:
      return QStringLiteral("GIF");
    case PictureFormat::Tiff:
      return QStringLiteral("TIFF");
    case PictureFormat::Fax:
      return QStringLiteral("FAX");
    case PictureFormat::Pcx:
      return QStringLiteral("PCX");
    case PictureFormat::Ico:
      return QStringLiteral("ICO");
    case PictureFormat::Tga:
      return QStringLiteral("TGA");
    case PictureFormat::Pnm:
      return QStringLiteral("PNM");
    case PictureFormat::Jpeg2000:
      return QStringLiteral("JPEG2000");
    case PictureFormat::WebP:
      return QStringLiteral("WEBP");
    case PictureFormat::Heif:
      return QStringLiteral("HEIF");
    case PictureFormat::Wmf:
      return QStringLiteral("WMF");
    case PictureFormat::Emf:
      return QStringLiteral("EMF");
    case PictureFormat::JpegXr:
      return QStringLiteral("JPEGXR");
    case PictureFormat::Dds:
      return QStringLiteral("DDS");
    case PictureFormat::Unknown:
      break;
  }
  return QStringLiteral("unknown");
}

PictureFormat FormatFromFileName(const QString& fileName) {
  // Called for every file of a folder scan: no file-system object here.
  const qsizetype slash = fileName.lastIndexOf(u'/');
  // Only '/' counts as a separator. The dot must come after it and be followed by something:
  // "a.d/file" and "name." give Unknown, while ".png" gives Png.
  const qsizetype dot = fileName.lastIndexOf(u'.');
  if (dot < 0 || dot < slash || dot + 1 >= fileName.size()) return PictureFormat::Unknown;
  // Every extension is at most five ASCII letters or digits.
  const qsizetype length = fileName.size() - dot - 1;
  // Anything longer than any table entry is refused before copying, for example "x.jpegxx".
  if (length > 5) return PictureFormat::Unknown;
  // Six zeroed bytes hold at most five characters and always keep a terminator for strcmp.
  char lower[6] = {};
  for (qsizetype i = 0; i < length; ++i) {
    const char16_t c = fileName.at(dot + 1 + i).unicode();
    // A non-ASCII character cannot belong to any table entry.
    if (c >= 0x80) return PictureFormat::Unknown;
    // Only A to Z are folded, so "JPG" becomes "jpg". Digits and other ASCII characters pass
    // unchanged.
    lower[i] = static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
  }
  // A linear scan over the table; the first entry equal to the buffer gives the format.
  for (const auto& e : kExtensions)
    if (std::strcmp(lower, e.extension) == 0) return e.format;
  return PictureFormat::Unknown;
}

bool IsKnownFormat(const QString& fileName) { return FormatFromFileName(fileName) != PictureFormat::Unknown; }

QStringList KnownExtensions() {
  QStringList list;
  for (const auto& e : kExtensions) list.append(QString::fromLatin1(e.extension));
  return list;
}

// Every strong signature is tested before any weak one, so a file that also looks like PNM, ICO, a
// bare WMF or PCX is still named by its strong signature.
DetectedFormat DetectFormat(QByteArrayView head) {
  using F = PictureFormat;
  if (StartsWith(head, "\xFF\xD8\xFF", 3)) return {F::Jpeg, true};
  if (StartsWith(head, "\x89PNG\r\n\x1A\n", 8)) return {F::Png, true};
  if (StartsWith(head, "GIF87a", 6) || StartsWith(head, "GIF89a", 6)) return {F::Gif, true};
  if (StartsWith(head, "II*\0", 4) || StartsWith(head, "MM\0*", 4)) return {F::Tiff, true};
  // The size check makes sure that bytes 8 to 11 exist before they are sliced.
  if (StartsWith(head, "RIFF", 4) && head.size() >= 12 && head.sliced(8, 4) == QByteArrayView("WEBP", 4))
    return {F::WebP, true};
  // The box type is read at offset 4 and its brand at offset 8. The brand alone decides between
  // HEIF and any other ftyp-based file.
  if (head.size() >= 12 && head.sliced(4, 4) == QByteArrayView("ftyp", 4) && IsHeifBrand(head.sliced(8, 4)))
    return {F::Heif, true};
  if (StartsWith(head, "\0\0\0\x0CjP  \r\n\x87\n", 12) || StartsWith(head, "\xFF\x4F\xFF\x51", 4))
    return {F::Jpeg2000, true};
  if (StartsWith(head, "\xD7\xCD\xC6\x9A", 4)) return {F::Wmf, true};  // placeable header
  // Needs 44 bytes: a record type of 1 at the start and the signature at offset 40.
  if (head.size() >= 44 && StartsWith(head, "\x01\0\0\0", 4) &&
      head.sliced(40, 4) == QByteArrayView(" EMF", 4))
    return {F::Emf, true};
  if (StartsWith(head, "II\xBC\x01", 4)) return {F::JpegXr, true};
  if (StartsWith(head, "DDS \x7C\0\0\0", 8)) return {F::Dds, true};
  if (StartsWith(head, "BM", 2) && head.size() >= 18) {
    // The info header size separates a bitmap from text that starts with "BM".
    const unsigned size = At(head, 14) | At(head, 15) << 8 | At(head, 16) << 16 | At(head, 17) << 24;
    if (size == 12 || size == 16 || size == 40 || size == 52 || size == 56 || size == 64 || size == 108 ||
        size == 124)
      return {F::Bmp, true};
  }
  // Weak: "P" and a digit from 1 to 6, then whitespace or a comment sign.
  if (head.size() >= 3 && At(head, 0) == 'P' && At(head, 1) >= '1' && At(head, 1) <= '6' &&
      (At(head, 2) == ' ' || At(head, 2) == '\t' || At(head, 2) == '\r' || At(head, 2) == '\n' ||
       At(head, 2) == '#'))
    return {F::Pnm, false};
  // Weak: two zero bytes, a type of 1 or 2, a zero byte, then a nonzero little-endian image count.
  if (head.size() >= 6 && At(head, 0) == 0 && At(head, 1) == 0 && (At(head, 2) == 1 || At(head, 2) == 2) &&
      At(head, 3) == 0 && (At(head, 4) | At(head, 5)) != 0)
    return {F::Ico, false};
  // A bare metafile header: memory or disk type, 9 words long, version 1 or 3.
  if (head.size() >= 18 && (At(head, 0) == 1 || At(head, 0) == 2) && At(head, 1) == 0 && At(head, 2) == 9 &&
      At(head, 3) == 0 && (At(head, 5) == 1 || At(head, 5) == 3) && At(head, 4) == 0)
    return {F::Wmf, false};
  // Mirrors the checks DecodePcx makes on the first byte, the encoding and the bits per plane, and
  // demands the full 128-byte header.
  if (head.size() >= 128 && At(head, 0) == 0x0A && At(head, 1) <= 5 && At(head, 2) <= 1 &&
      (At(head, 3) == 1 || At(head, 3) == 2 || At(head, 3) == 4 || At(head, 3) == 8))
    return {F::Pcx, false};
  // No match gives Unknown, with strong false.
  return {};
}

}  // namespace lumivane::platform
