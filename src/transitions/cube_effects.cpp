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

// Veils both faces lightly in Colour: 15 out of 255, 16 for the old face at
// the very start of the turn and for the new one at its very end. The first
// part (left of or above SplitPos) is the new face when TargetFirst is set.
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

// One routine draws all eight: the faces split the frame at a column
// (turning about a vertical axis) or, with AboutHorizontal, at a row; the
// new face comes in first (left or top) with TargetFirst.
void TIETransitionEffects::CubeRotateEx(int Step, bool AboutHorizontal, bool TargetFirst, bool ThreeD) {
  const StepSize s = CalcVars(Step, fWidth, fHeight);
  const int W = s.W, H = s.H;
  const int split = AboutHorizontal ? (TargetFirst ? s.Y : H - s.Y) : (TargetFirst ? s.X : W - s.X);
  const Bitmap& first = TargetFirst ? fTargetImage : fSourceImage;
  const Bitmap& second = TargetFirst ? fSourceImage : fTargetImage;
  if (ThreeD) fCanvas.set_brush_color(fBackground);
  fCanvas.SetStretchBltMode(StretchMode::kHalftone);
  if (!ThreeD) {
    if (AboutHorizontal) {
      fCanvas.StretchBlt(0, 0, W, split, first, 0, 0, W, H);
      fCanvas.StretchBlt(0, split, W, H - split, second, 0, 0, W, H);
    } else {
      fCanvas.StretchBlt(0, 0, split, H, first, 0, 0, W, H);
      fCanvas.StretchBlt(split, 0, W - split, H, second, 0, 0, W, H);
    }
  } else {
    // The shared edge spans the whole height (or width); each face's far
    // edge is shortened at both ends: the old face's by g, growing as it
    // turns away, the new face's by k, shrinking as it turns in.
    const int side = AboutHorizontal ? W : H;
    const int g = MulDiv(side, Step, 4096), k = MulDiv(side, 1024 - Step, 4096);
    const int c1 = TargetFirst ? k : g, c2 = TargetFirst ? g : k;
    auto faces = [&] {
      if (AboutHorizontal) {
        const bool a = IEPerspectiveTransform(first, fCanvas, c1, 0, W - c1, 0, W, split, 0, split);
        return IEPerspectiveTransform(second, fCanvas, 0, split, W, split, W - c2, H, c2, H) && a;
      }
      const bool a = IEPerspectiveTransform(first, fCanvas, 0, c1, split, 0, split, H, 0, H - c1);
      return IEPerspectiveTransform(second, fCanvas, split, 0, W, c2, W, H - c2, split, H) && a;
    };
    // The background goes first; the faces cover all but the ends their
    // shortened far edges leave. When a face has no area (or cannot be
    // drawn) the whole frame is filled and both are drawn again.
    const int m = std::max(c1, c2);
    FillAround(fCanvas, Rect{0, 0, W, H}, AboutHorizontal ? Rect{m, 0, W - m, H} : Rect{0, m, W, H - m});
    if (!faces()) {
      fCanvas.FillRect(Rect{0, 0, W, H});
      faces();
    }
  }
  if (!fParams.AlternativeStyle)
    ShadeCubeFace(fCanvas, AboutHorizontal, TargetFirst, split, Step, fBackground);
}

void TIETransitionEffects::CubeRotateFromLeft(int Step) { CubeRotateEx(Step, false, true, false); }
void TIETransitionEffects::CubeRotateFromRight(int Step) { CubeRotateEx(Step, false, false, false); }
void TIETransitionEffects::CubeRotateFromTop(int Step) { CubeRotateEx(Step, true, true, false); }
void TIETransitionEffects::CubeRotateFromBottom(int Step) { CubeRotateEx(Step, true, false, false); }
void TIETransitionEffects::CubeRotateFromLeft3D(int Step) { CubeRotateEx(Step, false, true, true); }
void TIETransitionEffects::CubeRotateFromRight3D(int Step) { CubeRotateEx(Step, false, false, true); }
void TIETransitionEffects::CubeRotateFromTop3D(int Step) { CubeRotateEx(Step, true, true, true); }
void TIETransitionEffects::CubeRotateFromBottom3D(int Step) { CubeRotateEx(Step, true, false, true); }

}  // namespace lumivane::transitions
