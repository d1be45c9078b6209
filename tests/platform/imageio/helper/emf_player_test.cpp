// The EMF player's rules as sequences of records written by hand, each with
// the pixels it must leave: fill rules, open figures, pens and dashes,
// clipping and saved states, transforms, bitmaps, text, and damaged or
// costly files that must neither crash nor run on.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <string>
#include <tuple>

#include "picture_fixtures.h"
#include "pixel_probes.h"
#include "platform/imageio/helper/helper_decoders.h"
#include "text_ink.h"

namespace lumivane::platform::helper {
namespace {

namespace emf = lumivane::fixtures::emf;
namespace fx = lumivane::fixtures;

// kNothing is a fully transparent pixel: the page is expected to stay transparent wherever nothing
// was drawn.
constexpr QRgb kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu, kBlack = 0xFF000000u,
               kNothing = 0;
// This high bit marks a selected index as a stock object rather than one created in the file.
constexpr uint32_t kStock = 0x80000000u;

// QRect(10, 10, 80, 80) goes out as 10, 10, 90, 90.
QByteArray Rect(uint32_t type, QRect r) {  // RECTANGLE, INTERSECTCLIPRECT, ...: right and bottom outside
  return emf::Record(
      type, {uint32_t(r.left()), uint32_t(r.top()), uint32_t(r.right() + 1), uint32_t(r.bottom() + 1)});
}
QByteArray Rectangle(QRect r) { return Rect(43, r); }
// Record 39 holds the object index, brush style, COLORREF and hatch.
QByteArray Brush(uint32_t index, QRgb colour, uint32_t style = 0, uint32_t hatch = 0) {
  return emf::Record(39, {index, style, emf::ColorRef(colour), hatch});
}
QByteArray Select(uint32_t index) { return emf::Record(37, {index}); }
// Stock indices 8 and 5 are the null pen and null brush, as the "null pen" and "null brush" cases
// show.
const QByteArray kNullPen = Select(kStock | 8), kNullBrush = Select(kStock | 5);
const QByteArray kSaveDc = emf::Record(33, {});
// The cases use -1, the state saved last, and 1, the first state saved. Both must restore it.
QByteArray RestoreDc(int n) { return emf::Record(34, {uint32_t(n)}); }
// Mode 1 leaves a nested square empty and mode 2 fills it, as the first two cases check.
QByteArray FillMode(uint32_t mode) { return emf::Record(19, {mode}); }
// EXTCREATEPEN: a geometric pen of `style` with the dash array given.
QByteArray Pen(uint32_t index, uint32_t style, uint32_t width, QRgb colour,
               std::vector<uint32_t> dashes = {}) {
  QByteArray p;
  auto put = [&p](uint32_t v) { p.append(reinterpret_cast<const char*>(&v), 4); };
  // The four zeros are the pen's bitmap offsets and sizes, all empty. They are followed by the
  // style with the 0x10000 flag, the width, brush style 0, the colour and hatch 0.
  for (uint32_t v : {index, 0u, 0u, 0u, 0u, style | 0x10000u, width, 0u, emf::ColorRef(colour), 0u}) put(v);
  put(uint32_t(dashes.size()));
  for (uint32_t d : dashes) put(d);
  return emf::Record(95, p);
}
// POLYGON (3), POLYLINE (4), POLYLINETO (6) and the like.
QByteArray Poly(uint32_t type, const QList<QPoint>& points) {
  QByteArray p;
  auto put = [&p](uint32_t v) { p.append(reinterpret_cast<const char*>(&v), 4); };
  // Four zero words for the bounds rectangle come before the point count.
  for (int i = 0; i < 4; ++i) put(0);
  put(uint32_t(points.size()));
  for (const QPoint& pt : points) put(uint32_t(pt.x())), put(uint32_t(pt.y()));
  return emf::Record(type, p);
}
// POLYPOLYGON of squares given by their corners, each drawn clockwise.
QByteArray Squares(const QList<QRect>& squares) {
  QByteArray p;
  auto put = [&p](uint32_t v) { p.append(reinterpret_cast<const char*>(&v), 4); };
  for (int i = 0; i < 4; ++i) put(0);
  // The polygon count, then the total number of points, then one count of 4 per square.
  put(uint32_t(squares.size())), put(uint32_t(squares.size() * 4));
  for (int i = 0; i < squares.size(); ++i) put(4);
  // Corners come from QRect, whose right and bottom are inclusive, so outer(10, 10, 80, 80) has
  // corners at 10 and 89.
  for (const QRect& r : squares)
    for (const QPoint& pt : {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()})
      put(uint32_t(pt.x())), put(uint32_t(pt.y()));
  return emf::Record(8, p);
}
QByteArray MoveTo(QPoint p) { return emf::Record(27, {uint32_t(p.x()), uint32_t(p.y())}); }
QByteArray LineTo(QPoint p) { return emf::Record(54, {uint32_t(p.x()), uint32_t(p.y())}); }
const QByteArray kBeginPath = emf::Record(59, {}), kEndPath = emf::Record(60, {});
const QByteArray kCloseFigure = emf::Record(61, {});
// Both path records carry a bounds rectangle of four zeros.
const QByteArray kStrokePath = emf::Record(64, {0, 0, 0, 0}), kFillPath = emf::Record(62, {0, 0, 0, 0});
QByteArray Xform(uint32_t type, QTransform t, std::optional<uint32_t> mode = {}) {
  QByteArray p;
  auto put = [&p](uint32_t v) { p.append(reinterpret_cast<const char*>(&v), 4); };
  // The six matrix values go out as floats in the order m11, m12, m21, m22, dx, dy. The mode is
  // written only for record 36, where the cases pass 2 to multiply on the left.
  for (double v : {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()}) put(emf::Float(float(v)));
  if (mode) put(*mode);
  return emf::Record(type, p);
}
// STRETCHDIBITS (81) of a whole DIB onto `dest`, or SETDIBITSTODEVICE (80)
// of `scans` rows from `startScan` on, drawn from the source rectangle
// (x, y, w, h) at dest's corner.
QByteArray DibRecord(uint32_t type, QRect dest, QRect source, const QByteArray& info, const QByteArray& bits,
                     uint32_t usage, uint32_t startScan = 0, uint32_t scans = 0, uint32_t rop = 0x00CC0020) {
  QByteArray p;
  auto put = [&p](uint32_t v) { p.append(reinterpret_cast<const char*>(&v), 4); };
  for (int i = 0; i < 4; ++i) put(0);
  // This is the size of each record type's fixed part: the info is placed right after it, at
  // `fixed`, and the bits right after the info.
  const uint32_t fixed = type == 81 ? 80 : 76;
  put(uint32_t(dest.x())), put(uint32_t(dest.y()));
  put(uint32_t(source.x())), put(uint32_t(source.y())), put(uint32_t(source.width())),
      put(uint32_t(source.height()));
  put(fixed), put(uint32_t(info.size())), put(fixed + uint32_t(info.size())), put(uint32_t(bits.size()));
  put(usage);
  // Record 81 ends with the raster operation and the destination size. Record 80 ends with the
  // first scan and the scan count, and takes its size from the source rectangle.
  if (type == 81)
    put(rop), put(uint32_t(dest.width())), put(uint32_t(dest.height()));
  else
    put(startScan), put(scans);
  return emf::Record(type, p + info + bits);
}

// emf::File's default page must come out 100 x 100. An ASSERT stops before the probes when
// rendering fails.
void ExpectPixels(const Sequence& c) {
  const Decoded d = RenderEmf(emf::File(c.records));
  ASSERT_TRUE(d.ok()) << c.what << ": " << d.error.toStdString();
  ASSERT_EQ(d.image.size(), QSize(100, 100)) << c.what;
  ExpectProbes(d.image, c);
}

TEST(EmfPlayer, FillRulesOutlinesAndPens) {
  // Both squares share one centre, so (50, 50) lies inside both and (20, 20) only inside the outer
  // one.
  const QRect outer(10, 10, 80, 80), inner(30, 30, 40, 40);
  const Sequence cases[] = {
      {"ALTERNATE leaves the nested square empty",
       {kNullPen, Brush(1, kRed), Select(1), FillMode(1), Squares({outer, inner})},
       {{{20, 20}, kRed}, {{50, 50}, kNothing}}},
      {"WINDING fills it",
       {kNullPen, Brush(1, kRed), Select(1), FillMode(2), Squares({outer, inner})},
       {{{20, 20}, kRed}, {{50, 50}, kRed}}},
      {"an even-odd path filled",
       {kNullPen, Brush(1, kRed), Select(1), kBeginPath, MoveTo({10, 10}), LineTo({90, 10}), LineTo({90, 90}),
        LineTo({10, 90}), kCloseFigure, MoveTo({30, 30}), LineTo({70, 30}), LineTo({70, 70}),
        LineTo({30, 70}), kCloseFigure, kEndPath, kFillPath},
       {{{20, 20}, kRed}, {{50, 50}, kNothing}}},
      {"a stroked open path is not closed",
       {Pen(1, 0, 4, kBlack), Select(1), kBeginPath, MoveTo({10, 10}), LineTo({90, 10}), LineTo({90, 90}),
        kEndPath, kStrokePath},
       {{{50, 10}, kBlack}, {{90, 50}, kBlack}, {{50, 50}, kNothing}}},
      {"a polyline is not closed",
       {Pen(1, 0, 4, kBlack), Select(1), Poly(4, {{10, 10}, {90, 10}, {90, 90}})},
       {{{50, 10}, kBlack}, {{50, 50}, kNothing}}},
      {"a user dash pattern leaves its gaps",
       {Pen(1, 7 | 0x200, 4, kBlack, {10, 10}), Select(1), emf::Record(18, {1}),
        Poly(4, {{0, 50}, {100, 50}})},
       {{{5, 50}, kBlack}, {{15, 50}, kNothing}, {{25, 50}, kBlack}, {{35, 50}, kNothing}}},
      {"in the opaque background mode the gaps take the background colour",
       {Pen(1, 7 | 0x200, 4, kBlack, {10, 10}), Select(1), emf::Record(25, {emf::ColorRef(kBlue)}),
        Poly(4, {{0, 50}, {100, 50}})},
       {{{5, 50}, kBlack}, {{15, 50}, kBlue}}},
      {"a null pen outlines nothing",
       {kNullPen, Brush(1, kRed), Select(1), Rectangle({10, 10, 80, 80})},
       {{{10, 50}, kRed}, {{50, 10}, kRed}, {{50, 50}, kRed}, {{5, 50}, kNothing}}},
      {"a null brush fills nothing",
       {Pen(1, 0, 2, kBlack), Select(1), kNullBrush, Rectangle({10, 10, 80, 80})},
       {{{10, 50}, kBlack}, {{50, 50}, kNothing}}},
      {"a stock brush", {kNullPen, Select(kStock | 4), Rectangle({0, 0, 100, 100})}, {{{50, 50}, kBlack}}},
      {"a selected object deleted stays in effect",
       {kNullPen, Brush(1, kRed), Select(1), emf::Record(40, {1}), Brush(1, kGreen),
        Rectangle({0, 0, 100, 100})},
       {{{50, 50}, kRed}}},
  };
  for (const Sequence& c : cases) ExpectPixels(c);
}

TEST(EmfPlayer, ClippingSavedStatesAndTransforms) {
  // This preamble selects the null pen and a red brush, so every shape is a pure red fill.
  const QByteArray red[] = {kNullPen, Brush(1, kRed), Select(1)};
  const QByteArray whole = Rectangle({0, 0, 100, 100});
  const Sequence cases[] = {
      {"INTERSECTCLIPRECT",
       {red[0], red[1], red[2], Rect(30, {0, 0, 50, 100}), whole},
       {{{25, 50}, kRed}, {{75, 50}, kNothing}}},
      {"EXCLUDECLIPRECT",
       {red[0], red[1], red[2], Rect(29, {40, 40, 20, 20}), whole},
       {{{25, 50}, kRed}, {{50, 50}, kNothing}}},
      {"RESTOREDC brings the clip back",
       {red[0], red[1], red[2], kSaveDc, Rect(30, {0, 0, 50, 100}), RestoreDc(-1), whole},
       {{{75, 50}, kRed}}},
      {"RESTOREDC brings the brush back",
       {red[0], red[1], red[2], kSaveDc, Brush(2, kBlue), Select(2), RestoreDc(1), whole},
       {{{50, 50}, kRed}}},
      {"EXTSELECTCLIPRGN copies a region of device pixels, and a copy of none resets it",
       {red[0], red[1], red[2], emf::Record(75, {48, 5, 32, 1, 1, 16, 0, 0, 50, 50, 0, 0, 50, 50}),
        Rectangle({0, 0, 100, 40}), emf::Record(75, {0, 5}), Rectangle({0, 60, 100, 40})},
       {{{25, 25}, kRed}, {{75, 25}, kNothing}, {{75, 75}, kRed}}},
      {"SETMETARGN keeps the clip so far when the clip is reset",
       {red[0], red[1], red[2], Rect(30, {0, 0, 50, 100}), emf::Record(28, {}), emf::Record(75, {0, 5}),
        whole},
       {{{25, 50}, kRed}, {{75, 50}, kNothing}}},
      {"SELECTCLIPPATH",
       {red[0], red[1], red[2], kBeginPath, Rectangle({0, 0, 30, 30}), kEndPath, emf::Record(67, {5}), whole},
       {{{15, 15}, kRed}, {{50, 50}, kNothing}}},
      {"SETWORLDTRANSFORM scales",
       {red[0], red[1], red[2], Xform(35, QTransform::fromScale(2, 2)), Rectangle({10, 10, 10, 10})},
       {{{30, 30}, kRed}, {{15, 15}, kNothing}}},
      {"MODIFYWORLDTRANSFORM multiplies on the left: the new transform first",
       {red[0], red[1], red[2], Xform(35, QTransform::fromScale(2, 2)),
        Xform(36, QTransform::fromTranslate(10, 0), 2), Rectangle({0, 0, 10, 10})},
       {{{30, 10}, kRed}, {{10, 10}, kNothing}}},
      {"MM_HIMETRIC: hundredths of a millimetre, the y axis upwards",
       {red[0], red[1], red[2], emf::Record(17, {3}), emf::Record(43, {0, 0, 1000, uint32_t(-1000)})},
       {{{18, 18}, kRed}, {{50, 50}, kNothing}}},
      {"MM_ANISOTROPIC window and viewport",
       {red[0], red[1], red[2], emf::Record(17, {8}), emf::Record(9, {10, 10}), emf::Record(11, {100, 100}),
        Rectangle({5, 0, 5, 5})},
       {{{75, 25}, kRed}, {{25, 25}, kNothing}}},
  };
  for (const Sequence& c : cases) ExpectPixels(c);
}

TEST(EmfPlayer, Bitmaps) {
  // A 2 x 4 bitmap, 24 bits, bottom-up: rows from the top red, green, blue, black.
  const QRgb rows[] = {kRed, kGreen, kBlue, kBlack};
  QByteArray bits;
  // Rows are written from the bottom, so the black row comes first. Each pixel is stored blue,
  // green, red, and two padding bytes bring each row to 8 bytes, 32 in all.
  for (int y = 3; y >= 0; --y) {
    for (int x = 0; x < 2; ++x)
      bits += QByteArray(1, char(qBlue(rows[y]))) + char(qGreen(rows[y])) + char(qRed(rows[y]));
    bits += QByteArray(2, '\0');
  }
  const QByteArray info = fx::DibInfo(2, 4, 24, 0, {}, uint32_t(bits.size()));
  // Scans 1 and 2 counted from the bottom: the blue and green rows.
  const QByteArray band = bits.mid(8, 16);
  // A 2 x 1 bitmap of 1 bit whose colour table holds indices into the palette.
  QByteArray palInfo = fx::DibInfo(2, 1, 1, 0, {}, 4);
  palInfo += QByteArray("\x02\x00\x00\x00", 4);  // index 2 for 0, index 0 for 1
  const QByteArray palBits("\x40\0\0\0", 4);     // pixels 0, 1
  // Record 49 creates palette object 1 with version 0x300 and 3 entries in the high half. Record
  // 48 selects it, so index 2 is blue and index 0 is red: pixel 0 shows blue on the left half,
  // pixel 1 red on the right.
  const QByteArray palette = emf::Record(
      49, {1, 0x300 | 3u << 16, emf::ColorRef(kRed), emf::ColorRef(kGreen), emf::ColorRef(kBlue)});
  const Sequence cases[] = {
      {"STRETCHDIBITS of a bottom-up DIB",
       {DibRecord(81, {0, 0, 100, 100}, {0, 0, 2, 4}, info, bits, 0)},
       {{{50, 12}, kRed}, {{50, 37}, kGreen}, {{50, 62}, kBlue}, {{50, 87}, kBlack}}},
      {"SETDIBITSTODEVICE of some rows",
       {DibRecord(80, {10, 10, 2, 4}, {0, 0, 2, 4}, fx::DibInfo(2, 4, 24, 0, {}, 16), band, 0, 1, 2)},
       {{{10, 10}, kNothing}, {{10, 11}, kGreen}, {{11, 12}, kBlue}, {{10, 13}, kNothing}}},
      {"a mask ORed onto the page, then the bitmap ANDed: the page stays transparent around it",
       {DibRecord(81, {0, 0, 100, 100}, {0, 0, 2, 1}, fx::DibInfo(2, 1, 1, 0, {kBlack, 0xFFFFFFFFu}, 4),
                  QByteArray("\x40\0\0\0", 4), 0, 0, 0, 0x00EE0086),
        DibRecord(81, {0, 0, 100, 100}, {0, 0, 2, 1}, fx::DibInfo(2, 1, 24, 0, {}, 8),
                  QByteArray("\0\0\xFF\xFF\xFF\xFF\0\0", 8), 0, 0, 0, 0x008800C6)},
       {{{25, 50}, kRed}, {{75, 50}, kNothing}}},
      {"DIB_PAL_COLORS",
       {palette, emf::Record(48, {1}), DibRecord(81, {0, 0, 100, 100}, {0, 0, 2, 1}, palInfo, palBits, 1)},
       {{{10, 50}, kBlue}, {{90, 50}, kRed}}},
  };
  for (const Sequence& c : cases) ExpectPixels(c);
}

// Text drawn at its reference point: along the baseline to the right, or
// upwards with an escapement of 90 degrees.
TEST(EmfPlayer, TextFollowsItsEscapement) {
  // 0 is a horizontal escapement and 900 is 90 degrees, counted in tenths of a degree.
  for (const int escapement : {0, 900}) {
    const Decoded d = RenderEmf(emf::File(
        {emf::Font(1, -20, 0, QStringLiteral("DejaVu Sans"), 700, false, escapement), Select(1),
         emf::Record(22, {24}), emf::Record(18, {1}), emf::TextOut({50, 50}, QStringLiteral("HHHH"))}));
    ASSERT_TRUE(d.ok()) << d.error.toStdString();
    // Only pixels at least half opaque are counted.
    int right = 0, above = 0, elsewhere = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) {
        if (qAlpha(d.image.pixel(x, y)) < 128) continue;
        (x > 52 && y < 50 && y > 30 ? right : x < 50 && x > 30 && y < 48 ? above : elsewhere)++;
      }
    EXPECT_GT(escapement == 0 ? right : above, 50) << escapement;
    EXPECT_EQ(escapement == 0 ? above : right, 0) << escapement;
  }
}

// Debian's FreeSans has Bengali only in its regular and oblique faces,
// Gujarati in none (FreeSerif's regular face has it); a face the system
// lacks falls back to a family that has the script. Bold and italic lines
// of these draw the regular line's letters, made heavier or slanted, as GDI
// draws a face that has no bold or italic of its own.
TEST(EmfPlayer, BoldAndItalicLettersOfAScriptWithoutSuchFaces) {
  ASSERT_TRUE(QFontDatabase::families().contains(QStringLiteral("FreeSans")))
      << "fonts-freefont-ttf is needed";
  // Each line is rendered on a 320 x 40 page, and only its ink per row is kept for comparison.
  auto line = [](const char* face, int weight, bool italic, const char* text) {
    const Decoded d =
        RenderEmf(emf::File({emf::Font(1, -24, 1, QString::fromUtf8(face), weight, italic), Select(1),
                             emf::Record(18, {1}), emf::TextOut({4, 6}, QString::fromUtf8(text))},
                            {320, 40}));
    EXPECT_TRUE(d.ok()) << d.error.toStdString();
    return InkOf(d.image);
  };
  const struct {
    const char* what;
    const char* face;
    const char* text;
  } cases[] = {
      {"Bengali in FreeSans", "FreeSans", "বাংলা ভাষা"},
      {"Gujarati in FreeSans", "FreeSans", "ગુજરાતી ભાષા"},
      {"Bengali in a face the system lacks", "No Such Face", "বাংলা ভাষা"},
      {"Gujarati in a face the system lacks", "No Such Face", "ગુજરાતી ભાષા"},
  };
  for (const auto& c : cases) {
    const RowInk regular = line(c.face, 400, false, c.text);
    for (const auto& [style, weight, italic] :
         {std::tuple{"bold", 700, false}, std::tuple{"italic", 400, true},
          std::tuple{"bold italic", 700, true}}) {
      const RowInk styled = line(c.face, weight, italic, c.text);
      // Only a weight over 400 is expected to add ink. The italic line at 400 must show the same
      // letters slanted.
      ExpectSameLettersHeavier(styled, regular, weight > 400, std::string(c.what) + ", " + style);
    }
  }
}

TEST(EmfPlayer, DamagedAndCostlyFiles) {
  const QByteArray red[] = {kNullPen, Brush(1, kRed), Select(1)};
  // A polygon claiming more points than it holds is left out; the rest is drawn.
  QByteArray tooMany = Poly(3, {{0, 0}, {100, 0}, {100, 100}});
  // Offset 24 skips the 8-byte record header and the 16-byte bounds, landing on the point count.
  // It now claims 200 points where 3 follow.
  tooMany[8 + 16] = char(200);
  ExpectPixels({"a polygon claiming more points",
                {red[0], red[1], red[2], tooMany, Rectangle({0, 0, 10, 10})},
                {{{5, 5}, kRed}, {{90, 50}, kNothing}}});
  // The region header says 4000 rectangles where one follows. The clip is not applied, so the
  // whole page is filled and (75, 75) is red.
  ExpectPixels(
      {"a region claiming more rectangles",
       {red[0], red[1], red[2], emf::Record(75, {48, 5, 32, 1, 4000, 16, 0, 0, 50, 50, 0, 0, 50, 50}),
        Rectangle({0, 0, 100, 100})},
       {{{75, 75}, kRed}}});

  const QByteArray file = emf::File({red[0], red[1], red[2], Rectangle({0, 0, 100, 100})});
  const struct {
    const char* what;
    QByteArray bytes;
    const char* error;
  } refused[] = {
      {"cut inside a record", file.left(file.size() - 30), "damaged EMF file"},
      {"a record longer than the file", file.left(108) + emf::Record(43, {0, 0, 1, 1}).replace(4, 1, "\x7F"),
       "damaged EMF file"},
      {"EMF+ only", emf::File({emf::Record(70, QByteArray("\x10\0\0\0EMF+\x01\x40\0\0\x1C\0\0\0", 16))}),
       "the EMF file holds only EMF+ records, which are not drawn"},
  };
  for (const auto& c : refused) {
    const Decoded d = RenderEmf(c.bytes);
    EXPECT_FALSE(d.ok()) << c.what;
    // The error text must match exactly, so each case shows which message a maintainer changing it
    // would break.
    EXPECT_EQ(d.error.toStdString(), c.error) << c.what;
  }
  // A dual file: its EMF+ header is skipped and the EMF records drawn.
  ExpectPixels({"EMF+ dual",
                {emf::Record(70, QByteArray("\x10\0\0\0EMF+\x01\x40\x01\0\x1C\0\0\0", 16)), red[0], red[1],
                 red[2], Rectangle({0, 0, 100, 100})},
                {{{50, 50}, kRed}}});

  // A bitmap stretched over a large page again and again stops with an
  // error after a few.
  QList<QByteArray> heavy;
  const QByteArray bits("\xFF\0\0\0\0\xFF\0\0", 8);
  // A 2 x 1 bitmap stretched over a 4000 x 4000 page forty times. The player must give up with the
  // budget's message rather than draw them all.
  for (int i = 0; i < 40; ++i)
    heavy.append(DibRecord(81, {0, 0, 4000, 4000}, {0, 0, 2, 1}, fx::DibInfo(2, 1, 24, 0, {}, 8), bits, 0));
  const Decoded d = RenderEmf(emf::File(heavy, {4000, 4000}));
  EXPECT_EQ(d.error.toStdString(), "the drawing is too costly to show");
}

}  // namespace
}  // namespace lumivane::platform::helper
