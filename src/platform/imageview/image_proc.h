#pragma once

#include <QColor>
#include <QImage>

#include "platform/imageio/resample.h"

namespace lumivane::platform {

class TImageView;

enum TIERotateMethod { ierFast, ierBilinear };

// Turns `picture` by `quarterTurns` quarter turns counter-clockwise
// (negative: clockwise), pixel for pixel.
QImage TurnQuarters(const QImage& picture, int quarterTurns);

// The processor of a view: changes the view's picture and repaints it.
class TImageProc {
 public:
  explicit TImageProc(TImageView& view) : view_(view) {}

  // Fills the corners a turn by another angle than a right one uncovers.
  QColor Background() const { return background_; }
  void SetBackground(const QColor& colour) { background_ = colour; }

  // Turns the picture `angle` degrees counter-clockwise (negative:
  // clockwise). Multiples of 90 are lossless. Other angles enlarge the
  // picture to hold the turned one and fill the corners with `background`
  // (invalid: Background()); ierBilinear smooths them, ierFast does not.
  // False when the view has no picture.
  bool Rotate(double angle, TIERotateMethod method = ierFast, const QColor& background = QColor());

  // Resamples the picture to width x height with `filter`; a height (or
  // width) of -1 follows the picture's proportions. False when the view has
  // no picture or both sides are -1.
  bool Resample(int width, int height, TResampleFilter filter);

 private:
  TImageView& view_;
  QColor background_ = Qt::white;
};

}  // namespace lumivane::platform
