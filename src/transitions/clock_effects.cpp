// The clock sweeps: blades that turn about the centre of the frame like the
// hands of a clock and paint the new picture (or, in the first half of a
// two-phase sweep, black) through the pie slices they pass over. The word
// variants add the word in the middle of the frame.
#include <cmath>
#include <numbers>

#include "platform/raster/arith.h"
#include "transitions/fan_region.h"
#include "transitions/transition_effects.h"

namespace lumivane::transitions {

using platform::raster::MulDiv;
using platform::raster::RoundInt;

namespace {

constexpr long double kPi = std::numbers::pi_v<long double>;

// The blades of one sweep step V (0 to 1024) about (CX, CY), reaching out to
// Radius. Half: one blade that turns a full circle from twelve o'clock. Full:
// that blade over half a circle and its reflection from six o'clock. Neither
// (expanding): two blades that open from twelve o'clock both ways, from six
// o'clock when Mirrored.
Region SweepBlades(int CX, int CY, int Radius, int V, bool Clockwise, bool Half, bool Full, bool Mirrored) {
  const long double s = Clockwise ? 1 : -1;
  const long double start = -kPi / 2;
  if (Half) return CreateFanRegion(CX, CY, Radius, start, s * kPi * V / 512 - kPi / 2, V / 10, true);
  const long double end = s * kPi * V / 1024 - kPi / 2;
  Region blades = CreateFanRegion(CX, CY, Radius, start, end, V / 20, !Mirrored);
  const Region other =
      Full ? CreateFanRegion(CX, CY, Radius, start, end, V / 20, false)
           : CreateFanRegion(CX, CY, Radius, start, -s * kPi * V / 1024 - kPi / 2, V / 20, !Mirrored);
  CombineRgn(blades, blades, other, platform::raster::CombineMode::kOr);
  return blades;
}

}  // namespace

std::vector<Point> FanPoints(int CenterX, int CenterY, int Radius, long double StartAngle,
                             long double EndAngle, int PointCount, bool Forward) {
  if (PointCount < 1) PointCount = 1;
  std::vector<Point> points;
  points.reserve(size_t(PointCount) + 1);
  points.push_back(Point{CenterX, CenterY});
  const long double step = (EndAngle - StartAngle) / PointCount;
  const int sign = Forward ? 1 : -1;
  long double t = StartAngle;
  for (int i = 0; i < PointCount; ++i) {
    points.push_back(Point{CenterX + sign * RoundInt(Radius * std::cos(t)),
                           CenterY + sign * RoundInt(Radius * std::sin(t))});
    t += step;
  }
  return points;
}

Region CreateFanRegion(int CenterX, int CenterY, int Radius, long double StartAngle, long double EndAngle,
                       int PointCount, bool Forward) {
  const std::vector<Point> points =
      FanPoints(CenterX, CenterY, Radius, StartAngle, EndAngle, PointCount, Forward);
  return Region::Polygon(points, platform::raster::FillMode::kWinding);
}

// The word in the middle 70 % of a Width x Height picture, whole.
std::optional<Region> TIETransitionEffects::SweepWordRegion(int Width, int Height, int Step) {
  const Rect middle{MulDiv(Width, 15, 100), MulDiv(Height, 15, 100), MulDiv(Width, 85, 100),
                    MulDiv(Height, 85, 100)};
  return CreateRegionFromLetter(middle, Step, 0, 1024, true, true);
}

void TIETransitionEffects::RotationalSweepEx(int Step, bool Clockwise, bool Half, bool Full, bool TwoPhase,
                                             bool WithWord) {
  // Paints `Picture` through the blades of sweep step V, and from the middle
  // of the transition on through the word as well.
  const auto paint_sweep_step = [&](const Bitmap& Picture, int V, bool Mirrored) {
    const StepSizeEx s = CalcVarsEx(Step, fWidth, fHeight);
    // Far enough to reach the corners from the centre.
    const int radius = int(std::ceil(std::hypot((long double)s.W2, (long double)s.H2)));
    Region region = SweepBlades(s.W2, s.H2, radius, V, Clockwise, Half, Full, Mirrored);
    if (WithWord && Step > 512) {
      if (const std::optional<Region> word = SweepWordRegion(s.W, s.H, Step))
        CombineRgn(region, region, *word, platform::raster::CombineMode::kOr);
    }
    CopyThroughRegion(fCanvas, s.W, s.H, &region, Picture);
  };

  if (!TwoPhase) return paint_sweep_step(fTargetImage, Step, false);
  const int w = fSourceImage.width(), h = fSourceImage.height();
  if (Step < 512) {
    // The first half sweeps the old picture away to black, or to black with
    // the word cut out of the new picture.
    Bitmap black(w, h);
    if (WithWord) {
      const std::optional<Region> word = SweepWordRegion(w, h, Step);
      Canvas canvas(black);
      CopyThroughRegion(canvas, w, h, word ? &*word : nullptr, fTargetImage);
    }
    paint_sweep_step(black, 2 * Step, false);
  } else {
    // The second half starts every frame from black and brings the new
    // picture in; the expanding blades now start from six o'clock.
    fCanvas.set_brush_color(platform::raster::kColorBlack);
    fCanvas.FillRect(Rect{0, 0, w, h});
    paint_sweep_step(fTargetImage, 2 * Step - 1024, !Half && !Full);
  }
}

void TIETransitionEffects::HalfClockSweepEx(int Step, bool Clockwise) {
  RotationalSweepEx(Step, Clockwise, true, false, fParams.AlternativeStyle, false);
}

void TIETransitionEffects::FullClockSweepEx(int Step, bool Clockwise) {
  RotationalSweepEx(Step, Clockwise, false, true, fParams.AlternativeStyle, false);
}

void TIETransitionEffects::FullExpandingClockSweepEx(int Step, bool Clockwise) {
  RotationalSweepEx(Step, Clockwise, false, false, fParams.AlternativeStyle, false);
}

void TIETransitionEffects::WordHalfClockSweepEx(int Step, bool Clockwise) {
  RotationalSweepEx(Step, Clockwise != fParams.AlternativeStyle, true, false, true, true);
}

void TIETransitionEffects::WordFullClockSweepEx(int Step, bool Clockwise) {
  RotationalSweepEx(Step, Clockwise != fParams.AlternativeStyle, false, true, true, true);
}

void TIETransitionEffects::WordFullExpandingClockSweepEx(int Step, bool Clockwise) {
  // The alternative style darkens the old picture while it is swept away.
  if (Step <= 512 && fParams.AlternativeStyle)
    DarkenRect(fCanvas, fSourceImage, Rect{0, 0, fWidth, fHeight}, Step / 10, true);
  RotationalSweepEx(Step, Clockwise, false, false, true, true);
}

}  // namespace lumivane::transitions
