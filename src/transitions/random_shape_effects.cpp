// The random big boxes, the random boxes around and then inside the word,
// and the random hearts, stars, explosions and letters. Each lays a grid of
// cells over the frame and gives every cell a threshold from 0 to 1023 that
// stays the same through a run; a cell shows once the step passes it. So the
// cells come in a random order and the part shown only grows.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/raster/arith.h"
#include "transitions/transition_effects.h"

namespace lumivane::transitions {

using platform::raster::EngineRandom;
using platform::raster::MulDiv;
using platform::raster::TruncInt;

namespace {

// Calls cell(x, y, threshold) for the centres x = h, 3h, ... while x - h < W
// and likewise down, column by column, each cell with its threshold from
// the run's seed.
template <class F>
void ForEachCell(EffectState& state, int h, int W, int H, F&& cell) {
  const RunSeed seed(state);
  for (int x = h; x - h < W; x += 2 * h)
    for (int y = h; y - h < H; y += 2 * h) cell(x, y, state.random.Random(1024));
}

}  // namespace

void TIETransitionEffects::RandomBigBoxes(int Step) {
  const StepSize s = CalcVars(Step, fWidth, fHeight);
  const int side = std::min(s.W, s.H) / 20;
  const int N = (fParams.AlternativeStyle ? side / 2 : side) + 1;
  TComplexRegion boxes;
  ForEachCell(fState, N, s.W, s.H, [&](int x, int y, int threshold) {
    if (threshold < Step) boxes.AddRect(x - N, y - N, x + N, y + N);
  });
  PaintThrough(boxes.CreateRegion());
}

// In the first 60 % of the run boxes of the new picture fill the frame
// around the word, which keeps showing the old one; then boxes fill the word.
void TIETransitionEffects::RandomBoxesWithWord(int Step) {
  constexpr int kAround = 614;
  const StepSize s = CalcVars(Step, fWidth, fHeight);
  const int W = s.W, H = s.H;
  const int side = std::min(W, H) / 400;
  const int N = (fParams.AlternativeStyle ? side / 2 : side) + 1;
  const bool around = Step <= kAround;
  const int reach = around ? MulDiv(Step, 1024, kAround) : MulDiv(Step - kAround, 1024, 1024 - kAround);
  TComplexRegion boxes;
  ForEachCell(fState, N, W, H, [&](int x, int y, int threshold) {
    if (threshold < reach) boxes.AddRect(x - N, y - N, x + N, y + N);
  });
  const std::optional<Region> chosen = boxes.CreateRegion();
  const Rect middle{MulDiv(W, 5, 100), MulDiv(H, 5, 100), MulDiv(W, 95, 100), MulDiv(H, 95, 100)};
  const std::optional<Region> word = LetterRegion(middle, Step, 0, 1024, true, true);
  if (around) {
    if (chosen && word)
      PaintThrough(chosen->Subtract(*word));
    else
      PaintThrough(chosen);
    return;
  }
  // All around the word shows by now, also when no frame fell on the step
  // that completed it.
  Region region = Region::FromRect(0, 0, W, H);
  if (word) {
    region = region.Subtract(*word);
    if (chosen) region = region.Union(chosen->Intersect(*word));
  }
  PaintThrough(region);
}

void TIETransitionEffects::RandomShapesEx(int Step, int Divisor, int Shape, int AltShape, float Spacing,
                                          float AltSpacing, int Angle, int AltAngle) {
  const StepSize s = CalcVars(Step, fWidth, fHeight);
  const bool alternative = fParams.AlternativeStyle;
  const int S = alternative ? AltShape : Shape;
  const float p = alternative ? AltSpacing : Spacing;
  const int a = alternative ? AltAngle : Angle;
  // Shapes 2N wide on centres 2P apart: they overlap heavily.
  const int N = std::min(s.W, s.H) / Divisor + 1;
  const int P = TruncInt((long double)N * p);
  // A picture too small for the grid to advance shows no shapes; the run's
  // end shows the new picture.
  if (P < 1) return;
  std::vector<Point> centres;
  ForEachCell(fState, P, s.W, s.H, [&](int x, int y, int threshold) {
    if (threshold < Step) centres.push_back(Point{x, y});
  });
  if (centres.empty()) return;
  // All shapes have one size and their regions are made in whole pixels from
  // the box's corner: the first one's region is moved to every other centre.
  // Thousands of heavily overlapping letters unite far faster as one list of
  // their rectangles than region by region; the list's memory is kept from
  // frame to frame, as it can reach hundreds of thousands of rectangles.
  const Point first = centres.front();
  const Rect box{first.x - N, first.y - N, first.x + N, first.y + N};
  const std::optional<Region> shape =
      S == kShapeWord ? LetterRegion(box, Step, 0, 512, false, false) : ShapeRegion(S, box, a);
  if (!shape) return;
  thread_local std::vector<Rect> rects;
  rects.clear();
  for (const Point& c : centres) {
    const int dx = c.x - first.x, dy = c.y - first.y;
    for (const platform::raster::Box& b : shape->boxes())
      rects.push_back(Rect{b.x1 + dx, b.y1 + dy, b.x2 + dx, b.y2 + dy});
  }
  const Region shapes = Region::FromRects(rects);
  // The letter changes with the step when the word has several: each frame
  // starts again from the old picture, or earlier letters would stay.
  if (S == kShapeWord && fParams.WordTransWord.toUcs4().size() > 1) DrawSource();
  PaintThrough(shapes);
}

}  // namespace lumivane::transitions
