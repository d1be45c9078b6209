// Portable any-map (P1 to P6): bitmaps, grey maps and pixel maps, as text or
// raw bytes, with any maximum value up to 65535. The first comment of the
// header is kept as the picture's description.
#include "platform/imageio/byte_reader.h"
#include "platform/imageio/decoders.h"

namespace lumivane::platform::decoders {
namespace {

// Treats these six characters as blanks; a '#' comment is handled separately by SkipSpace.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Reads header fields and, for P1 to P3, the text pixel values from one position that only moves
// forward. It keeps the first comment met anywhere before that position.
class TextScanner {
 public:
  TextScanner(QByteArrayView data, qsizetype pos) : data_(data), pos_(pos) {}

  // Skips blanks and comments; the first comment seen is kept.
  void SkipSpace() {
    while (pos_ < data_.size()) {
      const char c = data_[pos_];
      if (c == '#') {
        const qsizetype start = ++pos_;
        while (pos_ < data_.size() && data_[pos_] != '\n' && data_[pos_] != '\r') ++pos_;
        // The comment is a view into the input, from just after the '#' to the end of its line.
        // Later comments are skipped and not kept.
        if (!haveComment_) comment_ = data_.sliced(start, pos_ - start), haveComment_ = true;
      } else if (IsSpace(c)) {
        ++pos_;
      } else {
        break;
      }
    }
  }
  // A decimal number; -1 when there is none or it exceeds `limit`.
  qint64 Number(qint64 limit) {
    SkipSpace();
    qint64 v = 0;
    int digits = 0;
    while (pos_ < data_.size() && data_[pos_] >= '0' && data_[pos_] <= '9') {
      // The limit is checked after every digit, so the value stays near the limit and cannot
      // overflow: with limit 65535, "70000" gives -1 at its fifth digit.
      v = v * 10 + (data_[pos_++] - '0');
      if (v > limit) return -1;
      ++digits;
    }
    // With no digit here (a letter, or the end of the data) the result is -1; otherwise the
    // position is left on the first non-digit.
    return digits > 0 ? v : -1;
  }
  // One bit of a P1 map: the digits need no separator.
  int Bit() {
    SkipSpace();
    if (pos_ >= data_.size()) return -1;
    const char c = data_[pos_++];
    // Any character other than '0' or '1' is still consumed, and reported as -1.
    return c == '0' ? 0 : c == '1' ? 1 : -1;
  }
  qsizetype Pos() const { return pos_; }
  void Advance() { ++pos_; }
  bool HaveComment() const { return haveComment_; }
  QByteArrayView Comment() const { return comment_; }

 private:
  QByteArrayView data_;
  qsizetype pos_;
  QByteArrayView comment_;
  bool haveComment_ = false;
};

}  // namespace

void DecodePnm(QByteArrayView data, LoadedPicture& out) {
  if (data.size() < 3 || data[0] != 'P' || data[1] < '1' || data[1] > '6') {
    out.error = QStringLiteral("not a portable any-map file");
    return;
  }
  const int kind = data[1] - '0';
  // Scanning starts just after the two-byte magic.
  TextScanner s(data, 2);
  const qint64 width = s.Number(1 << 20);
  const qint64 height = s.Number(1 << 20);
  const bool bitmap = kind == 1 || kind == 4;
  // Bitmaps have no maximum-value field, so none is read and 1 is used.
  const qint64 maxval = bitmap ? 1 : s.Number(65535);
  // The comment is copied here, so only comments within the header count. Comments skipped later
  // among text pixels are not kept.
  if (s.HaveComment()) out.metadata.pnmComment = MetadataText(s.Comment());
  // A field that failed reads as -1. A maximum of 0 would make level divide by zero.
  if (width < 0 || height < 0 || maxval < 1) {
    out.error = QStringLiteral("damaged portable any-map header");
    return;
  }
  if (!CheckSize(width, height, out)) return;
  // Exactly one blank separates a raw header from its data.
  if (kind >= 4) s.Advance();
  const bool colour = kind == 3 || kind == 6;
  const qint64 samples = width * height * (colour ? 3 : 1);
  // The bytes a whole picture needs. For P4, a 10 x 2 bitmap takes (10+7)/8 = 2 bytes a row, so 4
  // bytes. Raw samples above 255 take two bytes each; text grey and colour samples take at least a
  // digit and a blank.
  const qint64 whole = kind == 4   ? (width + 7) / 8 * height
                       : kind >= 5 ? samples * (maxval > 255 ? 2 : 1)
                       : kind == 1 ? samples
                                   : samples * 2;  // a digit and a blank
  // EnoughData accepts as little as an eighth of that, so a file cut short still gives its first
  // rows.
  if (!EnoughData(data.size() - s.Pos(), whole, out)) return;
  QImage image(int(width), int(height), QImage::Format_RGB32);
  if (image.isNull()) {
    out.error = QStringLiteral("out of memory");
    return;
  }
  // Maps 0..maxval onto 0..255 and clamps samples above maxval: with maxval 1000, a sample of 500
  // gives 500 * 255 / 1000 = 127.
  auto level = [maxval](qint64 v) { return int(std::min(v, maxval) * 255 / maxval); };
  int rows = 0;
  ByteReader raw(data, s.Pos());
  const int sampleBytes = maxval > 255 ? 2 : 1;
  auto rawSample = [&]() -> qint64 { return sampleBytes == 2 ? qint64(raw.U8()) << 8 | raw.U8() : raw.U8(); };
  for (int y = 0; y < height; ++y) {
    auto* px = reinterpret_cast<QRgb*>(image.scanLine(y));
    bool ok = true;
    // In P4 each row starts on a whole byte, most significant bit first, and a set bit is black.
    if (kind == 4) {
      const QByteArrayView line = raw.Bytes((width + 7) / 8);
      ok = !raw.Overrun();
      if (ok)
        for (int x = 0; x < width; ++x) px[x] = (line[x / 8] >> (7 - x % 8)) & 1 ? 0xff000000 : 0xffffffff;
    } else if (kind >= 5) {
      for (int x = 0; x < width; ++x) {
        const int a = level(rawSample());
        if (!colour) {
          px[x] = qRgb(a, a, a);
          continue;
        }
        const int g = level(rawSample());
        px[x] = qRgb(a, g, level(rawSample()));
      }
      // A raw row that ran past the end of the data is dropped whole, though its pixels were
      // already written.
      ok = !raw.Overrun();
    } else {
      // A text row stops at its first missing or malformed value.
      for (int x = 0; x < width && ok; ++x) {
        if (kind == 1) {
          const int bit = s.Bit();
          ok = bit >= 0;
          px[x] = bit == 1 ? 0xff000000 : 0xffffffff;
        } else {
          // Text samples above maxval are accepted up to 2^30 and clamped by level.
          const qint64 a = s.Number(1 << 30);
          const qint64 g = colour ? s.Number(1 << 30) : a;
          const qint64 b = colour ? s.Number(1 << 30) : a;
          ok = a >= 0 && g >= 0 && b >= 0;
          px[x] = qRgb(level(a), level(g), level(b));
        }
      }
    }
    // rows counts only complete rows, and those are all that stay visible.
    if (!ok) break;
    ++rows;
  }
  if (rows == 0) {
    out.error = QStringLiteral("the portable any-map file holds no picture data");
    return;
  }
  out.image = image;
  // MarkMissingRows turns the rows from `rows` on into transparent zeros and sets a warning;
  // Finish later blends them onto the background.
  if (rows < height) MarkMissingRows(out, rows);
}

}  // namespace lumivane::platform::decoders
