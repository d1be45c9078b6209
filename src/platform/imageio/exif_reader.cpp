// EXIF and IPTC through exiv2, on blocks the decoders have already found, so
// exiv2 never walks a whole file.
#include <QStringDecoder>
#include <exiv2/exiv2.hpp>

#include "platform/core/text_file.h"
#include "platform/imageio/decoders.h"

namespace lumivane::platform::decoders {
namespace {

// Sets exiv2's log level to mute once per process, through a function-local static whose
// initialiser runs a single time even when several threads call this together; each parse calls it
// first so damaged blocks raise no exiv2 log output.
void MuteExiv2() {
  static const bool muted = [] {
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    return true;
  }();
  (void)muted;
}

// Returns the datum's raw bytes in the block's byte order; a size of zero or above 1 MiB (1 << 20
// bytes) gives an empty array, which Ucs2Text turns into an empty title.
QByteArray CopyBytes(const Exiv2::Exifdatum& d, Exiv2::ByteOrder order) {
  const long size = d.size();
  if (size <= 0 || size > 1 << 20) return {};
  QByteArray bytes(size, '\0');
  d.copy(reinterpret_cast<Exiv2::byte*>(bytes.data()), order);
  return bytes;
}

// XPTitle is UCS-2 little-endian whatever the block's byte order.
QString Ucs2Text(const QByteArray& bytes) {
  QString text;
  // Reads whole byte pairs only, so a trailing odd byte is dropped: 5 bytes give at most two
  // characters.
  for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
    // Low byte first: the pair 0x41 0x00 gives 'A'.
    const char16_t c = static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (c == 0) break;
    text.append(QChar(c));
  }
  return text.trimmed();
}

}  // namespace

QString MetadataText(QByteArrayView bytes) {
  const qsizetype nul = bytes.indexOf('\0');
  // The cut comes before decoding, so "abc\0xyz" yields "abc" and padding after a terminator never
  // reaches the text.
  if (nul >= 0) bytes = bytes.first(nul);
  return DecodeText(bytes.toByteArray()).trimmed();
}

void ReadExif(QByteArrayView block, PictureMetadata& meta) {
  // Fewer than 8 bytes cannot hold a TIFF header (byte order, magic number and first directory
  // offset), so nothing is parsed.
  if (block.size() < 8) return;
  MuteExiv2();
  try {
    Exiv2::ExifData exif;
    // The returned byte order is kept because CopyBytes needs it to copy the title.
    const Exiv2::ByteOrder order = Exiv2::ExifParser::decode(
        exif, reinterpret_cast<const Exiv2::byte*>(block.data()), static_cast<uint32_t>(block.size()));
    const auto orientation = exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
    if (orientation != exif.end() && orientation->count() > 0) {
      const long value = orientation->toLong();
      // A value outside 1..8 leaves exifOrientation as it was, so Upright is never handed an
      // unknown code from here.
      if (value >= 1 && value <= 8) meta.exifOrientation = static_cast<int>(value);
    }
    const auto title = exif.findKey(Exiv2::ExifKey("Exif.Image.XPTitle"));
    // A title that is present but empty or oversized still overwrites exifXPTitle with an empty
    // string.
    if (title != exif.end()) meta.exifXPTitle = Ucs2Text(CopyBytes(*title, order));
  } catch (...) {
    // A damaged EXIF block leaves the fields empty; the picture still loads.
  }
}

void ReadIptcFromPhotoshop(QByteArrayView resources, PictureMetadata& meta) {
  if (resources.isEmpty()) return;
  MuteExiv2();
  try {
    const Exiv2::byte* record = nullptr;
    uint32_t sizeHeader = 0;
    uint32_t sizeData = 0;
    // A nonzero result means no IPTC resource was located, and the caption is left untouched.
    if (Exiv2::Photoshop::locateIptcIrb(reinterpret_cast<const Exiv2::byte*>(resources.data()),
                                        static_cast<long>(resources.size()), &record, &sizeHeader,
                                        &sizeData) != 0)
      return;
    const auto* end = reinterpret_cast<const Exiv2::byte*>(resources.data()) + resources.size();
    // The record's header and data must lie inside the resources before the parser reads them; the
    // subtraction cannot wrap because record + sizeHeader <= end is tested first.
    if (record == nullptr || record + sizeHeader > end || sizeData > size_t(end - record - sizeHeader))
      return;
    Exiv2::IptcData iptc;
    if (Exiv2::IptcParser::decode(iptc, record + sizeHeader, sizeData) != 0) return;
    const auto caption = iptc.findKey(Exiv2::IptcKey("Iptc.Application2.Caption"));
    if (caption == iptc.end()) return;
    QByteArray bytes(caption->size(), '\0');
    caption->copy(reinterpret_cast<Exiv2::byte*>(bytes.data()), Exiv2::bigEndian);
    // Record 1:90 "ESC % G" declares UTF-8; otherwise the text is taken as
    // UTF-8 when valid, else as the Windows code page.
    const auto charset = iptc.findKey(Exiv2::IptcKey("Iptc.Envelope.CharacterSet"));
    // Only the exact escape sequence counts; any other declared character set falls back to
    // MetadataText's guess.
    const bool utf8 = charset != iptc.end() && charset->toString() == "\x1b%G";
    meta.iptcCaption = utf8 ? QString::fromUtf8(bytes).trimmed() : MetadataText(bytes);
  } catch (...) {
  }
}

}  // namespace lumivane::platform::decoders
