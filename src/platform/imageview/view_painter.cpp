/*
 * Paints a view scene in layers: a cached solid or gradient background, then the wallpaper (as is,
 * stretched, or tiled from an enlarged pattern), then the picture at its displayed size. Each
 * costly image sits in a mutable member with the key it was made from, so const paints can rebuild
 * it only when that key changes; Forget clears them all.
 */
#include "platform/imageview/view_painter.h"

#include <algorithm>
#include <cmath>

namespace lumivane::platform {
namespace {

// A scaled picture up to this many pixels is kept whole; beyond it only the
// part on screen is scaled.
constexpr qint64 kWholeScaledLimit = qint64(4096) * 4096;

// A small tile is repeated into a pattern at least this wide and high, so a
// paint fills the view from a few large tiles whatever the picture's size.
constexpr int kPatternMin = 256;

// `tile` repeated to whole multiples of itself of at least kPatternMin a side.
QImage RepeatTile(const QImage& tile) {
  // Alpha is kept only when the tile has it; both formats use 32-bit pixels, which the row copy
  // below relies on.
  const QImage::Format format =
      tile.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
  const QImage source = tile.convertToFormat(format);
  const int tw = source.width(), th = source.height();
  // Rounds up to whole tiles: a 100-pixel-wide tile gives 3 x 100 = 300 columns, so patterns laid
  // edge to edge join seamlessly.
  const int w = tw * ((kPatternMin + tw - 1) / tw);
  const int h = th * ((kPatternMin + th - 1) / th);
  QImage pattern(w, h, format);
  for (int y = 0; y < h; ++y) {
    const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(y % th));
    auto* to = reinterpret_cast<QRgb*>(pattern.scanLine(y));
    // Since w is a multiple of tw, each copy here is one whole tile row.
    for (int x = 0; x < w; x += tw) std::copy_n(from, std::min(tw, w - x), to + x);
  }
  return pattern;
}

}  // namespace

void ViewPainter::Forget() const {
  background_ = QImage();
  stretched_ = QImage();
  scaled_ = QImage();
  backgroundSize_ = {};
  stretchedKey_ = 0;
  tilePattern_ = QImage();
  tileKey_ = 0;
  scaledSize_ = {};
}

const QImage& ViewPainter::Background(const ViewScene& scene) const {
  const QRgb top = scene.background.rgb();
  // With the solid style both ends are the same colour, so the loop below fills one flat colour.
  const QRgb bottom = scene.backgroundStyle == iebsGradient ? scene.gradientEnd.rgb() : top;
  if (background_.isNull() || backgroundSize_ != scene.client || backgroundColours_[0] != top ||
      backgroundColours_[1] != bottom) {
    background_ = QImage(scene.client, QImage::Format_RGB32);
    // Row by row, from exactly the top colour to exactly the bottom one.
    const int h = scene.client.height();
    for (int y = 0; y < h; ++y) {
      // t runs from 0 to 1, so the first row is exactly top and the last exactly bottom; a one-row
      // client uses t = 0 and avoids dividing by zero.
      const double t = h > 1 ? double(y) / (h - 1) : 0.0;
      auto mix = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
      const QRgb c = qRgb(mix(qRed(top), qRed(bottom)), mix(qGreen(top), qGreen(bottom)),
                          mix(qBlue(top), qBlue(bottom)));
      std::fill_n(reinterpret_cast<QRgb*>(background_.scanLine(y)), background_.width(), c);
    }
    backgroundSize_ = scene.client;
    backgroundColours_[0] = top, backgroundColours_[1] = bottom;
  }
  return background_;
}

const QImage& ViewPainter::TilePattern(const QImage& tile) const {
  if (tilePattern_.isNull() || tileKey_ != tile.cacheKey()) {
    // A tile at least kPatternMin on both sides is used as it is; a wallpaper with new data gets a
    // new cacheKey and rebuilds the pattern.
    tilePattern_ = tile.width() >= kPatternMin && tile.height() >= kPatternMin ? tile : RepeatTile(tile);
    tileKey_ = tile.cacheKey();
  }
  return tilePattern_;
}

void ViewPainter::Paint(QPainter& painter, const ViewScene& scene) const {
  if (scene.client.isEmpty()) return;
  painter.drawImage(0, 0, Background(scene));
  const QImage* wall = scene.wallpaper;
  if (wall != nullptr && !wall->isNull()) {
    switch (scene.wallpaperStyle) {
      case iewoNormal:
        painter.drawImage(0, 0, *wall);
        break;
      case iewoStretch: {
        const qint64 key = wall->cacheKey();
        // Rebuilt only when the client size or the wallpaper's key changes, so a resize
        // re-stretches once and later paints reuse it.
        if (stretched_.size() != scene.client || stretchedKey_ != key) {
          stretched_ = Resample(*wall, scene.client, rfTriangle);
          stretchedKey_ = key;
        }
        painter.drawImage(0, 0, stretched_);
        break;
      }
      case iewoTile: {
        const QImage& pattern = TilePattern(*wall);
        // Tiling starts at the origin; the last row and column may run past the client and are
        // clipped by the painter.
        for (int y = 0; y < scene.client.height(); y += pattern.height())
          for (int x = 0; x < scene.client.width(); x += pattern.width()) painter.drawImage(x, y, pattern);
        break;
      }
    }
  }
  PaintPicture(painter, scene);
}

void ViewPainter::PaintPicture(QPainter& painter, const ViewScene& scene) const {
  const QImage* picture = scene.picture;
  if (picture == nullptr || picture->isNull() || scene.pictureRect.isEmpty()) return;
  const QRect visible = scene.pictureRect.intersected(scene.viewport);
  if (visible.isEmpty()) return;
  const QSize display = scene.pictureRect.size();
  // The visible part in the displayed picture's own coordinates.
  const QRect part = visible.translated(-scene.pictureRect.topLeft());
  // At the held picture's own size no resampling is needed; just the visible part is copied.
  if (display == picture->size()) {
    painter.drawImage(visible.topLeft(), *picture, part);
    return;
  }
  // Up to 4096 x 4096 displayed pixels the whole scaled picture is cached, so scrolling reuses it;
  // beyond that only the visible window is resampled, and a scroll leaving that window resamples
  // again.
  const bool whole = qint64(display.width()) * display.height() <= kWholeScaledLimit;
  const QRect window = whole ? QRect(QPoint(0, 0), display) : part;
  if (scaled_.isNull() || scaledGeneration_ != scene.pictureGeneration || scaledSize_ != display ||
      scaledFilter_ != scene.filter || !scaledWindow_.contains(part)) {
    scaled_ = ResampleWindow(*picture, display, window, scene.filter);
    scaledGeneration_ = scene.pictureGeneration;
    scaledSize_ = display;
    scaledFilter_ = scene.filter;
    scaledWindow_ = window;
  }
  // The cached image starts at scaledWindow_'s top-left, so the source rectangle is shifted into
  // its coordinates.
  painter.drawImage(visible.topLeft(), scaled_, part.translated(-scaledWindow_.topLeft()));
}

}  // namespace lumivane::platform
