// The blinds, the uneven blinds and the expanding rectangles: each frame
// collects rectangles that grow with the step into one clip region and paints
// the new picture through it. Nothing is taken away from one frame to the
// next, so the frame keeps what earlier frames painted.
#include <algorithm>

#include "platform/raster/arith.h"
#include "transitions/transition_effects.h"

namespace lumivane::transitions {

using platform::raster::MulDiv;

// Slats of 2N at a pitch of 2N, each opening about its centre line. N comes
// from the height for both directions, so a wide picture gets the pitch of a
// square one of the same height.
void TIETransitionEffects::BlindsEx(int Step, bool Vertical) {
  const StepSize s = CalcVars(Step, fWidth, fHeight);
  const int W = s.W, H = s.H;
  const int N = H / (fParams.AlternativeStyle ? 16 : 40) + 1;
  const int a = MulDiv(N, Step, 1024);
  TComplexRegion slats;
  if (Vertical)
    for (int x = N; x - N < W; x += 2 * N) slats.AddRect(x - a, 0, x + a, H);
  else
    for (int y = N; y - N < H; y += 2 * N) slats.AddRect(0, y - a, W, y + a);
  PaintThrough(slats.CreateRegion());
}

void TIETransitionEffects::HorizontalBlinds(int Step) { BlindsEx(Step, false); }
void TIETransitionEffects::VerticalBlinds(int Step) { BlindsEx(Step, true); }

// Slats whose spacing is the progressed size and whose width is that spacing
// scaled once more by the step: many thin slats at first, one slat over the
// whole frame at the end.
void TIETransitionEffects::UnevenBlindsEx(int Step, int Direction) {
  const StepSize s = CalcVars(Step, fWidth, fHeight);
  const int W = s.W, H = s.H;
  const bool across = Direction == direction::kFromLeft || Direction == direction::kFromRight;
  const int S = across ? s.X : s.Y;
  // A spacing of 0 would never leave the loops below; MulDiv's -1 for a
  // result out of range would run them backwards.
  if (S <= 0) return;
  const int a = MulDiv(S, Step, 1024);
  TComplexRegion slats;
  switch (Direction) {
    case direction::kFromLeft:
      for (int x = 0; x < W; x += S) slats.AddRect(x, 0, x + a, H);
      break;
    case direction::kFromRight:
      for (int x = W; x > 0; x -= S) slats.AddRect(x - a, 0, x, H);
      break;
    case direction::kFromTop:
      for (int y = 0; y < H; y += S) slats.AddRect(0, y, W, y + a);
      break;
    case direction::kFromBottom:
      for (int y = H; y > 0; y -= S) slats.AddRect(0, y - a, W, y);
      break;
    default:
      return;
  }
  PaintThrough(slats.CreateRegion());
}

void TIETransitionEffects::UnevenBlindsFromLeft(int Step) { UnevenBlindsEx(Step, direction::kFromLeft); }
void TIETransitionEffects::UnevenBlindsFromRight(int Step) { UnevenBlindsEx(Step, direction::kFromRight); }
void TIETransitionEffects::UnevenBlindsFromTop(int Step) { UnevenBlindsEx(Step, direction::kFromTop); }
void TIETransitionEffects::UnevenBlindsFromBottom(int Step) { UnevenBlindsEx(Step, direction::kFromBottom); }

// Squares on a grid of pitch 2N, each growing about its centre until they
// tile the frame.
void TIETransitionEffects::ExpandingRectangles(int Step) {
  const StepSize s = CalcVars(Step, fWidth, fHeight);
  const int W = s.W, H = s.H;
  const int N = std::min(W, H) / (fParams.AlternativeStyle ? 20 : 10) + 1;
  const int a = MulDiv(N, Step, 1024);
  TComplexRegion squares;
  for (int y = N; y - N < H; y += 2 * N)
    for (int x = N; x - N < W; x += 2 * N) squares.AddRect(x - a, y - a, x + a, y + a);
  PaintThrough(squares.CreateRegion());
}

}  // namespace lumivane::transitions
