// The arrow and bow-tie wipes, the diagonal crosses and the diamond effects:
// the target through triangles and diamonds about the centre or an edge.
#include <vector>

#include "platform/raster/arith.h"
#include "transitions/effect_regions.h"
#include "transitions/transition_effects.h"

namespace lumivane::transitions {

using platform::raster::MulDiv;

void TIETransitionEffects::ArrowWipeEx(int Step, int Direction) {
  const StepSizeEx s = CalcVarsEx(Step, fWidth, fHeight);
  const int W = s.W, H = s.H, X = s.X, Y = s.Y, W2 = s.W2, H2 = s.H2;
  DarkenForAlternative(Step / 10);
  // A triangle pointing away from its edge; at the last step its sides pass
  // through the far corners.
  switch (Direction) {
    case direction::kFromLeft:
      return PaintThrough(CreatePolygonRegion({0, H2 - Y, 2 * X, H2, 0, H2 + Y}));
    case direction::kFromRight:
      return PaintThrough(CreatePolygonRegion({W, H2 - Y, W - 2 * X, H2, W, H2 + Y}));
    case direction::kFromTop:
      return PaintThrough(CreatePolygonRegion({W2 - X, 0, W2, 2 * Y, W2 + X, 0}));
    default:
      return PaintThrough(CreatePolygonRegion({W2 - X, H, W2, H - 2 * Y, W2 + X, H}));
  }
}

void TIETransitionEffects::BowTieWipeEx(int Step, int Direction) {
  const StepSizeEx s = CalcVarsEx(Step, fWidth, fHeight);
  const int W = s.W, H = s.H, X = s.X, Y = s.Y, W2 = s.W2, H2 = s.H2;
  DarkenForAlternative(Step / 10);
  // The horizontal tips reach X from their edges, the vertical ones 2Y: the
  // vertical bow tie closes well before the end.
  if (Direction == direction::kFromSides) {
    const Region left = CreatePolygonRegion({0, H2 - Y, X, H2, 0, H2 + Y});
    PaintThrough(left.Union(CreatePolygonRegion({W, H2 - Y, W - X, H2, W, H2 + Y})));
  } else {
    const Region top = CreatePolygonRegion({W2 - X, 0, W2, 2 * Y, W2 + X, 0});
    PaintThrough(top.Union(CreatePolygonRegion({W2 - X, H, W2, H - 2 * Y, W2 + X, H})));
  }
}

void TIETransitionEffects::DiagonalCrossToCenter(int Step) {
  const StepSizeEx s = CalcVarsEx(Step, fWidth, fHeight);
  const int W = s.W, H = s.H, X2 = s.X2, Y2 = s.Y2, W2 = s.W2, H2 = s.H2;
  DarkenForAlternative(Step / 10);
  // Four triangles from the edges to the centre; the source keeps an X
  // along the diagonals that narrows to nothing.
  const Region triangles[] = {
      CreatePolygonRegion({0, H2 - Y2, X2, H2, 0, H2 + Y2}),
      CreatePolygonRegion({W, H2 - Y2, W - X2, H2, W, H2 + Y2}),
      CreatePolygonRegion({W2 - X2, 0, W2, Y2, W2 + X2, 0}),
      CreatePolygonRegion({W2 - X2, H, W2, H - Y2, W2 + X2, H}),
  };
  PaintThrough(OrRegions(triangles));
}

void TIETransitionEffects::DiagonalCrossFromCenter(int Step) {
  const StepSize s = CalcVars(Step, fWidth, fHeight);
  const int W = s.W, H = s.H;
  const int a = (W - s.X) / 2, b = (H - s.Y) / 2, cx = W / 2, cy = H / 2;
  DarkenForAlternative(Step / 10);
  // The frame less four shrinking triangles, one on each edge: the target
  // shows as an X along the diagonals that widens from the centre.
  Region R = Region::FromRect(0, 0, W, H);
  for (const Region& triangle : {CreatePolygonRegion({0, cy - b, a, cy, 0, cy + b}),
                                 CreatePolygonRegion({W, cy - b, W - a, cy, W, cy + b}),
                                 CreatePolygonRegion({cx - a, 0, cx, b, cx + a, 0}),
                                 CreatePolygonRegion({cx - a, H, cx, H - b, cx + a, H})})
    R = R.Xor(triangle);
  PaintThrough(R);
}

void TIETransitionEffects::ExpandingDiamonds(int Step) {
  const StepSize s = CalcVars(Step, fWidth, fHeight);
  const int W = s.W, H = s.H;
  const int N = std::min(W, H) / (fParams.AlternativeStyle ? 20 : 10) + 1;
  const int r = MulDiv(N, Step, 512);
  std::vector<Region> diamonds;
  for (int x = N; x - N < W; x += 2 * N)
    for (int y = N; y - N < H; y += 2 * N)
      diamonds.push_back(CreatePolygonRegion({x - r, y, x, y - r, x + r, y, x, y + r}));
  PaintThrough(OrRegions(diamonds));
}

void TIETransitionEffects::DiamondCenterWipeEx(int Step, bool ToCenter) {
  const StepSizeEx s = CalcVarsEx(Step, fWidth, fHeight);
  const int W = s.W, H = s.H, X = s.X, Y = s.Y, W2 = s.W2, H2 = s.H2;
  DarkenForAlternative(Step / 10);
  if (!ToCenter) {
    // Grows from the centre; at the last step its edges pass through the corners.
    PaintThrough(CreatePolygonRegion({W2 - X, H2, W2, H2 - Y, W2 + X, H2, W2, H2 + Y}));
    return;
  }
  // Starts with the frame's corners on its edges and shrinks to the centre;
  // the target shows outside it. What the XOR adds outside the frame is
  // never drawn.
  const Region diamond = CreatePolygonRegion({X - W2, H2, W2, Y - H2, 3 * W2 - X, H2, W2, 3 * H2 - Y});
  PaintThrough(Region::FromRect(0, 0, W, H).Xor(diamond));
}

}  // namespace lumivane::transitions
