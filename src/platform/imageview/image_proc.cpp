/*
 * Turns and resamples the picture a view holds. Right-angle turns go through TurnQuarters, which
 * copies pixels by index and reports the turn count to the view, so the view can keep its full
 * size and reload source in step. Other angles paint the picture onto a larger canvas. Resample
 * fills a missing side from the aspect ratio and hands the result to the view as a new bitmap.
 */
#include "platform/imageview/image_proc.h"

#include <QPainter>
#include <QTransform>
#include <cmath>

#include "platform/imageview/image_view.h"

namespace lumivane::platform {

QImage TurnQuarters(const QImage& picture, int quarterTurns) {
  // Maps any count into 0..3, e.g. -1 gives 3 and 5 gives 1, because C++ % keeps the sign.
  const int turns = ((quarterTurns % 4) + 4) % 4;
  if (turns == 0 || picture.isNull()) return picture;
  // Converted to RGB32 so each pixel reads as one QRgb; the output is RGB32 as well.
  const QImage src =
      picture.format() == QImage::Format_RGB32 ? picture : picture.convertToFormat(QImage::Format_RGB32);
  const int w = src.width(), h = src.height();
  QImage out(turns == 2 ? w : h, turns == 2 ? h : w, QImage::Format_RGB32);
  if (out.isNull()) return {};
  for (int y = 0; y < out.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      // Counter-clockwise: the old top-right corner becomes the top-left.
      int sx, sy;
      // For turns == 1 on a 3x2 source, out is 2x3, and out(0,0) reads src(2,0), the top-right
      // pixel.
      if (turns == 1)
        sx = w - 1 - y, sy = x;
      else if (turns == 2)
        sx = w - 1 - x, sy = h - 1 - y;
      else
        sx = y, sy = h - 1 - x;
      row[x] = reinterpret_cast<const QRgb*>(src.constScanLine(sy))[sx];
    }
  }
  return out;
}

bool TImageProc::Rotate(double angle, TIERotateMethod method, const QColor& background) {
  if (view_.IsEmpty() || !std::isfinite(angle)) return false;
  const double quarters = angle / 90.0;
  // The tolerance lets 180.0000000001 count as lossless. fmod keeps the sign, so -90 gives -1
  // turns, which TurnQuarters treats as 3.
  if (std::fabs(quarters - std::round(quarters)) < 1e-9) {
    const int turns = int(std::fmod(std::round(quarters), 4.0));
    view_.SetTurnedPicture(TurnQuarters(view_.Bitmap(), turns), turns);
    return true;
  }
  // Any other angle: a larger picture holding the turned one, corners filled.
  const QImage& src = view_.Bitmap();
  QTransform turn;
  turn.rotate(-angle);  // Qt turns clockwise on screen for positive angles
  // Bounds of the turned rectangle, e.g. a 100x50 picture at 45 degrees needs roughly 106 pixels
  // each way.
  const QRect bounds = turn.mapRect(QRectF(src.rect())).toAlignedRect();
  QImage out(bounds.size(), QImage::Format_RGB32);
  out.fill((background.isValid() ? background : background_).rgb());
  QPainter p(&out);
  p.setRenderHint(QPainter::SmoothPixmapTransform, method == ierBilinear);
  // Centres the picture on the canvas so the turn happens about its middle.
  p.translate(out.width() / 2.0, out.height() / 2.0);
  p.rotate(-angle);
  p.drawImage(QPointF(-src.width() / 2.0, -src.height() / 2.0), src);
  p.end();
  // SetBitmap drops the reload source, so the enlarged picture counts as the whole picture.
  view_.SetBitmap(out);
  return true;
}

bool TImageProc::Resample(int width, int height, TResampleFilter filter) {
  const QImage& src = view_.Bitmap();
  if (view_.IsEmpty() || (width <= 0 && height <= 0)) return false;
  // A missing side follows the proportions, e.g. a height of 300 for a 400x200 picture gives a
  // width of 600.
  if (width <= 0) width = std::max(1, int(std::lround(double(height) * src.width() / src.height())));
  if (height <= 0) height = std::max(1, int(std::lround(double(width) * src.height() / src.width())));
  const QImage out = platform::Resample(src, {width, height}, filter);
  if (out.isNull()) return false;
  view_.SetBitmap(out);
  return true;
}

}  // namespace lumivane::platform
