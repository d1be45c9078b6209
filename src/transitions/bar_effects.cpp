// The effects that paint the target through many rectangles: the bars and
// crisscross wipes, the shreds and the speckled wipes. None of them restores
// the frame, so what shows of the target is the union of every frame's
// region; the shreds and speckles, drawn at random anew each frame, thereby
// keep the longest reach each strip has had.
#include "transitions/effect_regions.h"
#include "transitions/transition_effects.h"

namespace lumivane::transitions {

using platform::raster::CombineMode;
using platform::raster::CombineRgn;

void TIETransitionEffects::PaintThrough(const Region& region) {
  CopyThroughRegion(fCanvas, fWidth, fHeight, &region, fTargetImage);
}

void TIETransitionEffects::PaintThrough(const std::optional<Region>& region) {
  if (region) PaintThrough(*region);
}

void TIETransitionEffects::BarsEx(int Step, int RowMode, int ColumnMode) {
  const StepSize s = CalcVars(Step, fWidth, fHeight);
  // Two-phase bars travel twice the side: even bars first, then odd ones.
  // With a mode 3 on either axis both axes run a single phase.
  const bool single = RowMode == 3 || ColumnMode == 3;
  const int rowFactor = RowMode == 0 ? 0 : single ? 1 : 2;
  const int columnFactor = ColumnMode == 0 ? 0 : single ? 1 : 2;
  const int D = fParams.AlternativeStyle ? 50 / 4 : 50;
  PaintThrough(CreateBarsRegion(rowFactor * s.X, columnFactor * s.Y, s.W, s.H, RowMode, ColumnMode, D));
}

void TIETransitionEffects::CrisscrossWipeFromBottomLeftTopRight(int Step) {
  const StepSize s = CalcVars(Step, fWidth, fHeight);
  const int D = fParams.AlternativeStyle ? 50 / 4 : 50;
  std::optional<Region> fromRightAndBottom = CreateBarsRegion(2 * s.X, 2 * s.Y, s.W, s.H, 1, 1, D);
  const std::optional<Region> fromLeftAndTop = CreateBarsRegion(2 * s.X, 2 * s.Y, s.W, s.H, 2, 2, D);
  // The target shows only where both patterns cover it.
  if (!fromRightAndBottom || !fromLeftAndTop) return;
  CombineRgn(*fromRightAndBottom, *fromRightAndBottom, *fromLeftAndTop, CombineMode::kAnd);
  PaintThrough(fromRightAndBottom);
}

void TIETransitionEffects::ShredEx(int Step, int RowMode, int ColumnMode) {
  const StepSize s = CalcVars(Step, fWidth, fHeight);
  const int D = fParams.AlternativeStyle ? 200 / 2 : 200;
  PaintThrough(CreateShredRegion(fState.random, RowMode != 0 ? s.X : 0, ColumnMode != 0 ? s.Y : 0, s.W, s.H,
                                 RowMode, ColumnMode, D));
}

void TIETransitionEffects::SpeckledWipeEx(int Step, int RowMode, int ColumnMode) {
  const StepSize s = CalcVars(Step, fWidth, fHeight);
  // The alternative style makes the specks finer and twice as many.
  const int D = fParams.AlternativeStyle ? 40 : 20;
  PaintThrough(CreateSpeckleRegion(fState.random, s.X, s.Y, s.W, s.H, RowMode, ColumnMode, D));
}

}  // namespace lumivane::transitions
