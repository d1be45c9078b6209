#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

namespace lumivane::platform {

// Resampling filters, by the integer the settings store for them.
enum TResampleFilter : int {
  rfNone = 0,
  rfTriangle = 1,
  rfHermite = 2,
  rfBell = 3,
  rfBSpline = 4,
  rfLanczos3 = 5,
  rfMitchell = 6,
  rfNearest = 7,
  rfLinear = 8,
  rfFastLinear = 9,
  rfBilinear = 10,
  rfBicubic = 11,
  rfProjectBW = 12,
  rfProjectWB = 13,
  rfWICNearestNeighbor = 14,
  rfWICLinear = 15,
  rfWICCubic = 16,
  rfWICFant = 17,
  rfWICCubicHQ = 18,
};

// The filter for a stored integer; values outside the enumeration give rfNone.
TResampleFilter ResampleFilterFromInt(int value);

// Scales a whole 32-bit RGB picture to `size` with `filter`:
// - rfNone, rfNearest, rfWICNearestNeighbor: nearest pixel;
// - rfFastLinear: plain bilinear interpolation of the 2x2 nearest pixels;
// - rfProjectBW / rfProjectWB: when shrinking, each pixel takes the darkest /
//   lightest of the pixels it covers (thin black / white lines survive);
//   nearest when enlarging;
// - the others: a separable kernel (triangle, Hermite, bell, B-spline,
//   Lanczos 3, Mitchell, Catmull-Rom cubic, box for Fant), widened when
//   shrinking so every source pixel counts.
// The result is Format_RGB32; a null or empty input or size gives a null image.
QImage Resample(const QImage& source, QSize size, TResampleFilter filter);

// The part `window` of `source` scaled to `scaledSize`, without computing the
// rest: what a view needs when the scaled picture is far larger than the
// screen. Resample(s, z, f).copy(w) == ResampleWindow(s, z, w, f).
QImage ResampleWindow(const QImage& source, QSize scaledSize, QRect window, TResampleFilter filter);

// Draws the whole of `picture` scaled into `rect` of `canvas` (a grid cell),
// clipped to the canvas. Nothing for an empty rectangle or picture.
void StretchDraw(QImage& canvas, const QRect& rect, const QImage& picture,
                 TResampleFilter filter = rfTriangle);

}  // namespace lumivane::platform
