// The pushes: the new picture moves in from one side while the old one
// either slides out beside it or is squeezed into what is left of the frame.
// Each frame is drawn whole from the two pictures, so none depends on the
// frame before it.
#include "transitions/transition_effects.h"

namespace lumivane::transitions {

namespace {

bool IsPushDirection(int Direction) {
  return Direction == direction::kPushLeft || Direction == direction::kPushRight ||
         Direction == direction::kPushUp || Direction == direction::kPushDown;
}

}  // namespace

// The target's part, common to both pushes: X columns (or Y rows) of it
// enter from the side the push comes from, and with the alternative style
// the seam between the two pictures is marked.
void TIETransitionEffects::PushTargetIn(const StepSize& s, int Direction) {
  const int X = s.X, Y = s.Y, W = s.W, H = s.H;
  switch (Direction) {
    case direction::kPushLeft:
      fCanvas.BitBlt(W - X, 0, X, H, fTargetImage, 0, 0);
      if (fParams.AlternativeStyle) DividingLine(W - X, 0, W - X, H);
      return;
    case direction::kPushRight:
      fCanvas.BitBlt(0, 0, X, H, fTargetImage, W - X, 0);
      if (fParams.AlternativeStyle) DividingLine(X, 0, X, H);
      return;
    case direction::kPushUp:
      fCanvas.BitBlt(0, H - Y, W, Y, fTargetImage, 0, 0);
      if (fParams.AlternativeStyle) DividingLine(0, H - Y, W, H - Y);
      return;
    case direction::kPushDown:
      fCanvas.BitBlt(0, 0, W, Y, fTargetImage, 0, H - Y);
      if (fParams.AlternativeStyle) DividingLine(0, Y, W, Y);
      return;
  }
}

// The old picture moves by as much as the new one, unscaled.
void TIETransitionEffects::PushAndSlideOutEx(int Step, int Direction) {
  if (!IsPushDirection(Direction)) return;
  const StepSize s = CalcVars(Step, fWidth, fHeight);
  const int X = s.X, Y = s.Y, W = s.W, H = s.H;
  switch (Direction) {
    case direction::kPushLeft:
      fCanvas.BitBlt(0, 0, W - X, H, fSourceImage, X, 0);
      break;
    case direction::kPushRight:
      fCanvas.BitBlt(X, 0, W - X, H, fSourceImage, 0, 0);
      break;
    case direction::kPushUp:
      fCanvas.BitBlt(0, 0, W, H - Y, fSourceImage, 0, Y);
      break;
    case direction::kPushDown:
      fCanvas.BitBlt(0, Y, W, H - Y, fSourceImage, 0, 0);
      break;
  }
  PushTargetIn(s, Direction);
}

// The whole old picture is squeezed into the rest of the frame. The
// dispatcher has put the frame in HALFTONE mode, so the squeeze averages
// rather than drops columns or rows.
void TIETransitionEffects::PushAndSqueezeEx(int Step, int Direction) {
  if (!IsPushDirection(Direction)) return;
  const StepSize s = CalcVars(Step, fWidth, fHeight);
  const int X = s.X, Y = s.Y, W = s.W, H = s.H;
  switch (Direction) {
    case direction::kPushLeft:
      fCanvas.StretchBlt(0, 0, W - X, H, fSourceImage, 0, 0, W, H);
      break;
    case direction::kPushRight:
      fCanvas.StretchBlt(X, 0, W - X, H, fSourceImage, 0, 0, W, H);
      break;
    case direction::kPushUp:
      fCanvas.StretchBlt(0, 0, W, H - Y, fSourceImage, 0, 0, W, H);
      break;
    case direction::kPushDown:
      fCanvas.StretchBlt(0, Y, W, H - Y, fSourceImage, 0, 0, W, H);
      break;
  }
  PushTargetIn(s, Direction);
}

}  // namespace lumivane::transitions
