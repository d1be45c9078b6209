/*
 * Tests for the picture loader's two entry points. LoadPicture reads a path; DecodePicture takes
 * bytes and an explicit PictureFormat. The tests check that every known extension decodes, that
 * colour, transparency, orientation, metadata and scale come out right, and that damaged, hostile,
 * oversized or changing inputs end in an error rather than a crash. Fixtures are built in memory
 * by the `fx` builders and, where a path is needed, written into a QTemporaryDir through Write.
 * The metafile tests construct a StandInHelper before loading and read its Runs() count to see how
 * often the out-of-process helper was started. The last two tests run only when real sample
 * pictures exist on the machine.
 */
#include "platform/imageio/picture_loader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <functional>
#include <set>
#include <thread>

#include "picture_fixtures.h"
#include "support/stand_in_helper.h"

namespace lumivane::platform {
namespace {

namespace fx = lumivane::fixtures;

// Each of these four builders starts from a default JpegExtras and sets exactly one field: an EXIF
// orientation, progressive coding, an XP title, or an IPTC caption with its charset flag. A case
// can then ask for one extra without spelling out the rest.
fx::JpegExtras Oriented(int o) {
  fx::JpegExtras e;
  e.orientation = o;
  return e;
}
fx::JpegExtras Progressive() {
  fx::JpegExtras e;
  e.progressive = true;
  return e;
}
fx::JpegExtras Titled(const QString& title) {
  fx::JpegExtras e;
  e.xpTitle = title;
  return e;
}
// `utf8` marks whether the caption bytes are to be read as UTF-8. MetadataOfEachKind feeds a
// Latin-1 byte with it false and expects the same character back as in a UTF-8 QString.
fx::JpegExtras Iptc(const QByteArray& caption, bool utf8) {
  fx::JpegExtras e;
  e.iptcCaption = caption;
  e.iptcUtf8 = utf8;
  return e;
}

// Built at compile time from LUMIVANE_TESTDATA_DIR. The two real-picture tests skip themselves
// when this folder does not exist.
const QString kRealData = QStringLiteral(LUMIVANE_TESTDATA_DIR "/real");

// Writes the bytes under `name` in the temporary folder and returns the full path. The QFile is
// closed when it goes out of scope at return, so the bytes are on disk before the caller loads the
// path. A failed open is a non-fatal expectation, so the test goes on and the later load fails.
QString Write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
  const QString path = dir.filePath(name);
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
  return path;
}

// The largest absolute difference over red, green and blue; alpha is ignored. For example,
// (255,0,0) against (250,3,0) gives max(5,3,0) = 5.
int Distance(QRgb a, QRgb b) {
  return std::max(
      {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// The centre of each 8x8 block has the block's colour, within `tolerance`.
void ExpectBlocks(const QImage& image, int tolerance, const std::string& what) {
  // ASSERT in a void helper returns from the helper only. Every caller passes a picture that must
  // be the 32 x 16 block layout.
  ASSERT_EQ(image.size(), QSize(32, 16)) << what;
  for (int i = 0; i < 8; ++i) {
    // Block i sits in column i % 4 and row i / 4 of 8-pixel blocks, and its centre is 4 pixels in.
    // For example, i = 5 samples (12, 12).
    const QRgb got = image.pixel((i % 4) * 8 + 4, (i / 4) * 8 + 4);
    EXPECT_LE(Distance(got, fx::kBlockColours[i]), tolerance)
        << what << " block " << i << " got " << std::hex << got;
  }
}

// One row per file extension. `bytes` is a generator, so each fixture is encoded only when its
// case runs. Aliases such as jpe, icb, vst and pix share one lambda.
struct FormatCase {
  const char* extension;
  std::function<QByteArray()> bytes;
  PictureFormat format;
  int tolerance;  // -1: a bi-level picture, checked column by column
};

// Must list exactly the set returned by KnownExtensions, since EveryExtensionDecodesItsFixture
// compares the two sets. A new extension therefore needs a row here.
std::vector<FormatCase> EveryExtension() {
  const QImage blocks = fx::BlockPicture();
  const QImage bw = fx::BiLevelPicture(40, 6);
  const QImage faxPage = fx::BiLevelPicture(1728, 6);  // a fax line is 1728 pixels
  // Captured by value, so the returned lambdas stay valid after this function's locals are gone.
  auto jpeg = [blocks] { return fx::Jpeg(blocks); };
  auto tga = [blocks] { return fx::Tga(blocks, "id", true); };
  auto j2k = [blocks] { return fx::Jpeg2000(blocks, false); };
  auto fax = [faxPage] { return fx::FaxG3(faxPage, false); };
  // Lossy JPEG gets a tolerance of 40. The HEIF-family fixtures are encoded from the block picture
  // doubled to 64 x 32 and allowed 48 after being scaled back to 32 x 16. The -1 rows are fax and
  // PGM/PBM pictures, which are checked column by column instead.
  return {
      {"jpg", jpeg, PictureFormat::Jpeg, 40},
      {"jpeg", [blocks] { return fx::Jpeg(blocks, Progressive()); }, PictureFormat::Jpeg, 40},
      {"jpe", jpeg, PictureFormat::Jpeg, 40},
      {"png", [blocks] { return fx::Png(blocks); }, PictureFormat::Png, 0},
      {"bmp", [blocks] { return fx::Bmp(blocks); }, PictureFormat::Bmp, 0},
      {"dib", [blocks] { return fx::Bmp(blocks); }, PictureFormat::Bmp, 0},
      {"rle", [blocks] { return fx::RleBmp(blocks); }, PictureFormat::Bmp, 0},
      {"gif", [blocks] { return fx::Gif(blocks); }, PictureFormat::Gif, 0},
      {"tif", [blocks] { return fx::Tiff(blocks); }, PictureFormat::Tiff, 0},
      {"tiff", [blocks] { return fx::Tiff(blocks, "d"); }, PictureFormat::Tiff, 0},
      {"fax", fax, PictureFormat::Fax, -1},
      {"g3f", [faxPage] { return fx::FaxG3(faxPage, true); }, PictureFormat::Fax, -1},
      {"g3n", fax, PictureFormat::Fax, -1},
      {"pcx", [blocks] { return fx::Pcx8(blocks); }, PictureFormat::Pcx, 0},
      {"ico", [blocks] { return fx::Ico(blocks); }, PictureFormat::Ico, 0},
      {"cur", [blocks] { return fx::Cur(blocks); }, PictureFormat::Ico, 0},
      {"tga", [blocks] { return fx::Tga(blocks); }, PictureFormat::Tga, 0},
      {"targa", tga, PictureFormat::Tga, 0},
      {"vda", [blocks] { return fx::Tga(blocks, {}, false, true); }, PictureFormat::Tga, 0},
      {"icb", tga, PictureFormat::Tga, 0},
      {"vst", tga, PictureFormat::Tga, 0},
      {"pix", tga, PictureFormat::Tga, 0},
      {"pxm", [blocks] { return fx::Pnm(blocks, 3); }, PictureFormat::Pnm, 0},
      {"ppm", [blocks] { return fx::Pnm(blocks, 6); }, PictureFormat::Pnm, 0},
      {"pgm", [bw] { return fx::Pnm(bw, 5); }, PictureFormat::Pnm, -1},
      {"pbm", [bw] { return fx::Pnm(bw, 4); }, PictureFormat::Pnm, -1},
      {"jp2", [blocks] { return fx::Jpeg2000(blocks, true); }, PictureFormat::Jpeg2000, 0},
      {"j2k", j2k, PictureFormat::Jpeg2000, 0},
      {"jpc", j2k, PictureFormat::Jpeg2000, 0},
      {"j2c", j2k, PictureFormat::Jpeg2000, 0},
      {"webp", [blocks] { return fx::WebP(blocks); }, PictureFormat::WebP, 0},
      {"heic", [blocks] { return fx::Heif(blocks.scaled(64, 32)); }, PictureFormat::Heif, 48},
      {"heif", [blocks] { return fx::Heif(blocks.scaled(64, 32)); }, PictureFormat::Heif, 48},
      {"heics", [blocks] { return fx::HeifSequence(blocks.scaled(64, 32), "msf1"); }, PictureFormat::Heif,
       48},
      {"heifs", [blocks] { return fx::HeifSequence(blocks.scaled(64, 32), "hevc"); }, PictureFormat::Heif,
       48},
      {"avcs", [blocks] { return fx::HeifSequence(blocks.scaled(64, 32), "avcs"); }, PictureFormat::Heif, 48},
      {"wmf", [blocks] { return fx::Wmf(blocks); }, PictureFormat::Wmf, 0},
      {"emf", [blocks] { return fx::Emf(blocks); }, PictureFormat::Emf, 0},
      {"wdp", [blocks] { return fx::JpegXr(blocks); }, PictureFormat::JpegXr, 0},
      {"jxr", [blocks] { return fx::JpegXr(blocks); }, PictureFormat::JpegXr, 0},
      {"hdp", [blocks] { return fx::JpegXr(blocks); }, PictureFormat::JpegXr, 0},
      {"dds", [blocks] { return fx::Dds(blocks, fx::DdsKind::Dxt1); }, PictureFormat::Dds, 0},
  };
}

TEST(LoadPicture, EveryExtensionDecodesItsFixture) {
  QTemporaryDir dir;
  // Every extension tried is recorded, so the check after the loop catches a known extension
  // without a fixture and a fixture for an unknown extension.
  std::set<QString> covered;
  for (const auto& c : EveryExtension()) {
    const QString ext = QString::fromLatin1(c.extension);
    covered.insert(ext);
    const QByteArray bytes = c.bytes();
    ASSERT_FALSE(bytes.isEmpty()) << c.extension;
    // The file is named `picture.<ext>`, so this goes through the path-based loader and its choice
    // of format from the name.
    const LoadedPicture p = LoadPicture(Write(dir, "picture." + ext, bytes));
    ASSERT_TRUE(p.ok()) << c.extension << ": " << p.error.toStdString();
    EXPECT_EQ(p.format, c.format) << c.extension;
    // Every decoder is expected to hand back 32-bit RGB, whatever the file's own pixel layout.
    EXPECT_EQ(p.image.format(), QImage::Format_RGB32) << c.extension;
    // No minimumScale was set, so the picture is decoded at full size and the two sizes match.
    EXPECT_EQ(p.fullSize, p.image.size()) << c.extension;
    if (c.tolerance >= 0) {
      QImage image = p.image;
      // Only the HEIF fixtures come back 64 wide. A smooth downscale averages each 2 x 2 group
      // back into the 32 x 16 block layout that ExpectBlocks requires.
      if (image.width() == 64) image = image.scaled(32, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
      ExpectBlocks(image, c.tolerance, c.extension);
      continue;
    }
    // Bi-level: 8 black columns, then white; normal-resolution fax doubles rows.
    const int rows = ext == "g3n" ? 12 : 6;
    // Fax fixtures are 1728 wide and the PNM bi-level ones are 40 wide. Only "g3n" doubles its 6
    // stored rows to 12.
    ASSERT_EQ(p.image.size(), QSize(ext.startsWith("g3") || ext == "fax" ? 1728 : 40, rows)) << c.extension;
    for (int y = 0; y < rows; ++y) {
      // Column 7 is the last black one and column 8 the first white one. Column 39 is the last
      // column of the 40-wide picture and also lies inside the white part of a fax line.
      EXPECT_EQ(p.image.pixel(7, y), 0xff000000u) << c.extension << " row " << y;
      EXPECT_EQ(p.image.pixel(8, y), 0xffffffffu) << c.extension << " row " << y;
      EXPECT_EQ(p.image.pixel(39, y), 0xffffffffu) << c.extension << " row " << y;
    }
  }
  std::set<QString> known;
  // Set equality in both directions: a missing fixture and an extra one both fail.
  for (const QString& e : KnownExtensions()) known.insert(e);
  EXPECT_EQ(covered, known) << "every known extension needs a fixture, and only those";
}

TEST(LoadPicture, OtherLayoutsOfTheSameFormats) {
  const QImage blocks = fx::BlockPicture();
  // A plain-text PGM with a maximum of 1000, built by hand. Each grey is rescaled with integer
  // division, for example 128 * 1000 / 255 = 501. Scaling back can then be off by one, which is
  // why this case has tolerance 1.
  QByteArray grey16 = "P2\n32 16\n1000\n";
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) grey16 += QByteArray::number(qGray(blocks.pixel(x, y)) * 1000 / 255) + " ";
  // The expected picture for the PGM: each pixel's own grey in all three channels.
  QImage greyBlocks = blocks;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x)
      greyBlocks.setPixel(
          x, y, qRgb(qGray(blocks.pixel(x, y)), qGray(blocks.pixel(x, y)), qGray(blocks.pixel(x, y))));
  QImage stripes(32, 16, QImage::Format_RGB32);  // a colour per row
  // Red and green follow the row (row 15 gives 240 and 15), and blue follows the 8-pixel column
  // (0, 64, 128, 192). Every pixel is therefore one of few exact colours, and palette formats can
  // be compared pixel for pixel.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x)
      stripes.setPixel(x, y, qRgb(y * 16, 255 - y * 16, x / 8 * 64));  // 64 colours, for GIF
  struct Case {
    const char* what;
    QByteArray bytes;
    PictureFormat format;
    QImage expected;
    int tolerance;  // 0: every pixel exact, else block centres within it
  };
  const Case cases[] = {
      {"PCX three planes", fx::Pcx24(stripes), PictureFormat::Pcx, stripes, 0},
      {"GIF interlaced", fx::Gif(stripes, {}, -1, true), PictureFormat::Gif, stripes, 0},
      {"TGA RLE top-down", fx::Tga(stripes, {}, true, true), PictureFormat::Tga, stripes, 0},
      {"PNM text grey, maximum 1000", grey16, PictureFormat::Pnm, greyBlocks, 1},
      {"PNM text bitmap", fx::Pnm(fx::BiLevelPicture(32, 16), 1), PictureFormat::Pnm,
       fx::BiLevelPicture(32, 16), 0},
      {"JPEG CMYK (Adobe)", fx::JpegCmyk(blocks), PictureFormat::Jpeg, blocks, 40},
  };
  for (const auto& c : cases) {
    // Bytes and format are given directly, so no file name or content detection takes part.
    const LoadedPicture p = DecodePicture(c.bytes, c.format, LoadOptions{});
    ASSERT_TRUE(p.ok()) << c.what << ": " << p.error.toStdString();
    ASSERT_EQ(p.image.size(), c.expected.size()) << c.what;
    if (c.tolerance == 0) {
      // The expected picture is converted to RGB32 so that both sides of the comparison have the
      // decoder's pixel format.
      EXPECT_EQ(p.image, c.expected.convertToFormat(QImage::Format_RGB32)) << c.what;
      continue;
    }
    // With a tolerance, only the eight block centres are compared, at rows 4 and 12 and columns 4,
    // 12, 20 and 28.
    for (int y = 4; y < 16; y += 8)  // block centres
      for (int x = 4; x < 32; x += 8)
        EXPECT_LE(Distance(p.image.pixel(x, y), c.expected.pixel(x, y)), c.tolerance)
            << c.what << " at " << x << "," << y;
  }
}

TEST(LoadPicture, TransparencyTakesTheBackground) {
  // Three kinds of pixel: (0,0) opaque red, (1,0) half-transparent black, and every other pixel
  // fully transparent.
  QImage icon(4, 4, QImage::Format_ARGB32);
  icon.fill(Qt::transparent);
  icon.setPixel(0, 0, 0xffff0000);
  icon.setPixel(1, 0, 0x80000000);  // half-transparent black
  LoadOptions options;
  // Blue 200 is 0xc8, so a fully transparent pixel must become exactly 0xff0000c8.
  options.background = QColor(0, 0, 200);
  for (const auto& [name, bytes] :
       {std::pair{"png", fx::Png(icon)}, std::pair{"webp", fx::WebP(icon)}, std::pair{"ico", fx::Ico(icon)},
        std::pair{"jxr", fx::JpegXr(icon)}, std::pair{"dds", fx::Dds(icon, fx::DdsKind::Bgra32)}}) {
    // The format comes from FormatFromFileName on a made-up name, which also checks that each of
    // these extensions maps to a format.
    const LoadedPicture p = DecodePicture(bytes, FormatFromFileName(QString("x.") + name), options);
    ASSERT_TRUE(p.ok()) << name;
    EXPECT_EQ(p.image.pixel(0, 0), 0xffff0000u) << name;
    EXPECT_EQ(p.image.pixel(3, 3), 0xff0000c8u) << name;
    // Black at alpha 0x80 over blue 200 leaves about 200 * (1 - 128/255) ≈ 100 of the blue. A
    // tolerance of 1 allows the rounding.
    EXPECT_LE(Distance(p.image.pixel(1, 0), qRgb(0, 0, 100)), 1) << name;
  }
  // A GIF's transparent index likewise.
  QImage gifPicture = fx::BlockPicture();
  // The third argument makes palette index 0 transparent, as the comment above says. Block 0 is
  // drawn with that index, so its centre must take the background colour.
  const LoadedPicture gif = DecodePicture(fx::Gif(gifPicture, {}, 0), PictureFormat::Gif, options);
  ASSERT_TRUE(gif.ok());
  EXPECT_EQ(gif.image.pixel(4, 4), 0xff0000c8u);  // block 0 used index 0
  // A block drawn with another index keeps its own colour exactly.
  EXPECT_EQ(gif.image.pixel(12, 4), fx::kBlockColours[1]);
}

// The stored picture of each EXIF orientation, by the standard's words
// ("row 0 is the visual right-hand side, column 0 the visual top"...).
QImage Stored(const QImage& upright, int orientation) {
  // Works backwards: for each stored pixel, the switch picks the upright pixel that a viewer
  // obeying the orientation would show there.
  const int w = upright.width(), h = upright.height();
  // Orientations 5 to 8 swap the axes, so a 32 x 16 upright picture is stored as 16 x 32.
  const bool turned = orientation >= 5;
  QImage s(turned ? h : w, turned ? w : h, QImage::Format_RGB32);
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) {
      QPoint u;
      switch (orientation) {
        case 2:
          u = {w - 1 - x, y};
          break;
        case 3:
          u = {w - 1 - x, h - 1 - y};
          break;
        case 4:
          u = {x, h - 1 - y};
          break;
        case 5:
          u = {y, x};
          break;
        case 6:
          // Worked example with w = 32: stored (0,0) takes upright (31,0). The upright top-right
          // corner is stored top-left, and turning the stored picture 90 degrees clockwise puts it
          // back.
          u = {w - 1 - y, x};
          break;  // shown turned 90 degrees clockwise
        case 7:
          u = {w - 1 - y, h - 1 - x};
          break;
        case 8:
          u = {y, h - 1 - x};
          break;
        default:
          u = {x, y};
          break;
      }
      s.setPixel(x, y, upright.pixel(u));
    }
  return s;
}

TEST(LoadPicture, JpegOrientationOneToEight) {
  const QImage upright = fx::BlockPicture();
  for (int o = 1; o <= 8; ++o) {
    // The JPEG holds the stored, turned pixels and carries tag `o`. Only a decoder that obeys the
    // tag gets the blocks back upright.
    const QByteArray bytes = fx::Jpeg(Stored(upright, o), Oriented(o));
    LoadOptions adjust;
    adjust.adjustJpegOrientation = true;
    const LoadedPicture p = DecodePicture(bytes, PictureFormat::Jpeg, adjust);
    ASSERT_TRUE(p.ok()) << o;
    // The tag is reported whatever the options say.
    EXPECT_EQ(p.metadata.exifOrientation, o);
    ExpectBlocks(p.image, 40, "orientation " + std::to_string(o));
    // Without adjustJpegOrientation the stored picture is returned as it is. For 5 to 8 it
    // therefore keeps its swapped 16 x 32 shape.
    const LoadedPicture raw = DecodePicture(bytes, PictureFormat::Jpeg, LoadOptions{});
    EXPECT_EQ(raw.image.size(), o >= 5 ? QSize(16, 32) : QSize(32, 16)) << "not asked to turn: " << o;
  }
}

// A TIFF stands upright by its own orientation tag whether or not JPEGs are
// asked to turn, exactly as a JPEG of the same orientation does.
TEST(LoadPicture, TiffOrientationOneToEight) {
  // Converted to RGB32 so that the exact image comparisons below compare like with like.
  const QImage upright = fx::BlockPicture().convertToFormat(QImage::Format_RGB32);
  for (int o = 1; o <= 8; ++o)
    for (const bool adjustJpegs : {false, true}) {
      SCOPED_TRACE("orientation " + std::to_string(o) + (adjustJpegs ? ", JPEGs turned" : ""));
      LoadOptions options;
      options.adjustJpegOrientation = adjustJpegs;
      // The fourth argument of fx::Tiff carries the orientation tag. Both option settings must
      // give the same upright picture.
      const LoadedPicture p =
          DecodePicture(fx::Tiff(Stored(upright, o), {}, {}, o), PictureFormat::Tiff, options);
      ASSERT_TRUE(p.ok()) << p.error.toStdString();
      // TIFF is lossless here, so the turned-back picture must equal the upright one pixel for
      // pixel.
      EXPECT_EQ(p.image, upright);
      // fullSize is the upright size, not the stored one.
      EXPECT_EQ(p.fullSize, upright.size());
      EXPECT_EQ(p.metadata.exifOrientation, o);
      EXPECT_TRUE(p.warning.isEmpty()) << p.warning.toStdString();
    }
  // An orientation outside 1..8 is not one: the picture stays as stored.
  const LoadedPicture odd = DecodePicture(fx::Tiff(upright, {}, {}, 9), PictureFormat::Tiff);
  ASSERT_TRUE(odd.ok()) << odd.error.toStdString();
  EXPECT_EQ(odd.image, upright);
}

TEST(LoadPicture, MetadataOfEachKind) {
  const QImage blocks = fx::BlockPicture();
  const QString title = QString::fromUtf8("T\xC3\xADtulo \xE2\x9C\x93");  // Título ✓
  struct Case {
    const char* what;
    QByteArray bytes;
    PictureFormat format;
    // A pointer to a PictureMetadata member, so one loop can check a different field for each
    // case.
    QString PictureMetadata::*field;
    QString expected;
  };
  const Case cases[] = {
      {"IPTC Latin-1", fx::Jpeg(blocks, Iptc("Caf\xE9 au lait", false)), PictureFormat::Jpeg,
       &PictureMetadata::iptcCaption, QString::fromUtf8("Caf\xC3\xA9 au lait")},
      {"IPTC UTF-8",
       fx::Jpeg(blocks, Iptc("Stra\xC3\x9F"
                             "e",
                             true)),
       PictureFormat::Jpeg, &PictureMetadata::iptcCaption,
       QString::fromUtf8("Stra\xC3\x9F"
                         "e")},
      {"XPTitle JPEG", fx::Jpeg(blocks, Titled(title)), PictureFormat::Jpeg, &PictureMetadata::exifXPTitle,
       title},
      {"TIFF description", fx::Tiff(blocks, "Harbour at dawn"), PictureFormat::Tiff,
       &PictureMetadata::tiffDescription, "Harbour at dawn"},
      {"XPTitle TIFF", fx::Tiff(blocks, {}, title), PictureFormat::Tiff, &PictureMetadata::exifXPTitle,
       title},
      {"TGA ID", fx::Tga(blocks, "Targa ID"), PictureFormat::Tga, &PictureMetadata::tgaDescriptor,
       "Targa ID"},
      {"GIF comment", fx::Gif(blocks, "first comment"), PictureFormat::Gif, &PictureMetadata::gifComment,
       "first comment"},
      {"PNM comment", fx::Pnm(blocks, 6, "made by hand"), PictureFormat::Pnm, &PictureMetadata::pnmComment,
       "made by hand"},
      {"PNM ASCII comment", fx::Pnm(blocks, 3, "ascii too"), PictureFormat::Pnm, &PictureMetadata::pnmComment,
       "ascii too"},
  };
  for (const auto& c : cases) {
    const LoadedPicture p = DecodePicture(c.bytes, c.format, LoadOptions{});
    ASSERT_TRUE(p.ok()) << c.what << ": " << p.error.toStdString();
    // Reads the chosen field through the member pointer. Fields of other kinds are not checked
    // here.
    EXPECT_EQ(p.metadata.*c.field, c.expected) << c.what;
  }
  // A picture without any of it has every field empty.
  const LoadedPicture plain = DecodePicture(fx::Jpeg(blocks), PictureFormat::Jpeg, LoadOptions{});
  // A plain JPEG has neither caption nor title.
  EXPECT_TRUE(plain.metadata.iptcCaption.isEmpty() && plain.metadata.exifXPTitle.isEmpty());
  // An exifOrientation of 0 means no orientation tag was found.
  EXPECT_EQ(plain.metadata.exifOrientation, 0);
}

TEST(LoadPicture, JpegScaledToWhatTheCallerNeeds) {
  QImage big(64, 48, QImage::Format_RGB32);
  big.fill(Qt::darkCyan);
  const QByteArray bytes = fx::Jpeg(big);
  struct Case {
    double need;
    QSize decoded;
  };
  // The decoded size is 64 x 48 scaled by the smallest eighth that is at least `need`, and never
  // above full size. For example, 0.2 gives 2/8 = 16 x 12, 0.3 gives 3/8 = 24 x 18, 0.51 gives 5/8
  // = 40 x 30, 0.01 gives the floor of 1/8 = 8 x 6, and 3.0 stays 64 x 48.
  const Case cases[] = {{0.01, {8, 6}},  {0.125, {8, 6}},  {0.2, {16, 12}}, {0.3, {24, 18}},
                        {0.5, {32, 24}}, {0.51, {40, 30}}, {1.0, {64, 48}}, {3.0, {64, 48}}};
  for (const auto& c : cases) {
    LoadOptions o;
    QSize asked;
    // The callback records the size it was offered, so the test can see that it is asked with the
    // picture's full size before decoding.
    o.minimumScale = [&](QSize full) {
      asked = full;
      return c.need;
    };
    const LoadedPicture p = DecodePicture(bytes, PictureFormat::Jpeg, o);
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(asked, QSize(64, 48));
    EXPECT_EQ(p.image.size(), c.decoded) << c.need;
    // Whatever scale is decoded, fullSize still reports the picture's own 64 x 48.
    EXPECT_EQ(p.fullSize, QSize(64, 48));
    // A flat colour survives the reduced decode, checked at the middle pixel with a tolerance of
    // 8.
    EXPECT_LE(Distance(p.image.pixel(p.image.width() / 2, p.image.height() / 2), QColor(Qt::darkCyan).rgb()),
              8);
  }
  // The caller learns the upright size of a turned picture, and gets it turned.
  QImage tall(48, 64, QImage::Format_RGB32);
  tall.fill(Qt::red);
  LoadOptions turn;
  turn.adjustJpegOrientation = true;
  // This callback returns 0.5 only when offered the upright 64 x 48. Offered the stored 48 x 64,
  // it would return 1.0, the picture would be decoded larger, and the size check below would fail.
  turn.minimumScale = [](QSize full) { return full == QSize(64, 48) ? 0.5 : 1.0; };
  const LoadedPicture p = DecodePicture(fx::Jpeg(tall, Oriented(6)), PictureFormat::Jpeg, turn);
  EXPECT_EQ(p.fullSize, QSize(64, 48));
  // Half of the upright size: the picture is turned as well as scaled.
  EXPECT_EQ(p.image.size(), QSize(32, 24));
}

TEST(LoadPicture, BadInputFailsWithAReason) {
  QTemporaryDir dir;
  const QImage blocks = fx::BlockPicture();
  // Takes a valid 2 x 2 BMP and overwrites the width and height fields at byte offsets 18 and 22.
  // Only the header then declares a large size.
  auto bmpHeader = [](qint32 w, qint32 h) {
    QByteArray b = fx::Bmp(QImage(2, 2, QImage::Format_RGB32));
    std::memcpy(b.data() + 18, &w, 4);
    std::memcpy(b.data() + 22, &h, 4);
    return b;
  };
  // In a PNG the IHDR width and height start at byte 16, after the 8-byte signature and the
  // chunk's length and type. They are written big-endian, byte by byte.
  auto pngHeader = [&](quint32 w, quint32 h) {
    QByteArray b = fx::Png(blocks);
    const char be[8] = {char(w >> 24), char(w >> 16), char(w >> 8), char(w),
                        char(h >> 24), char(h >> 16), char(h >> 8), char(h)};
    std::memcpy(b.data() + 16, be, 8);
    return b;
  };
  // TGA keeps the width at bytes 12–13 and the height at bytes 14–15, low byte first.
  auto tgaHeader = [&](int w, int h) {
    QByteArray b = fx::Tga(blocks);
    b[12] = char(w & 0xFF), b[13] = char(w >> 8), b[14] = char(h & 0xFF), b[15] = char(h >> 8);
    return b;
  };
  // PCX stores the last column and row index at bytes 8–11, so size w is written as w - 1. For
  // example, 65535 becomes 65534, split into bytes 0xFE and 0xFF.
  auto pcxHeader = [&](int w, int h) {
    QByteArray b = fx::Pcx8(blocks);
    b[8] = char((w - 1) & 0xFF), b[9] = char((w - 1) >> 8), b[10] = char((h - 1) & 0xFF),
    b[11] = char((h - 1) >> 8);
    return b;
  };
  auto jpegHeaderOnly = [&] {
    QByteArray b = fx::Jpeg(blocks);
    return b.left(b.indexOf("\xFF\xDA"));  // cut before the first scan
  };
  struct Case {
    const char* name;
    QByteArray bytes;
  };
  // Empty files, files cut short, non-picture bytes under picture names, and headers that declare
  // huge or zero sizes. Each must fail, and with a message.
  const Case cases[] = {
      {"zero.jpg", {}},
      {"zero.png", {}},
      {"garbage.jpg", QByteArray(4096, 'x')},
      {"garbage.tga", QByteArray(3, '\x01')},
      {"garbage.pcx", QByteArray(200, '\x0A')},
      {"garbage.fax", QByteArray(100, '\xFF')},
      {"short.jpg", fx::Jpeg(blocks).left(20)},
      {"headeronly.jpg", jpegHeaderOnly()},
      {"short.png", fx::Png(blocks).left(30)},
      {"short.gif", fx::Gif(blocks).left(12)},
      {"short.tif", fx::Tiff(blocks).left(40)},
      {"short.jp2", fx::Jpeg2000(blocks, true).left(60)},
      {"short.webp", fx::WebP(blocks).left(20)},
      {"short.heic", fx::Heif(blocks.scaled(64, 32)).left(100)},
      {"short.pcx", fx::Pcx8(blocks).left(100)},
      {"short.ppm", QByteArray("P6\n32 16\n")},
      {"bomb.bmp", bmpHeader(100000, 100000)},
      {"bomb.png", pngHeader(100000, 100000)},
      {"bomb2.png", pngHeader(30000, 30000)},
      {"bomb.ppm", QByteArray("P6\n100000 100000\n255\n") + QByteArray(64, 'z')},
      {"bomb.pgm", QByteArray("P5\n99999999999999999999 1\n255\n")},
      {"bomb.tga", tgaHeader(65535, 65535)},
      {"bomb.pcx", pcxHeader(65535, 65535)},
      {"zero.tga", tgaHeader(0, 16)},
      {"short.wmf", fx::Wmf(blocks).left(40)},
      {"garbage.wmf", QByteArray(300, '\x07')},
      {"short.emf", fx::Emf(blocks).left(60)},
      {"garbage.emf", QByteArray(300, '\x01')},
      {"short.jxr", fx::JpegXr(blocks).left(60)},
      {"garbage.wdp", QByteArray("II\xBC\x01") + QByteArray(300, '\x55')},
      {"short.dds", fx::Dds(blocks, fx::DdsKind::Dxt5).left(130)},
      {"headeronly.dds", fx::Dds(blocks, fx::DdsKind::Rgb24).left(128)},
      {"garbage.dds", QByteArray(200, 'D')},
  };
  for (const auto& c : cases) {
    // Loaded by path, so the extension in `name` chooses the format.
    const LoadedPicture p = LoadPicture(Write(dir, c.name, c.bytes));
    EXPECT_FALSE(p.ok()) << c.name;
    EXPECT_FALSE(p.error.isEmpty()) << c.name;
  }
  // A path that does not exist must fail.
  EXPECT_FALSE(LoadPicture(dir.filePath("missing.jpg")).ok());
  // A directory must fail too.
  EXPECT_FALSE(LoadPicture(dir.path()).ok()) << "a folder is no picture";
}

// Named like pictures but no regular files: opening a FIFO would wait for a
// writer, and a device never ends. Each is refused at once.
TEST(LoadPicture, OnlyRegularFilesAreRead) {
  // The special files are made inside a temporary folder, so they are removed with it.
  QTemporaryDir dir;
  const QByteArray fifo = QFile::encodeName(dir.filePath("fifo.png"));
  ASSERT_EQ(mkfifo(fifo.constData(), 0600), 0);
  // Creates a symbolic link named `name` pointing at `target` and returns its path. The loader
  // must judge the file the link leads to, not the link itself.
  auto link = [&](const QByteArray& target, const char* name) {
    const QByteArray path = QFile::encodeName(dir.filePath(name));
    EXPECT_EQ(symlink(target.constData(), path.constData()), 0);
    return QFile::decodeName(path);
  };
  // Four cases: a FIFO, a link to a device, a link to that FIFO, and a device path given directly.
  for (const QString& path : {QFile::decodeName(fifo), link("/dev/zero", "zero.jpg"),
                              link(fifo, "fifo-link.bmp"), QStringLiteral("/dev/null")}) {
    const LoadedPicture p = LoadPicture(path);
    EXPECT_FALSE(p.ok()) << path.toStdString();
    // The whole error text is pinned, so each of the four is refused at the regular-file check
    // rather than by a decoder.
    EXPECT_EQ(p.error, QStringLiteral("cannot open the file: not a regular file")) << path.toStdString();
  }
}

// A file copied over, cut short or replaced while it loads, as a user's
// `cp new.jpg shown.jpg` or a sync tool does: every load ends with the
// picture or an error, and the program lives on. One file is decoded
// in-process, one by the helper.
TEST(LoadPicture, AFileRewrittenWhileItLoadsNeverTakesTheProgramDown) {
  // Pseudo-random pixels from a fixed-seed linear congruential step, kept to the upper 24 bits.
  // Every run gets the same large, hard-to-compress picture, so decoding it takes long enough to
  // overlap the rewrites.
  QImage noise(1600, 1200, QImage::Format_RGB32);
  quint32 seed = 1;
  for (int y = 0; y < noise.height(); ++y) {
    auto* row = reinterpret_cast<quint32*>(noise.scanLine(y));
    for (int x = 0; x < noise.width(); ++x) row[x] = (seed = seed * 1664525u + 1013904223u) >> 8;
  }
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {{"big.jpg", fx::Jpeg(noise)}, {"blocks.wmf", fx::Wmf(fx::BlockPicture())}};
  for (const auto& c : cases) {
    QTemporaryDir dir;
    const QString path = Write(dir, c.name, c.bytes);
    const QByteArray name = QFile::encodeName(path);
    const QByteArray spare = QFile::encodeName(dir.filePath("spare"));
    // Written by this thread and read by the writer thread, so it is atomic.
    std::atomic<bool> done = false;
    std::thread writer([&] {
      for (int round = 0; !done; ++round) {
        // Even rounds rewrite the file in place; odd rounds replace it by rename.
        if (round % 2 == 0) {
          // In place: cut to nothing, then written again in two halves.
          const int fd = open(name.constData(), O_WRONLY | O_TRUNC);
          const qsizetype half = c.bytes.size() / 2;
          if (fd < 0 || write(fd, c.bytes.constData(), size_t(half)) != half) ADD_FAILURE();
          // The pause leaves a window in which the file holds only its first half.
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
          if (write(fd, c.bytes.constData() + half, size_t(c.bytes.size() - half)) != c.bytes.size() - half)
            ADD_FAILURE();
          close(fd);
        } else {
          // Replaced: a shorter copy renamed over it.
          const int fd = open(spare.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
          if (fd < 0 || write(fd, c.bytes.constData(), size_t(c.bytes.size() / 3)) < 0) ADD_FAILURE();
          close(fd);
          // rename swaps the directory entry in one step. A load that has already opened the old
          // file keeps reading it, while later opens see the one-third copy.
          rename(spare.constData(), name.constData());
        }
      }
    });
    int loads = 0, pictures = 0;
    QElapsedTimer clock;
    clock.start();
    // Loads run for at least 1.5 seconds and at least 5 times, so there is some overlap even on a
    // fast machine.
    while (clock.elapsed() < 1500 || loads < 5) {
      const LoadedPicture p = LoadPicture(path);
      ++loads;
      if (p.ok())
        ++pictures;
      else
        EXPECT_FALSE(p.error.isEmpty()) << c.name;
    }
    // Set before join; otherwise the writer's loop would never see it and join would wait forever.
    done = true;
    writer.join();
    // Informational only. How many loads succeed depends on timing and is not asserted.
    std::printf("%s: %d loads while rewritten, %d gave a picture\n", c.name, loads, pictures);
  }
}

// Whatever the helper made of a file other than a picture stands for the
// rest of the run while the file is unchanged: the same error at once, with
// no helper started. A picture is decoded each time it is asked for.
TEST(LoadPicture, AFileTheHelperFailedOnIsNotDecodedAgainWhileUnchanged) {
  // Constructed before any load. Its Runs() count shows how many times the helper process was
  // started.
  const test::StandInHelper helper;
  QTemporaryDir dir;
  struct Case {
    const char* name;
    const char* content;  // what the stand-in makes of it
    // Failures are decoded once and then answered from the stored result, so they take 1 run.
    // "picture" succeeds and is decoded on each of the 3 loads.
    int runsForThreeLoads;
  };
  const Case cases[] = {
      {"crash.wmf", "crash", 1},     {"refuse.emf", "refuse", 1},          {"exit.jxr", "exit", 1},
      {"garbage.wmf", "garbage", 1}, {"question.wmf", "ask-malformed", 1}, {"picture.wmf", "picture", 3},
  };
  for (const Case& c : cases) {
    const QString path = Write(dir, c.name, c.content);
    const int before = helper.Runs();
    const LoadedPicture first = LoadPicture(path);
    // The repeats must return the identical outcome and error text as the first load.
    for (int i = 0; i < 2; ++i) {
      const LoadedPicture again = LoadPicture(path);
      EXPECT_EQ(again.ok(), first.ok()) << c.name;
      EXPECT_EQ(again.error, first.error) << c.name;
    }
    EXPECT_EQ(helper.Runs() - before, c.runsForThreeLoads) << c.name << ": " << first.error.toStdString();
  }
  // Changed, even to the same bytes: tried again.
  const QString crash = dir.filePath("crash.wmf");
  // Access time is left alone (UTIME_OMIT) and the modification time is set to 12345 seconds. This
  // changes the file's timestamp without touching its bytes.
  const timespec times[2] = {{0, UTIME_OMIT}, {12345, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(crash).constData(), times, 0), 0);
  const int before = helper.Runs();
  EXPECT_FALSE(LoadPicture(crash).ok());
  EXPECT_FALSE(LoadPicture(crash).ok());
  // The first load after the change starts the helper; the second reuses that fresh result.
  EXPECT_EQ(helper.Runs() - before, 1) << "once more after the change";
  // The same bytes in another file are another file.
  EXPECT_FALSE(LoadPicture(Write(dir, "copy.wmf", "crash")).ok());
  EXPECT_EQ(helper.Runs() - before, 2);
}

// A metafile that failed when drawn at one scale is tried again when a
// smaller one is asked for, and not for the same or a larger one.
TEST(LoadPicture, AFailureAtOneScaleStandsForLargerOnes) {
  const test::StandInHelper helper;
  QTemporaryDir dir;
  const QString path = Write(dir, "heavy.wmf", "ask-crash");
  // A scale below 1 installs a callback that returns it. A scale of 1 leaves minimumScale empty,
  // which asks for full size. The lambda returns how many helper runs the load took.
  auto load = [&](double scale) {
    LoadOptions options;
    if (scale < 1) options.minimumScale = [scale](QSize) { return scale; };
    const int before = helper.Runs();
    const LoadedPicture p = LoadPicture(path, options);
    // Even an answer from stored results must repeat the helper's "crashed" error.
    EXPECT_TRUE(p.error.contains(QLatin1String("crashed"))) << p.error.toStdString();
    return helper.Runs() - before;
  };
  EXPECT_EQ(load(0.5), 1);
  EXPECT_EQ(load(0.5), 0);
  // Full size is larger than the 0.5 that already failed, so it is not tried again.
  EXPECT_EQ(load(1), 0);
  // 0.25 is smaller than any scale tried so far, so the helper is run again.
  EXPECT_EQ(load(0.25), 1);
  // 0.3 lies above the failed 0.25, so the stored failure covers it.
  EXPECT_EQ(load(0.3), 0);
}

// A drawing with a large frame shown small is drawn small: the picture holds
// the pixels asked for, the full size is the drawing's own.
TEST(LoadPicture, AMetafileIsDrawnAtTheSizeItIsShown) {
  QTemporaryDir dir;
  const QImage blocks = fx::BlockPicture();
  // 100 units a block pixel at 96 units an inch: 3200 x 1600 pixels.
  const QString path = Write(dir, "large.wmf", fx::Wmf(blocks, 100, 96));
  struct Case {
    std::function<double(QSize)> rule;
    QSize size;
  };
  // The first rule asks for 320 / 3200 = 0.1 of the full width, giving 320 x 160. The empty rule
  // asks for full size.
  const Case cases[] = {
      {[](QSize full) { return 320.0 / full.width(); }, {320, 160}},
      {{}, {3200, 1600}},
  };
  for (const Case& c : cases) {
    LoadOptions options;
    options.minimumScale = c.rule;
    const LoadedPicture p = LoadPicture(path, options);
    ASSERT_TRUE(p.ok()) << p.error.toStdString();
    EXPECT_EQ(p.image.size(), c.size);
    EXPECT_EQ(p.fullSize, QSize(3200, 1600));
    // The picture's pixels per block pixel: 10 at 320 wide, 100 at 3200 wide. Block centre (4,4)
    // is therefore sampled at (40,40) or (400,400).
    const double scale = double(p.image.width()) / blocks.width();
    for (int y = 4; y < blocks.height(); y += 8)
      for (int x = 4; x < blocks.width(); x += 8)
        EXPECT_LE(Distance(p.image.pixel(int(x * scale), int(y * scale)), blocks.pixel(x, y)), 8)
            << c.size.width() << ": block at " << x << "," << y;
  }
}

// The program's own memory peak, in kB: VmHWM after it was reset.
qint64 PeakKilobytes() {
  // Linux-only. -1 signals that the value is unavailable.
  QFile status("/proc/self/status");
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').front().toLongLong();
  return -1;
}

// A metafile of 200 MB goes to the helper without passing through this
// process: its memory peak does not grow by the file's size.
TEST(LoadPicture, AHugeMetafileNeverPassesThroughTheProgram) {
  QTemporaryDir dir;
  // A small, valid metafile at the start of the file.
  QByteArray start = fx::Wmf(fx::BlockPicture());
  const QString path = Write(dir, "huge.wmf", start);
  // truncate lengthens the file to 200 MiB (200 << 20 bytes), and the added tail reads as zeros.
  ASSERT_EQ(truncate(QFile::encodeName(path).constData(), 200 << 20), 0);
  QFile reset("/proc/self/clear_refs");
  // On Linux, writing "5" to clear_refs resets the peak that VmHWM reports, so the growth measured
  // below belongs to this one load. Where that is not possible, the test is skipped rather than
  // failed.
  if (!reset.open(QIODevice::WriteOnly) || reset.write("5") != 1) GTEST_SKIP() << "no peak reset here";
  reset.close();
  const qint64 before = PeakKilobytes();
  const LoadedPicture p = LoadPicture(path);
  const qint64 grown = PeakKilobytes() - before;
  std::printf("a 200 MB metafile raised the peak by %lld kB (%s)\n", grown,
              p.ok() ? "a picture" : p.error.toUtf8().constData());
  // The peak may grow by less than 8 << 10 = 8192 kB, against a file of 204800 kB.
  EXPECT_LT(grown, 8 << 10);
}

TEST(LoadPicture, DataEndingEarlyShowsWhatArrived) {
  QImage picture(64, 64, QImage::Format_RGB32);
  picture.fill(Qt::red);
  LoadOptions o;
  // The background fills whatever part of the picture the data did not reach.
  o.background = Qt::blue;
  struct Case {
    const char* what;
    QByteArray bytes;
    PictureFormat format;
  };
  const QByteArray jpeg = fx::Jpeg(picture);
  const QByteArray tga = fx::Tga(picture, {}, false, true);
  const QByteArray ppm = fx::Pnm(picture, 6);
  const QByteArray dds = fx::Dds(picture, fx::DdsKind::Dxt1);
  const qsizetype scan = jpeg.indexOf("\xFF\xDA");
  // The JPEG is cut halfway through the data after its first scan marker, so all headers are
  // intact. The others are cut at half their total size.
  const Case cases[] = {{"jpeg", jpeg.left(scan + (jpeg.size() - scan) / 2), PictureFormat::Jpeg},
                        {"tga", tga.left(tga.size() / 2), PictureFormat::Tga},
                        {"ppm", ppm.left(ppm.size() / 2), PictureFormat::Pnm},
                        {"dds", dds.left(dds.size() / 2), PictureFormat::Dds}};
  for (const auto& c : cases) {
    const LoadedPicture p = DecodePicture(c.bytes, c.format, o);
    ASSERT_TRUE(p.ok()) << c.what << ": " << p.error.toStdString();
    // A partial picture counts as ok and carries a warning.
    EXPECT_FALSE(p.warning.isEmpty()) << c.what;
    // Row 2 comes from the data that did arrive and must be near red.
    EXPECT_LE(Distance(p.image.pixel(32, 2), qRgb(255, 0, 0)), 40) << c.what;
    // The bottom row was never reached and must be exactly the background.
    EXPECT_EQ(p.image.pixel(32, 63), QColor(Qt::blue).rgb()) << c.what;
  }
}

TEST(LoadPicture, ContentOutranksAWrongExtension) {
  QTemporaryDir dir;
  const QImage blocks = fx::BlockPicture();
  const QString pngAsJpg = Write(dir, "png-with-jpeg-extension.jpg", fx::Png(blocks));
  const QString jpgAsBmp = Write(dir, "jpeg-with-bmp-extension.bmp", fx::Jpeg(blocks));
  const QString noName = Write(dir, "jpeg-without-extension", fx::Jpeg(blocks));
  const QString pnmAsTga = Write(dir, "ppm-with-tga-extension.tga", fx::Pnm(blocks, 6));

  // The name says JPEG but the bytes are PNG. Content wins, and the picture is decoded exactly.
  LoadedPicture p = LoadPicture(pngAsJpg);
  ASSERT_TRUE(p.ok());
  EXPECT_EQ(p.format, PictureFormat::Png);
  ExpectBlocks(p.image, 0, "png as jpg");
  // Reported as JPEG despite the .bmp name.
  EXPECT_EQ(LoadPicture(jpgAsBmp).format, PictureFormat::Jpeg);
  // A file with no extension is found by its content alone.
  EXPECT_TRUE(LoadPicture(noName).ok());
  // A weak guess does not overrule a name: a Targa may start like anything.
  EXPECT_FALSE(LoadPicture(pnmAsTga).ok());

  LoadOptions byNameOnly;
  // With content detection off only the name counts. The PNG named .jpg fails, and the file
  // without an extension has no format at all.
  byNameOnly.tryContentDetection = false;
  EXPECT_FALSE(LoadPicture(pngAsJpg, byNameOnly).ok());
  EXPECT_FALSE(LoadPicture(noName, byNameOnly).ok());
}

// Inputs the fuzzers found, in their format (first byte: the format the
// name claims, then the file): each fails cleanly, within bounded memory.
TEST(LoadPicture, FuzzFindingsFailCleanly) {
  // Each regression file is one input. Its first byte chooses the format and the remaining bytes
  // are the file.
  QDirIterator it(LUMIVANE_SOURCE_DIR "/tests/fuzz/regressions", QDir::Files);
  int count = 0;
  while (it.hasNext()) {
    QFile f(it.next());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray input = f.readAll();
    ASSERT_FALSE(input.isEmpty());
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    const LoadedPicture p =
        DecodePicture(input.mid(1), PictureFormat(input[0] % (int(kLastPictureFormat) + 1)), {});
    getrusage(RUSAGE_SELF, &after);
    EXPECT_FALSE(p.ok()) << f.fileName().toStdString();
    // ru_maxrss is the process's peak in kB on Linux. The growth across one decode must stay below
    // 512 * 1024 kB, that is 512 MiB.
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 512 * 1024)
        << f.fileName().toStdString() << ": kB of peak memory";
    ++count;
  }
  // At least one file must be present; an empty folder fails the test.
  EXPECT_GT(count, 0);
}

// A JPEG 2000 header of a few hundred bytes can declare a grid of tens of
// thousands of tiles, which the decoder sets up before it reports the size:
// the size and the tile count are refused first. The stream is the fuzzers'
// finding with its size and tiling rewritten.
TEST(LoadPicture, Jpeg2000TileGridIsBoundedBeforeTheDecoderSetsItUp) {
  QFile f(LUMIVANE_SOURCE_DIR "/tests/fuzz/regressions/jpeg2000-huge-tile-grid");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Drops the format byte, leaving the raw stream.
  const QByteArray stream = f.readAll().mid(1);
  // Confirms the stream starts with the bytes that withSiz's fixed offsets rely on.
  ASSERT_TRUE(stream.startsWith("\xFF\x4F\xFF\x51"));
  // Rewrites eight big-endian 32-bit fields starting at byte 8: width, height, the image offsets
  // (zeroed), tile width, tile height and the tile offsets (zeroed). Everything else in the stream
  // is kept.
  auto withSiz = [&](quint32 width, quint32 height, quint32 tileWidth, quint32 tileHeight) {
    QByteArray b = stream;
    const quint32 fields[] = {width, height, 0, 0, tileWidth, tileHeight, 0, 0};
    for (int i = 0; i < 8; ++i)
      for (int k = 0; k < 4; ++k) b[8 + 4 * i + k] = char(fields[i] >> (24 - 8 * k));
    return b;
  };
  // 524300 / 12 gives 43692 tiles and is refused for its size. 4096 / 31 rounds up to 133 columns
  // times 128 rows, which is 17024 tiles and is refused for its tile count. 128 x 128 = 16384
  // tiles, and a single tile, both pass the bound.
  const struct {
    const char* what;
    QByteArray bytes;
    const char* error;  // a part of the error; empty: the decoder's own
  } cases[] = {
      {"found: 524300 x 6 in 12 x 6 tiles", withSiz(524300, 6, 12, 6), "too large"},
      {"17024 tiles of 31 x 32", withSiz(4096, 4096, 31, 32), "tiles"},
      {"16384 tiles of 32 x 32", withSiz(4096, 4096, 32, 32), ""},
      {"one tile", withSiz(4096, 4096, 4096, 4096), ""},
  };
  for (const auto& c : cases) {
    const LoadedPicture p = DecodePicture(c.bytes, PictureFormat::Jpeg2000, {});
    EXPECT_FALSE(p.ok()) << c.what;  // the tile data is damaged in every case
    if (*c.error)
      EXPECT_TRUE(p.error.contains(QLatin1String(c.error))) << c.what << ": " << p.error.toStdString();
    else
      EXPECT_FALSE(p.error.contains(QLatin1String("tiles (")) || p.error.contains(QLatin1String("too large")))
          << c.what << ": " << p.error.toStdString();
  }
}

// Real camera and phone pictures, when the machine has them.
TEST(LoadPicture, RealOrientationSetsLookAlikeWhenTurned) {
  const QString folder = kRealData + "/jpg/orientation";
  if (!QDir(folder).exists()) GTEST_SKIP() << "no real pictures here";
  LoadOptions o;
  o.adjustJpegOrientation = true;
  for (const char* kind : {"landscape", "portrait"}) {
    // Orientation 1 is the reference; files 2 to 8 show the same scene stored turned.
    const LoadedPicture reference = LoadPicture(QString("%1/%2_1.jpg").arg(folder, kind), o);
    ASSERT_TRUE(reference.ok());
    // Shrunk to 24 x 24, so the comparison measures overall likeness and not lossy detail.
    const QImage small = reference.image.scaled(24, 24);
    for (int n = 2; n <= 8; ++n) {
      const LoadedPicture p = LoadPicture(QString("%1/%2_%3.jpg").arg(folder, kind).arg(n), o);
      ASSERT_TRUE(p.ok()) << kind << n;
      // After turning, every variant must have exactly the reference's size.
      ASSERT_EQ(p.image.size(), reference.image.size()) << kind << n;
      const QImage other = p.image.scaled(24, 24);
      qint64 diff = 0;
      for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) diff += Distance(small.pixel(x, y), other.pixel(x, y));
      // The mean, over the 576 sampled pixels, of the largest channel difference must stay below
      // 24.
      EXPECT_LT(diff / (24 * 24), 24) << kind << "_" << n << " does not look like " << kind << "_1";
    }
  }
}

TEST(LoadPicture, RealFilesNeverCrashAndGoodOnesLoad) {
  if (!QDir(kRealData).exists()) GTEST_SKIP() << "no real pictures here";
  int loaded = 0;
  // Walks every file in every subfolder of the real-data folder.
  QDirIterator it(kRealData, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    // Files whose names are not a known picture format are skipped.
    if (!IsKnownFormat(path)) continue;
    LoadOptions o;
    o.adjustJpegOrientation = true;
    const LoadedPicture p = LoadPicture(path, o);
    if (p.ok()) {
      ++loaded;
      EXPECT_FALSE(p.image.isNull());
    } else {
      EXPECT_FALSE(p.error.isEmpty()) << path.toStdString();
      // Only the deliberately damaged files may fail.
      EXPECT_TRUE(path.contains("invalid") || path.contains("corrupt") || path.contains("/tests/"))
          << path.toStdString() << ": " << p.error.toStdString();
    }
  }
  // More than 50 files must load, so a folder that fails almost everything cannot pass.
  EXPECT_GT(loaded, 50);
}

}  // namespace
}  // namespace lumivane::platform
