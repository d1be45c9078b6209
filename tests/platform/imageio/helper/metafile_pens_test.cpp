// Dashed pens in both metafile players as GDI draws them: a pen made by
// CREATEPENINDIRECT (WMF) or CREATEPEN (EMF) keeps its dashes only up to a
// width of 1 logical unit and is solid when wider; EXTCREATEPEN's cosmetic
// pens are dashed and one pixel wide whatever width they give, its
// geometric ones dashed at any width.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "picture_fixtures.h"
#include "platform/imageio/helper/helper_decoders.h"

namespace lumivane::platform::helper {
namespace {

namespace fx = lumivane::fixtures;

constexpr QRgb kBlack = 0xFF000000u;
constexpr QSize kPage(400, 100);
constexpr int kWidths[] = {0, 1, 2, 12};

enum class Kind { WmfCreatePen, EmfCreatePen, EmfCosmetic, EmfGeometric };

// A horizontal line across the page at y = 50, one logical unit a pixel,
// with the gaps of its dashes left transparent.
QImage Line(Kind kind, int style, int width) {
  if (kind == Kind::WmfCreatePen) {
    const Decoded d =
        RenderWmf(fx::wmf::File({fx::wmf::Record(0x0102, {1}), fx::wmf::Pen(style, width, kBlack),
                                 fx::wmf::Select(0), fx::wmf::Poly(0x0325, {{20, 50}, {380, 50}})},
                                QRect(QPoint(0, 0), kPage)));
    EXPECT_TRUE(d.ok()) << d.error.toStdString();
    return d.image;
  }
  QByteArray pen;
  if (kind == Kind::EmfCreatePen) {
    pen = fx::emf::Record(38, {1, uint32_t(style), uint32_t(width), 0, fx::emf::ColorRef(kBlack)});
  } else {
    const uint32_t type = kind == Kind::EmfGeometric ? 0x10000u : 0;
    // No pattern bitmap; a solid brush; no dash array.
    pen = fx::emf::Record(
        95, {1, 0, 0, 0, 0, type | uint32_t(style), uint32_t(width), 0, fx::emf::ColorRef(kBlack), 0, 0});
  }
  // POLYLINE with its bounds.
  const QByteArray line = fx::emf::Record(4, {0, 0, 0, 0, 2, 20, 50, 380, 50});
  const Decoded d =
      RenderEmf(fx::emf::File({fx::emf::Record(18, {1}), pen, fx::emf::Record(37, {1}), line}, kPage));
  EXPECT_TRUE(d.ok()) << d.error.toStdString();
  return d.image;
}

struct Stroke {
  bool dashed = false;  // a gap in the middle of the line
  double thickest = 0;  // pixels covered across the line, at its thickest
};

Stroke Measure(const QImage& image) {
  Stroke s;
  for (int x = 40; x < 360; ++x) {
    int strongest = 0, covered = 0;
    for (int y = 30; y < 70; ++y) {
      strongest = std::max(strongest, qAlpha(image.pixel(x, y)));
      covered += qAlpha(image.pixel(x, y));
    }
    s.dashed = s.dashed || strongest < 64;
    s.thickest = std::max(s.thickest, covered / 255.0);
  }
  return s;
}

TEST(MetafilePens, DashesByKindAndWidthAsGdiDrawsThem) {
  const struct {
    const char* what;
    Kind kind;
    bool dashed[std::size(kWidths)];  // at each of kWidths
    bool onePixel;                    // whatever the width
  } kinds[] = {
      {"WMF CREATEPENINDIRECT", Kind::WmfCreatePen, {true, true, false, false}, false},
      {"EMF CREATEPEN", Kind::EmfCreatePen, {true, true, false, false}, false},
      {"EMF EXTCREATEPEN, cosmetic", Kind::EmfCosmetic, {true, true, true, true}, true},
      {"EMF EXTCREATEPEN, geometric", Kind::EmfGeometric, {true, true, true, true}, false},
  };
  const struct {
    const char* name;
    int style;
  } styles[] = {{"PS_DASH", 1}, {"PS_DOT", 2}, {"PS_DASHDOT", 3}, {"PS_DASHDOTDOT", 4}};
  for (const auto& k : kinds)
    for (const auto& style : styles)
      for (size_t i = 0; i < std::size(kWidths); ++i) {
        const std::string what =
            std::string(k.what) + ", " + style.name + ", width " + std::to_string(kWidths[i]);
        const Stroke s = Measure(Line(k.kind, style.style, kWidths[i]));
        EXPECT_EQ(s.dashed, k.dashed[i]) << what;
        EXPECT_NEAR(s.thickest, k.onePixel ? 1 : std::max(1, kWidths[i]), 0.25) << what;
      }
}

// A solid pen stays solid at every width, in both players.
TEST(MetafilePens, SolidPensHaveNoGaps) {
  for (const Kind kind : {Kind::WmfCreatePen, Kind::EmfCreatePen, Kind::EmfCosmetic, Kind::EmfGeometric})
    for (const int width : kWidths)
      EXPECT_FALSE(Measure(Line(kind, 0, width)).dashed) << int(kind) << ", width " << width;
}

}  // namespace
}  // namespace lumivane::platform::helper
