// The effects that stretch the whole new picture, or its halves, into a
// rectangle that grows or shrinks with the step: the expands out from a side
// or a corner, the expands in, and the expands out from the middle.
#include "transitions/transition_effects.h"

namespace lumivane::transitions {

// The whole target, scaled down, grows from a side or a corner.
void TIETransitionEffects::ExpandOutEx(int P, int Direction) {
  const StepSize s = CalcVars(P, fWidth, fHeight);
  const int X = s.X, Y = s.Y, W = s.W, H = s.H;
  // The old picture is drawn anew each frame, so its darkening follows the
  // step instead of adding up.
  if (fParams.AlternativeStyle) DarkenRect(fCanvas, fSourceImage, Rect{0, 0, W, H}, P / 10, true);
  struct {
    int x, y, w, h;
  } dest;
  switch (Direction) {
    case direction::kFromLeft:
      dest = {0, 0, X, H};
      break;
    case direction::kFromRight:
      dest = {W - X, 0, X, H};
      break;
    case direction::kFromTop:
      dest = {0, 0, W, Y};
      break;
    case direction::kFromBottom:
      dest = {0, H - Y, W, Y};
      break;
    case direction::kFromTopLeft:
      dest = {0, 0, X, Y};
      break;
    case direction::kFromTopRight:
      dest = {W - X, 0, X, Y};
      break;
    case direction::kFromBottomLeft:
      dest = {0, H - Y, X, Y};
      break;
    default:  // bottom-right, and any code without a corner of its own
      dest = {W - X, H - Y, X, Y};
      break;
  }
  fCanvas.StretchBlt(dest.x, dest.y, dest.w, dest.h, fTargetImage, 0, 0, W, H);
}

// A magnified part of the target shrinks to its own size. The one-sided
// forms reach past the frame's edges until the last step; the two-sided ones
// squeeze the target's halves in from the edges and leave the middle alone.
void TIETransitionEffects::ExpandInEx(int P, int Direction) {
  const StepSizeEx s = CalcVarsEx(P, fWidth, fHeight);
  const int X = s.X, Y = s.Y, W = s.W, H = s.H;
  const auto stretch = [this](int x, int y, int w, int h, int sx, int sy, int sw, int sh) {
    fCanvas.StretchBlt(x, y, w, h, fTargetImage, sx, sy, sw, sh);
  };
  switch (Direction) {
    case direction::kFromLeft:
      return stretch(X - W, 0, 2 * W - X, H, W - X, 0, X, H);
    case direction::kFromRight:
      return stretch(0, 0, 2 * W - X, H, 0, 0, X, H);
    case direction::kFromTop:
      return stretch(0, Y - H, W, 2 * H - Y, 0, H - Y, W, Y);
    case direction::kFromBottom:
      return stretch(0, 0, W, 2 * H - Y, 0, 0, W, Y);
    case direction::kInToVerticalCenter:
      return stretch(X - W, 0, 3 * W - 2 * X, H, (W - X) / 2, 0, X, H);
    case direction::kInToHorizon:
      return stretch(0, Y - H, W, 3 * H - 2 * Y, 0, (H - Y) / 2, W, Y);
    case direction::kFromSides:
      // With an odd width the middle column stays as it was; the run's end
      // shows the whole target.
      stretch(0, 0, s.X2, H, 0, 0, s.W2, H);
      stretch(W - s.X2, 0, s.X2, H, s.W2, 0, s.W2, H);
      if (fParams.AlternativeStyle) {
        DividingLine(s.X2, 0, s.X2, H);
        DividingLine(W - s.X2, 0, W - s.X2, H);
      }
      return;
    case direction::kFromTopAndBottom:
      stretch(0, 0, W, s.Y2, 0, 0, W, s.H2);
      stretch(0, H - s.Y2, W, s.Y2, 0, s.H2, W, s.H2);
      if (fParams.AlternativeStyle) {
        DividingLine(0, s.Y2, W, s.Y2);
        DividingLine(0, H - s.Y2, W, H - s.Y2);
      }
      return;
    default:
      return;
  }
}

void TIETransitionEffects::ExpandOutFromHorizon(int P) {
  const StepSize s = CalcVars(P, fWidth, fHeight);
  const int top = (s.H - s.Y) / 2;
  fCanvas.StretchBlt(0, top, s.W, s.Y, fTargetImage, 0, 0, s.W, s.H);
  if (fParams.AlternativeStyle) {
    DividingLine(0, top, s.W, top);
    DividingLine(0, (s.H + s.Y) / 2, s.W, (s.H + s.Y) / 2);
  }
}

void TIETransitionEffects::ExpandOutFromVerticalCenter(int P) {
  const StepSize s = CalcVars(P, fWidth, fHeight);
  const int left = (s.W - s.X) / 2;
  fCanvas.StretchBlt(left, 0, s.X, s.H, fTargetImage, 0, 0, s.W, s.H);
  if (fParams.AlternativeStyle) {
    DividingLine(left, 0, left, s.H);
    DividingLine((s.W + s.X) / 2, 0, (s.W + s.X) / 2, s.H);
  }
}

}  // namespace lumivane::transitions
