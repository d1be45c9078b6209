// The drawing budget's cost model, family by family, through the players:
// each row a small drawing made to cost Qt's rasteriser far more than its
// size, which must be refused, or an ordinary one of the same kind, which
// must be drawn.
#include "platform/imageio/helper/draw_limits.h"

#include <gtest/gtest.h>

#include <QPainterPath>
#include <cmath>

#include "heavy_drawings.h"
#include "picture_fixtures.h"
#include "platform/imageio/helper/helper_decoders.h"

namespace lumivane::platform::helper {
namespace {

namespace dr = lumivane::fixtures::drawings;
namespace emf = lumivane::fixtures::emf;
namespace wmf = lumivane::fixtures::wmf;

// What each row expects. Drawn means the player returns ok. Refused means it fails with exactly
// the budget's error text.
enum class Outcome { Drawn, Refused };

// One drawing and how to play it: `enhanced` true sends the file to RenderEmf, false to RenderWmf.
struct Row {
  const char* what;
  QByteArray file;
  bool enhanced;
  Outcome outcome;
  double viewWidth = 0;  // drawn to fit this many pixels wide; 0: at full size
};

// Each row is rendered under its scale rule. A refusal must carry DrawBudget::Error() word for
// word, so a file refused for any other reason, such as a damaged record, fails the row.
void ExpectOutcomes(const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    // The scale never enlarges. For example, a 4000-wide page with viewWidth 1000 is drawn at
    // 0.25, while a page narrower than the view stays at 1. With viewWidth 0 the default rule is
    // used.
    const ScaleRule scale =
        row.viewWidth > 0 ? ScaleRule([&](QSize full) { return std::min(1.0, row.viewWidth / full.width()); })
                          : ScaleRule();
    const Decoded d = row.enhanced ? RenderEmf(row.file, scale) : RenderWmf(row.file, scale);
    if (row.outcome == Outcome::Drawn) {
      EXPECT_TRUE(d.ok()) << row.what << ": " << d.error.toStdString();
    } else {
      EXPECT_FALSE(d.ok()) << row.what;
      EXPECT_EQ(d.error.toStdString(), DrawBudget::Error().toStdString()) << row.what;
    }
  }
}

// EMF records of a page of 96 dpi pixels.
QByteArray Poly(uint32_t type, const QList<QPoint>& points) {
  // The 16 zero bytes stand for the record's bounds rectangle. Then come the point count and the
  // x, y pairs, each written as four bytes in the host's byte order.
  QByteArray p(16, '\0');
  auto put = [&p](uint32_t v) { p.append(reinterpret_cast<const char*>(&v), 4); };
  put(uint32_t(points.size()));
  // Negative coordinates keep their bits through the uint32_t cast.
  for (const QPoint& pt : points) put(uint32_t(pt.x())), put(uint32_t(pt.y()));
  return emf::Record(type, p);
}
// The right and bottom are written one past the last pixel: QRect(100, 100, 800, 800) goes out as
// 100, 100, 900, 900.
QByteArray Box(uint32_t type, QRect r) {
  return emf::Record(
      type, {uint32_t(r.left()), uint32_t(r.top()), uint32_t(r.right() + 1), uint32_t(r.bottom() + 1)});
}
// The brush record holds object index 1, style 0, COLORREF 0xFF (255 in the red byte) and hatch 0.
// Record 37 then selects object 1.
const QByteArray kRedBrush = emf::Record(39, {1, 0, 0xFF, 0}), kSelectBrush = emf::Record(37, {1});
// The stock flag with index 8 selects the null pen, so the shapes below are filled only and carry
// no outline cost.
const QByteArray kNullPen = emf::Record(37, {0x80000008u});

// A star of `points` points squeezed into the rows from `top` to
// `top + height` of a `page`, whose bounds reach the whole page: the rows it
// crowds are a fifth of them, the outline's average crowding low.
QByteArray SqueezedStar(QSize page, int points, int top, int height) {
  // Vertex i sits at angle step (points / 2) times i around the circle, so each edge jumps nearly
  // halfway round and crosses the middle. With 1501 points the step is 750.
  QList<QPoint> star;
  for (int i = 0; i < points; ++i) {
    const double a = 2 * M_PI * double(i * (points / 2) % points) / points;
    // The star's x spans the page width less one pixel each side. Its y spans top to top + height:
    // for top 400 and height 400, rows 400 to 800.
    star << QPoint(page.width() / 2 + int((page.width() / 2 - 1) * std::cos(a)),
                   top + height / 2 + int(height / 2 * std::sin(a)));
  }
  // These two points stretch the bounds down to the last row, so a cost taken from the bounds
  // averages over the whole page height, not just the crowded band.
  star << QPoint(0, page.height() - 1) << QPoint(1, page.height() - 1);  // a spike to the bottom
  // Null pen, red brush created and selected, then the star as record type 3.
  return emf::File({kNullPen, kRedBrush, kSelectBrush, Poly(3, star)}, page);
}

// A POLYPOLYGON of `count` small squares scattered over the page.
QByteArray ScatteredSquares(QSize page, int count) {
  // The record body is the bounds, the polygon count, the total point count (four per square), one
  // count of 4 per square, then all the corners.
  QByteArray p(16, '\0');
  auto put = [&p](uint32_t v) { p.append(reinterpret_cast<const char*>(&v), 4); };
  put(uint32_t(count)), put(uint32_t(count * 4));
  for (int i = 0; i < count; ++i) put(4);
  for (int i = 0; i < count; ++i) {
    // Stepping by 97 and 61 modulo the page less 10 scatters the corners and keeps every 8 x 8
    // square inside the page.
    const int x = i * 97 % (page.width() - 10), y = i * 61 % (page.height() - 10);
    for (const QPoint pt : {QPoint(x, y), QPoint(x + 8, y), QPoint(x + 8, y + 8), QPoint(x, y + 8)})
      put(uint32_t(pt.x())), put(uint32_t(pt.y()));
  }
  return emf::File({kNullPen, kRedBrush, kSelectBrush, emf::Record(8, p)}, page);
}

// Every row but the last two is built to be refused. The second row is refused even when scaled to
// a quarter, at 1000 of 4000 pixels wide.
TEST(DrawLimits, Fills) {
  ExpectOutcomes({
      {"a self-intersecting star of 1001 points", dr::EmfStar({1000, 1000}, 1001), true, Outcome::Refused},
      {"the star at a view's size", dr::EmfStar({4000, 4000}, 1001), true, Outcome::Refused, 1000},
      {"a star of 301 points on a wide page, not tuned on", dr::EmfStar({1800, 600}, 301), true,
       Outcome::Refused},
      {"a star crowding 400 rows of a tall page", SqueezedStar({1000, 2000}, 1501, 400, 400), true,
       Outcome::Refused},
      {"the same star as a WMF",
       wmf::File({wmf::Pen(5, 0, 0), wmf::Select(0), wmf::Brush(0, 0xFFFF0000u), wmf::Select(1),
                  wmf::Poly(0x0324,
                            [] {
                              QList<QPoint> star;
                              for (int i = 0; i < 1001; ++i) {
                                // Vertex i is at angle step 500 out of 1001, around the centre
                                // (500, 500) with radius 499, so the star fills the 1000 x 1000
                                // picture.
                                const double a = 2 * M_PI * (i * 500 % 1001) / 1001;
                                star << QPoint(500 + int(499 * std::cos(a)), 500 + int(499 * std::sin(a)));
                              }
                              return star;
                            }())},
                 QRect(0, 0, 1000, 1000)),
       false, Outcome::Refused},
      {"a star of 41 points", dr::EmfStar({1000, 1000}, 41), true, Outcome::Drawn},
      {"2000 small squares in one record", ScatteredSquares({1000, 1000}, 2000), true, Outcome::Drawn},
  });
}

TEST(DrawLimits, StrokesAndWidePens) {
  QList<QPoint> chart;
  // For i from 0 to 1999, x runs from 0 to 1919 (1999 * 1919 / 1999). y swings 300 either side of
  // row 540, within the 1920 x 1080 page.
  for (int i = 0; i < 2000; ++i) chart << QPoint(i * 1919 / 1999, 540 + int(300 * std::sin(i / 40.0)));
  const QByteArray pen2 =
      emf::Record(95, {1, 0, 0, 0, 0, 0x12000u, 2, 0, 0, 0, 0});  // geometric, mitred, 2 wide
  ExpectOutcomes({
      {"a zigzag of 41 points, a pen 2500 wide", dr::WmfStyledZigzag({1000, 1000}, 2500, 41, 0), false,
       Outcome::Refused},
      {"a zigzag of 81 points, a pen 600 wide, not tuned on", dr::WmfStyledZigzag({3000, 2000}, 600, 81, 0),
       false, Outcome::Refused},
      {"a zigzag of 21 points, a pen 1000 wide", dr::WmfStyledZigzag({1000, 1000}, 1000, 21, 0), false,
       Outcome::Drawn},
      {"a chart's line of 2000 points, 2 wide",
       emf::File({pen2, emf::Record(37, {1}), Poly(4, chart)}, {1920, 1080}), true, Outcome::Drawn},
  });
}

// Dashed strokes multiply the pieces the rasteriser fills, so the refused rows pair many short
// dashes with wide pens. Few long dashes, or a thin pen, must still be drawn.
TEST(DrawLimits, Dashes) {
  ExpectOutcomes({
      {"1-unit dashes on a flat-capped pen 5000 wide", dr::EmfDashedZigzag({1000, 1000}, 5000, 1, 21), true,
       Outcome::Refused},
      {"the same at a view's size", dr::EmfDashedZigzag({3000, 3000}, 15000, 3, 21), true, Outcome::Refused,
       1000},
      {"3-unit round-capped dashes on a pen 800 wide", dr::EmfDashedZigzag({2000, 1500}, 800, 3, 41, 0), true,
       Outcome::Refused},
      {"dots on a pen 300 wide", dr::WmfStyledZigzag({2000, 2000}, 300, 61, 2), false, Outcome::Refused},
      {"dashes on a pen 1000 wide: a few long ones", dr::WmfStyledZigzag({1000, 1000}, 1000, 21, 1), false,
       Outcome::Drawn},
      {"4-unit dashes on a pen 2 wide", dr::EmfDashedZigzag({1000, 1000}, 2, 4, 21), true, Outcome::Drawn},
  });
}

// Complex clips are charged again for each fill drawn through them. A simple clip rectangle with
// 200 full-page fills must still be drawn.
TEST(DrawLimits, ClipsAndRegions) {
  ExpectOutcomes({
      {"a star of 1001 points made the clip path", dr::EmfStar({1000, 1000}, 1001, true), true,
       Outcome::Refused},
      {"a star of 301 points made the clip, 50 fills through it", dr::EmfStar({1200, 800}, 301, true, 50),
       true, Outcome::Refused},
      {"1024 holes cut out of the clip, then 50 fills", dr::EmfHoles({1000, 1000}, 1024, 50), true,
       Outcome::Refused},
      {"300 holes, then 400 fills, not tuned on", dr::EmfHoles({1600, 900}, 300, 400), true,
       Outcome::Refused},
      {"a clip of the XOR of two regions of 1024 squares, 50 fills",
       dr::EmfXorRegions({1000, 1000}, 1024, 50), true, Outcome::Refused},
      {"a clip of the XOR of two regions of 200 squares, 300 fills",
       dr::EmfXorRegions({1000, 1000}, 200, 300), true, Outcome::Refused},
      {"16 holes, then 20 fills", dr::EmfHoles({1000, 1000}, 16, 20), true, Outcome::Drawn},
      {"a star of 11 points made the clip, 20 fills", dr::EmfStar({1000, 1000}, 11, true, 20), true,
       Outcome::Drawn},
      {"a clip rectangle, then 200 fills",
       emf::File(QList<QByteArray>{kNullPen, kRedBrush, kSelectBrush, Box(30, {100, 100, 800, 800})} +
                     QList<QByteArray>(200, Box(43, {0, 0, 1000, 1000})),
                 {1000, 1000}),
       true, Outcome::Drawn},
  });
}

// The refused rows stack thousands of very tall glyphs on each other. Many shapes with an
// occasional label must pass.
TEST(DrawLimits, Text) {
  ExpectOutcomes({
      {"8000 glyphs 5000 tall on each other (EMF)", dr::EmfHugeGlyphs({1000, 1000}, 8000, 5000), true,
       Outcome::Refused},
      {"8000 glyphs 4000 tall on each other (WMF)", dr::WmfHugeGlyphs({1000, 1000}, 8000, 4000), false,
       Outcome::Refused},
      {"3000 glyphs 2500 tall at a view's size", dr::EmfHugeGlyphs({3840, 2160}, 3000, 5000), true,
       Outcome::Refused, 1920},
      {"2000 glyphs 900 tall, not tuned on (WMF)", dr::WmfHugeGlyphs({800, 600}, 2000, 900), false,
       Outcome::Refused},
      {"20 glyphs 400 tall on each other", dr::EmfHugeGlyphs({1000, 1000}, 20, 400), true, Outcome::Drawn},
      {"20000 shapes with a label every fiftieth", dr::EmfManyShapes({1920, 1080}, 20000), true,
       Outcome::Drawn},
  });
}

TEST(DrawLimits, Bitmaps) {
  // STRETCHDIBITS of a 2 x 1 bitmap over the whole page, `times` times.
  auto stretched = [](int times, QSize page) {
    // Two 24-bit pixels take 6 bytes, padded to the 4-byte row boundary, which gives 8 bytes.
    const QByteArray info = fixtures::DibInfo(2, 1, 24, 0, {}, 8), bits("\xFF\0\0\0\0\xFF\0\0", 8);
    // The bitmap info starts 80 bytes into the record, right after the fixed fields, and the bits
    // follow it.
    const uint32_t fixed = 80;
    // emf::Record(0, …).mid(8) keeps only the field bytes, dropping the 8-byte type and size
    // header. The 16 zero bytes before them are the bounds. 0x00CC0020 is SRCCOPY.
    const QByteArray record =
        emf::Record(81, QByteArray(16, '\0') +
                            emf::Record(0, {0, 0, 0, 0, 2, 1, fixed, uint32_t(info.size()),
                                            fixed + uint32_t(info.size()), uint32_t(bits.size()), 0,
                                            0x00CC0020u, uint32_t(page.width()), uint32_t(page.height())})
                                .mid(8) +
                            info + bits);
    // The same record is repeated `times` times, each stretched over the whole page.
    return emf::File(QList<QByteArray>(times, record), page);
  };
  QImage tiny(2, 2, QImage::Format_RGB32);
  tiny.fill(0xFF0000FFu);
  ExpectOutcomes({
      {"a 2 x 1 bitmap stretched smoothly over a large page 40 times", stretched(40, {3000, 3000}), true,
       Outcome::Refused},
      {"a 2 x 2 bitmap stretched over the picture 30 times (WMF)",
       wmf::File(QList<QByteArray>(30, wmf::StretchDib(tiny, 24, QRect(0, 0, 4000, 4000))),
                 QRect(0, 0, 4000, 4000)),
       false, Outcome::Refused},
      {"the bitmap stretched over a small page 40 times", stretched(40, {300, 300}), true, Outcome::Drawn},
  });
}

// Wide pens are charged by the rows their outlines cross: the same line
// costs far more drawn wide than drawn thin, and a wide pen along a level
// line (whose caps cross many rows) more than along a plumb one.
TEST(DrawLimits, WidePensAreChargedByTheRowsTheirOutlinesCross) {
  const QRectF canvas(0, 0, 1000, 1000);
  QPainterPath zigzag;
  zigzag.moveTo(0, 0);
  // Twenty segments, 50 pixels apart across the canvas, alternate between the bottom and top rows.
  for (int i = 1; i < 21; ++i) zigzag.lineTo(i * 50, i % 2 ? 999 : 0);
  QPen thin(Qt::black, 1), wide(Qt::black, 1000);
  // The wide pen's outline crosses every row along each segment, so it must cost over 100 times
  // the thin one.
  EXPECT_GT(StrokeCost(zigzag, wide, false, canvas), 100 * StrokeCost(zigzag, thin, false, canvas));
  QPainterPath level, plumb;
  level.moveTo(0, 500), level.lineTo(999, 500);
  plumb.moveTo(500, 0), plumb.lineTo(500, 999);
  QPen dashed(Qt::black, 400);
  dashed.setCapStyle(Qt::FlatCap);
  // Qt dash lengths are in pen widths, so 0.01 of a 400-wide pen is a 4-pixel dash and a 4-pixel
  // gap. The 999-pixel line thus holds about 125 dashes. Across the level line each flat-capped
  // dash spans 400 rows, while along the plumb line each spans about 4.
  dashed.setDashPattern({0.01, 0.01});
  EXPECT_GT(StrokeCost(level, dashed, false, canvas), 10 * StrokeCost(plumb, dashed, false, canvas));
}

}  // namespace
}  // namespace lumivane::platform::helper
