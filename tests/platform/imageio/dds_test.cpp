// DirectDraw surfaces through the loader: each layout, alpha, odd sizes and
// the layouts it refuses by name.
#include <gtest/gtest.h>

#include <QtEndian>

#include "picture_fixtures.h"
#include "platform/imageio/picture_loader.h"

namespace lumivane::platform {
namespace {

namespace fx = lumivane::fixtures;
using fx::DdsKind;

// Every layout, alone and as the first face of a cube map with mip levels:
// the loader shows the largest level of the first face, exactly (the block
// colours are all exact in 5:6:5).
TEST(Dds, EveryLayoutShowsTheLargestLevelOfTheFirstFace) {
  // The test reads this picture as 32 x 16, made of eight 8 x 8 blocks in four columns and two
  // rows, with block i coloured fx::kBlockColours[i].
  const QImage blocks = fx::BlockPicture();
  const struct {
    const char* what;
    DdsKind kind;
  } kinds[] = {
      {"RGB 24", DdsKind::Rgb24},      {"BGRA 32", DdsKind::Bgra32}, {"luminance 8", DdsKind::Luminance8},
      {"DXT1", DdsKind::Dxt1},         {"DXT3", DdsKind::Dxt3},      {"DXT5", DdsKind::Dxt5},
      {"DX10 RGBA", DdsKind::Dx10Rgba}};
  for (const auto& k : kinds)
    for (const bool cube : {false, true}) {
      const std::string what = std::string(k.what) + (cube ? " cube map" : "");
      const LoadedPicture p = DecodePicture(fx::Dds(blocks, k.kind, cube), PictureFormat::Dds);
      ASSERT_TRUE(p.ok()) << what << ": " << p.error.toStdString();
      ASSERT_EQ(p.image.size(), QSize(32, 16)) << what;
      for (int i = 0; i < 8; ++i) {
        const QRgb colour = fx::kBlockColours[i];
        const int grey = qGray(colour);
        // Luminance files keep only qGray of each colour, so red, green and blue all equal that
        // grey. Every other layout in the list must give the colour back unchanged.
        const QRgb expected = k.kind == DdsKind::Luminance8 || k.kind == DdsKind::Bc4 ? qRgb(grey, grey, grey)
                              : k.kind == DdsKind::Bc5 ? qRgb(qRed(colour), qGreen(colour), 0)
                                                       : colour;
        // Block i sits at column i % 4 and row i / 4. For i = 5 this samples (12, 12), the block's
        // middle, and then (15, 15), its last pixel, so a colour that bleeds across a block edge
        // fails.
        EXPECT_EQ(p.image.pixel((i % 4) * 8 + 4, (i / 4) * 8 + 4), expected) << what << " block " << i;
        EXPECT_EQ(p.image.pixel((i % 4) * 8 + 7, (i / 4) * 8 + 7), expected) << what << " corner " << i;
      }
    }
}

// A 6 x 5 picture: partly used blocks at the right and bottom edges.
TEST(Dds, AlphaAndSizesThatAreNoMultipleOfFour) {
  // At 6 x 5, the second column of 4 x 4 blocks is only two pixels wide and the second row of
  // blocks is one pixel high, so the loader must crop the partly used blocks.
  QImage picture(6, 5, QImage::Format_ARGB32);
  picture.fill(qRgba(255, 0, 0, 255));
  for (int y = 0; y < 5; ++y) picture.setPixel(5, y, qRgba(0, 255, 0, 0));  // last column transparent
  picture.setPixel(0, 4, qRgba(0, 0, 255, 255));
  LoadOptions options;
  // Blue 200 matches no colour in the picture, so finding it on a transparent pixel proves the
  // pixel was blended onto the background.
  options.background = QColor(0, 0, 200);
  for (const DdsKind kind :
       {DdsKind::Bgra32, DdsKind::Dxt1, DdsKind::Dxt3, DdsKind::Dxt5, DdsKind::Dx10Rgba}) {
    const LoadedPicture p = DecodePicture(fx::Dds(picture, kind), PictureFormat::Dds, options);
    ASSERT_TRUE(p.ok()) << int(kind) << ": " << p.error.toStdString();
    ASSERT_EQ(p.image.size(), QSize(6, 5)) << int(kind);
    EXPECT_EQ(p.image.pixel(0, 0), qRgb(255, 0, 0)) << int(kind);
    EXPECT_EQ(p.image.pixel(0, 4), qRgb(0, 0, 255)) << int(kind);
    EXPECT_EQ(p.image.pixel(5, 2), qRgb(0, 0, 200)) << int(kind) << ": transparent shows the background";
  }
}

TEST(Dds, LayoutsItCannotDrawAreNamed) {
  const QByteArray dxt1 = fx::Dds(fx::BlockPicture(), DdsKind::Dxt1);
  QByteArray unknownCode = dxt1;
  // Offset 84 is the pixel format's four-character code: 4 bytes of magic, then 80 bytes into the
  // header.
  unknownCode.replace(84, 4, "ABCD");
  QByteArray floatFormat = fx::Dds(fx::BlockPicture(), DdsKind::Dx10Rgba);
  qToLittleEndian<quint32>(2, floatFormat.data() + 128);  // R32G32B32A32_FLOAT
  QByteArray yuv = fx::Dds(fx::BlockPicture(), DdsKind::Rgb24);
  // Offset 80 holds the pixel-format flags, and 0x200 on its own is the YUV flag.
  qToLittleEndian<quint32>(0x200, yuv.data() + 80);
  QByteArray huge = dxt1;
  // Offset 12 is the height, and 100000 rows must be refused by size.
  qToLittleEndian<quint32>(100000, huge.data() + 12);
  // The magic and header together run to byte 128, so 100 bytes cut the header short. Each
  // expected error only needs to appear somewhere in the loader's message.
  const struct {
    const char* what;
    QByteArray bytes;
    const char* error;
  } cases[] = {
      {"unknown compression", unknownCode, "unsupported DDS compression \"ABCD\""},
      {"floating point", floatFormat, "DXGI format 2"},
      {"YUV", yuv, "unsupported DDS pixel format"},
      {"too large", huge, "too large"},
      {"a header cut short", dxt1.left(100), "not a DDS file"},
  };
  for (const auto& c : cases) {
    const LoadedPicture p = DecodePicture(c.bytes, PictureFormat::Dds);
    EXPECT_FALSE(p.ok()) << c.what;
    EXPECT_TRUE(p.error.contains(QLatin1String(c.error))) << c.what << ": " << p.error.toStdString();
  }
}

}  // namespace
}  // namespace lumivane::platform
