// The twists: a picture drawn into a parallelogram that opens from, or
// closes onto, the diagonal from the upper-right to the lower-left corner,
// over the whole frame or in every cell of a grid.
#include <array>

#include "platform/raster/arith.h"
#include "platform/raster/parallel_rows.h"
#include "transitions/transition_effects.h"

namespace lumivane::transitions {

using platform::raster::MulDiv;
using platform::raster::RoundInt;

void TIETransitionEffects::AngledTwistEx(int Step, bool TwistIn) {
  const StepSize s = CalcVars(Step, fWidth, fHeight);
  const int W = s.W, H = s.H;
  if (TwistIn) {
    const std::array<Point, 3> corners{Point{(W - s.X) / 2, (H - s.Y) / 2}, Point{W, 0}, Point{0, H}};
    if (fParams.AlternativeStyle) {
      // The picture covers the parallelogram next: only the frame around it
      // needs the darkened source (on average half the frame).
      const std::array<Point, 4> shape{corners[0], corners[1], Point{W - corners[0].x, H - corners[0].y},
                                       corners[2]};
      const Region around = Region::FromRect(0, 0, W, H).Subtract(Region::Polygon(shape));
      fCanvas.SelectClipRgn(&around);
      DarkenForAlternative(MulDiv(Step, 150, 1024));
      fCanvas.SelectClipRgn(nullptr);
    }
    // Without the darkening each frame's parallelogram holds the last one, so
    // nothing of an earlier frame shows past it.
    fCanvas.PlgBlt(corners, fTargetImage, 0, 0, W, H);
  } else {
    DrawTarget();
    fCanvas.PlgBlt({Point{s.X / 2, s.Y / 2}, Point{W, 0}, Point{0, H}}, fSourceImage, 0, 0, W, H);
  }
}

void TIETransitionEffects::MultipleAngledTwistEx(int Step, bool TwistIn) {
  const StepSize s = CalcVars(Step, fWidth, fHeight);
  const int columns = fParams.AlternativeStyle ? 12 : 6;
  const int rows = fParams.AlternativeStyle ? 8 : 4;
  const int CW = RoundInt((long double)s.W / columns);
  const int CH = RoundInt((long double)s.H / rows);
  int ox, oy;
  if (TwistIn) {
    ox = (CW - MulDiv(CW, Step, 1024)) / 2;
    oy = (CH - MulDiv(CH, Step, 1024)) / 2;
  } else {
    ox = MulDiv(CW, Step, 1024) / 2;
    oy = MulDiv(CH, Step, 1024) / 2;
    DrawTarget();
  }
  const Bitmap& picture = TwistIn ? fTargetImage : fSourceImage;
  // The opening cells reach a pixel further up and left than the closing
  // ones.
  const int reach = TwistIn ? 1 : 0;
  // The cells are too small to share out one by one. Bands of the frame's
  // rows go to the raster threads instead, each drawing every cell in order
  // clipped to its rows, so a pixel two cells share still ends as the later
  // cell draws it.
  platform::raster::ParallelRows(0, fHeight, (long long)fWidth * fHeight, [&](int first, int last) {
    Canvas band(fCurrentView);
    const Region band_rows = Region::FromRect(0, first, fWidth, last);
    band.SelectClipRgn(&band_rows);
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        const int x0 = c * CW, y0 = r * CH;
        band.PlgBlt({Point{x0 + ox, y0 + oy}, Point{x0 + CW, y0 - reach}, Point{x0 - reach, y0 + CH}},
                    picture, x0, y0, CW, CH);
      }
    }
  });
}

}  // namespace lumivane::transitions
