// The cube rotations: the old and the new picture are two faces of a cube
// turning about a vertical or horizontal axis. The flat form squeezes both
// whole pictures side by side; the 3D form draws them in perspective, each
// face's far edge shortened as it turns away. Every frame covers the whole
// frame bitmap, so none depends on the one before.
#include <algorithm>

#include "platform/raster/arith.h"
#include "platform/raster/warp.h"
#include "transitions/transition_effects.h"

namespace lumivane::transitions {

using platform::raster::IEColorBlend;
using platform::raster::IEPerspectiveTransform;
using platform::raster::MulDiv;
using platform::raster::StretchMode;

namespace {

// The opacity, out of 255, of a face's veil: 16 while e <= 979, 15 above.
int FaceAlpha(int e) {
  const long double v = 512 - platform::raster::Trunc((e * 0.4L / 1024 + 1) * 256);
  return int(platform::raster::Round(v * 100 / 1024));
}

// Veils both faces in Colour: the old face lightly more at the start of the
// turn, the new one at its end. The first part (left or top of SplitPos) is
// the new face when TargetFirst is set.
void ShadeCubeFace(Canvas& canvas, bool SplitHorizontal, bool TargetFirst, int SplitPos, int Step,
                   TColor Colour) {
  const int old_alpha = FaceAlpha(std::min(1024, Step + 922));
  const int new_alpha = FaceAlpha(std::min(1024, 1946 - Step));
  const int first = TargetFirst ? new_alpha : old_alpha, second = TargetFirst ? old_alpha : new_alpha;
  const int W = canvas.bitmap().width(), H = canvas.bitmap().height();
  if (SplitHorizontal) {
    IEColorBlend(canvas, Rect{0, 0, W, SplitPos}, Colour, first);
    IEColorBlend(canvas, Rect{0, SplitPos, W, H}, Colour, second);
  } else {
    IEColorBlend(canvas, Rect{0, 0, SplitPos, H}, Colour, first);
    IEColorBlend(canvas, Rect{SplitPos, 0, W, H}, Colour, second);
  }
}

}  // namespace

void TIETransitionEffects::CubeFace(int Step, bool SplitHorizontal, bool TargetFirst, int SplitPos) {
  if (!fParams.AlternativeStyle)
    ShadeCubeFace(fCanvas, SplitHorizontal, TargetFirst, SplitPos, Step, fBackground);
}

void TIETransitionEffects::CubeRotateFromRight(int Step) {
  const StepSize s = CalcVars(Step, fWidth, fHeight);
  const int X = s.X, W = s.W, H = s.H;
  fCanvas.SetStretchBltMode(StretchMode::kHalftone);
  fCanvas.StretchBlt(0, 0, W - X, H, fSourceImage, 0, 0, W, H);
  fCanvas.StretchBlt(W - X, 0, X, H, fTargetImage, 0, 0, W, H);
  CubeFace(Step, false, false, W - X);
}

void TIETransitionEffects::CubeRotateFromLeft(int Step) {
  const StepSize s = CalcVars(Step, fWidth, fHeight);
  const int X = s.X, W = s.W, H = s.H;
  fCanvas.SetStretchBltMode(StretchMode::kHalftone);
  fCanvas.StretchBlt(0, 0, X, H, fTargetImage, 0, 0, W, H);
  fCanvas.StretchBlt(X, 0, W - X, H, fSourceImage, 0, 0, W, H);
  CubeFace(Step, false, true, X);
}

void TIETransitionEffects::CubeRotateFromBottom(int Step) {
  const StepSize s = CalcVars(Step, fWidth, fHeight);
  const int Y = s.Y, W = s.W, H = s.H;
  fCanvas.SetStretchBltMode(StretchMode::kHalftone);
  fCanvas.StretchBlt(0, 0, W, H - Y, fSourceImage, 0, 0, W, H);
  fCanvas.StretchBlt(0, H - Y, W, Y, fTargetImage, 0, 0, W, H);
  CubeFace(Step, true, false, H - Y);
}

void TIETransitionEffects::CubeRotateFromTop(int Step) {
  const StepSize s = CalcVars(Step, fWidth, fHeight);
  const int Y = s.Y, W = s.W, H = s.H;
  fCanvas.SetStretchBltMode(StretchMode::kHalftone);
  fCanvas.StretchBlt(0, 0, W, Y, fTargetImage, 0, 0, W, H);
  fCanvas.StretchBlt(0, Y, W, H - Y, fSourceImage, 0, 0, W, H);
  CubeFace(Step, true, true, Y);
}

void TIETransitionEffects::Cube3DBackground() {
  fCanvas.set_brush_color(fBackground);
  fCanvas.FillRect(Rect{0, 0, fWidth, fHeight});
  fCanvas.SetStretchBltMode(StretchMode::kHalftone);
}

// The 3D forms: the shared edge of the two faces spans the whole height (or
// width); the old face's far edge is shortened by g at both ends, growing as
// it turns away, and the new face's by k, shrinking as it turns in.
void TIETransitionEffects::CubeRotateFromRight3D(int Step) {
  const StepSize s = CalcVars(Step, fWidth, fHeight);
  const int W = s.W, H = s.H, D = W - s.X;
  const int g = MulDiv(H, Step, 4096), k = MulDiv(H, 1024 - Step, 4096);
  Cube3DBackground();
  IEPerspectiveTransform(fSourceImage, fCanvas, 0, g, D, 0, D, H, 0, H - g);
  IEPerspectiveTransform(fTargetImage, fCanvas, D, 0, W, k, W, H - k, D, H);
  CubeFace(Step, false, false, D);
}

void TIETransitionEffects::CubeRotateFromLeft3D(int Step) {
  const StepSize s = CalcVars(Step, fWidth, fHeight);
  const int W = s.W, H = s.H, X = s.X;
  const int g = MulDiv(H, Step, 4096), k = MulDiv(H, 1024 - Step, 4096);
  Cube3DBackground();
  IEPerspectiveTransform(fTargetImage, fCanvas, 0, k, X, 0, X, H, 0, H - k);
  IEPerspectiveTransform(fSourceImage, fCanvas, X, 0, W, g, W, H - g, X, H);
  CubeFace(Step, false, true, X);
}

void TIETransitionEffects::CubeRotateFromBottom3D(int Step) {
  const StepSize s = CalcVars(Step, fWidth, fHeight);
  const int W = s.W, H = s.H, D = H - s.Y;
  const int g = MulDiv(W, Step, 4096), k = MulDiv(W, 1024 - Step, 4096);
  Cube3DBackground();
  IEPerspectiveTransform(fSourceImage, fCanvas, g, 0, W - g, 0, W, D, 0, D);
  IEPerspectiveTransform(fTargetImage, fCanvas, 0, D, W, D, W - k, H, k, H);
  CubeFace(Step, true, false, D);
}

void TIETransitionEffects::CubeRotateFromTop3D(int Step) {
  const StepSize s = CalcVars(Step, fWidth, fHeight);
  const int W = s.W, H = s.H, Y = s.Y;
  const int g = MulDiv(W, Step, 4096), k = MulDiv(W, 1024 - Step, 4096);
  Cube3DBackground();
  IEPerspectiveTransform(fTargetImage, fCanvas, k, 0, W - k, 0, W, Y, 0, Y);
  IEPerspectiveTransform(fSourceImage, fCanvas, 0, Y, W, Y, W - g, H, g, H);
  CubeFace(Step, true, true, Y);
}

}  // namespace lumivane::transitions
