// write_fuzz_corpus DIR: writes the seed corpora of the fuzz targets, small
// valid files of many layouts, into DIR/pcx, DIR/tga, DIR/pnm, DIR/dds, DIR/bmp,
// DIR/wmf, DIR/emf, DIR/jxr, DIR/loader and DIR/helper_reply.
#include <QDir>
#include <QFile>
#include <cstdio>
#include <vector>

#include "picture_fixtures.h"
#include "platform/imageio/helper_protocol.h"
#include "platform/imageio/picture_formats.h"

namespace fx = lumivane::fixtures;
using lumivane::platform::PictureFormat;
namespace protocol = lumivane::platform::helper_protocol;

namespace {

// mkpath makes every missing parent as well, so each format's folder appears with its first file
// and a second call for the same folder does nothing.
void Write(const QString& dir, const QString& name, const QByteArray& bytes) {
  QDir().mkpath(dir);
  QFile f(dir + "/" + name);
  if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

}  // namespace

// Takes exactly one argument, the output folder, and prints a usage line with exit code 2
// otherwise; every seed below is built from the same few pictures, so the formats' seeds show
// alike content.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_fuzz_corpus DIR\n");
    return 2;
  }
  const QString root = QString::fromLocal8Bit(argv[1]);
  const QImage blocks = fx::BlockPicture();
  // The 12x6 copy keeps the seeds small, so each fuzz run starts from inputs that decode quickly.
  const QImage small = blocks.scaled(12, 6);
  const QImage bw = fx::BiLevelPicture(20, 4);
  Write(root + "/pcx", "pcx8.pcx", fx::Pcx8(small));
  Write(root + "/pcx", "pcx24.pcx", fx::Pcx24(small));
  Write(root + "/tga", "raw_bottom_up.tga", fx::Tga(small, "id"));
  Write(root + "/tga", "rle.tga", fx::Tga(small, {}, true));
  Write(root + "/tga", "top_down.tga", fx::Tga(small, {}, false, true));
  // Kinds 1 through 6 each get a file named after the kind; kinds 1 and 4 are written from the
  // 20x4 two-level picture, the other four from the 12x6 colour one.
  for (int kind = 1; kind <= 6; ++kind)
    Write(root + "/pnm", QString("p%1.pnm").arg(kind),
          fx::Pnm(kind == 1 || kind == 4 ? bw : small, kind, "c"));
  using fx::DdsKind;
  // Seven kinds, each written as "<name>.dds" from the same 12x6 picture.
  for (const auto& [name, kind] : {std::pair{"rgb24", DdsKind::Rgb24}, std::pair{"bgra32", DdsKind::Bgra32},
                                   std::pair{"luminance8", DdsKind::Luminance8},
                                   std::pair{"dxt1", DdsKind::Dxt1}, std::pair{"dxt3", DdsKind::Dxt3},
                                   std::pair{"dxt5", DdsKind::Dxt5}, std::pair{"dx10", DdsKind::Dx10Rgba}})
    Write(root + "/dds", QString("%1.dds").arg(name), fx::Dds(small, kind));
  // The same DXT5 kind once more, with the fixture's third argument set.
  Write(root + "/dds", "dxt5_cube_mips.dds", fx::Dds(small, DdsKind::Dxt5, true));
  {
    // Bit-field bitmaps of each layout, two rows of three pixels.
    const std::vector<uint32_t> six = {0xFFFFFFFF, 0, 0x12345678, 0x87654321, 0x0F0F0F0F, 0xF0F0F0F0};
    // One row per bitmap layout: bits per pixel, compression code, header size in bytes, up to
    // four channel masks (all zero when left empty) and whether rows run top-down.
    const struct {
      const char* name;
      int bits, compression, header;
      std::array<uint32_t, 4> masks;
      bool topDown;
    } bmps[] = {
        {"rgb555_bi_rgb.bmp", 16, 0, 40, {}, false},
        {"rgb565_v5_top_down.bmp", 16, 3, 124, {0xF800, 0x07E0, 0x001F, 0}, true},
        {"argb4444_alphabitfields.bmp", 16, 6, 40, {0x0F00, 0x00F0, 0x000F, 0xF000}, false},
        {"argb1555_v3.bmp", 16, 3, 56, {0x7C00, 0x03E0, 0x001F, 0x8000}, false},
        {"xrgb8888_v2.bmp", 32, 3, 52, {0xFF0000, 0xFF00, 0xFF, 0}, false},
        {"argb8888_v4.bmp", 32, 3, 108, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, true},
        {"rgba1010102.bmp", 32, 3, 124, {0x3FF00000, 0xFFC00, 0x3FF, 0xC0000000}, false},
    };
    for (const auto& b : bmps) {
      std::vector<uint32_t> pixels = six;
      // A 16-bit pixel keeps only its low half, e.g. 0x12345678 becomes 0x5678, so each value fits
      // the pixel's size.
      if (b.bits == 16)
        for (uint32_t& v : pixels) v &= 0xFFFF;
      // The first argument 3 is the width, so the six values make two rows of three pixels.
      Write(root + "/bmp", b.name,
            fx::BitFieldBmp(3, b.bits, b.compression, b.header, b.masks, pixels, b.topDown));
    }
    Write(root + "/bmp", "bgr24.bmp", fx::Bmp(small));
    Write(root + "/bmp", "rle8.bmp", fx::RleBmp(small));
  }
  // Setting (0,0) to 0 in an ARGB32 copy gives one fully transparent pixel, so the WMF, EMF, JPEG
  // XR and helper seeds built from it carry alpha.
  QImage holes = small.convertToFormat(QImage::Format_ARGB32);
  holes.setPixel(0, 0, 0);
  Write(root + "/wmf", "placeable.wmf", fx::Wmf(holes));
  Write(root + "/wmf", "bare.wmf", fx::Wmf(small, 10, 1440, false));
  {
    namespace wmf = fx::wmf;
    // The bounds handed to each of the three files below, so their drawing stays inside a 40x20
    // frame.
    const QRect box(0, 0, 40, 20);
    // Objects deleted while selected or saved, a region clip, arcs and a
    // restore to an absolute level.
    QByteArray region;
    // Each value is appended as two bytes, low byte first: 34 becomes 0x22 0x00 and the 17 values
    // make a 34-byte record body.
    for (const int v : {0, 6, 0, 0, 34, 1, 10, 0, 0, 20, 10, 2, 0, 10, 0, 20, 2})
      region.append(char(v & 0xFF)).append(char(v >> 8 & 0xFF));
    Write(
        root + "/wmf", "states.wmf",
        wmf::File({wmf::Brush(0, 0xFF00A000u), wmf::Select(0), wmf::Pen(0, 1, 0xFF123456u), wmf::Select(1),
                   wmf::Record(0x001E, {}), wmf::Brush(1, 0), wmf::Select(2), wmf::Delete(0),
                   wmf::Poly(0x0325, {{1, 1}, {30, 2}, {5, 15}}), wmf::Record(0x06FF, region),
                   wmf::Record(0x012C, {3}), wmf::Record(0x0127, {1}),
                   wmf::Record(0x081A, {0, 20, 10, 40, 20, 40, 0, 0}),
                   wmf::Record(0x0830, {20, 0, 0, 20, 20, 20, 0, 0}),
                   wmf::Record(0x0817, {0, 0, 20, 40, 20, 40, 0, 0}),
                   wmf::Record(0x061C, {4, 4, 18, 38, 2, 2}), wmf::Record(0x0104, {7}), wmf::Rectangle(box)},
                  box));
    // Two fonts are created and selected in turn, each with a TextOut of raw 8-bit bytes, so the
    // text reader meets bytes above 0x7F under each font.
    Write(root + "/wmf", "text.wmf",
          wmf::File({wmf::Font(-8, 0), wmf::Select(0), wmf::TextOut({1, 1}, "\xC4\xD6\xDC \xDF"),
                     wmf::Font(10, 128, "MS Gothic"), wmf::Select(1), wmf::Record(0x012E, {24}),
                     wmf::TextOut({1, 18}, "\x93\xFA\x96\x7B")},
                    box));
    // The same 12x6 picture at six bit depths, each stretched into its own cell; the cells tile
    // the 40x20 box in two rows.
    Write(root + "/wmf", "bitmaps.wmf",
          wmf::File({wmf::StretchDib(small, 1, QRect(0, 0, 10, 10)),
                     wmf::StretchDib(small, 4, QRect(10, 0, 10, 10)),
                     wmf::StretchDib(small, 8, QRect(20, 0, 10, 10)),
                     wmf::StretchDib(small, 16, QRect(30, 0, 10, 10)),
                     wmf::StretchDib(small, 24, QRect(0, 10, 20, 10)),
                     wmf::StretchDib(small, 32, QRect(20, 10, 20, 10))},
                    box));
  }
  // The EMF seed is built from the copy with the transparent pixel.
  Write(root + "/emf", "runs.emf", fx::Emf(holes));
  // Run-length compressed bitmaps: one per depth, bottom-up and top-down.
  const std::vector<QRgb> colours = {qRgb(255, 0, 0), qRgb(0, 0, 255)};
  // The byte count is passed explicitly because the streams contain zero bytes, which would
  // otherwise end the QByteArray at the first of them.
  const QByteArray rle8("\x03\x01\x00\x00\x00\x03\x00\x01\x01\x00\x00\x02\x01\x01\x00\x01", 16);
  const QByteArray rle4("\x03\x01\x00\x00\x00\x03\x01\x10\x00\x02\x01\x01\x00\x01", 14);
  // A DIB height of 3 is bottom-up; the rle4 file below passes -3, so its rows run top-down.
  Write(root + "/emf", "rle8.emf",
        fx::EmfBitmap(QSize(12, 6), 81, QRect(1, 1, 9, 4), fx::DibInfo(3, 3, 8, 1, colours, 16), rle8));
  Write(root + "/emf", "rle4_top_down.emf",
        fx::EmfBitmap(QSize(12, 6), 77, QRect(1, 1, 9, 4), fx::DibInfo(3, -3, 4, 2, colours, 14), rle4));
  // The same streams as BMP files, with a delta and an early end of bitmap.
  Write(root + "/bmp", "rle8_delta.bmp",
        fx::RunLengthBmp(4, 3, 8, colours, QByteArray("\x02\x01\x00\x02\x01\x01\x01\x00\x00\x01", 10)));
  // Reuses the 14-byte rle4 stream from the EMF seed, here with a height of -3 and the extra
  // argument 64.
  Write(root + "/bmp", "rle4_os2_top_down.bmp", fx::RunLengthBmp(3, -3, 4, colours, rle4, 64));
  Write(root + "/jxr", "rgb.jxr", fx::JpegXr(small));
  Write(root + "/jxr", "rgba.jxr", fx::JpegXr(holes));
  // Formats converted by jxrlib's converter and by ours: 48bppRGB, 16bppGray,
  // 32bppCMYK, black and white.
  Write(root + "/jxr", "rgb48.jxr", fx::JpegXrPixels(0x15, QSize(3, 2), QByteArray(36, '\x40')));
  Write(root + "/jxr", "gray16.jxr", fx::JpegXrPixels(0x0B, QSize(3, 2), QByteArray(12, '\x80')));
  Write(root + "/jxr", "cmyk.jxr", fx::JpegXrPixels(0x1C, QSize(3, 2), QByteArray(24, '\x20')));
  // Nine one-bit pixels need two bytes per row, so two rows take the four bytes given.
  Write(root + "/jxr", "black_white.jxr",
        fx::JpegXrPixels(0x05, QSize(9, 2), QByteArray("\xA5\x80\x5A\x00", 4)));

  // The loader's inputs start with the format byte.
  auto tagged = [](PictureFormat f, const QByteArray& bytes) { return QByteArray(1, char(f)) + bytes; };
  // Each entry's bytes begin with the format's enum value; the loader target reads the first byte
  // back modulo the format count and decodes the rest as that format.
  const std::pair<const char*, QByteArray> loader[] = {
      {"jpeg", tagged(PictureFormat::Jpeg, fx::Jpeg(small,
                                                    [] {
                                                      // An immediately called lambda builds the extras in
                                                      // place, so the seed carries an orientation and both
                                                      // caption fields.
                                                      fx::JpegExtras e;
                                                      e.orientation = 6;
                                                      e.xpTitle = "t";
                                                      e.iptcCaption = "c";
                                                      return e;
                                                    }()))},
      {"png", tagged(PictureFormat::Png, fx::Png(small))},
      {"bmp_rle", tagged(PictureFormat::Bmp, fx::RleBmp(small))},
      {"bmp_bitfields",
       tagged(PictureFormat::Bmp, fx::BitFieldBmp(2, 16, 3, 124, {0x0F00, 0x00F0, 0x000F, 0xF000},
                                                  {0xFFFF, 0x1234, 0xF0F0, 0x0F0F}))},
      {"gif", tagged(PictureFormat::Gif, fx::Gif(small, "comment", 1))},
      {"tiff", tagged(PictureFormat::Tiff, fx::Tiff(small, "d", "t"))},
      {"tiff_cmyk16_tiles_in_planes",
       tagged(PictureFormat::Tiff,
              fx::CmykTiff(3, std::vector<std::array<uint16_t, 5>>(6, {0x1234, 0, 0xFFFF, 0x8000}),
                           {.separatePlanes = true, .tiled = true, .orientation = 6}))},
      {"fax", tagged(PictureFormat::Fax, fx::FaxG3(fx::BiLevelPicture(1728, 2), false))},
      {"ico", tagged(PictureFormat::Ico, fx::Ico(small))},
      {"jp2", tagged(PictureFormat::Jpeg2000, fx::Jpeg2000(small, true))},
      {"j2k", tagged(PictureFormat::Jpeg2000, fx::Jpeg2000(small, false))},
      {"webp", tagged(PictureFormat::WebP, fx::WebP(small))},
      {"heif", tagged(PictureFormat::Heif, fx::Heif(blocks))},
      {"pcx", tagged(PictureFormat::Pcx, fx::Pcx8(small))},
      {"tga", tagged(PictureFormat::Tga, fx::Tga(small, {}, true))},
      {"pnm", tagged(PictureFormat::Pnm, fx::Pnm(small, 6))},
      {"dds", tagged(PictureFormat::Dds, fx::Dds(small, fx::DdsKind::Dxt1))},
      {"wmf", tagged(PictureFormat::Wmf, fx::Wmf(small))},
      {"emf", tagged(PictureFormat::Emf, fx::Emf(small))},
      {"jxr", tagged(PictureFormat::JpegXr, fx::JpegXr(small))},
      {"heics", tagged(PictureFormat::Heif, fx::HeifSequence(blocks, "msf1"))},
  };
  // The names carry no extension; the loader target takes the format from the first byte, not from
  // the file name.
  for (const auto& [name, bytes] : loader) Write(root + "/loader", name, bytes);

  // Helper replies, as the helper writes them.
  auto reply = [&](const char* name, bool ok, const QImage& picture, const char* text) {
    // Makes the folder before opening, since this lambda does not go through Write.
    QDir().mkpath(root + "/helper_reply");
    QFile f(root + "/helper_reply/" + name);
    // Converts to ARGB32 so that constBits and bytesPerLine describe 32-bit rows; width and height
    // are passed twice, once for each pair of size fields the protocol writes.
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    if (f.open(QIODevice::WriteOnly))
      protocol::WriteReply(f.handle(), ok, uint32_t(argb.width()), uint32_t(argb.height()),
                           uint32_t(argb.width()), uint32_t(argb.height()), argb.constBits(),
                           size_t(argb.bytesPerLine()), text);
  };
  // Writes one success reply with an empty text, one success reply with a warning text, and one
  // failure reply.
  reply("picture", true, holes, "");
  reply("picture_with_warning", true, small, "the file ends early");
  // The failure reply carries an empty QImage, so its width and height go out as 0.
  reply("error", false, {}, "not a WMF file");
  return 0;
}
