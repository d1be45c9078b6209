// The zigzag wipes: the region below a zigzag edge moving from the far edge,
// or between two zigzag edges about the centre line; in reverse the source
// shows through it over the target.
#include <array>

#include "platform/raster/arith.h"
#include "transitions/transition_effects.h"

namespace lumivane::transitions {

using platform::raster::MulDiv;

namespace {

constexpr int kTeeth = 12;

// The outline across an axis of length `side` (the frame's height for the
// up-and-down wipes) with the teeth spaced `Pitch` apart along the other
// axis: the upper zigzag left to right, then the lower edge back. `reach` is
// the progressed size along `side` and Amp the tooth height. Points are
// (along, across); `transpose` swaps them for the left-and-right wipes.
std::array<Point, 2 * kTeeth> ZigzagOutline(int P, bool FromEdge, int side, int reach, int Amp, int Pitch,
                                            bool transpose) {
  const int lift = MulDiv(Amp, P, 1024);
  // From an edge the zigzag starts beyond it and travels twice as fast, so
  // a forward wipe has cleared the frame a little past halfway.
  const int d = FromEdge ? side + Amp : side / 2;
  const int c = FromEdge ? 2 * (lift + reach) : lift + reach / 2;
  const int L0 = d + Amp - c, L1 = d - Amp - c, L2 = d + Amp + c, L3 = d - Amp + c;
  std::array<Point, 2 * kTeeth> points;
  for (int i = 0; i < kTeeth; ++i) {
    const bool even = i % 2 == 0;
    const int upper = even ? L0 : L1;
    const int lower = FromEdge ? side : even ? L2 : L3;
    points[size_t(i)] = transpose ? Point{upper, i * Pitch} : Point{i * Pitch, upper};
    points[size_t(2 * kTeeth - 1 - i)] = transpose ? Point{lower, i * Pitch} : Point{i * Pitch, lower};
  }
  return points;
}

}  // namespace

void TIETransitionEffects::ZigzagEx(int Step, bool Reverse, bool FromEdge, bool Across) {
  const int P = Reverse ? 1024 - Step : Step;
  const StepSize s = CalcVars(P, fWidth, fHeight);
  // Across: the teeth point left and right, and the axes swap.
  const int side = Across ? s.W : s.H, other = Across ? s.H : s.W, reach = Across ? s.X : s.Y;
  const int scale = fParams.AlternativeStyle ? 2 : 1;
  const int Amp = scale * (side / 10), Pitch = scale * (other / 10);
  const auto outline = ZigzagOutline(P, FromEdge, side, reach, Amp, Pitch, Across);
  const Region R = Region::Polygon(outline, platform::raster::FillMode::kWinding);
  if (!Reverse) return PaintThrough(R);
  fCanvas.BitBlt(0, 0, fWidth, fHeight, fTargetImage, 0, 0);
  CopyThroughRegion(fCanvas, fWidth, fHeight, &R, fSourceImage);
}

void TIETransitionEffects::ZigzagUpDownEx(int Step, bool Reverse, bool FromEdge) {
  ZigzagEx(Step, Reverse, FromEdge, false);
}

void TIETransitionEffects::ZigzagLeftRightEx(int Step, bool Reverse, bool FromEdge) {
  ZigzagEx(Step, Reverse, FromEdge, true);
}

}  // namespace lumivane::transitions
