// The WMF player's state rules as sequences of records written by hand,
// each with the pixels it must leave; exact colours, code pages, bitmaps,
// and damaged records that must neither crash nor spoil the file.
#include <gtest/gtest.h>

#include <cmath>

#include "picture_fixtures.h"
#include "pixel_probes.h"
#include "platform/imageio/helper/helper_decoders.h"
#include "text_ink.h"

namespace lumivane::platform::helper {
namespace {

namespace wmf = lumivane::fixtures::wmf;

constexpr QRgb kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu, kWhite = 0xFFFFFFFFu,
               kBlack = 0xFF000000u, kNothing = 0;
constexpr int kSolid = 0, kHollow = 1, kNullPen = 5;

QByteArray Word(int function, std::initializer_list<int> words) { return wmf::Record(function, words); }
const QByteArray kSaveDc = Word(0x001E, {});
QByteArray RestoreDc(int n) { return Word(0x0127, {n}); }
QByteArray NoPen() { return wmf::Pen(kNullPen, 0, kBlack); }
QByteArray WholeRect() { return wmf::Rectangle(QRect(0, 0, 100, 100)); }
QByteArray Clip(int function, QRect r) {
  return Word(function, {r.bottom() + 1, r.right() + 1, r.top(), r.left()});
}

// On a 100 x 100 picture of 100 logical units; the object table has 8 slots.
QImage Draw(const QList<QByteArray>& records) {
  const Decoded d = RenderWmf(wmf::File(records, QRect(0, 0, 100, 100)));
  EXPECT_TRUE(d.ok()) << d.error.toStdString();
  return d.image;
}

void ExpectPixels(const Sequence& c) { ExpectProbes(Draw(c.records), c); }

TEST(WmfPlayer, ObjectTableAndSavedStates) {
  const Sequence cases[] = {
      {"the sequence an office suite writes: a restore falls back to a white brush and a pen both deleted",
       {wmf::Brush(kSolid, kWhite), wmf::Select(0), wmf::Pen(kSolid, 1, kBlack), wmf::Select(1),
        wmf::Brush(kSolid, kRed), wmf::Delete(2), kSaveDc, wmf::Brush(kHollow, 0), wmf::Select(2),
        wmf::Delete(0), wmf::Delete(1), wmf::Poly(0x0325, {{5, 5}, {95, 5}, {95, 95}, {5, 95}}),
        RestoreDc(-1), wmf::Rectangle(QRect(20, 20, 60, 60))},
       {{{50, 50}, kWhite},
        {{20, 50}, kBlack},
        {{95, 50}, kBlack},
        {{5, 50}, kNothing},
        {{10, 50}, kNothing}}},
      {"the lowest free slot is reused",
       {wmf::Brush(kSolid, kRed), wmf::Brush(kSolid, kGreen), wmf::Delete(0), wmf::Brush(kSolid, kBlue),
        wmf::Select(0), NoPen(), wmf::Select(2), WholeRect()},
       {{{50, 50}, kBlue}}},
      {"a selected object deleted stays in effect",
       {wmf::Brush(kSolid, kRed), wmf::Select(0), wmf::Delete(0), wmf::Brush(kSolid, kGreen), NoPen(),
        wmf::Select(1), WholeRect()},
       {{{50, 50}, kRed}}},
      {"selecting an empty slot changes nothing",
       {wmf::Brush(kSolid, kRed), wmf::Select(0), NoPen(), wmf::Select(1), wmf::Select(5), WholeRect()},
       {{{50, 50}, kRed}}},
      {"RESTOREDC to an absolute level",
       {NoPen(), wmf::Select(0), wmf::Brush(kSolid, kRed), wmf::Brush(kSolid, kGreen),
        wmf::Brush(kSolid, kBlue), wmf::Select(1), kSaveDc, wmf::Select(2), kSaveDc, wmf::Select(3), kSaveDc,
        RestoreDc(1), WholeRect()},
       {{{50, 50}, kRed}}},
      {"RESTOREDC two levels back",
       {NoPen(), wmf::Select(0), wmf::Brush(kSolid, kRed), wmf::Brush(kSolid, kGreen),
        wmf::Brush(kSolid, kBlue), wmf::Select(1), kSaveDc, wmf::Select(2), kSaveDc, wmf::Select(3), kSaveDc,
        RestoreDc(-2), WholeRect()},
       {{{50, 50}, kGreen}}},
      {"RESTOREDC past the saved levels is ignored",
       {NoPen(), wmf::Select(0), wmf::Brush(kSolid, kRed), wmf::Brush(kSolid, kBlue), wmf::Select(1), kSaveDc,
        wmf::Select(2), RestoreDc(-3), RestoreDc(4), WholeRect()},
       {{{50, 50}, kBlue}}},
      {"a hollow brush paints nothing",
       {NoPen(), wmf::Select(0), wmf::Brush(kSolid, kRed), wmf::Select(1), WholeRect(),
        wmf::Brush(kHollow, kGreen), wmf::Select(2), wmf::Rectangle(QRect(25, 25, 50, 50))},
       {{{50, 50}, kRed}}},
      {"a null pen draws nothing",
       {NoPen(), wmf::Select(0), wmf::Brush(kHollow, 0), wmf::Select(1), WholeRect(),
        wmf::Poly(0x0325, {{0, 50}, {100, 50}})},
       {{{0, 0}, kNothing}, {{50, 50}, kNothing}}},
      {"an open polyline is not filled",
       {wmf::Brush(kSolid, kRed), wmf::Select(0),
        wmf::Poly(0x0325, {{10, 10}, {90, 10}, {90, 90}, {10, 90}})},
       {{{50, 50}, kNothing}, {{90, 50}, kBlack}, {{10, 50}, kNothing}}},
      {"a polygon is filled and closed",
       {wmf::Brush(kSolid, kRed), wmf::Select(0),
        wmf::Poly(0x0324, {{10, 10}, {90, 10}, {90, 90}, {10, 90}})},
       {{{50, 50}, kRed}, {{10, 50}, kBlack}}},
      {"a saved clip comes back with RESTOREDC",
       {NoPen(), wmf::Select(0), wmf::Brush(kSolid, kRed), wmf::Select(1), kSaveDc,
        Clip(0x0416, QRect(0, 0, 50, 100)), RestoreDc(-1), WholeRect()},
       {{{75, 50}, kRed}}},
  };
  for (const Sequence& c : cases) ExpectPixels(c);
}

TEST(WmfPlayer, DrawingState) {
  // Two nested squares drawn the same way round: ALTERNATE leaves the inner
  // one open, WINDING fills it.
  QByteArray nested;
  {
    const QList<QPoint> outer{{10, 10}, {90, 10}, {90, 90}, {10, 90}},
        inner{{30, 30}, {70, 30}, {70, 70}, {30, 70}};
    QByteArray params;
    auto word = [&params](int v) { params.append(char(v & 0xFF)).append(char(v >> 8 & 0xFF)); };
    word(2), word(4), word(4);
    for (const QPoint& p : outer + inner) word(p.x()), word(p.y());
    nested = wmf::Record(0x0538, params);
  }
  const QByteArray red = wmf::Brush(kSolid, kRed);
  const Sequence cases[] = {
      {"ALTERNATE fill",
       {NoPen(), wmf::Select(0), red, wmf::Select(1), nested},
       {{{50, 50}, kNothing}, {{20, 50}, kRed}}},
      {"WINDING fill",
       {NoPen(), wmf::Select(0), red, wmf::Select(1), Word(0x0106, {2}), nested},
       {{{50, 50}, kRed}, {{20, 50}, kRed}}},
      {"R2_NOP draws nothing",
       {NoPen(), wmf::Select(0), red, wmf::Select(1), Word(0x0104, {11}), WholeRect()},
       {{{50, 50}, kNothing}}},
      {"R2_XORPEN: white over red gives cyan",
       {NoPen(), wmf::Select(0), red, wmf::Select(1), WholeRect(), wmf::Brush(kSolid, kWhite), wmf::Select(2),
        Word(0x0104, {7}), WholeRect()},
       {{{50, 50}, 0xFF00FFFFu}}},
      {"R2_BLACK",
       {NoPen(), wmf::Select(0), red, wmf::Select(1), Word(0x0104, {1}), WholeRect()},
       {{{50, 50}, kBlack}}},
      {"the window moved and scaled",
       {NoPen(), wmf::Select(0), red, wmf::Select(1), Word(0x020B, {100, 100}), Word(0x020C, {200, 200}),
        wmf::Rectangle(QRect(200, 200, 100, 100))},
       {{{75, 75}, kRed}, {{25, 25}, kNothing}}},
      {"a window upside down: y grows upwards",
       {NoPen(), wmf::Select(0), red, wmf::Select(1), Word(0x020B, {100, 0}), Word(0x020C, {-100, 100}),
        wmf::Rectangle(QRect(0, 0, 50, 50))},
       {{{25, 75}, kRed}, {{25, 25}, kNothing}}},
      {"the viewport a quarter of the frame",
       {NoPen(), wmf::Select(0), red, wmf::Select(1), Word(0x020C, {200, 200}), Word(0x020E, {50, 50}),
        wmf::Rectangle(QRect(0, 0, 200, 200))},
       {{{20, 20}, kRed}, {{60, 60}, kNothing}}},
      {"MM_ISOTROPIC keeps the window's shape",
       {NoPen(), wmf::Select(0), red, wmf::Select(1), Word(0x0103, {7}), Word(0x020C, {100, 200}),
        Word(0x020E, {100, 100}), wmf::Rectangle(QRect(0, 0, 200, 100))},
       {{{50, 25}, kRed}, {{50, 75}, kNothing}}},
      {"a clip rectangle",
       {NoPen(), wmf::Select(0), red, wmf::Select(1), Clip(0x0416, QRect(0, 0, 50, 100)), WholeRect()},
       {{{25, 50}, kRed}, {{75, 50}, kNothing}}},
      {"a rectangle left out of the clip",
       {NoPen(), wmf::Select(0), red, wmf::Select(1), Clip(0x0415, QRect(0, 0, 50, 100)), WholeRect()},
       {{{25, 50}, kNothing}, {{75, 50}, kRed}}},
      // Centre (50, 50), from the radial to the right counter-clockwise to
      // the one upwards: the quarter top right.
      {"a pie",
       {NoPen(), wmf::Select(0), red, wmf::Select(1), Word(0x081A, {0, 50, 50, 100, 100, 100, 0, 0})},
       {{{80, 20}, kRed}, {{60, 40}, kRed}, {{30, 70}, kNothing}, {{30, 30}, kNothing}}},
      {"a chord",
       {NoPen(), wmf::Select(0), red, wmf::Select(1), Word(0x0830, {0, 50, 50, 100, 100, 100, 0, 0})},
       {{{80, 20}, kRed}, {{60, 40}, kNothing}}},
  };
  for (const Sequence& c : cases) ExpectPixels(c);
}

// Horizontal hatching in red, on the background colour (green) while the
// background mode is opaque, on nothing while it is transparent.
TEST(WmfPlayer, HatchedBrushesShowTheBackgroundWhenOpaque) {
  for (const int mode : {1, 2}) {
    const QImage image = Draw({NoPen(), wmf::Select(0), wmf::Brush(2, kRed, 0), wmf::Select(1),
                               Word(0x0201, {0xFF00, 0}), Word(0x0102, {mode}), WholeRect()});
    QList<QRgb> column;
    for (int y = 40; y < 56; ++y)
      if (!column.contains(image.pixel(50, y))) column.append(image.pixel(50, y));
    std::sort(column.begin(), column.end());
    EXPECT_EQ(column, (mode == 2 ? QList<QRgb>{kGreen, kRed} : QList<QRgb>{kNothing, kRed}))
        << "mode " << mode;
  }
}

// Without a placeable header the size comes from the window set before the
// first drawing, or from what is drawn, in pixels of a 96 dpi screen.
TEST(WmfPlayer, SizeWithoutAPlaceableHeader) {
  const QByteArray red = wmf::Brush(kSolid, kRed);
  const struct {
    const char* what;
    QList<QByteArray> records;
    QSize size;
    Probe probe;
  } cases[] = {
      {"the window",
       {Word(0x020B, {-10, -20}), Word(0x020C, {50, 80}), NoPen(), wmf::Select(0), red, wmf::Select(1),
        wmf::Rectangle(QRect(20, 10, 40, 30))},
       {80, 50},
       {{45, 25}, kRed}},
      {"a window running upwards",
       {Word(0x020B, {50, 0}), Word(0x020C, {-50, 80}), NoPen(), wmf::Select(0), red, wmf::Select(1),
        wmf::Rectangle(QRect(0, 0, 40, 25))},
       {80, 50},
       {{20, 40}, kRed}},
      {"what is drawn",
       {NoPen(), wmf::Select(0), red, wmf::Select(1), wmf::Rectangle(QRect(20, 10, 40, 30))},
       {40, 30},
       {{0, 0}, kRed}},
  };
  for (const auto& c : cases) {
    const Decoded d = RenderWmf(wmf::File(c.records, QRect(0, 0, 1, 1)).mid(22));
    ASSERT_TRUE(d.ok()) << c.what << ": " << d.error.toStdString();
    EXPECT_EQ(d.image.size(), c.size) << c.what;
    EXPECT_EQ(d.image.pixel(c.probe.at), c.probe.colour) << c.what;
  }
}

TEST(WmfPlayer, EveryColourExactly) {
  // Colours that lie between the named colours of SVG.
  const QRgb colours[] = {0xFF00A000u, 0xFFE0E0FFu, 0xFF123456u, 0xFFFF8000u,
                          0xFF10E0A0u, 0xFFA05020u, 0xFF40FF40u};
  QList<QByteArray> records{NoPen(), wmf::Select(0)};
  for (int i = 0; i < 7; ++i)
    records << wmf::Brush(kSolid, colours[i]) << wmf::Select(1) << wmf::Rectangle(QRect(i * 10, 0, 10, 10))
            << wmf::Delete(1);
  const Decoded d = RenderWmf(wmf::File(records, QRect(0, 0, 70, 10)));
  ASSERT_TRUE(d.ok()) << d.error.toStdString();
  for (int i = 0; i < 7; ++i)
    for (const QPoint at : {QPoint(i * 10, 0), QPoint(i * 10 + 5, 5), QPoint(i * 10 + 9, 9)})
      EXPECT_EQ(d.image.pixel(at), colours[i]) << "colour " << i << " at " << at.x() << "," << at.y();
}

TEST(WmfPlayer, BitmapsOfEveryDepth) {
  QImage quarters(2, 2, QImage::Format_RGB32);
  quarters.setPixel(0, 0, kRed), quarters.setPixel(1, 0, kGreen);
  quarters.setPixel(0, 1, kBlue), quarters.setPixel(1, 1, kWhite);
  QImage twoColours = quarters.copy();
  twoColours.setPixel(1, 0, kWhite), twoColours.setPixel(0, 1, kWhite);
  for (const int bits : {1, 4, 8, 16, 24, 32}) {
    const QImage& picture = bits == 1 ? twoColours : quarters;
    const QImage image = Draw({wmf::StretchDib(picture, bits, QRect(0, 0, 100, 100))});
    // Near the corners, where smoothing the enlarged pixels blends nothing in.
    for (const QPoint at : {QPoint(5, 5), QPoint(95, 5), QPoint(5, 95), QPoint(95, 95)})
      EXPECT_EQ(image.pixel(at), picture.pixel(at.x() / 50, at.y() / 50))
          << bits << " bits at " << at.x() << "," << at.y();
  }
}

// STRETCHDIB of a 2 x 2 run-length compressed DIB (BI_RLE8 1, BI_RLE4 2)
// whose colour table is red, green, blue, white, over the whole picture.
QByteArray StretchRleDib(int compression, const QByteArray& bits) {
  QByteArray p;
  auto u16 = [&p](int v) { p.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
  auto u32 = [&u16](uint32_t v) { u16(int(v & 0xFFFF)), u16(int(v >> 16)); };
  u32(0x00CC0020), u16(0);             // SRCCOPY, DIB_RGB_COLORS
  u16(2), u16(2), u16(0), u16(0);      // source height, width, y, x
  u16(100), u16(100), u16(0), u16(0);  // destination
  u32(40), u32(2), u32(2), u16(1);     // header size, width, height (bottom-up), planes
  u16(compression == 1 ? 8 : 4), u32(uint32_t(compression)), u32(uint32_t(bits.size()));
  u32(0), u32(0), u32(4), u32(0);  // resolution, colours used, important
  for (const QRgb c : {kRed, kGreen, kBlue, kWhite}) u32(c & 0xFFFFFF);
  return wmf::Record(0x0F43, p + bits);
}

TEST(WmfPlayer, RunLengthCompressedBitmaps) {
  struct Case {
    const char* what;
    QByteArray record;
  };
  const Case cases[] = {
      // Bottom row first: one blue, one white; then red, green.
      {"RLE8", StretchRleDib(1, QByteArray::fromHex("01020103"
                                                    "0000"
                                                    "01000101"
                                                    "0001"))},
      {"RLE4", StretchRleDib(2, QByteArray::fromHex("0223"
                                                    "0000"
                                                    "0201"
                                                    "0001"))},
  };
  for (const Case& c : cases) {
    const QImage image = Draw({c.record});
    EXPECT_EQ(image.pixel(5, 5), kRed) << c.what;
    EXPECT_EQ(image.pixel(95, 5), kGreen) << c.what;
    EXPECT_EQ(image.pixel(5, 95), kBlue) << c.what;
    EXPECT_EQ(image.pixel(95, 95), kWhite) << c.what;
  }
}

// Raster operations on a red picture: bitmaps by ROP3 codes, PATBLT with
// the brush (green), as GDI combines source, pattern and destination.
TEST(WmfPlayer, RasterOperations) {
  QImage white(1, 1, QImage::Format_RGB32), blue(1, 1, QImage::Format_RGB32);
  white.fill(kWhite), blue.fill(kBlue);
  auto blit = [](const QImage& source, uint32_t rop) {
    return wmf::StretchDib(source, 24, QRect(0, 0, 100, 100), rop);
  };
  auto pattern = [](uint32_t rop) {
    return Word(0x061D, {int(rop & 0xFFFF), int(rop >> 16), 100, 100, 0, 0});
  };
  const struct {
    const char* what;
    QByteArray record;
    QRgb colour;
  } cases[] = {
      {"SRCCOPY", blit(blue, 0x00CC0020), kBlue},
      {"SRCINVERT", blit(white, 0x00660046), 0xFF00FFFFu},
      {"SRCAND", blit(blue, 0x008800C6), kBlack},
      {"SRCPAINT", blit(blue, 0x00EE0086), 0xFFFF00FFu},
      {"NOTSRCCOPY", blit(blue, 0x00330008), 0xFFFFFF00u},
      {"PATCOPY", pattern(0x00F00021), kGreen},
      {"PATINVERT", pattern(0x005A0049), 0xFFFFFF00u},
      {"DSTINVERT", pattern(0x00550009), 0xFF00FFFFu},
      {"BLACKNESS", pattern(0x00000042), kBlack},
      {"WHITENESS", pattern(0x00FF0062), kWhite},
      {"the destination left as it is", pattern(0x00AA0029), kRed},
  };
  for (const auto& c : cases) {
    const QImage image = Draw({NoPen(), wmf::Select(0), wmf::Brush(kSolid, kRed), wmf::Select(1), WholeRect(),
                               wmf::Brush(kSolid, kGreen), wmf::Select(2), c.record});
    EXPECT_EQ(image.pixel(50, 50), c.colour) << c.what;
  }
}

// Text in the code page of its font's character set: the same letters in
// two code pages draw the same, and they draw.
TEST(WmfPlayer, TextInTheFontsCodePage) {
  auto text = [](int charset, const QByteArray& bytes) {
    return Draw({wmf::Font(-20, charset), wmf::Select(0), wmf::TextOut({5, 30}, bytes)});
  };
  const QImage ansi = text(0, "\xC4\xD6\xDC \xE4\xF6\xFC \xDF");  // "ÄÖÜ äöü ß" in Windows-1252
  int changed = 0;
  for (int y = 25; y < 55; ++y)
    for (int x = 5; x < 95; ++x) changed += ansi.pixel(x, y) != kNothing;
  EXPECT_GT(changed, 200);
  EXPECT_EQ(ansi, text(255, "\x8E\x99\x9A \x84\x94\x81 \xE1"));  // the same in the PC's code page 437
  // The same bytes are other letters in Windows-1251.
  EXPECT_NE(text(204, "\xCF\xF0\xE8\xE2\xE5\xF2"), text(0, "\xCF\xF0\xE8\xE2\xE5\xF2"));
  // Bytes no code page defines, and a double-byte character cut off, still load.
  EXPECT_FALSE(text(0, "\x81\x8D\x8F\x90\x9D").isNull());
  EXPECT_FALSE(text(128, "\x93\xFA\x96").isNull());
}

// DejaVu Sans has Arabic in its upright faces only: an italic line of it
// draws the upright line's letters slanted, as GDI slants a face with no
// italic of its own.
TEST(WmfPlayer, ItalicLettersOfAScriptWithoutAnItalicFace) {
  auto line = [](bool italic) {
    const QByteArray arabic = "\xC7\xE1\xDA\xD1\xC8\xED\xC9";  // "العربية" in Windows-1256
    return InkOf(Draw({Word(0x0102, {1}), wmf::Font(-24, 178, "DejaVu Sans", 400, italic), wmf::Select(0),
                       wmf::TextOut({4, 30}, arabic)}));
  };
  ExpectSameLettersHeavier(line(true), line(false), false, "italic Arabic");
}

// Damaged records inside a sound file: the file still shows; nothing reads
// past a record or hangs. The sanitizer build checks the memory.
TEST(WmfPlayer, DamagedRecordsNeitherCrashNorSpoilTheFile) {
  QByteArray hugeCount = wmf::Poly(0x0325, {{0, 0}, {10, 10}});
  hugeCount[6] = '\xFF', hugeCount[7] = '\x7F';
  QByteArray dib = wmf::StretchDib(QImage(4, 4, QImage::Format_RGB32), 24, QRect(0, 0, 100, 100));
  QByteArray hugeDib = dib;
  hugeDib[6 + 22 + 4] = '\xFF', hugeDib[6 + 22 + 5] = '\xFF', hugeDib[6 + 22 + 6] = '\x7F';  // width
  const QByteArray shortDib = dib.left(dib.size() - 20);
  QByteArray fixedShortDib = shortDib;
  fixedShortDib[0] = char(fixedShortDib.size() / 2);
  const QList<QByteArray> cases[] = {
      {hugeCount},
      {hugeDib},
      {fixedShortDib},
      {Word(0x0538, {30000, 4, 4})},                                  // more polygons than the record holds
      {Word(0x06FF, {0, 6, 0, 0, 0, 30000, 0, 0, 0, 10, 10, 4, 0})},  // more scans than held
      {Word(0x0127, {-30000}), Word(0x0127, {30000}), Word(0x001E, {})},
      {wmf::Select(60000), wmf::Delete(60000), Word(0x012C, {9})},
      {Word(0x020C, {0, 0}), Word(0x0410, {0, 0, 0, 0}), WholeRect()},  // an empty window
      {Word(0x0A32, {10, 10, 30000, 6, 0, 0, 10, 10})},                 // text longer than its record
      {Word(0x0521, {-5})},
      {Word(0x0F43, {0x0020, 0x00CC})},  // a bitmap record cut short
      {Word(0x0142, {5, 0})},
  };
  for (const auto& records : cases) {
    QList<QByteArray> all{wmf::Brush(kSolid, kRed), wmf::Select(0), NoPen(), wmf::Select(1)};
    all += records;
    all << wmf::Rectangle(QRect(90, 90, 10, 10));
    const Decoded d = RenderWmf(wmf::File(all, QRect(0, 0, 100, 100)));
    ASSERT_TRUE(d.ok()) << d.error.toStdString();
    EXPECT_EQ(d.image.pixel(95, 95), kRed) << "records after the damaged one still draw";
  }
  // A record that claims more than the file holds ends the drawing there.
  QByteArray cut = wmf::File({wmf::Brush(kSolid, kRed), wmf::Select(0), WholeRect()}, QRect(0, 0, 100, 100));
  cut.chop(6 + 4);  // the end record and the rectangle's last words
  const Decoded d = RenderWmf(cut);
  ASSERT_TRUE(d.ok()) << d.error.toStdString();
  EXPECT_EQ(d.image.pixel(50, 50), kNothing);
}

// The drawing budget charges each record what it costs Qt to draw: a few
// hundred bytes that would take minutes are refused before they are drawn,
// while ordinary drawings on the same large canvas, many of them, draw.
TEST(WmfPlayer, CostlyDrawingsAreRefusedOrdinaryOnesDraw) {
  const QRect canvas(0, 0, 4096, 4096);
  QList<QPoint> crossing, circle;
  for (int i = 0; i < 3000; ++i) crossing << QPoint(i * 37 % 4096, i * 91 % 4096);
  for (int i = 0; i < 2000; ++i)
    circle << QPoint(2048 + int(2000 * std::cos(i * M_PI / 1000)),
                     2048 + int(2000 * std::sin(i * M_PI / 1000)));
  QImage tiny(2, 2, QImage::Format_RGB32);
  tiny.fill(kBlue);
  const QByteArray stretched = wmf::StretchDib(tiny, 24, canvas);
  const QList<QByteArray> paint{wmf::Brush(kSolid, kRed), wmf::Select(0), wmf::Pen(1, 3, kBlack),
                                wmf::Select(1)};
  QList<QByteArray> ordinary = paint;
  for (int i = 0; i < 20; ++i) ordinary << wmf::Rectangle(canvas.adjusted(i * 50, i * 50, -i * 50, -i * 50));
  // Wider pens of this kind are solid: the lines' dashes need a thin one.
  ordinary << wmf::Pen(1, 1, kBlack) << wmf::Select(2);
  for (int i = 0; i < 5; ++i) ordinary << wmf::Poly(0x0325, {{0, i * 800}, {4095, 4095 - i * 800}});
  ordinary << wmf::Select(1) << wmf::Poly(0x0324, circle)
           << wmf::StretchDib(tiny, 24, QRect(1024, 1024, 2048, 2048));
  const struct {
    const char* what;
    QList<QByteArray> records;
    bool drawn;
  } cases[] = {
      {"shapes, dashed lines and a bitmap", ordinary, true},
      {"a polygon of thousands of edges across the picture",
       paint + QList<QByteArray>{wmf::Poly(0x0324, crossing)}, false},
      {"a tiny bitmap stretched over the picture ten times", paint + QList<QByteArray>(10, stretched), false},
  };
  for (const auto& c : cases) {
    const Decoded d = RenderWmf(wmf::File(c.records, canvas));
    EXPECT_EQ(d.ok(), c.drawn) << c.what << ": " << d.error.toStdString();
    if (!c.drawn) {
      EXPECT_EQ(d.error, QStringLiteral("the drawing is too costly to show")) << c.what;
    }
  }
}

}  // namespace
}  // namespace lumivane::platform::helper
