// The effects that bring the new picture in from an edge without scaling the
// picture as a whole: the slides in, the unrolls and the build-ups. They
// draw onto the last frame, which starts as a copy of the old picture.
#include <algorithm>

#include "transitions/transition_effects.h"

namespace lumivane::transitions {

namespace {

// How far an unroll's curl reaches past its leading edge with X of W
// unrolled: half the unrolled part at the start, a tenth of the picture in
// the middle and half the rest at the end. The far edge (X plus this) never
// moves back as X grows, so no frame leaves an earlier curl behind.
int CurlWidth(int X, int W) {
  if (X < W / 5) return X / 2;
  if (X + W / 5 > W) return (W - X) / 2;
  return W / 10;
}

}  // namespace

// The whole target moves in unscaled over the old picture, which stays put.
void TIETransitionEffects::SlideInEx(int P, int Direction) {
  const StepSize s = CalcVars(P, fWidth, fHeight);
  const int X = s.X, Y = s.Y, W = s.W, H = s.H;
  const bool line = fParams.AlternativeStyle;
  switch (Direction) {
    case direction::kFromLeft:
      fCanvas.Draw(X - W, 0, fTargetImage);
      if (line) DividingLine(X, 0, X, H);
      return;
    case direction::kFromRight:
      fCanvas.Draw(W - X, 0, fTargetImage);
      if (line) DividingLine(W - X, 0, W - X, H);
      return;
    case direction::kFromTop:
      fCanvas.Draw(0, Y - H, fTargetImage);
      if (line) DividingLine(0, Y, W, Y);
      return;
    case direction::kFromBottom:
      fCanvas.Draw(0, H - Y, fTargetImage);
      if (line) DividingLine(0, H - Y, W, H - Y);
      return;
    default:
      return;
  }
}

// The curl is drawn first and the flat part last, so the flat part wins
// where the mirrored curl spills one pixel over the leading edge.
void TIETransitionEffects::DrawUnroll(const Rect& curl, const Rect& strip, bool mirrorLeftRight,
                                      const Rect& flat) {
  StretchDrawFlipped(fCanvas, curl, fTargetImage, strip, mirrorLeftRight, !mirrorLeftRight);
  if (!fParams.AlternativeStyle) DarkenRect(fCanvas, fSourceImage, curl, 77, false);
  fCanvas.CopyRect(flat, fTargetImage, flat);
}

void TIETransitionEffects::UnrollFromLeft(int P) {
  const StepSize s = CalcVars(P, fWidth, fHeight);
  const int R = s.X + CurlWidth(s.X, s.W);
  DrawUnroll(Rect{s.X, 0, R, s.H}, Rect{R, 0, 2 * R - s.X, s.H}, true, Rect{0, 0, s.X, s.H});
}

void TIETransitionEffects::UnrollFromRight(int P) {
  const StepSize s = CalcVars(P, fWidth, fHeight);
  const int D = s.W - s.X;
  const int L = D - CurlWidth(s.X, s.W);
  DrawUnroll(Rect{L, 0, D, s.H}, Rect{2 * L - D, 0, L, s.H}, true, Rect{D, 0, s.W, s.H});
}

void TIETransitionEffects::UnrollFromTop(int P) {
  const StepSize s = CalcVars(P, fWidth, fHeight);
  const int B = s.Y + CurlWidth(s.Y, s.H);
  DrawUnroll(Rect{0, s.Y, s.W, B}, Rect{0, B, s.W, 2 * B - s.Y}, false, Rect{0, 0, s.W, s.Y});
}

void TIETransitionEffects::UnrollFromBottom(int P) {
  const StepSize s = CalcVars(P, fWidth, fHeight);
  const int D = s.H - s.Y;
  const int T = D - CurlWidth(s.Y, s.H);
  DrawUnroll(Rect{0, T, s.W, D}, Rect{0, 2 * T - D, s.W, T}, false, Rect{0, D, s.W, s.H});
}

// The revealed part of the target in place; the rest of the frame shows the
// tenth of the target just beyond it, stretched over the whole gap.
void TIETransitionEffects::BuildUpEx(int P, int Direction) {
  const StepSize s = CalcVars(P, fWidth, fHeight);
  const int X = s.X, Y = s.Y, W = s.W, H = s.H;
  switch (Direction) {
    case direction::kFromLeft: {
      fCanvas.BitBlt(W - X, 0, X, H, fTargetImage, W - X, 0);
      const int sx = std::max(W - X - W / 10, 0);
      fCanvas.StretchBlt(0, 0, W - X, H, fTargetImage, sx, 0, W - X - sx, H);
      return;
    }
    case direction::kFromRight: {
      fCanvas.BitBlt(0, 0, X, H, fTargetImage, 0, 0);
      const int n = std::min(W - X, W / 10);
      fCanvas.StretchBlt(X, 0, W - X, H, fTargetImage, X, 0, n, H);
      return;
    }
    case direction::kFromTop: {
      fCanvas.BitBlt(0, H - Y, W, Y, fTargetImage, 0, H - Y);
      const int sy = std::max(H - Y - H / 10, 0);
      fCanvas.StretchBlt(0, 0, W, H - Y, fTargetImage, 0, sy, W, H - Y - sy);
      return;
    }
    case direction::kFromBottom: {
      fCanvas.BitBlt(0, 0, W, Y, fTargetImage, 0, 0);
      const int n = std::min(H - Y, H / 10);
      fCanvas.StretchBlt(0, Y, W, H - Y, fTargetImage, 0, Y, W, n);
      return;
    }
    default:
      return;
  }
}

}  // namespace lumivane::transitions
