/*
 * Checks how picture formats are recognised, from two sides: a file name mapped to a format by its
 * extension, and a file's first bytes mapped to a format plus a flag for how sure the match is.
 * Each test walks a table of cases, and every failure message names its case. The extension list
 * is compared as a sorted whole, so its order does not matter but any added or dropped extension
 * fails.
 */
#include "platform/imageio/picture_formats.h"

#include <gtest/gtest.h>

namespace lumivane::platform {
namespace {

// Only the text after the final dot of the final path part counts, so "folder.jpg/file",
// "archive.jpg.gz", a bare "jpg" and a trailing dot all give Unknown.
TEST(IsKnownFormat, ByExtensionWithoutRegardToCase) {
  struct Case {
    const char* name;
    PictureFormat format;
  };
  const Case cases[] = {
      {"a.jpg", PictureFormat::Jpeg},
      {"A.JPG", PictureFormat::Jpeg},
      {"x/y.Jpe", PictureFormat::Jpeg},
      {"b.tiff", PictureFormat::Tiff},
      {"fax.G3N", PictureFormat::Fax},
      {"c.targa", PictureFormat::Tga},
      {"d.pix", PictureFormat::Tga},
      {"e.pxm", PictureFormat::Pnm},
      {"f.j2c", PictureFormat::Jpeg2000},
      {"g.HEIC", PictureFormat::Heif},
      {"h.cur", PictureFormat::Ico},
      {"i.rle", PictureFormat::Bmp},
      {"vector.WMF", PictureFormat::Wmf},
      {"vector.emf", PictureFormat::Emf},
      {"photo.wdp", PictureFormat::JpegXr},
      {"photo.Jxr", PictureFormat::JpegXr},
      {"photo.hdp", PictureFormat::JpegXr},
      {"texture.dds", PictureFormat::Dds},
      {"burst.heics", PictureFormat::Heif},
      {"burst.HEIFS", PictureFormat::Heif},
      {"movie.avcs", PictureFormat::Heif},
      {"movie.avi", PictureFormat::Unknown},
      {"noextension", PictureFormat::Unknown},
      {"jpg", PictureFormat::Unknown},
      {"folder.jpg/file", PictureFormat::Unknown},
      {"archive.jpg.gz", PictureFormat::Unknown},
      {"trailingdot.", PictureFormat::Unknown},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatFromFileName(c.name), c.format) << c.name;
    // IsKnownFormat must agree with FormatFromFileName: true exactly when the format found is not
    // Unknown.
    EXPECT_EQ(IsKnownFormat(c.name), c.format != PictureFormat::Unknown) << c.name;
  }
}

TEST(IsKnownFormat, ListsExactlyTheDecodedExtensions) {
  const QStringList expected = {"jpg",  "jpeg", "jpe", "png",  "bmp",  "dib",  "rle",   "gif",   "tif",
                                "tiff", "fax",  "g3n", "g3f",  "pcx",  "ico",  "cur",   "tga",   "targa",
                                "vda",  "icb",  "vst", "pix",  "pxm",  "ppm",  "pgm",   "pbm",   "jp2",
                                "j2k",  "jpc",  "j2c", "webp", "heic", "heif", "heics", "heifs", "avcs",
                                "wmf",  "emf",  "wdp", "jxr",  "hdp",  "dds"};
  // Both lists are sorted before the comparison, so only their contents count; an extension listed
  // twice would still show up as a difference.
  QStringList known = KnownExtensions();
  QStringList want = expected;
  known.sort();
  want.sort();
  EXPECT_EQ(known, want);
}

// strong is false for signatures that only suggest a format: the text PNM header, the icon header
// and the WMF without its leading key still name their format, but weakly.
TEST(DetectFormat, SignaturesStrongAndWeak) {
  struct Case {
    QByteArray head;
    PictureFormat format;
    bool strong;
  };
  // The near misses pin each check past its first bytes: a RIFF holding WAVE, an ftyp brand of
  // mp42, "BMW", " FMF" in place of " EMF", and DDS followed by another byte all give Unknown; an
  // empty head gives Unknown, not strong.
  const Case cases[] = {
      {"\xFF\xD8\xFF\xE0", PictureFormat::Jpeg, true},
      {"\x89PNG\r\n\x1A\n....", PictureFormat::Png, true},
      {"GIF89a", PictureFormat::Gif, true},
      {QByteArray("II*\0", 4), PictureFormat::Tiff, true},
      {QByteArray("MM\0*", 4), PictureFormat::Tiff, true},
      {QByteArray("RIFF\x10\0\0\0WEBPVP8 ", 16), PictureFormat::WebP, true},
      {QByteArray("RIFF\x10\0\0\0WAVEfmt ", 16), PictureFormat::Unknown, false},
      {QByteArray("\0\0\0\x18"
                  "ftypheic\0\0\0\0",
                  16),
       PictureFormat::Heif, true},
      {QByteArray("\0\0\0\x18"
                  "ftypmp42\0\0\0\0",
                  16),
       PictureFormat::Unknown, false},
      {QByteArray("\0\0\0\x0CjP  \r\n\x87\n", 12), PictureFormat::Jpeg2000, true},
      {"\xFF\x4F\xFF\x51", PictureFormat::Jpeg2000, true},
      {QByteArray("BM\0\0\0\0\0\0\0\0\0\0\0\0\x28\0\0\0", 18), PictureFormat::Bmp, true},
      {"BMW is not a bitmap", PictureFormat::Unknown, false},
      {QByteArray("\0\0\0\x18"
                  "ftypavcs\0\0\0\0",
                  16),
       PictureFormat::Heif, true},
      {"\xD7\xCD\xC6\x9A\0\0", PictureFormat::Wmf, true},
      {QByteArray("\x01\0\x09\0\0\x03\0\0\0\0\0\0\0\0\0\0\0\0", 18), PictureFormat::Wmf, false},
      {QByteArray("\x01\0\0\0\x6C\0\0\0", 8) + QByteArray(32, '\0') + " EMF", PictureFormat::Emf, true},
      {QByteArray("\x01\0\0\0\x6C\0\0\0", 8) + QByteArray(32, '\0') + " FMF", PictureFormat::Unknown, false},
      {"II\xBC\x01\x08\0\0\0", PictureFormat::JpegXr, true},
      {QByteArray("DDS \x7C\0\0\0", 8), PictureFormat::Dds, true},
      {QByteArray("DDS \x7D\0\0\0", 8), PictureFormat::Unknown, false},
      {"P6\n4 4\n255\n", PictureFormat::Pnm, false},
      {"P7 is no map", PictureFormat::Unknown, false},
      {QByteArray("\0\0\1\0\1\0", 6), PictureFormat::Ico, false},
      {"", PictureFormat::Unknown, false},
  };
  for (const auto& c : cases) {
    const DetectedFormat d = DetectFormat(c.head);
    // Heads are printed in hex because most hold NULs or other unprintable bytes.
    EXPECT_EQ(d.format, c.format) << c.head.toHex().toStdString();
    EXPECT_EQ(d.strong, c.strong) << c.head.toHex().toStdString();
  }
}

}  // namespace
}  // namespace lumivane::platform
