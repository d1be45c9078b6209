// The wide bars, the turning polygons (rectangle, four-pointed star,
// spiralling rectangle, triangle) and the starburst.
#include <algorithm>
#include <array>
#include <numbers>
#include <span>
#include <vector>

#include "platform/raster/arith.h"
#include "transitions/effect_regions.h"
#include "transitions/transition_effects.h"

namespace lumivane::transitions {

using platform::raster::MulDiv;

namespace {

// Turns the polygon by Step / 1024 of a full turn about (CenterX, CenterY),
// clockwise on screen unless told otherwise, and paints `Picture` through it.
void PaintRotatedPolygon(Canvas& canvas, int W, int H, const Bitmap& Picture, int Step,
                         std::span<Point> Points, int CenterX, int CenterY, bool Clockwise) {
  long double angle = (long double)Step * std::numbers::pi_v<long double> / 512;
  if (!Clockwise) angle = -angle;
  RotatePolygonPoints(Points, CenterX, CenterY, angle);
  const Region region = Region::Polygon(Points, platform::raster::FillMode::kWinding);
  CopyThroughRegion(canvas, W, H, &region, Picture);
}

// The rectangle of the progressed size about the frame's centre.
std::array<Point, 4> CentredRectangle(const StepSizeEx& s) {
  return {Point{s.W2 - s.X2, s.H2 - s.Y2}, Point{s.W2 + s.X2, s.H2 - s.Y2}, Point{s.W2 + s.X2, s.H2 + s.Y2},
          Point{s.W2 - s.X2, s.H2 + s.Y2}};
}

}  // namespace

void TIETransitionEffects::DarkenForAlternative(int Alpha) {
  // The source is restored first, so only the current frame's region shows
  // the target: no trail.
  if (fParams.AlternativeStyle) DarkenRect(fCanvas, fSourceImage, Rect{0, 0, fWidth, fHeight}, Alpha, true);
}

void TIETransitionEffects::WideBarsEx(int Step, int Direction) {
  const StepSize s = CalcVars(Step, fWidth, fHeight);
  const int W = s.W, H = s.H;
  const int Count = fParams.AlternativeStyle ? 6 : 12;
  const bool across = Direction == direction::kFromLeft || Direction == direction::kFromRight;
  const int B = across ? H / Count + 1 : W / Count + 1;
  const int L = across ? W : H;
  const int Slice = 1024 / Count;
  // One random order of the bars per transition.
  if (!fState.EffectStateReady) {
    MakeRandomOrder(fState, Count - 1);
    fState.EffectStateReady = true;
  }
  TComplexRegion list;
  for (int i = 0; i < Count; ++i) {
    const int k = fState.RandomOrder[size_t(i)];
    int len = 0;
    if ((i + 1) * Slice < Step)
      len = L;
    else if (i * Slice < Step)
      len = MulDiv(L, Step - i * Slice, Slice);
    if (len <= 0) continue;
    switch (Direction) {
      case direction::kFromLeft:
        list.AddRect(0, k * B, len, (k + 1) * B);
        break;
      case direction::kFromRight:
        list.AddRect(W - len, k * B, W, (k + 1) * B);
        break;
      case direction::kFromBottom:
        list.AddRect(k * B, H - len, (k + 1) * B, H);
        break;
      default:
        list.AddRect(k * B, 0, (k + 1) * B, len);
        break;
    }
  }
  PaintThrough(list.CreateRegion());
}

void TIETransitionEffects::RotationalRectangleEx(int Step, bool Clockwise) {
  const StepSizeEx s = CalcVarsEx(Step, fWidth, fHeight);
  DarkenForAlternative(Step / 10);
  std::array<Point, 4> points = CentredRectangle(s);
  PaintRotatedPolygon(fCanvas, s.W, s.H, fTargetImage, Step, points, s.W2, s.H2, Clockwise);
}

void TIETransitionEffects::RotationalStarEx(int Step, bool Clockwise) {
  const StepSizeEx s = CalcVarsEx(Step, fWidth, fHeight);
  DarkenForAlternative(Step / 10);
  // Tips 2X and 2Y from the centre; the inner corners are the rectangle's.
  Point points[] = {{s.W2 - 2 * s.X, s.H2},     {s.W2 - s.X2, s.H2 - s.Y2}, {s.W2, s.H2 - 2 * s.Y},
                    {s.W2 + s.X2, s.H2 - s.Y2}, {s.W2 + 2 * s.X, s.H2},     {s.W2 + s.X2, s.H2 + s.Y2},
                    {s.W2, s.H2 + 2 * s.Y},     {s.W2 - s.X2, s.H2 + s.Y2}};
  PaintRotatedPolygon(fCanvas, s.W, s.H, fTargetImage, Step, points, s.W2, s.H2, Clockwise);
}

void TIETransitionEffects::SpirallingRectangleEx(int Step, bool Clockwise) {
  const StepSizeEx s = CalcVarsEx(Step, fWidth, fHeight);
  DarkenForAlternative(Step / 10);
  std::array<Point, 4> points = CentredRectangle(s);
  // The pivot travels from the top-left corner to the bottom-right one.
  PaintRotatedPolygon(fCanvas, s.W, s.H, fTargetImage, Step, points, s.X, s.Y, Clockwise);
}

void TIETransitionEffects::RotationalTriangularWipe(int Step) {
  const StepSizeEx s = CalcVarsEx(Step, fWidth, fHeight);
  const int r = std::max(s.X, s.Y) / 2;
  Point points[] = {{s.W2, s.H2 - r}, {s.W2 + r, s.H2 + r}, {s.W2 - r, s.H2 + r}};
  // The alternative style turns it the other way; it never darkens.
  PaintRotatedPolygon(fCanvas, s.W, s.H, fTargetImage, Step, points, s.W2, s.H2, !fParams.AlternativeStyle);
}

void TIETransitionEffects::StarburstFromCenterEx(int Step, bool Clockwise) {
  const StepSizeEx s = CalcVarsEx(Step, fWidth, fHeight);
  const int W = s.W, H = s.H, X = s.X, Y = s.Y, cx = s.W2, cy = s.H2;
  DarkenForAlternative(Step / 5);
  // Four triangles from the centre, each sweeping from a corner along an edge.
  std::vector<Region> triangles;
  if (Clockwise)
    triangles = {CreatePolygonRegion({cx, cy, 0, 0, X, 0}), CreatePolygonRegion({cx, cy, 0, H, 0, H - Y}),
                 CreatePolygonRegion({cx, cy, W, H, W - X, H}), CreatePolygonRegion({cx, cy, W, 0, W, Y})};
  else
    triangles = {CreatePolygonRegion({cx, cy, 0, 0, 0, Y}), CreatePolygonRegion({cx, cy, 0, H, X, H}),
                 CreatePolygonRegion({cx, cy, W, H, W, H - Y}),
                 CreatePolygonRegion({cx, cy, W, 0, W - X, 0})};
  PaintThrough(OrRegions(triangles));
}

}  // namespace lumivane::transitions
