// The effects that draw whole rectangles of the pictures on the frame: the
// wipes from an edge, the slides from a corner, the random boxes and the
// wipes and zooms from and to the centre.
#include "platform/raster/arith.h"
#include "transitions/transition_effects.h"

namespace lumivane::transitions {

using platform::raster::Round;
using platform::raster::RoundInt;
using platform::raster::StretchMode;

// Draws the alternative style's line between the pictures with this object's canvas and settings;
// the wipes, expands and slides pass it the edge they just moved.
void TIETransitionEffects::DividingLine(int X1, int Y1, int X2, int Y2) {
  DrawDividingLine(fCanvas, fParams, X1, Y1, X2, Y2);
}

// The edge wipes keep what earlier frames uncovered: the first frame starts
// from the source, and each later one copies a larger part of the target.
void TIETransitionEffects::LeftRight(int P) {
  if (FirstFrame(P)) DrawSource();
  // P * width / 1024 with the remainder dropped, where the other edge wipes round: P = 512 on a
  // width of 801 gives 410112 >> 10 = 400.
  const int X = int((int64_t(P) * fWidth) >> 10);
  fCanvas.BitBlt(0, 0, X, fHeight, fTargetImage, 0, 0);
  if (fParams.AlternativeStyle) DividingLine(X, 0, X, fHeight);
}

void TIETransitionEffects::RightLeft(int P) {
  if (FirstFrame(P)) DrawSource();
  // The strip starts at X in both the frame and the target, so the target's right part lands in
  // its own place: P = 256 on a width of 800 gives X = 600 and w = 200.
  const int X = RoundInt((long double)(1024 - P) * fWidth / 1024);
  const int w = RoundInt((long double)P * fWidth / 1024);
  fCanvas.BitBlt(X, 0, w, fHeight, fTargetImage, X, 0);
  if (fParams.AlternativeStyle) DividingLine(X, 0, X, fHeight);
}

void TIETransitionEffects::UpDown(int P) {
  if (FirstFrame(P)) DrawSource();
  const int Y = RoundInt((long double)P * fHeight / 1024);
  fCanvas.BitBlt(0, 0, fWidth, Y, fTargetImage, 0, 0);
  if (fParams.AlternativeStyle) DividingLine(0, Y, fWidth, Y);
}

void TIETransitionEffects::DownUp(int P) {
  if (FirstFrame(P)) DrawSource();
  const int Y = RoundInt((long double)(1024 - P) * fHeight / 1024);
  const int h = RoundInt((long double)P * fHeight / 1024);
  fCanvas.BitBlt(0, Y, fWidth, h, fTargetImage, 0, Y);
  if (fParams.AlternativeStyle) DividingLine(0, Y, fWidth, Y);
}

void TIETransitionEffects::SlideEx(int P, int Direction) {
  // The target is drawn displaced by the share of the run still to go: P = 768 on a width of 1000
  // gives 256 * 1000 >> 10 = 250 pixels.
  const int DX = int((int64_t(1024 - P) * fWidth) >> 10);
  const int DY = int((int64_t(1024 - P) * fHeight) >> 10);
  const bool alternative = fParams.AlternativeStyle;
  // Without the alternative style the covered area only grows as P grows, so each draw of the
  // target hides the last one; with it, the source is redrawn so its darkening, P / 10, does not
  // pile up.
  if (FirstFrame(P) || alternative) DrawSource();
  if (alternative) DarkenRect(fCanvas, fSourceImage, Rect{0, 0, fWidth, fHeight}, P / 10, false);
  switch (Direction) {
    case direction::kFromTopLeft:
      return fCanvas.Draw(-DX, -DY, fTargetImage);
    case direction::kFromTopRight:
      return fCanvas.Draw(DX, -DY, fTargetImage);
    case direction::kFromBottomLeft:
      return fCanvas.Draw(-DX, DY, fTargetImage);
    default:
      return fCanvas.Draw(DX, DY, fTargetImage);
  }
}

void TIETransitionEffects::RandomBoxes(int P) {
  // Boxes are 8 or 16 pixels square, and the count is worked out in those cells.
  const int S = fParams.AlternativeStyle ? 16 : 8;
  // Tested on fStep rather than P: the run's first frame only shows the source and draws no boxes.
  if (fStep == 0) {
    DrawSource();
    return;
  }
  const int W = fWidth, H = fHeight;
  const int64_t cells = (int64_t(W) * H) / (S * S);
  // The total number of boxes grows with P squared: on 640 x 480 with 8-pixel boxes there are 4800
  // cells, so P = 512 gives 2400 * 512 / 180 ≈ 6827 boxes, and P = 1024 about 27307, several times
  // the cell count.
  const int64_t N = Round((long double)(cells * P) * ((long double)P / 180) / 1024);
  // fAccum1 holds the total up to the previous frame, so only the difference K is drawn; if N
  // falls below it, K is negative and no box is drawn.
  const int64_t K = N - fAccum1;
  fAccum1 = int(N);
  auto& random = fState.random;
  for (int64_t k = 0; k < K; ++k) {
    // Boxes sit on an 8-pixel grid, also when they are 16 wide.
    const int x = random.Random(W) & ~7;
    const int y = random.Random(H) & ~7;
    fCanvas.BitBlt(x, y, S, S, fTargetImage, x, y);
  }
}

// The rectangle of share f / 1024 of each side, centred on the halves: 800 x 600 at f = 512 gives
// left 200, top 150, width 400, height 300.
TIETransitionEffects::CenterRect TIETransitionEffects::CenterRectFor(int f) const {
  const int W = fWidth, H = fHeight;
  const int hw = W >> 1, hh = H >> 1;
  const int a = int((int64_t(f) * hw) >> 10), b = int((int64_t(f) * hh) >> 10);
  const int w = int((int64_t(f) * W) >> 10), h = int((int64_t(f) * H) >> 10);
  return {hw - a, hh - b, w, h};
}

// The darkening of the alternative style: 0 below step 100, then rising to
// 100 from step 1000 on.
int TIETransitionEffects::CenterDarkening(int P) const {
  // P = 550 gives d = 5 and a darkening of 75.
  const int d = 10 - P / 100;
  return 100 - d * d;
}

void TIETransitionEffects::Center1(int P) {
  const bool alternative = fParams.AlternativeStyle;
  if (FirstFrame(P) || alternative) DrawSource();
  if (alternative) DarkenRect(fCanvas, fSourceImage, Rect{0, 0, fWidth, fHeight}, CenterDarkening(P), false);
  const CenterRect R = CenterRectFor(P);
  fCanvas.BitBlt(R.left, R.top, R.width, R.height, fTargetImage, R.left, R.top);
}

void TIETransitionEffects::Center2(int P) {
  DrawTarget();
  // The source keeps a centred rectangle shrinking to nothing at P = 1024; only that rectangle is
  // darkened.
  const CenterRect R = CenterRectFor(1024 - P);
  fCanvas.BitBlt(R.left, R.top, R.width, R.height, fSourceImage, R.left, R.top);
  if (fParams.AlternativeStyle)
    DarkenRect(fCanvas, fSourceImage, Rect{R.left, R.top, R.left + R.width, R.top + R.height},
               CenterDarkening(P), false);
}

void TIETransitionEffects::CenterZoom1(int P) {
  const bool alternative = fParams.AlternativeStyle;
  if (FirstFrame(P) || alternative) DrawSource();
  if (alternative) DarkenRect(fCanvas, fSourceImage, Rect{0, 0, fWidth, fHeight}, CenterDarkening(P), false);
  const CenterRect R = CenterRectFor(P);
  fCanvas.SetStretchBltMode(StretchMode::kHalftone);
  // The whole target is scaled, with halftone averaging, into the growing rectangle instead of
  // being copied in place.
  fCanvas.StretchBlt(R.left, R.top, R.width, R.height, fTargetImage, 0, 0, fWidth, fHeight);
}

void TIETransitionEffects::CenterZoom2(int P) {
  DrawTarget();
  const CenterRect R = CenterRectFor(1024 - P);
  fCanvas.SetStretchBltMode(StretchMode::kHalftone);
  // The whole source shrinks into the middle over the full target.
  fCanvas.StretchBlt(R.left, R.top, R.width, R.height, fSourceImage, 0, 0, fWidth, fHeight);
  if (fParams.AlternativeStyle)
    DarkenRect(fCanvas, fSourceImage, Rect{R.left, R.top, R.left + R.width, R.top + R.height},
               CenterDarkening(P), false);
}

}  // namespace lumivane::transitions
