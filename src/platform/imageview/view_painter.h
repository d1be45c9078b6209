#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>

#include "platform/imageio/resample.h"

namespace lumivane::platform {

// How the view fills what the picture leaves free.
enum TIEBackgroundStyle { iebsSolid, iebsGradient };           // gradient: top to bottom
enum TIEWallpaperStyle { iewoNormal, iewoStretch, iewoTile };  // normal: own size at the top left

// Everything one paint of the view depends on.
struct ViewScene {
  QSize client;
  QColor background;
  QColor gradientEnd;
  TIEBackgroundStyle backgroundStyle = iebsSolid;
  const QImage* wallpaper = nullptr;  // null or empty: none
  TIEWallpaperStyle wallpaperStyle = iewoTile;
  const QImage* picture = nullptr;  // null or empty: none
  quint64 pictureGeneration = 0;    // changes whenever the picture's pixels do
  QRect viewport;                   // the client area the picture may cover
  QRect pictureRect;                // the displayed picture, in client coordinates
  TResampleFilter filter = rfNone;
};

// Paints a scene. Keeps what is costly between paints: the gradient, the
// stretched wallpaper, the tiled wallpaper's pattern and the scaled picture
// (or, when the scaled picture would be huge, its visible part), each keyed
// by what it was made from, so repaints, frame captures and scrolling within
// the cached part do not resample.
class ViewPainter {
 public:
  void Paint(QPainter& painter, const ViewScene& scene) const;
  // Drops every cache (to give memory back).
  void Forget() const;

 private:
  const QImage& Background(const ViewScene& scene) const;
  const QImage& TilePattern(const QImage& tile) const;
  void PaintPicture(QPainter& painter, const ViewScene& scene) const;

  mutable QImage background_;
  mutable QSize backgroundSize_;
  mutable QRgb backgroundColours_[2] = {0, 0};
  mutable QImage stretched_;
  mutable qint64 stretchedKey_ = 0;
  mutable QImage tilePattern_;
  mutable qint64 tileKey_ = 0;
  mutable QImage scaled_;
  mutable quint64 scaledGeneration_ = 0;
  mutable QSize scaledSize_;
  mutable QRect scaledWindow_;
  mutable TResampleFilter scaledFilter_ = rfNone;
};

}  // namespace lumivane::platform
