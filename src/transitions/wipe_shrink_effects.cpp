// The wipes that uncover the new picture in place through rectangles growing
// from a corner, from the middle or in from two edges; the quarters that wipe,
// squeeze or slide the new picture's four quarters in toward the centre; and
// the shrinks, where a magnified part of the new picture shrinks to its own
// size. Each frame covers all that the one before drew, so nothing needs
// redrawing.
#include "transitions/transition_effects.h"

namespace lumivane::transitions {

namespace {

// The rectangle (x, y, w, h) of `target` to the same place in the frame.
void CopyInPlace(Canvas& frame, const Bitmap& target, int x, int y, int w, int h) {
  frame.BitBlt(x, y, w, h, target, x, y);
}

}  // namespace

void TIETransitionEffects::WipeFromEx(int Step, int Direction) {
  const StepSize s = CalcVars(Step, fWidth, fHeight);
  const int X = s.X, Y = s.Y, W = s.W, H = s.H;
  bool fromLeft, fromTop;
  switch (Direction) {
    case direction::kFromTopLeft:
      fromLeft = true, fromTop = true;
      break;
    case direction::kFromTopRight:
      fromLeft = false, fromTop = true;
      break;
    case direction::kFromBottomLeft:
      fromLeft = true, fromTop = false;
      break;
    case direction::kFromBottomRight:
      fromLeft = false, fromTop = false;
      break;
    default:
      return;
  }
  const int left = fromLeft ? 0 : W - X, top = fromTop ? 0 : H - Y;
  CopyInPlace(fCanvas, fTargetImage, left, top, X, Y);
  if (!fParams.AlternativeStyle) return;
  // The lines trace the rectangle's two edges inside the frame.
  const int innerX = fromLeft ? X : W - X, innerY = fromTop ? Y : H - Y;
  DividingLine(innerX, top, innerX, top + Y);
  DividingLine(left, innerY, left + X, innerY);
}

void TIETransitionEffects::WipeFromHorizon(int Step) {
  const StepSize s = CalcVars(Step, fWidth, fHeight);
  const int m = (s.H - s.Y) / 2;
  CopyInPlace(fCanvas, fTargetImage, 0, m, s.W, s.Y);
  if (fParams.AlternativeStyle) {
    // Measured from the far edge, so with an odd remainder the second line
    // sits one row past the band.
    DividingLine(0, m, s.W, m);
    DividingLine(0, s.H - m, s.W, s.H - m);
  }
}

void TIETransitionEffects::WipeOutFromVerticalCenter(int Step) {
  const StepSize s = CalcVars(Step, fWidth, fHeight);
  const int m = (s.W - s.X) / 2;
  CopyInPlace(fCanvas, fTargetImage, m, 0, s.X, s.H);
  if (fParams.AlternativeStyle) {
    DividingLine(m, 0, m, s.H);
    DividingLine(s.W - m, 0, s.W - m, s.H);
  }
}

// The two bands are each half the progressed size: with an odd size the
// middle line is never reached, and the run's final copy of the target
// fills it.
void TIETransitionEffects::WipeInFromTopAndBottom(int Step) {
  const StepSize s = CalcVars(Step, fWidth, fHeight);
  const int h = s.Y / 2;
  CopyInPlace(fCanvas, fTargetImage, 0, 0, s.W, h);
  CopyInPlace(fCanvas, fTargetImage, 0, s.H - h, s.W, h);
  if (fParams.AlternativeStyle) {
    DividingLine(0, h, s.W, h);
    DividingLine(0, s.H - h, s.W, s.H - h);
  }
}

void TIETransitionEffects::WipeInFromSides(int Step) {
  const StepSize s = CalcVars(Step, fWidth, fHeight);
  const int h = s.X / 2;
  CopyInPlace(fCanvas, fTargetImage, 0, 0, h, s.H);
  CopyInPlace(fCanvas, fTargetImage, s.W - h, 0, h, s.H);
  if (fParams.AlternativeStyle) {
    DividingLine(h, 0, h, s.H);
    DividingLine(s.W - h, 0, s.W - h, s.H);
  }
}

// The quarters draw top-left, bottom-left, bottom-right, top-right. With the
// alternative style the old picture is drawn anew and darkened by the step
// first, so it grows darker around the quarters.
void TIETransitionEffects::QuartersWipeInToCenter(int Step) {
  const StepSizeEx s = CalcVarsEx(Step, fWidth, fHeight);
  DarkenForAlternative(Step / 10);
  CopyInPlace(fCanvas, fTargetImage, 0, 0, s.X2, s.Y2);
  CopyInPlace(fCanvas, fTargetImage, 0, s.H - s.Y2, s.X2, s.Y2);
  CopyInPlace(fCanvas, fTargetImage, s.W - s.X2, s.H - s.Y2, s.X2, s.Y2);
  CopyInPlace(fCanvas, fTargetImage, s.W - s.X2, 0, s.X2, s.Y2);
}

void TIETransitionEffects::QuartersExpandToCenter(int Step) {
  const StepSizeEx s = CalcVarsEx(Step, fWidth, fHeight);
  const int W2 = s.W2, H2 = s.H2, X2 = s.X2, Y2 = s.Y2;
  DarkenForAlternative(Step / 10);
  fCanvas.StretchBlt(0, 0, X2, Y2, fTargetImage, 0, 0, W2, H2);
  fCanvas.StretchBlt(0, s.H - Y2, X2, Y2, fTargetImage, 0, H2, W2, H2);
  fCanvas.StretchBlt(s.W - X2, s.H - Y2, X2, Y2, fTargetImage, W2, H2, W2, H2);
  fCanvas.StretchBlt(s.W - X2, 0, X2, Y2, fTargetImage, W2, 0, W2, H2);
}

// Each quarter comes in whole from its own side: the top-left from the left, the top-right from the top, the bottom-right from the right
// and the bottom-left from the bottom.
void TIETransitionEffects::QuartersSlideInToCenter(int Step) {
  const StepSizeEx s = CalcVarsEx(Step, fWidth, fHeight);
  const int W2 = s.W2, H2 = s.H2, X2 = s.X2, Y2 = s.Y2;
  DarkenForAlternative(Step / 10);
  fCanvas.BitBlt(X2 - W2, 0, W2, H2, fTargetImage, 0, 0);
  fCanvas.BitBlt(0, s.H - Y2, W2, H2, fTargetImage, 0, H2);
  fCanvas.BitBlt(s.W - X2, H2, W2, H2, fTargetImage, W2, H2);
  fCanvas.BitBlt(W2, Y2 - H2, W2, H2, fTargetImage, W2, 0);
}

// The target's X x Y rectangle at a corner (or the centre) stretched so that
// it reaches past the frame until the last step, where it is a 1:1 copy. The
// stretch always covers the whole frame.
void TIETransitionEffects::ShrinkToEx(int Step, int Direction) {
  const StepSize s = CalcVars(Step, fWidth, fHeight);
  const int X = s.X, Y = s.Y, W = s.W, H = s.H;
  const auto stretch = [this](int x, int y, int w, int h, int sx, int sy, int sw, int sh) {
    fCanvas.StretchBlt(x, y, w, h, fTargetImage, sx, sy, sw, sh);
  };
  switch (Direction) {
    case direction::kShrinkToTopLeft:
      return stretch(0, 0, 2 * W - X, 2 * H - Y, 0, 0, X, Y);
    case direction::kShrinkToTopRight:
      return stretch(X - W, 0, 2 * W - X, 2 * H - Y, W - X, 0, X, Y);
    case direction::kShrinkToBottomLeft:
      return stretch(0, Y - H, 2 * W - X, 2 * H - Y, 0, H - Y, X, Y);
    case direction::kShrinkToBottomRight:
      return stretch(X - W, Y - H, 2 * W - X, 2 * H - Y, W - X, H - Y, X, Y);
    case direction::kToCenter:
      return stretch(X - W, Y - H, 3 * W - 2 * X, 3 * H - 2 * Y, (W - X) / 2, (H - Y) / 2, X, Y);
    default:
      return;
  }
}

}  // namespace lumivane::transitions
