#pragma once

// The decoders that run inside the picture helper process (and in the fuzz
// targets): Windows metafiles (WMF and EMF by record players of our own on
// QPainter) and JPEG XR through jxrlib. Each
// returns a picture in 32-bit ARGB (transparent where a metafile draws
// nothing) or an error text. The metafile renderers draw text, so they need
// a QGuiApplication.

#include <QByteArrayView>
#include <QImage>
#include <QSize>
#include <QString>
#include <functional>
#include <limits>

namespace lumivane::platform::helper {

struct Decoded {
  QImage image;
  QString error;
  QSize fullSize;  // the picture's own size; image.size() unless drawn smaller
  // The rows [drawnFrom, drawnTo) hold all that was drawn; the others are
  // zero bytes (transparent), never touched. All rows unless set.
  int drawnFrom = 0, drawnTo = std::numeric_limits<int>::max();
  bool ok() const { return !image.isNull(); }
};

// Given a metafile's own size, the scale (at most 1) it is drawn at: a
// drawing costs the pixels it is shown at, not those of its frame. Unset:
// its own size.
using ScaleRule = std::function<double(QSize fullSize)>;

// Own size at 96 dots per inch: a WMF by its placeable header's bounding
// box and units (without one, the window its records set before drawing,
// or what they draw, in pixels of a 96 dpi screen), an EMF by its header's
// frame (its bounds when the frame is empty).
Decoded RenderWmf(QByteArrayView data, const ScaleRule& scaleFor = {});
Decoded RenderEmf(QByteArrayView data, const ScaleRule& scaleFor = {});
Decoded DecodeJpegXr(QByteArrayView data);

// Shared by the metafile renderers.

// A size of width x height (in pixels, any scale) that fits the loader's
// limits, keeping the aspect; empty when width or height is not positive.
QSize FitPictureLimit(double width, double height);

// `full` scaled by `scaleFor` (taken within 0..1), at least 1 x 1.
QSize ScaledDrawSize(QSize full, const ScaleRule& scaleFor);

}  // namespace lumivane::platform::helper
