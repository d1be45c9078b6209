// The picture helper's decoders run in-process, where the sanitizer build
// sees how they use memory: pictures of many rows, and damaged files they
// refuse before or after the libraries read them.
#include "platform/imageio/helper/helper_decoders.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QtEndian>
#include <cstring>

#include "picture_fixtures.h"
#include "platform/imageio/helper/draw_clock.h"
#include "platform/imageio/helper/windows_text.h"

namespace lumivane::platform::helper {
namespace {

namespace fx = lumivane::fixtures;

// The block picture three times larger: several rows of JPEG XR's 16-pixel
// macroblocks, so a decode runs to its end.
TEST(HelperDecoders, EachDrawsItsPictureAtItsSize) {
  const QImage big = fx::BlockPicture().scaled(96, 48);
  QImage holes = big.convertToFormat(QImage::Format_ARGB32);
  holes.setPixel(0, 0, 0);
  const struct {
    const char* what;
    Decoded decoded;
  } cases[] = {
      {"WMF", RenderWmf(fx::Wmf(fx::BlockPicture(), 45))},
      {"EMF", RenderEmf(fx::Emf(big))},
      {"JPEG XR", DecodeJpegXr(fx::JpegXr(big))},
      {"JPEG XR with alpha", DecodeJpegXr(fx::JpegXr(holes))},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(c.decoded.ok()) << c.what << ": " << c.decoded.error.toStdString();
    ASSERT_EQ(c.decoded.image.size(), QSize(96, 48)) << c.what;
    for (int i = 0; i < 8; ++i)
      EXPECT_EQ(c.decoded.image.pixel((i % 4) * 24 + 12, (i / 4) * 24 + 12), fx::kBlockColours[i])
          << c.what << " block " << i;
  }
  EXPECT_EQ(qAlpha(cases[3].decoded.image.pixel(0, 0)), 0);
}

// An A4 page at 96 dpi with one bitmap record drawing a run-length
// compressed DIB of 8 x 4 pixels; the stream skips two pixels with a delta
// and the end of a line with an end of line, which stay transparent.
TEST(HelperDecoders, EmfBitmapRecordsDrawRunLengthDibs) {
  const std::vector<QRgb> colours = {qRgb(0x12, 0x34, 0x56), qRgb(0xFF, 0x80, 0x00), qRgb(0x10, 0xE0, 0xA0),
                                     qRgb(0xE0, 0xE0, 0xFF)};
  const char* const rows[] = {"0000..11", "2222....", "01230123", "33333333"};  // top first
  auto bytes = [](std::initializer_list<int> values) {
    QByteArray b;
    for (int v : values) b.append(char(v));
    return b;
  };
  // Line by line from the bottom; an end of line follows each, the end of
  // the bitmap the last.
  const QByteArray rle8[] = {bytes({8, 3}), bytes({0, 8, 0, 1, 2, 3, 0, 1, 2, 3}), bytes({4, 2}),
                             bytes({4, 0, 0, 2, 2, 0, 2, 1})};
  const QByteArray rle4[] = {bytes({8, 0x33}), bytes({0, 8, 0x01, 0x23, 0x01, 0x23}), bytes({4, 0x22}),
                             bytes({4, 0x00, 0, 2, 2, 0, 2, 0x11})};
  auto stream = [&bytes](const QByteArray(&lines)[4], bool topDown) {
    QByteArray s;
    for (int i = 0; i < 4; ++i) s += lines[topDown ? 3 - i : i] + bytes({0, i == 3 ? 1 : 0});
    return s;
  };
  const QSize page(794, 1123);
  const struct {
    const char* what;
    uint32_t record;
    int depth;
    bool topDown;
    QRect target;
  } cases[] = {
      {"STRETCHDIBITS of RLE8", 81, 8, false, QRect(100, 200, 400, 200)},
      {"STRETCHBLT of RLE4", 77, 4, false, QRect(50, 600, 240, 120)},
      {"BITBLT of a top-down RLE8", 76, 8, true, QRect(700, 1000, 8, 4)},
      {"SETDIBITSTODEVICE of RLE4", 80, 4, false, QRect(20, 30, 8, 4)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QByteArray bits = stream(c.depth == 8 ? rle8 : rle4, c.topDown);
    const QByteArray info =
        fx::DibInfo(8, c.topDown ? -4 : 4, c.depth, c.depth == 8 ? 1 : 2, colours, uint32_t(bits.size()));
    const QByteArray file = fx::EmfBitmap(page, c.record, c.target, info, bits);
    EXPECT_LT(file.size(), 400);
    const Decoded d = RenderEmf(file);
    ASSERT_TRUE(d.ok()) << d.error.toStdString();
    ASSERT_EQ(d.image.size(), page);
    const double cell = c.target.width() / 8.0;
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 8; ++x) {
        const char want = rows[y][x];
        const QPoint at(c.target.x() + int((x + 0.5) * cell), c.target.y() + int((y + 0.5) * cell));
        // Qt draws the stretched bitmap smoothly: near its neighbours'.
        const QRgb got = d.image.pixel(at);
        if (want == '.') {
          EXPECT_LE(qAlpha(got), 4) << x << "," << y;
          continue;
        }
        const QRgb expected = colours[size_t(want - '0')];
        EXPECT_LE(
            std::max({std::abs(qRed(got) - qRed(expected)), std::abs(qGreen(got) - qGreen(expected)),
                      std::abs(qBlue(got) - qBlue(expected)), std::abs(qAlpha(got) - qAlpha(expected))}),
            8)
            << x << "," << y << ": " << std::hex << got << " for " << expected;
      }
    EXPECT_EQ(d.image.pixel(c.target.topLeft() - QPoint(2, 2)), 0u);  // the page around it is not drawn
  }
}

// Pixel formats jxrlib's converter has no 8-bit route for, converted by
// ours, and one that must be refused by name.
TEST(HelperDecoders, JpegXrFormatsConvertedHere) {
  auto bytes = [](std::initializer_list<int> values, int width = 1) {
    QByteArray b;
    for (int v : values) {
      b.append(char(v & 0xFF));
      if (width == 2) b.append(char(v >> 8));
    }
    return b;
  };
  const QRgb white = 0xFFFFFFFF, black = 0xFF000000;
  const struct {
    const char* what;
    int format;
    QSize size;
    QByteArray rows;
    std::vector<QRgb> pixels;  // row by row
  } cases[] = {
      {"32bppCMYK",
       0x1C,
       QSize(5, 1),
       bytes({0, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 255, 0, 255, 255, 0, 0, 0, 102, 51}),
       {white, qRgb(0, 255, 255), black, qRgb(255, 0, 0), qRgb(204, 204, 122)}},
      {"64bppCMYK",
       0x1F,
       QSize(2, 1),
       bytes({0, 0, 0, 0, 0xFFFF, 0, 0, 0x3333}, 2),
       {white, qRgb(0, 204, 204)}},
      {"80bppCMYKA",
       0x2D,
       QSize(2, 1),
       bytes({0, 0, 0, 0, 0xFFFF, 0xFFFF, 0, 0, 0, 0x8080}, 2),
       {white, qRgba(0, 255, 255, 128)}},
      {"BlackWhite", 0x05, QSize(10, 2), bytes({0xA0, 0x40, 0x00, 0x00}), {white, black, white, black,
                                                                           black, black, black, black,
                                                                           black, white, black, black,
                                                                           black, black, black, black,
                                                                           black, black, black, black}},
      {"32bppPBGRA", 0x10, QSize(2, 1), bytes({0, 0, 0, 0, 50, 100, 0, 128}), {0u, qRgba(0, 199, 100, 128)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QByteArray file = fx::JpegXrPixels(c.format, c.size, c.rows);
    ASSERT_FALSE(file.isEmpty());
    const Decoded d = DecodeJpegXr(file);
    ASSERT_TRUE(d.ok()) << d.error.toStdString();
    ASSERT_EQ(d.image.size(), c.size);
    for (int i = 0; i < int(c.pixels.size()); ++i) {
      const QRgb got = d.image.pixel(i % c.size.width(), i / c.size.width()), want = c.pixels[size_t(i)];
      if (qAlpha(want) == 0)
        EXPECT_EQ(qAlpha(got), 0) << i;
      else
        EXPECT_EQ(got, want) << i << ": " << std::hex << got;
    }
  }
  const Decoded channels = DecodeJpegXr(fx::JpegXrPixels(0x20, QSize(2, 1), bytes({1, 2, 3, 4, 5, 6})));
  EXPECT_FALSE(channels.ok());
  EXPECT_TRUE(channels.error.contains(QLatin1String("3 channels without colours")))
      << channels.error.toStdString();
}

// Tall enough for several of the decoder's bands, the last a part of one.
TEST(HelperDecoders, JpegXrBandsJoinWithoutSeams) {
  QImage picture(2000, 300, QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      picture.setPixel(x, y, qRgb(y & 0xFF, x & 0xFF, (x + y) / 16 & 0xFF));
  const Decoded d = DecodeJpegXr(fx::JpegXr(picture));
  ASSERT_TRUE(d.ok()) << d.error.toStdString();
  for (int y = 0; y < picture.height(); ++y)
    for (int x : {0, 999, 1999}) ASSERT_EQ(d.image.pixel(x, y), picture.pixel(x, y)) << x << "," << y;
}

QByteArray Regression(const char* name) {
  QFile f(QStringLiteral(LUMIVANE_SOURCE_DIR "/tests/fuzz/regressions/") + QLatin1String(name));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
  return f.readAll().mid(1);  // after the loader's format byte
}

TEST(HelperDecoders, DamagedFilesAreRefusedWithAReason) {
  const QImage blocks = fx::BlockPicture();
  const struct {
    const char* what;
    Decoded decoded;
    const char* error;
  } cases[] = {
      {"WMF cut short", RenderWmf(fx::Wmf(blocks).left(40)), "ends early"},
      {"EMF cut short", RenderEmf(fx::Emf(blocks).left(200)), "damaged EMF file"},
      {"EMF description without a length", RenderEmf(Regression("emf-description-offset-without-length")),
       "damaged EMF file"},
      {"EMF description past its record", RenderEmf(Regression("emf-description-past-its-record")),
       "damaged EMF file"},
      {"JPEG XR orientation past eight", DecodeJpegXr(Regression("jpegxr-orientation-past-eight")),
       "not a JPEG XR file"},
      {"JPEG XR data failing part way", DecodeJpegXr(Regression("jpegxr-contexts-left-by-a-failed-decode")),
       "damaged JPEG XR picture data"},
      {"JPEG XR alpha plane failing after the colours ended",
       DecodeJpegXr(fx::HostileFile("jxr-alpha-fails-after-the-colours-end.jxr")),
       "damaged JPEG XR picture data"},
      {"JPEG XR directory entry of no type", DecodeJpegXr(fx::HostileFile("jxr-double-term.jxr")),
       "not a JPEG XR file"},
      {"JPEG XR description of no characters", DecodeJpegXr(fx::HostileFile("jxr-empty-ascii-tag.jxr")),
       "not a JPEG XR file, or a damaged one"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(c.decoded.ok()) << c.what;
    EXPECT_TRUE(c.decoded.error.contains(QLatin1String(c.error)))
        << c.what << ": " << c.decoded.error.toStdString();
  }
}

// A JPEG XR whose resolution entry (which no decode needs) is replaced by
// a text entry: `tag`, `count` characters of `text` (beside the entry when
// longer than four, at the file's end).
QByteArray WithTextEntry(QByteArray file, uint16_t tag, uint32_t count, const QByteArray& text) {
  const uint32_t directory = qFromLittleEndian<quint32>(file.constData() + 4);
  const int entries = qFromLittleEndian<quint16>(file.constData() + directory);
  for (int i = 0; i < entries; ++i) {
    char* entry = file.data() + directory + 2 + 12 * i;
    if (qFromLittleEndian<quint16>(entry) != 0xBC82) continue;
    qToLittleEndian<quint16>(tag, entry);
    qToLittleEndian<quint16>(2, entry + 2);  // ASCII
    qToLittleEndian<quint32>(count, entry + 4);
    if (text.size() <= 4) {
      std::memcpy(entry + 8, QByteArray(text).leftJustified(4, '\0').constData(), 4);
    } else {
      qToLittleEndian<quint32>(uint32_t(file.size()), entry + 8);
      file += text;
    }
    return file;
  }
  return {};
}

// jxrlib asserts on text without its closing zero, the empty included: such
// a file is refused before jxrlib sees it, whatever the entry names, and
// text that ends as it should is read.
TEST(HelperDecoders, JpegXrTextMustEndWithItsZero) {
  const QByteArray good = fx::JpegXr(fx::BlockPicture());
  struct Case {
    const char* what;
    uint16_t tag;
    uint32_t count;
    QByteArray text;
    bool picture;
  };
  const Case cases[] = {
      {"an empty description", 0x010E, 0, {}, false},
      {"an empty maker", 0x010F, 0, {}, false},
      {"an empty model", 0x0110, 0, {}, false},
      {"an empty software", 0x0131, 0, {}, false},
      {"an empty date", 0x0132, 0, {}, false},
      {"an empty artist", 0x013B, 0, {}, false},
      {"an empty copyright", 0x8298, 0, {}, false},
      {"a letter without its zero", 0x010F, 1, "a", false},
      {"four letters without a zero", 0x010F, 4, "abcd", false},
      {"six letters beside the entry without a zero", 0x0131, 6, "abcdef", false},
      {"only the zero", 0x010F, 1, QByteArray(1, '\0'), true},
      {"a letter and its zero", 0x0110, 2, QByteArray("a", 2), true},
      {"five letters and their zero beside the entry", 0x0131, 6, QByteArray("hello", 6), true},
  };
  for (const Case& c : cases) {
    const QByteArray file = WithTextEntry(good, c.tag, c.count, c.text);
    ASSERT_FALSE(file.isEmpty()) << c.what;
    const Decoded d = DecodeJpegXr(file);
    EXPECT_EQ(d.ok(), c.picture) << c.what << ": " << d.error.toStdString();
    if (!c.picture) {
      EXPECT_EQ(d.error, QStringLiteral("not a JPEG XR file, or a damaged one")) << c.what;
    }
  }
}

// Once the drawing's processor time is up, either player stops at its next
// record and the picture is refused, never shown in part; with time left,
// the same file draws.
TEST(HelperDecoders, PlayersStopOnceTheDrawingTimeIsUp) {
  const QImage blocks = fx::BlockPicture();
  struct Case {
    const char* what;
    QByteArray file;
    Decoded (*render)(QByteArrayView, const ScaleRule&);
  };
  const Case cases[] = {
      {"WMF", fx::Wmf(blocks), RenderWmf},
      {"WMF without placeable header (measured first)", fx::Wmf(blocks, 15, 1440, false), RenderWmf},
      {"EMF", fx::Emf(blocks), RenderEmf},
  };
  for (const Case& c : cases) {
    SetDrawTimeUp(true);
    const Decoded stopped = c.render(c.file, {});
    SetDrawTimeUp(false);
    EXPECT_FALSE(stopped.ok()) << c.what;
    EXPECT_EQ(stopped.error, QStringLiteral("the drawing is too costly to show")) << c.what;
    const Decoded drawn = c.render(c.file, {});
    EXPECT_TRUE(drawn.ok()) << c.what << ": " << drawn.error.toStdString();
  }
}

// The helper sets fonts up before its sandbox only for files that may draw
// text: a file whose records cannot be walked counts as one that may.
TEST(HelperDecoders, TextRecordsAreFoundWithoutParsingTheFile) {
  const QByteArray blockEmf = fx::Emf(fx::BlockPicture());
  auto emfWith = [&](uint32_t type) {
    QByteArray record(8, '\0');
    qToLittleEndian<quint32>(type, record.data());
    qToLittleEndian<quint32>(8, record.data() + 4);
    return QByteArray(blockEmf).insert(blockEmf.size() - 20, record);  // before EOF
  };
  const QByteArray text = fx::wmf::File({fx::wmf::TextOut({1, 1}, "a")}, QRect(0, 0, 10, 10));
  struct Case {
    const char* what;
    QByteArray file;
    bool enhanced, text;
  };
  const Case cases[] = {
      {"WMF of rectangles", fx::Wmf(fx::BlockPicture()), false, false},
      {"WMF without placeable header", fx::Wmf(fx::BlockPicture(), 15, 1440, false), false, false},
      {"WMF with TEXTOUT", text, false, true},
      {"WMF with a font", fx::wmf::File({fx::wmf::Font(-20, 0)}, QRect(0, 0, 10, 10)), false, true},
      {"WMF cut short", fx::Wmf(fx::BlockPicture()).chopped(9), false, true},
      {"WMF with a record of no size", fx::wmf::File({QByteArray(6, '\0')}, QRect(0, 0, 10, 10)), false,
       true},
      {"EMF of rectangles", blockEmf, true, false},
      {"EMF with EXTTEXTOUTW", emfWith(84), true, true},
      {"EMF with SMALLTEXTOUT", emfWith(108), true, true},
      {"EMF with a comment", emfWith(70), true, true},
      {"EMF with a font", emfWith(82), true, true},
      {"EMF cut short", blockEmf.chopped(22), true, true},
      {"nothing", {}, true, true},
  };
  for (const Case& c : cases) EXPECT_EQ(MetafileMayDrawText(c.file, c.enhanced), c.text) << c.what;
}

}  // namespace
}  // namespace lumivane::platform::helper
