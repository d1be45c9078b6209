// Windows metafiles through the loader and its helper process: their own
// size at 96 dpi, the limit on huge ones, and the background where they
// draw nothing.
#include <gtest/gtest.h>

#include <QtEndian>

#include "picture_fixtures.h"
#include "platform/imageio/helper/text_ink.h"
#include "platform/imageio/picture_loader.h"

namespace lumivane::platform {
namespace {

namespace fx = lumivane::fixtures;

// Each block's centre, the blocks drawn at `scale` times their size.
void ExpectScaledBlocks(const QImage& image, int scale, const std::string& what) {
  for (int i = 0; i < 8; ++i) {
    const QPoint centre = QPoint((i % 4) * 8 + 4, (i / 4) * 8 + 4) * scale;
    EXPECT_EQ(image.pixel(centre), fx::kBlockColours[i]) << what << " block " << i;
  }
}

// Pixels darker than not: black ink on the white the loader lays under a
// metafile.
int Inked(const QImage& image) {
  int inked = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) inked += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
  return inked;
}

QByteArray WithoutFrame(QByteArray emf) {
  qToLittleEndian<qint32>(0, emf.data() + 32);  // the frame's right and bottom
  qToLittleEndian<qint32>(0, emf.data() + 36);
  return emf;
}

TEST(Metafiles, DrawnAtTheirOwnSizeAt96Dpi) {
  const QImage blocks = fx::BlockPicture();
  const struct {
    const char* what;
    QByteArray bytes;
    PictureFormat format;
    QSize size;
    int scale;  // of the drawing
  } cases[] = {
      {"WMF, 1440 units per inch", fx::Wmf(blocks), PictureFormat::Wmf, {32, 16}, 1},
      {"WMF, 96 units per inch", fx::Wmf(blocks, 1, 96), PictureFormat::Wmf, {32, 16}, 1},
      {"WMF, 576 units per inch, 12 per pixel", fx::Wmf(blocks, 12, 576), PictureFormat::Wmf, {64, 32}, 2},
      {"EMF, the picture's frame", fx::Emf(blocks), PictureFormat::Emf, {32, 16}, 1},
      // The drawing keeps its place on the reference device; the frame is larger.
      {"EMF, a frame twice as large", fx::Emf(blocks, QSize(1693, 847)), PictureFormat::Emf, {64, 32}, 1},
      {"EMF without a frame: its bounds", WithoutFrame(fx::Emf(blocks)), PictureFormat::Emf, {32, 16}, 1},
  };
  for (const auto& c : cases) {
    const LoadedPicture p = DecodePicture(c.bytes, c.format);
    ASSERT_TRUE(p.ok()) << c.what << ": " << p.error.toStdString();
    EXPECT_EQ(p.format, c.format) << c.what;
    ASSERT_EQ(p.image.size(), c.size) << c.what;
    ExpectScaledBlocks(p.image, c.scale, c.what);
    if (c.size != QSize(32, 16) * c.scale) {  // beyond the drawing: the background
      EXPECT_EQ(p.image.pixel(c.size.width() - 2, c.size.height() - 2), 0xFFFFFFFFu) << c.what;
    }
  }
}

// Without a placeable header the window the records set gives the extent.
TEST(Metafiles, AWmfWithoutPlaceableHeaderKeepsItsShape) {
  const LoadedPicture p = DecodePicture(fx::Wmf(fx::BlockPicture(), 15, 1440, false), PictureFormat::Wmf);
  ASSERT_TRUE(p.ok()) << p.error.toStdString();
  EXPECT_NEAR(double(p.image.width()) / p.image.height(), 2.0, 0.05);
  const QSize size = p.image.size();
  EXPECT_EQ(p.image.pixel(size.width() / 8, size.height() / 4), fx::kBlockColours[0]);
  EXPECT_EQ(p.image.pixel(size.width() * 7 / 8, size.height() * 3 / 4), fx::kBlockColours[7]);
}

// 3,072,000 x 1,536,000 pixels at 96 dpi, drawn at the largest size within
// 64 Mpx that keeps the shape.
TEST(Metafiles, AHugeDeclaredSizeIsDrawnWithinThePictureLimit) {
  const QImage blocks = fx::BlockPicture();
  const struct {
    const char* what;
    QByteArray bytes;
    PictureFormat format;
  } cases[] = {
      {"WMF, a pixel per unit at one unit per inch", fx::Wmf(blocks, 1000, 1), PictureFormat::Wmf},
      {"EMF, a frame of 812.8 km", fx::Emf(blocks, QSize(81280000, 40640000)), PictureFormat::Emf},
  };
  for (const auto& c : cases) {
    const LoadedPicture p = DecodePicture(c.bytes, c.format);
    ASSERT_TRUE(p.ok()) << c.what << ": " << p.error.toStdString();
    EXPECT_EQ(p.image.size(), QSize(11585, 5792)) << c.what;
    EXPECT_LE(qint64(p.image.width()) * p.image.height(), kMaxPicturePixels) << c.what;
  }
}

TEST(Metafiles, UndrawnPartsShowTheBackground) {
  QImage holes = fx::BlockPicture().convertToFormat(QImage::Format_ARGB32);
  for (int y = 8; y < 16; ++y)
    for (int x = 24; x < 32; ++x) holes.setPixel(x, y, 0);  // the last block left out
  LoadOptions options;
  options.background = QColor(0, 0, 200);
  for (const auto& [name, bytes, format] : {std::tuple{"WMF", fx::Wmf(holes), PictureFormat::Wmf},
                                            std::tuple{"EMF", fx::Emf(holes), PictureFormat::Emf}}) {
    const LoadedPicture p = DecodePicture(bytes, format, options);
    ASSERT_TRUE(p.ok()) << name << ": " << p.error.toStdString();
    EXPECT_EQ(p.image.pixel(28, 12), qRgb(0, 0, 200)) << name;
    EXPECT_EQ(p.image.pixel(20, 12), fx::kBlockColours[6]) << name;
  }
}

// Text and JPEG-compressed bitmaps need fonts, code pages and Qt's JPEG
// plugin, which the helper loads before its sandbox: both still draw.
TEST(Metafiles, TextAndJpegBitmapsDrawInsideTheSandbox) {
  QImage red(16, 8, QImage::Format_RGB32);
  red.fill(qRgb(255, 0, 0));
  const QByteArray jpeg = fx::Jpeg(red);
  QByteArray stretchDib(22, '\0');
  qToLittleEndian<quint32>(0x00CC0020, stretchDib.data());  // SRCCOPY, DIB_RGB_COLORS
  for (int i = 0; i < 8; ++i)  // source height, width, y, x; destination height, width, y, x
    qToLittleEndian<quint16>(quint16(QList<int>{8, 16, 0, 0, 8, 16, 0, 0}[i]), stretchDib.data() + 6 + 2 * i);
  QByteArray info(40, '\0');
  qToLittleEndian<quint32>(40, info.data());
  qToLittleEndian<qint32>(16, info.data() + 4);
  qToLittleEndian<qint32>(8, info.data() + 8);
  qToLittleEndian<quint16>(1, info.data() + 12);
  qToLittleEndian<quint32>(4, info.data() + 16);  // BI_JPEG
  qToLittleEndian<quint32>(quint32(jpeg.size()), info.data() + 20);
  const QByteArray bitmap =
      fx::wmf::File({fx::wmf::Record(0x0F43, stretchDib + info + jpeg)}, QRect(0, 0, 16, 8));
  const LoadedPicture drawn = DecodePicture(bitmap, PictureFormat::Wmf);
  ASSERT_TRUE(drawn.ok()) << drawn.error.toStdString();
  const QRgb centre = drawn.image.pixel(8, 4);
  EXPECT_TRUE(qRed(centre) > 240 && qGreen(centre) < 16 && qBlue(centre) < 16) << std::hex << centre;

  const QByteArray text = fx::wmf::File({fx::wmf::Font(-40, 204, "Liberation Sans"), fx::wmf::Select(0),
                                         fx::wmf::TextOut({2, 40}, "\xC6\xC6\xC6")},
                                        QRect(0, 0, 120, 60));
  const LoadedPicture written = DecodePicture(text, PictureFormat::Wmf);
  ASSERT_TRUE(written.ok()) << written.error.toStdString();
  EXPECT_GT(Inked(written.image), 50) << "the Cyrillic letters are drawn";
}

// Hebrew and Vietnamese converters hold a letter back in case a combining
// mark follows it; the sandboxed helper still draws a string's last letter,
// in WMF text and in EMF 8-bit text.
TEST(Metafiles, TheLastLetterOfAStringIsDrawn) {
  const QRect box(0, 0, 240, 60);
  auto wmfText = [&box](int charset, const QByteArray& bytes) {
    const LoadedPicture p =
        DecodePicture(fx::wmf::File({fx::wmf::Font(-30, charset, "Liberation Sans"), fx::wmf::Select(0),
                                     fx::wmf::TextOut({4, 40}, bytes)},
                                    box),
                      PictureFormat::Wmf);
    EXPECT_TRUE(p.ok()) << p.error.toStdString();
    return p.image;
  };
  auto emfText = [&box](int charset, const QByteArray& textOut) {
    const LoadedPicture p =
        DecodePicture(fx::emf::File({fx::emf::Font(1, -30, charset, QStringLiteral("Liberation Sans")),
                                     fx::emf::Record(37, {1}), textOut},
                                    box.size()),
                      PictureFormat::Emf);
    EXPECT_TRUE(p.ok()) << p.error.toStdString();
    return p.image;
  };
  EXPECT_EQ(wmfText(163, "ban"), wmfText(0, "ban")) << "Vietnamese, in WMF";
  EXPECT_GT(Inked(wmfText(177, "\xED")), 40) << "a Hebrew letter alone, in WMF";
  const struct {
    const char* what;
    int charset;
    QByteArray bytes;
    const char* text;  // UTF-8
  } strings[] = {
      {"Hebrew", 177, "\xF9\xEC\xE5\xED", "שלום"},
      {"Vietnamese", 163, "Xin ch\xE0o ban", "Xin chào ban"},
  };
  for (const auto& s : strings)
    EXPECT_EQ(emfText(s.charset, fx::emf::TextOut({4, 10}, s.bytes)),
              emfText(s.charset, fx::emf::TextOut({4, 10}, QString::fromUtf8(s.text))))
        << s.what << ", in EMF 8-bit text as in UTF-16";
}

// Bold lines of a script no bold face has draw the regular line's letters
// made heavier, inside the sandbox (the faces that have them are opened
// there), small or large: Gujarati from FreeSerif's regular face, Bengali
// from FreeSans's.
TEST(Metafiles, BoldLettersOfAScriptWithoutABoldFaceDrawInsideTheSandbox) {
  const struct {
    const char* what;
    int pixels;
    const char* text;  // UTF-8
  } cases[] = {
      {"Gujarati", 24, "ગુજરાતી ભાષા"},
      {"large Bengali", 80, "বাংলা"},
  };
  for (const auto& c : cases) {
    auto line = [&c](int weight) {
      const QSize page(c.pixels * 8, c.pixels * 2);
      const LoadedPicture p =
          DecodePicture(fx::emf::File({fx::emf::Font(1, -c.pixels, 1, QStringLiteral("FreeSans"), weight),
                                       fx::emf::Record(37, {1}),
                                       fx::emf::TextOut({4, c.pixels / 4}, QString::fromUtf8(c.text))},
                                      page),
                        PictureFormat::Emf);
      EXPECT_TRUE(p.ok()) << p.error.toStdString();
      return helper::InkOf(p.image);
    };
    helper::ExpectSameLettersHeavier(line(700), line(400), true, c.what);
  }
}

}  // namespace
}  // namespace lumivane::platform
