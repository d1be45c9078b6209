// 16-bit CMYK TIFFs against their 8-bit twins, which libtiff's RGBA
// interface reads: the same picture for every layout (contiguous or in
// planes, strips or tiles, either byte order, compressed or not), turned by
// the same orientation; and TIFFs that are still refused, in our words.
#include <gtest/gtest.h>

#include <string>

#include "picture_fixtures.h"
#include "platform/imageio/picture_loader.h"

namespace lumivane::platform {
namespace {

namespace fx = lumivane::fixtures;
using Samples = std::vector<std::array<uint16_t, 5>>;

constexpr int kWidth = 21, kHeight = 19;  // tiles of 16 and strips of 3 left over at the edges

// Every pixel its own inks, each sample a 16-bit value up to half a step of
// 8 bits away from the 8-bit value its twin holds (v * 257 - 128 .. + 128),
// so that a reduction that truncates, or reads the wrong byte, shows. Alpha
// runs from clear to opaque: it is not shown, as libtiff does not show it
// for 8-bit CMYK.
Samples Inks() {
  Samples samples;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      std::array<uint16_t, 5> pixel{};
      for (int s = 0; s < 5; ++s) {
        const int eight = (x * 11 + y * 7 + s * 60) % 256;
        const int offset = ((x + y + s) % 3 - 1) * 128;  // -128, 0 or +128
        pixel[size_t(s)] = uint16_t(std::clamp(eight * 257 + offset, 0, 65535));
      }
      samples.push_back(pixel);
    }
  return samples;
}

LoadedPicture Decode(const QByteArray& bytes) { return DecodePicture(bytes, PictureFormat::Tiff); }

TEST(Tiff, SixteenBitCmykShowsAsItsEightBitTwin) {
  const struct {
    const char* what;
    fx::CmykTiffLayout layout;
  } cases[] = {
      {"contiguous strips", {}},
      {"contiguous strips, turned a quarter clockwise", {.orientation = 6}},
      {"contiguous strips, upside down", {.orientation = 3}},
      {"separate planes in strips", {.separatePlanes = true}},
      {"contiguous tiles", {.tiled = true}},
      {"tiles in separate planes, transposed", {.separatePlanes = true, .tiled = true, .orientation = 5}},
      {"with alpha, big-endian", {.alpha = true, .bigEndian = true}},
      {"with alpha, tiled, LZW", {.tiled = true, .alpha = true, .compression = 5}},
      {"deflate, big-endian planes", {.separatePlanes = true, .bigEndian = true, .compression = 8}},
  };
  const Samples inks = Inks();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The twin in the layout libtiff reads 8-bit CMYK in for sure
    // (contiguous strips: in planes it refuses extra samples and tiles).
    const fx::CmykTiffLayout eight{.bits = 8, .alpha = c.layout.alpha, .orientation = c.layout.orientation};
    const LoadedPicture twin = Decode(fx::CmykTiff(kWidth, inks, eight));
    ASSERT_TRUE(twin.ok()) << twin.error.toStdString();
    const LoadedPicture p = Decode(fx::CmykTiff(kWidth, inks, c.layout));
    ASSERT_TRUE(p.ok()) << p.error.toStdString();
    EXPECT_TRUE(p.warning.isEmpty()) << p.warning.toStdString();
    EXPECT_EQ(p.image.size(), c.layout.orientation >= 5 ? QSize(kHeight, kWidth) : QSize(kWidth, kHeight));
    EXPECT_EQ(p.image, twin.image);
    EXPECT_EQ(p.fullSize, twin.fullSize);
  }
}

// The twin is itself right: white paper, full black, and each ink alone.
TEST(Tiff, CmykInksAsLibtiffTurnsThemIntoColour) {
  const Samples inks = {
      {0, 0, 0, 0, 0},     {0, 0, 0, 65535, 0},     {65535, 0, 0, 0, 0},        {0, 65535, 0, 0, 0},
      {0, 0, 65535, 0, 0}, {32896, 0, 0, 32896, 0}, {65535, 65535, 65535, 0, 0}};
  const QRgb expected[] = {qRgb(255, 255, 255), qRgb(0, 0, 0),      qRgb(0, 255, 255), qRgb(255, 0, 255),
                           qRgb(255, 255, 0),   qRgb(63, 127, 127), qRgb(0, 0, 0)};
  for (const int bits : {8, 16}) {
    SCOPED_TRACE(std::to_string(bits) + " bits");
    const LoadedPicture p = Decode(fx::CmykTiff(int(inks.size()), inks, {.bits = bits}));
    ASSERT_TRUE(p.ok()) << p.error.toStdString();
    for (int x = 0; x < int(inks.size()); ++x) EXPECT_EQ(p.image.pixel(x, 0), expected[x]) << "pixel " << x;
  }
}

// A damaged strip: the others are shown, it shows the background, and a
// warning says why.
TEST(Tiff, SixteenBitCmykWithADamagedStrip) {
  QByteArray bytes = fx::CmykTiff(kWidth, Inks(), {.compression = 8});
  // The file starts with its strips' data; the second strip follows the
  // first. Spoil the deflate stream of the first.
  const qsizetype at = bytes.indexOf(QByteArray("\x78", 1), 8);
  ASSERT_GT(at, 0);
  for (int i = 0; i < 16; ++i) bytes[at + i] = char(0xFF);
  LoadOptions options;
  options.background = QColor(1, 2, 3);
  const LoadedPicture p = DecodePicture(bytes, PictureFormat::Tiff, options);
  ASSERT_TRUE(p.ok()) << p.error.toStdString();
  EXPECT_FALSE(p.warning.isEmpty());
  EXPECT_FALSE(p.warning.startsWith(QLatin1String("memory"))) << p.warning.toStdString();
  EXPECT_EQ(p.image.pixel(0, 0), qRgb(1, 2, 3));
  EXPECT_EQ(p.image.pixel(kWidth - 1, 2), qRgb(1, 2, 3));
  EXPECT_NE(p.image.pixel(0, 3), qRgb(1, 2, 3));
}

// The file with the value of `tag` in its first directory (little-endian,
// one SHORT or LONG) set to `value`.
QByteArray WithTag(QByteArray tiff, int tag, uint32_t value) {
  auto u16 = [&](qsizetype at) { return uint8_t(tiff[at]) | uint8_t(tiff[at + 1]) << 8; };
  const qsizetype ifd = qsizetype(u16(4) | u16(6) << 16);
  for (int i = 0; i < u16(ifd); ++i) {
    const qsizetype entry = ifd + 2 + 12 * i;
    if (u16(entry) != tag) continue;
    for (int b = 0; b < (u16(entry + 2) == 3 ? 2 : 4); ++b) tiff[entry + 8 + b] = char(value >> (8 * b));
  }
  return tiff;
}

TEST(Tiff, ARefusedTiffSaysWhyInOurWords) {
  const Samples inks = Inks();
  const struct {
    const char* what;
    QByteArray bytes;
    const char* error;
  } cases[] = {
      {"4-bit CMYK", fx::CmykTiff(kWidth, inks, {.bits = 4}),
       "unsupported TIFF: 4-bit CMYK, 4 samples a pixel"},
      {"16-bit inks other than CMYK", fx::CmykTiff(kWidth, inks, {.inkSet = 2}),
       "unsupported TIFF: 16-bit separated inks other than CMYK, 4 samples a pixel"},
      {"tiles of two million pixels for a small picture",
       WithTag(WithTag(fx::CmykTiff(kWidth, inks, {.tiled = true}), 322, 2048), 323, 1024),
       "damaged TIFF: strips or tiles of 2048 x 1024 pixels"},
      {"not a TIFF at all", QByteArray("II*\0\x08\0\0\0\0\0", 10), ""},
      {"bad magic", QByteArray("IX*\0\x08\0\0\0\0\0", 10), ""},
  };
  for (const auto& c : cases) {
    const LoadedPicture p = Decode(c.bytes);
    EXPECT_FALSE(p.ok()) << c.what;
    EXPECT_TRUE(p.error.startsWith(QLatin1String(c.error))) << c.what << ": " << p.error.toStdString();
    EXPECT_FALSE(p.error.startsWith(QLatin1String("memory:"))) << c.what << ": " << p.error.toStdString();
    EXPECT_FALSE(p.error.contains(QLatin1String("Sorry"))) << c.what << ": " << p.error.toStdString();
  }
}

}  // namespace
}  // namespace lumivane::platform
