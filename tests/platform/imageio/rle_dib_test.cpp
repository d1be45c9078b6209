// Hand-made BI_RLE8 and BI_RLE4 streams and the pixels each must leave.
#include "platform/imageio/rle_dib.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumivane::platform::decoders {
namespace {

// There are four colours, indexes 0 to 3. Any index from 4 up is past the table, as in the case
// that expects 9 and 200 to come out black.
const QRgb kColours[] = {qRgb(0x12, 0x34, 0x56), qRgb(0xFF, 0x80, 0x00), qRgb(0x10, 0xE0, 0xA0),
                         qRgb(0xE0, 0xE0, 0xFF)};

// '0'..'3' a colour of the table, 'k' black, '.' untouched (transparent).
QRgb Expected(char c) { return c == '.' ? 0u : c == 'k' ? 0xFF000000u : kColours[c - '0']; }

// Each stream's pixels, and whether its data ran out before the picture
// ended (its last pixels missing rather than skipped).
TEST(RleDib, EachStreamLeavesItsPixels) {
  // Each case is decoded at the size its rows give. Trace of the first: {4, 1} writes four pixels
  // of colour 1 into the bottom row, and {0, 0} ends the line. {2, 2} {2, 3} then make 2233 in the
  // row above, {0, 0} {4, 0} fill the top row with 0, and {0, 1} ends the bitmap. Top-down, the
  // same stream fills rows from the top.
  const struct {
    const char* what;
    int depth;
    bool topDown;
    std::vector<uint8_t> stream;
    std::vector<std::string> rows;  // top row first; the width is the rows'
    // Expects the decoder to report that the data ended before the picture did. A stream that
    // stops exactly at the last pixel without an end-of-bitmap marker expects false.
    bool cutShort;
  } cases[] = {
      {"RLE8 runs and ends of line, bottom-up",
       8,
       false,
       {4, 1, 0, 0, 2, 2, 2, 3, 0, 0, 4, 0, 0, 1},
       {"0000", "2233", "1111"},
       false},
      {"the same top-down",
       8,
       true,
       {4, 1, 0, 0, 2, 2, 2, 3, 0, 0, 4, 0, 0, 1},
       {"1111", "2233", "0000"},
       false},
      {"RLE8 absolute runs, an odd one padded",
       8,
       false,
       {0, 3, 1, 2, 3, 0, 1, 0, 0, 0, 0, 4, 3, 3, 3, 3, 0, 1},
       {"....", "3333", "1230"},
       false},
      {"a delta skips right and up",
       8,
       false,
       {2, 1, 0, 2, 1, 1, 1, 2, 0, 1},
       {"....", "...2", "11.."},
       false},
      {"a run past the row's end is cut, not wrapped",
       8,
       false,
       {6, 1, 0, 0, 1, 2, 0, 1},
       {"....", "2...", "1111"},
       false},
      {"an absolute run past the row's end is cut",
       8,
       false,
       {0, 6, 1, 1, 1, 1, 2, 2, 0, 0, 1, 3, 0, 1},
       {"....", "3...", "1111"},
       false},
      {"indexes past the table are black", 8, false, {2, 9, 0, 3, 3, 200, 0, 0, 0, 1}, {"kk3k"}, false},
      {"a delta past the last row ends it", 8, false, {0, 2, 0, 5, 2, 1}, {"....", "...."}, false},
      {"a delta past the row's end drops that row's writes",
       8,
       false,
       {0, 2, 9, 0, 2, 1, 0, 0, 1, 2},
       {"2...", "...."},
       true},
      {"an absolute run cut short by the data's end", 8, false, {1, 1, 0, 5, 1, 2}, {"1..."}, true},
      {"a delta cut short by the data's end", 8, false, {1, 1, 0, 2, 1}, {"1..."}, true},
      {"a lone byte", 8, false, {5}, {"...."}, true},
      {"no end of bitmap: the data's end stops it", 8, false, {3, 2}, {"....", "222."}, true},
      {"no end of bitmap after the last row's last pixel", 8, false, {2, 1, 0, 0, 2, 3}, {"33", "11"}, false},
      {"RLE4 runs alternate their two nibbles",
       4,
       false,
       {4, 0x12, 0, 0, 3, 0x30, 0, 1},
       {"303.", "1212"},
       false},
      {"RLE4 absolute runs, padded to a word",
       4,
       false,
       {0, 5, 0x12, 0x30, 0x10, 0, 2, 0x33, 0, 1},
       {"1230133."},
       false},
      {"RLE4 absolute run of whole words",
       4,
       false,
       {0, 3, 0x31, 0x20, 0, 0, 1, 0x20, 0, 1},
       {"2...", "312."},
       false},
      {"RLE4 data ending inside a row", 4, false, {3, 0x12}, {"....", "121."}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QSize size(int(c.rows[0].size()), int(c.rows.size()));
    const QByteArrayView bits(reinterpret_cast<const char*>(c.stream.data()), qsizetype(c.stream.size()));
    // In RLE4 a run alternates its byte's nibbles, high first: {4, 0x12} gives 1 2 1 2 and {3,
    // 0x30} gives 3 0 3.
    const RleDib decoded = DecodeRleDib(bits, size, c.depth, c.topDown, kColours);
    const QImage& image = decoded.image;
    ASSERT_EQ(image.size(), size);
    // ARGB32 lets untouched pixels stay 0, fully transparent, which is what '.' expects.
    ASSERT_EQ(image.format(), QImage::Format_ARGB32);
    EXPECT_EQ(decoded.cutShort, c.cutShort);
    for (int y = 0; y < size.height(); ++y)
      for (int x = 0; x < size.width(); ++x)
        EXPECT_EQ(image.pixel(x, y), Expected(c.rows[size_t(y)][size_t(x)])) << "at " << x << "," << y;
  }
}

// The stream is valid, so each refusal comes from the size or the depth alone: zero width,
// negative height, or 24 bits.
TEST(RleDib, RefusesWhatItCannotDecode) {
  const char stream[] = {2, 1, 0, 1};
  EXPECT_TRUE(DecodeRleDib(stream, QSize(0, 3), 8, false, kColours).image.isNull());
  EXPECT_TRUE(DecodeRleDib(stream, QSize(3, -1), 8, false, kColours).image.isNull());
  EXPECT_TRUE(DecodeRleDib(stream, QSize(3, 3), 24, false, kColours).image.isNull());
}

}  // namespace
}  // namespace lumivane::platform::decoders
