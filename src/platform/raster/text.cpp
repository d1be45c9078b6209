/*
 * Builds a non-antialiased Qt font from a FontSpec, measures text with it, and draws text into a
 * one-byte-per-pixel mask. TextExtent and DrawTextMask both start with MakeFont, so both throw
 * when no QGuiApplication exists. Both size text as advance width by ascent plus descent, so a
 * mask always matches the extent.
 */
#include "platform/raster/text.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/raster/ie_exception.h"

namespace lumivane::platform::raster {

namespace {

constexpr int kDefaultCharHeight = 11;

void RequireGui() {
  // Qt's font database lives in the GUI application; without one QFont aborts.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    throw EIEException(QStringLiteral("Text drawing needs a GUI application"));
  }
}

}  // namespace

// Number of text pixels, those set to 1.
long long TextMask::Count() const { return std::count(bits_.begin(), bits_.end(), uint8_t{1}); }

QFont MakeFont(const FontSpec& spec) {
  RequireGui();
  QFont font(spec.name.isEmpty() ? QStringLiteral("Arial") : spec.name);
  font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
  font.setBold(spec.style.bold);
  font.setItalic(spec.style.italic);
  font.setUnderline(spec.style.underline);
  font.setStrikeOut(spec.style.strike_out);
  if (spec.height <= 0) {
    // A negative height is the em size, capped at 65536 pixels.
    font.setPixelSize(spec.height == 0 ? kDefaultCharHeight : std::min(-spec.height, 1 << 16));
    return font;
  }
  // A cell height: scale the em so that ascent + descent comes to the height.
  QFont probe = font;
  // The font's cell-to-em ratio is measured at 1000 pixels. For example, a cell of 1150 and a
  // height of 23 give lround(23000 / 1150) = 20 pixels.
  probe.setPixelSize(1000);
  const QFontMetricsF m(probe);
  const double cell = m.ascent() + m.descent();
  const int height = std::min(spec.height, 1 << 16);
  int px = cell > 0 ? int(std::lround(height * 1000.0 / cell)) : height;
  px = std::max(px, 1);
  font.setPixelSize(px);
  // Rounded metrics can overshoot by a pixel; step down until the cell fits.
  while (px > 1) {
    const QFontMetrics fm(font);
    if (fm.ascent() + fm.descent() <= height) break;
    font.setPixelSize(--px);
  }
  return font;
}

QSize TextExtent(const FontSpec& spec, const QString& text) {
  const QFont font = MakeFont(spec);
  const QFontMetrics fm(font);
  return QSize(fm.horizontalAdvance(text), fm.ascent() + fm.descent());
}

TextMask DrawTextMask(const FontSpec& spec, const QString& text) {
  const QFont font = MakeFont(spec);
  const QFontMetrics fm(font);
  const int width = fm.horizontalAdvance(text);
  const int height = fm.ascent() + fm.descent();
  // Empty text, or a font with no width or height, gives the default, empty mask.
  if (text.isEmpty() || width <= 0 || height <= 0) return TextMask();
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // The baseline at ascent puts the cell's top on row 0.
    painter.drawText(QPoint(0, fm.ascent()), text);
  }
  TextMask mask(width, height);
  for (int y = 0; y < height; ++y) {
    const auto* src = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
    uint8_t* dst = mask.Row(y);
    // Black pen on white, without antialiasing, so the green byte alone separates text from
    // background.
    for (int x = 0; x < width; ++x) dst[x] = ((src[x] >> 8) & 0xFF) < 0x80 ? 1 : 0;
  }
  return mask;
}

}  // namespace lumivane::platform::raster
