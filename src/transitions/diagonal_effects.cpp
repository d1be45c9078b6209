// The effects that paint the target through triangles: the diagonal wipes
// from a corner, the diagonal sweeps and the expanding triangles.
#include <vector>

#include "platform/raster/arith.h"
#include "transitions/effect_regions.h"
#include "transitions/transition_effects.h"

namespace lumivane::transitions {

using platform::raster::MulDiv;

void TIETransitionEffects::WipeDiagonalEx(int Step, int Direction) {
  const StepSize s = CalcVars(Step, fWidth, fHeight);
  const int W = s.W, H = s.H, X2 = 2 * s.X, Y2 = 2 * s.Y;
  // The legs are twice the progressed sizes, so the long side passes
  // through the opposite corner at the last step.
  switch (Direction) {
    case direction::kFromTopLeft:
      PaintThrough(CreatePolygonRegion({0, 0, X2, 0, 0, Y2}));
      if (fParams.AlternativeStyle) DividingLine(0, Y2, X2, 0);
      return;
    case direction::kFromTopRight:
      PaintThrough(CreatePolygonRegion({W, 0, W - X2, 0, W, Y2}));
      if (fParams.AlternativeStyle) DividingLine(W - X2, 0, W, Y2);
      return;
    case direction::kFromBottomLeft:
      PaintThrough(CreatePolygonRegion({0, H, X2, H, 0, H - Y2}));
      if (fParams.AlternativeStyle) DividingLine(0, H - Y2, X2, H);
      return;
    default:
      PaintThrough(CreatePolygonRegion({W, H, W - X2, H, W, H - Y2}));
      if (fParams.AlternativeStyle) DividingLine(W - X2, H, W, H - Y2);
      return;
  }
}

void TIETransitionEffects::DiagonalSweepEx(int Step, bool Clockwise) {
  const StepSize s = CalcVars(Step, fWidth, fHeight);
  const int W = s.W, H = s.H, X = s.X, Y = s.Y;
  // Two edges pivot on the top-left and bottom-right corners and meet on
  // the diagonal between them at the last step.
  if (Clockwise) {
    const Region first = CreatePolygonRegion({W, 0, 0, 0, W, Y});
    PaintThrough(first.Union(CreatePolygonRegion({W, H, 0, H, 0, H - Y})));
    if (fParams.AlternativeStyle) {
      DividingLine(0, 0, W, Y);
      DividingLine(0, H - Y, W, H);
    }
  } else {
    const Region first = CreatePolygonRegion({0, H, 0, 0, X, H});
    PaintThrough(first.Union(CreatePolygonRegion({W, H, W, 0, W - X, 0})));
    if (fParams.AlternativeStyle) {
      DividingLine(0, 0, X, H);
      DividingLine(W - X, 0, W, H);
    }
  }
}

void TIETransitionEffects::ExpandingTriangles(int Step) {
  const StepSize s = CalcVars(Step, fWidth, fHeight);
  const int W = s.W, H = s.H;
  const int d = fParams.AlternativeStyle ? 20 : 10;
  const int CW = W / d + 1, CH = H / d + 1;
  const int hw = MulDiv(CW, Step, 512), hh = MulDiv(CH, Step, 512);
  std::vector<Region> triangles;
  for (int cx = CW; cx - CW < W; cx += 2 * CW) {
    // One row more than the picture has, so the row below covers the bottom.
    for (int cy = CH; cy - CH < H + CH; cy += 2 * CH)
      triangles.push_back(CreatePolygonRegion({cx - hw, cy + hh, cx, cy - hh, cx + hw, cy + hh}));
  }
  PaintThrough(OrRegions(triangles));
}

}  // namespace lumivane::transitions
