// The wipes that paint the target through one region that grows or shrinks:
// the curved wipes, whose rounded edge sweeps in from a side or a corner, and
// the shape wipes, a circle, shape or letter growing out of the centre or
// shrinking into it.
#include <optional>

#include "platform/raster/arith.h"
#include "transitions/effect_catalogue.h"
#include "transitions/transition_effects.h"

namespace lumivane::transitions {

using platform::raster::RoundInt;

namespace {

// Crosses, double hearts and words are drawn afresh on the source every
// frame, so that nothing of an earlier frame's shape or letter stays.
bool RedrawsSource(int Shape) {
  return Shape == int(TIEShape::iesCross) || Shape == int(TIEShape::iesDoubleHeart) || Shape == kShapeWord;
}

}  // namespace

void TIETransitionEffects::CurvedWipeEx(int Step, int Direction) {
  const StepSize v = CalcVars(Step, fWidth, fHeight);
  const int X = v.X, Y = v.Y, W = v.W, H = v.H;
  DarkenForAlternative(Step / 10);
  // The corner ellipses are as large as the rectangle allows, so the leading
  // edge is one long curve. The side wipes reach a row past the frame's
  // far edge so that the curve's ends still cover the corners at the end.
  Region region;
  switch (Direction) {
    case direction::kFromLeft:
      region = Region::RoundRect(-2 * W, 0, 2 * X, H + 1, 2 * W, 2 * W);
      break;
    case direction::kFromRight:
      region = Region::RoundRect(W - 2 * X, 0, 3 * W, H + 1, 2 * W, 2 * W);
      break;
    case direction::kFromTop:
      region = Region::RoundRect(0, -2 * H, W + 1, 2 * Y, 2 * H, 2 * H);
      break;
    case direction::kFromBottom:
      region = Region::RoundRect(0, H - 2 * Y, W + 1, 3 * H, 2 * H, 2 * H);
      break;
    case direction::kFromTopLeft:
      region = Region::RoundRect(-W, -H, 3 * X / 2, 3 * Y / 2, 2 * W, 2 * H);
      break;
    case direction::kFromTopRight:
      region = Region::RoundRect(W - 3 * X / 2, -H, 2 * W, 3 * Y / 2, 2 * W, 2 * H);
      break;
    case direction::kFromBottomLeft:
      region = Region::RoundRect(-W, H - 3 * Y / 2, 3 * X / 2, 2 * H, 2 * W, 2 * H);
      break;
    default:  // from the bottom-right corner
      region = Region::RoundRect(W - 3 * X / 2, H - 3 * Y / 2, 2 * W, 2 * H, 2 * W, 2 * H);
      break;
  }
  PaintThrough(region);
}

void TIETransitionEffects::ShapeWipeEx(int Step, bool WipeIn, int Shape, int AltShape, float Scale,
                                       float AltScale, int Angle, int AltAngle, bool Darken) {
  const StepSizeEx v = CalcVarsEx(Step, fWidth, fHeight);
  const int X = v.X, Y = v.Y, W = v.W, H = v.H, W2 = v.W2, H2 = v.H2;
  if (Darken) DarkenRect(fCanvas, fSourceImage, Rect{0, 0, W, H}, Step / 10, true);
  const bool alternative = fParams.AlternativeStyle;
  const int S = alternative ? AltShape : Shape;
  const float s = alternative ? AltScale : Scale;
  const int a = alternative ? AltAngle : Angle;
  std::optional<Region> region;
  if (!WipeIn) {
    // Out of the centre: 2X by 2Y at scale 1, twice the frame at the end.
    if (S == kShapeCircle) {
      // Corners of nine tenths of the half sizes: close to an ellipse, yet
      // at the end it still covers the frame's corners.
      region = Region::RoundRect(W2 - X, H2 - Y, W2 + X, H2 + Y, 9 * X / 5, 9 * Y / 5);
    } else {
      const int dx = RoundInt((long double)X * s), dy = RoundInt((long double)Y * s);
      const Rect box{W2 - dx, H2 - dy, W2 + dx, H2 + dy};
      region = S == kShapeWord ? LetterRegion(box, Step, 0, 614) : ShapeRegion(S, box, a);
    }
  } else {
    // Into the centre: the shape starts at 2(W - X) by 2(H - Y), twice the
    // frame, and a scale other than 1 adds (W - X) * s and (H - Y) * s to
    // that; the target shows around it.
    std::optional<Region> shape;
    if (S == kShapeCircle) {
      shape = Region::RoundRect(X - W2, Y - H2, 3 * W2 - X, 3 * H2 - Y, 9 * (W - X) / 5, 9 * (H - Y) / 5);
    } else {
      int dx = 0, dy = 0;
      if (s != 1.0f || S == kShapeWord) {
        dx = RoundInt((long double)(W - X) * s) / 2;
        dy = RoundInt((long double)(H - Y) * s) / 2;
      }
      const Rect box{X - W2 - dx, Y - H2 - dy, 3 * W2 - X + dx, 3 * H2 - Y + dy};
      shape = S == kShapeWord ? LetterRegion(box, Step, 614, 1024) : ShapeRegion(S, box, a);
    }
    // No shape (a letter without pixels) takes nothing away.
    region = Region::FromRect(0, 0, W, H);
    if (shape) region = region->Subtract(*shape);
  }
  if (RedrawsSource(S)) DrawSource();
  PaintThrough(region);
}

}  // namespace lumivane::transitions
