// Bitmaps of packed 16- and 32-bit pixels: every field scaled exactly to
// 0..255, against values worked out here (round(v * 255 / max)), for the
// layouts writers use, both row orders, files cut short and masks that
// cannot be. The fixtures are written by hand (fx::BitFieldBmp), a few
// hundred bytes each. Run-length compressed bitmaps: the pixels a stream
// skips are transparent, whatever the memory under the picture held.
#include <gtest/gtest.h>
#include <malloc.h>

#include <QTemporaryDir>
#include <bit>
#include <cmath>
#include <string>

#include "picture_fixtures.h"
#include "platform/imageio/decoders.h"
#include "platform/imageio/picture_loader.h"

namespace lumivane::platform {
namespace {

namespace fx = lumivane::fixtures;
using Masks = std::array<uint32_t, 4>;  // red, green, blue, alpha

constexpr int kBiRgb = 0, kBitFields = 3, kAlphaBitFields = 6;
constexpr Masks k555 = {0x7C00, 0x03E0, 0x001F, 0};
constexpr Masks k565 = {0xF800, 0x07E0, 0x001F, 0};
constexpr Masks k4444 = {0x0F00, 0x00F0, 0x000F, 0xF000};
constexpr Masks k8888 = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};

// A field's value v of `mask` as 0..255, in floating point: no value of a
// field 2^n - 1 wide falls on a half, so rounding is never in doubt.
int Expected(uint32_t v, uint32_t mask) {
  const uint32_t max = mask >> std::countr_zero(mask);
  return int(std::lround(v * 255.0 / max));
}

// One picture's packed pixels and what each must show: pixel 0 has every
// field at full scale, pixel 1 every field at zero, the rest values in
// between that differ from field to field.
struct Picture {
  std::vector<uint32_t> packed;
  std::vector<QRgb> shown;
};
Picture Make(const Masks& masks, int count) {
  Picture p;
  for (int i = 0; i < count; ++i) {
    uint32_t packed = 0;
    int channel[4] = {0, 0, 0, 255};
    for (int c = 0; c < 4; ++c) {
      if (masks[c] == 0) continue;
      const int shift = std::countr_zero(masks[c]);
      const uint32_t max = masks[c] >> shift;
      const uint32_t v = i == 0 ? max : i == 1 ? 0 : uint32_t((i * 37u + c * 11u) % (uint64_t(max) + 1));
      packed |= v << shift;
      channel[c] = Expected(v, masks[c]);
    }
    p.packed.push_back(packed);
    p.shown.push_back(qRgba(channel[0], channel[1], channel[2], channel[3]));
  }
  return p;
}

LoadedPicture Decode(const QByteArray& bytes) {
  LoadedPicture out;
  decoders::DecodeBmp(bytes, out);
  return out;
}

TEST(Bmp, EveryFieldScaledExactly) {
  const struct {
    const char* what;
    int bits, compression, header;
    Masks masks;
    bool topDown;
  } cases[] = {
      {"555 as BI_RGB gives it, bottom-up", 16, kBiRgb, 40, k555, false},
      {"555 as BI_RGB, top-down, in a V5 header", 16, kBiRgb, 124, k555, true},
      {"555 by BI_BITFIELDS", 16, kBitFields, 40, k555, false},
      {"565 by BI_BITFIELDS", 16, kBitFields, 40, k565, false},
      {"565 top-down, masks in a V2 header", 16, kBitFields, 52, k565, true},
      {"4444 with alpha in a V5 header", 16, kBitFields, 124, k4444, false},
      {"4444 by BI_ALPHABITFIELDS, top-down", 16, kAlphaBitFields, 40, k4444, true},
      {"1555 in a V3 header", 16, kBitFields, 56, {0x7C00, 0x03E0, 0x001F, 0x8000}, false},
      {"8888 with alpha in a V4 header", 32, kBitFields, 108, k8888, false},
      {"8888 without alpha, three masks, top-down", 32, kBitFields, 40, {0xFF0000, 0xFF00, 0xFF, 0}, true},
      {"8888 blue first by BI_ALPHABITFIELDS",
       32,
       kAlphaBitFields,
       40,
       {0xFF, 0xFF00, 0xFF0000, 0xFF000000},
       false},
      {"10-10-10-2 in a V5 header", 32, kBitFields, 124, {0x3FF00000, 0xFFC00, 0x3FF, 0xC0000000}, false},
      {"a 20-bit green field", 32, kBitFields, 40, {0x0F, 0xFFFFF0, 0xF000000, 0}, false},
  };
  // Three pixels a row: 16-bit rows are padded from 6 bytes to 8.
  constexpr int kWidth = 3, kHeight = 5;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Picture picture = Make(c.masks, kWidth * kHeight);
    const LoadedPicture p =
        Decode(fx::BitFieldBmp(kWidth, c.bits, c.compression, c.header, c.masks, picture.packed, c.topDown));
    ASSERT_TRUE(p.ok()) << p.error.toStdString();
    EXPECT_TRUE(p.warning.isEmpty()) << p.warning.toStdString();
    ASSERT_EQ(p.image.size(), QSize(kWidth, kHeight));
    EXPECT_EQ(p.image.hasAlphaChannel(), c.masks[3] != 0);
    for (int i = 0; i < kWidth * kHeight; ++i)
      EXPECT_EQ(p.image.pixel(i % kWidth, i / kWidth), picture.shown[i])
          << "pixel " << i << std::hex << " packed " << picture.packed[i];
  }
}

// Through the loader, by both names: full scale stays full scale once the
// picture is flattened, on black as on white.
TEST(Bmp, WhiteIsWhiteByEitherName) {
  QTemporaryDir dir;
  for (const auto& [layout, masks] :
       {std::pair{"555", k555}, std::pair{"565", k565}, std::pair{"4444", k4444}}) {
    // White, then opaque black.
    const QByteArray bytes = fx::BitFieldBmp(2, 16, kBitFields, 124, masks, {0xFFFF, masks[3]});
    for (const char* name : {"white.bmp", "white.dib"})
      for (const QColor background : {QColor(Qt::black), QColor(Qt::white)}) {
        SCOPED_TRACE(std::string(layout) + " " + name + " on " + background.name().toStdString());
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        LoadOptions options;
        options.background = background;
        const LoadedPicture p = LoadPicture(f.fileName(), options);
        ASSERT_TRUE(p.ok()) << p.error.toStdString();
        EXPECT_EQ(p.format, PictureFormat::Bmp);
        EXPECT_EQ(p.image.pixel(0, 0), qRgb(255, 255, 255));
        EXPECT_EQ(p.image.pixel(1, 0), qRgb(0, 0, 0));
      }
  }
}

// Writers that declare an alpha field and leave it zero mean an opaque
// picture; one real transparent pixel makes the field count.
TEST(Bmp, AnAlphaFieldLeftAtZeroIsOpaque) {
  const std::vector<uint32_t> unset = {0x00102030, 0x00FFFFFF};
  const LoadedPicture p = Decode(fx::BitFieldBmp(2, 32, kBitFields, 124, k8888, unset));
  ASSERT_TRUE(p.ok()) << p.error.toStdString();
  EXPECT_FALSE(p.image.hasAlphaChannel());
  EXPECT_EQ(p.image.pixel(0, 0), qRgb(0x10, 0x20, 0x30));
  EXPECT_EQ(p.image.pixel(1, 0), qRgb(255, 255, 255));
  const LoadedPicture some = Decode(fx::BitFieldBmp(2, 32, kBitFields, 124, k8888, {0x00102030, 0x01FFFFFF}));
  ASSERT_TRUE(some.ok());
  EXPECT_EQ(some.image.pixel(0, 0), qRgba(0x10, 0x20, 0x30, 0));
  EXPECT_EQ(some.image.pixel(1, 0), qRgba(255, 255, 255, 1));
}

// A file that ends early shows the rows it holds; the rest are transparent
// (the background) with a warning. Bottom-up files lose their top rows.
TEST(Bmp, RowsMissingAtTheEnd) {
  constexpr int kWidth = 3, kHeight = 8;
  const Picture picture = Make(k565, kWidth * kHeight);
  const struct {
    const char* what;
    bool topDown;
    int cut;       // bytes kept of the pixel data (8 a row)
    int rowsKept;  // whole rows in it
  } cases[] = {
      {"bottom-up, five rows", false, 40, 5},
      {"bottom-up, five and a half rows", false, 44, 5},
      {"top-down, three rows", true, 24, 3},
      {"top-down, one row and a pixel", true, 10, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QByteArray whole = fx::BitFieldBmp(kWidth, 16, kBitFields, 40, k565, picture.packed, c.topDown);
    const LoadedPicture p = Decode(whole.left(whole.size() - kHeight * 8 + c.cut));
    ASSERT_TRUE(p.ok()) << p.error.toStdString();
    EXPECT_FALSE(p.warning.isEmpty());
    ASSERT_EQ(p.image.size(), QSize(kWidth, kHeight));
    for (int y = 0; y < kHeight; ++y) {
      const bool kept = c.topDown ? y < c.rowsKept : y >= kHeight - c.rowsKept;
      for (int x = 0; x < kWidth; ++x)
        EXPECT_EQ(p.image.pixel(x, y), kept ? picture.shown[y * kWidth + x] : 0u) << x << "," << y;
    }
  }
}

TEST(Bmp, DamagedFilesAreRefusedWithAReason) {
  const std::vector<uint32_t> four = {0xFFFF, 0, 0x1234, 0x8421};
  auto bmp = [&](int bits, Masks masks, int header = 124) {
    return fx::BitFieldBmp(2, bits, kBitFields, header, masks, four);
  };
  auto withField = [](QByteArray b, int at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = char(v >> (8 * i));
    return b;
  };
  const QByteArray good = bmp(16, k565);
  const struct {
    const char* what;
    QByteArray bytes;
    const char* error;
  } cases[] = {
      {"red mask with a gap", bmp(16, {0xD800, 0x07E0, 0x001F, 0}), "bit fields"},
      {"red and green share a bit", bmp(16, {0xF800, 0x0FE0, 0x001F, 0}), "bit fields"},
      {"alpha over blue", bmp(32, {0xFF0000, 0xFF00, 0xFF, 0xFF}), "bit fields"},
      {"red beyond 16 bits", bmp(16, {0x1F0000, 0x07E0, 0x001F, 0}), "bit fields"},
      {"alpha beyond 16 bits", bmp(16, {0xF800, 0x07E0, 0x001F, 0xF0000}), "bit fields"},
      {"no colour at all", bmp(16, {0, 0, 0, 0xF000}), "bit fields"},
      {"the header ends inside the masks", bmp(16, k565, 40).left(14 + 40 + 6), "ends inside its header"},
      {"no width", withField(good, 18, 0), "no pixels"},
      {"no height", withField(good, 22, 0), "no pixels"},
      {"a negative width", withField(good, 18, uint32_t(-2)), "no pixels"},
      {"too wide", withField(good, 18, 70000), "too large"},
      {"too tall, top-down", withField(good, 22, uint32_t(-70000)), "too large"},
      {"the lowest height", withField(good, 22, 0x80000000u), "too large"},
      {"24 bits, too tall, top-down", withField(fx::Bmp(fx::BlockPicture()), 22, uint32_t(-70000)),
       "too large"},
      {"pixels past the end", withField(good, 10, 5000), "small part"},
      {"most rows missing", withField(withField(good, 22, 400), 18, 400), "small part"},
  };
  for (const auto& c : cases) {
    const LoadedPicture p = Decode(c.bytes);
    EXPECT_FALSE(p.ok()) << c.what;
    EXPECT_TRUE(p.error.contains(QLatin1String(c.error))) << c.what << ": " << p.error.toStdString();
  }
  // Pixels said to start inside the headers start right after them.
  const LoadedPicture early = Decode(withField(good, 10, 0));
  ASSERT_TRUE(early.ok()) << early.error.toStdString();
  EXPECT_EQ(early.image, Decode(good).image);
}

QByteArray RleBmp(int width, int height, int depth, const std::vector<QRgb>& colours,
                  const std::vector<uint8_t>& stream, int headerSize = 40) {
  const QByteArray bytes(reinterpret_cast<const char*>(stream.data()), qsizetype(stream.size()));
  return fx::RunLengthBmp(width, height, depth, colours, bytes, headerSize);
}

// A whole colour table of colours told apart by red, so that an index
// left from whatever memory held shows as a colour of its own.
std::vector<QRgb> DistinctColours(int depth) {
  std::vector<QRgb> colours;
  for (int i = 0; i < 1 << depth; ++i) colours.push_back(qRgb(i, 255 - i, (i * 37) & 0xFF));
  return colours;
}

// Decoded twice, over freshly allocated memory filled with two different
// bytes (glibc's MALLOC_PERTURB_, set here through mallopt).
std::pair<LoadedPicture, LoadedPicture> DecodeOverTwoFillings(const QByteArray& bytes) {
  std::pair<LoadedPicture, LoadedPicture> both;
  mallopt(M_PERTURB, 0x55);
  both.first = Decode(bytes);
  mallopt(M_PERTURB, 0xAA);
  both.second = Decode(bytes);
  mallopt(M_PERTURB, 0);
  return both;
}

TEST(Bmp, PixelsARunLengthStreamSkipsAreTransparent) {
  const struct {
    const char* what;
    int depth;
    bool topDown;
    std::vector<uint8_t> stream;
    // Top row first: an index of the colour table in hex, '.' transparent.
    std::vector<std::string> rows;
    bool cutShort;
  } cases[] = {
      {"RLE8: a delta right and up, then the end of the bitmap",
       8,
       false,
       {2, 1, 0, 2, 1, 1, 1, 0xC, 0, 1},
       {"....", "...c", "11.."},
       false},
      {"RLE4: the same", 4, false, {2, 0x11, 0, 2, 1, 1, 1, 0xCC, 0, 1}, {"....", "...c", "11.."}, false},
      {"RLE8: ends of line halfway, an absolute run",
       8,
       false,
       {1, 3, 0, 0, 0, 3, 4, 5, 6, 0, 0, 0, 0, 1},
       {"....", "456.", "3..."},
       false},
      {"RLE4: ends of line halfway, an absolute run",
       4,
       false,
       {1, 0x33, 0, 0, 0, 3, 0x45, 0x60, 0, 0, 0, 1},
       {"....", "456.", "3..."},
       false},
      {"RLE8 top-down: the end of the bitmap in the first row",
       8,
       true,
       {2, 0xF, 0, 1},
       {"ff..", "....", "...."},
       false},
      {"RLE4: the data ends in the second row",
       4,
       false,
       {4, 0x12, 0, 0, 2, 0x34},
       {"....", "34..", "1212"},
       true},
      {"RLE8: the data ends after a delta", 8, false, {1, 0xE, 0, 2, 2, 0}, {"....", "....", "e..."}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<QRgb> colours = DistinctColours(c.depth);
    const QByteArray bytes = RleBmp(4, c.topDown ? -3 : 3, c.depth, colours, c.stream);
    const auto [first, second] = DecodeOverTwoFillings(bytes);
    ASSERT_TRUE(first.ok()) << first.error.toStdString();
    ASSERT_TRUE(second.ok()) << second.error.toStdString();
    EXPECT_EQ(first.image, second.image);
    EXPECT_EQ(first.warning.isEmpty(), !c.cutShort) << first.warning.toStdString();
    ASSERT_EQ(first.image.size(), QSize(4, 3));
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x) {
        const char index = c.rows[size_t(y)][size_t(x)];
        const QRgb expected =
            index == '.' ? 0u : colours[size_t(std::stoi(std::string(1, index), nullptr, 16))];
        EXPECT_EQ(first.image.pixel(x, y), expected) << "at " << x << "," << y;
      }
  }
}

// As a slide shows it: skipped pixels show the background, and a picture
// without skips is whole. An OS/2 2.x header holds run lengths the same way.
TEST(Bmp, RunLengthPicturesThroughTheLoader) {
  const std::vector<QRgb> colours = DistinctColours(8);
  LoadOptions options;
  options.background = QColor(10, 20, 30);
  const LoadedPicture skipped =
      DecodePicture(RleBmp(3, 1, 8, colours, {1, 7, 0, 1}), PictureFormat::Bmp, options);
  ASSERT_TRUE(skipped.ok()) << skipped.error.toStdString();
  EXPECT_EQ(skipped.image.pixel(0, 0), colours[7]);
  EXPECT_EQ(skipped.image.pixel(1, 0), qRgb(10, 20, 30));
  EXPECT_EQ(skipped.image.pixel(2, 0), qRgb(10, 20, 30));
  for (const int header : {40, 64, 124}) {
    SCOPED_TRACE(header);
    const LoadedPicture os2 =
        DecodePicture(RleBmp(3, 2, 4, DistinctColours(4), {3, 0x9A, 0, 0, 3, 0x21, 0, 1}, header),
                      PictureFormat::Bmp, options);
    ASSERT_TRUE(os2.ok()) << os2.error.toStdString();
    EXPECT_TRUE(os2.warning.isEmpty());
    const QRgb nine = DistinctColours(4)[9], ten = DistinctColours(4)[10];
    const QRgb one = DistinctColours(4)[1], two = DistinctColours(4)[2];
    EXPECT_EQ(os2.image.pixel(0, 0), two);
    EXPECT_EQ(os2.image.pixel(1, 0), one);
    EXPECT_EQ(os2.image.pixel(2, 0), two);
    EXPECT_EQ(os2.image.pixel(0, 1), nine);
    EXPECT_EQ(os2.image.pixel(1, 1), ten);
    EXPECT_EQ(os2.image.pixel(2, 1), nine);
  }
}

TEST(Bmp, DamagedRunLengthFilesAreRefusedWithAReason) {
  const std::vector<QRgb> colours = DistinctColours(4);
  const QByteArray good = RleBmp(4, 2, 4, colours, {4, 0x12, 0, 1});
  auto withField = [](QByteArray b, int at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = char(v >> (8 * i));
    return b;
  };
  const struct {
    const char* what;
    QByteArray bytes;
    const char* error;
  } cases[] = {
      {"RLE4 of 8-bit pixels", withField(good, 28, 8 | 2u << 16), "run-length"},  // depth, then compression
      {"RLE8 of 4-bit pixels", withField(good, 30, 1), "run-length"},
      {"the colour table cut", good.left(14 + 40 + 10), "ends inside its header"},
      {"no pixel data", good.left(14 + 40 + 16 * 4), "no picture data"},
      {"a lone byte of pixel data", good.left(14 + 40 + 16 * 4 + 1), "no picture data"},
      {"too wide", withField(good, 18, 70000), "too large"},
      {"no height", withField(good, 22, 0), "no pixels"},
  };
  for (const auto& c : cases) {
    const LoadedPicture p = Decode(c.bytes);
    EXPECT_FALSE(p.ok()) << c.what;
    EXPECT_TRUE(p.error.contains(QLatin1String(c.error))) << c.what << ": " << p.error.toStdString();
  }
}

}  // namespace
}  // namespace lumivane::platform
