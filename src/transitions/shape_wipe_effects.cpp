// The shape grids and the in-and-out shape wipes. The grids paint the target
// through a grid of circles, shapes or letters that grow until they cover
// the frame; the in-and-out wipes paint it through the ring between a shape
// growing out past the frame's edges and a copy shrinking to its centre.
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "platform/raster/arith.h"
#include "platform/raster/ie_exception.h"
#include "transitions/effect_regions.h"
#include "transitions/shape_region.h"
#include "transitions/transition_effects.h"

namespace lumivane::transitions {

using platform::raster::EIEException;
using platform::raster::MulDiv;
using platform::raster::RoundInt;

namespace {

constexpr int kDoubleHeart = int(TIEShape::iesDoubleHeart);

// Words and double hearts are drawn afresh on the source every frame, so a
// letter or heart of an earlier frame does not stay behind this one.
bool RedrawsSource(int Shape) { return Shape == kShapeWord || Shape == kDoubleHeart; }

}  // namespace

std::optional<Region> TIETransitionEffects::ShapeRegion(int Shape, const Rect& box, int Angle) {
  try {
    return IECreateShapeRegion(TIEShape(Shape), box, TIEBooleanEx::iebDefault, Angle);
  } catch (const EIEException&) {
    // A shape value outside the catalogue (from the settings).
    return std::nullopt;
  }
}

std::optional<Region> TIETransitionEffects::LetterRegion(const Rect& box, int Step, int FirstStep, int LastStep,
                                                         bool WholeWord, bool CellHeight) {
  try {
    return CreateRegionFromLetter(box, Step, FirstStep, LastStep, WholeWord, CellHeight);
  } catch (const EIEException&) {
    // No text drawing here (fonts need a GUI application): no letter.
    return std::nullopt;
  }
}

void TIETransitionEffects::ExpandShapeEx(int Step, int Shape, int AltShape, int Divisor, int AltDivisor,
                                         float Scale, float AltScale, int Angle, int AltAngle) {
  const StepSize v = CalcVars(Step, fWidth, fHeight);
  const bool alternative = fParams.AlternativeStyle;
  const int S = alternative ? AltShape : Shape;
  const int D = alternative ? AltDivisor : Divisor;
  const float s = alternative ? AltScale : Scale;
  const int a = alternative ? AltAngle : Angle;
  // Cells of pitch 2N; each shape's box is 2h wide, about N * s at the end.
  const int N = std::min(v.W, v.H) / D + 1;
  const int h = MulDiv(RoundInt((long double)N * s), Step, 2048);
  // Every cell holds the same region moved by whole pixels, and the regions
  // are made in whole pixels from the box's corner, so the first cell's
  // region is made once and moved into the others.
  const Rect first{N - h, N - h, N + h, N + h};
  std::optional<Region> cell;
  if (S == kShapeWord)
    cell = LetterRegion(first, Step, 0, 512);
  else if (S == kShapeCircle)
    cell = Region::Ellipse(first.left, first.top, first.right, first.bottom);
  else
    cell = ShapeRegion(S, first, a);
  // No region at all (a letter without pixels): nothing to paint, and the
  // frame keeps what it shows.
  if (!cell) return;
  std::vector<Region> cells;
  for (int x = N; x - N < v.W; x += 2 * N) {
    for (int y = N; y - N < v.H; y += 2 * N) {
      cells.push_back(*cell);
      cells.back().Translate(x - N, y - N);
    }
  }
  const Region running = OrRegions(cells);
  if (RedrawsSource(S)) DrawSource();
  PaintThrough(running);
}

void TIETransitionEffects::ShapeWipeInAndOutEx(int Step, int Shape, int AltShape, float Scale, float AltScale,
                                               int Angle, int AltAngle, bool Darken) {
  const StepSizeEx v = CalcVarsEx(Step, fWidth, fHeight);
  if (Darken) DarkenRect(fCanvas, fSourceImage, Rect{0, 0, fWidth, fHeight}, Step / 10, true);
  const bool alternative = fParams.AlternativeStyle;
  const int S = alternative ? AltShape : Shape;
  const float s = alternative ? AltScale : Scale;
  const int a = alternative ? AltAngle : Angle;
  const int sx = RoundInt((long double)v.X2 * s);
  const int sy = RoundInt((long double)v.Y2 * s);
  // The frame grown by sx and sy on each side, and shrunk by X2 and Y2.
  const Rect outer{-sx, -sy, 2 * v.W2 + sx, 2 * v.H2 + sy};
  const Rect inner{v.X2, v.Y2, 2 * v.W2 - v.X2, 2 * v.H2 - v.Y2};
  std::optional<Region> O, I;
  if (S == kShapeWord) {
    // Different step ranges: the two letters need not be the same.
    O = LetterRegion(outer, Step, 0, 512);
    I = LetterRegion(inner, Step, 102, 820);
  } else if (S == kShapeDiamond) {
    // The diamonds ignore the scale: grown by X2 and Y2, the outer one's
    // edges reach the frame's corners at the end.
    O = CreatePolygonRegion({-v.X2, v.H2, v.W2, -v.Y2, 2 * v.W2 + v.X2, v.H2, v.W2, 2 * v.H2 + v.Y2});
    I = CreatePolygonRegion({v.X2, v.H2, v.W2, v.Y2, 2 * v.W2 - v.X2, v.H2, v.W2, 2 * v.H2 - v.Y2});
  } else {
    O = ShapeRegion(S, outer, a);
    I = ShapeRegion(S, inner, a);
  }
  // A missing region is an empty one: the ring is whichever of the two exists.
  std::optional<Region> ring;
  if (O && I)
    ring = O->Xor(*I);
  else
    ring = O ? std::move(O) : std::move(I);
  if (RedrawsSource(S)) DrawSource();
  PaintThrough(ring);
}

}  // namespace lumivane::transitions
