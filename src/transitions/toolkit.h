#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "platform/raster/arith.h"
#include "platform/raster/canvas.h"
#include "platform/raster/region.h"
#include "transitions/transition_params.h"

namespace lumivane::transitions {

using platform::raster::Bitmap;
using platform::raster::Canvas;
using platform::raster::Point;
using platform::raster::Rect;
using platform::raster::Region;

// The direction codes shared by the effect routines that serve several
// directions. Each routine takes only the codes its effects pass.
namespace direction {
constexpr int kFromLeft = 0;
constexpr int kFromRight = 1;
constexpr int kFromTop = 2;
constexpr int kFromBottom = 3;
constexpr int kFromTopLeft = 4;
constexpr int kFromTopRight = 5;
constexpr int kFromBottomLeft = 6;
constexpr int kFromBottomRight = 7;
constexpr int kFromSides = 8;
constexpr int kFromTopAndBottom = 9;
constexpr int kPushLeft = 10;
constexpr int kPushRight = 11;
constexpr int kPushUp = 12;
constexpr int kPushDown = 13;
constexpr int kShrinkToTopLeft = 14;
constexpr int kShrinkToTopRight = 15;
constexpr int kShrinkToBottomLeft = 16;
constexpr int kShrinkToBottomRight = 17;
constexpr int kInToVerticalCenter = 18;
constexpr int kInToHorizon = 19;
constexpr int kToCenter = 20;
}  // namespace direction

// What the effects keep between frames beyond the engine's own fields: the
// generator, the random bar order and the flag that a once-per-run state is
// prepared. One per engine, so that the options preview cannot disturb the
// main show's transition (or the other way round).
struct EffectState {
  platform::raster::EngineRandom random;
  std::array<int, 30> RandomOrder{};
  // False until an effect that prepares random or timed state once per run
  // has done so; the dispatcher clears it on the first frame.
  bool EffectStateReady = false;
  // The seed the random grid and puzzle effects start every frame of a run
  // from, so each frame draws the same numbers.
  uint32_t PlacementSeed = 0;
};

// Holds the generator at the run's own seed for one frame, so that every
// frame draws the same thresholds, and then hands it back as it was: the
// other users of the generator never see the fixed seed. The seed is taken
// on the run's first drawn frame.
class RunSeed {
 public:
  explicit RunSeed(EffectState& state) : random_(state.random), saved_(state.random.seed()) {
    if (!state.EffectStateReady) {
      random_.Randomize();
      state.PlacementSeed = random_.seed();
      state.EffectStateReady = true;
    }
    random_.SetSeed(state.PlacementSeed);
  }
  ~RunSeed() { random_.SetSeed(saved_); }
  RunSeed(const RunSeed&) = delete;
  RunSeed& operator=(const RunSeed&) = delete;

 private:
  platform::raster::EngineRandom& random_;
  uint32_t saved_;
};

// A growing list of rectangles that becomes one clip region. Its capacity
// grows 500 rectangles at a time. Rectangles are kept as given: not
// normalised, not clipped.
class TComplexRegion {
 public:
  TComplexRegion() { Clear(); }

  // Forgets every rectangle and frees the buffer; Bounds becomes
  // (MaxInt, MaxInt, -MaxInt, -MaxInt).
  void Clear();
  void AddRect(int Left, int Top, int Right, int Bottom);
  // The union of the rectangles (ExtCreateRegion); empty and inverted ones
  // add nothing. No region (nullopt) when nothing was added since Clear.
  std::optional<Region> CreateRegion() const;

  int Count() const { return int(rects_.size()); }
  int Capacity() const { return capacity_; }
  // Smallest Left and Top and largest Right and Bottom added.
  const Rect& Bounds() const { return bounds_; }
  std::span<const Rect> Rects() const { return rects_; }

 private:
  std::vector<Rect> rects_;
  int capacity_ = 0;
  Rect bounds_;
};

// Copies the rectangle (0, 0, Width, Height) of `bitmap` to (0, 0) of
// `canvas` through `region`; nothing without a region. The canvas has no clip
// region afterwards, whatever happened; any exception while copying is
// swallowed. The region is not consumed.
void CopyThroughRegion(Canvas& canvas, int Width, int Height, const Region* region, const Bitmap& bitmap);

// Fills `frame` with the canvas's brush colour but for `kept`, which a
// drawing that follows covers anyway: a frame's worth of writes saved.
void FillAround(Canvas& canvas, const Rect& frame, const Rect& kept);

// Turns every point about (CenterX, CenterY) by Angle radians, clockwise on
// screen for a positive angle; coordinates are rounded to nearest, ties to
// even.
void RotatePolygonPoints(std::span<Point> Points, int CenterX, int CenterY, long double Angle);

// A HALFTONE stretch of `Source` (first cut to the bitmap) into `Dest`,
// mirrored on request. A mirrored side is drawn from Right + 1 to Left - 1 (or
// Bottom + 1 to Top - 1), so it spans one pixel more on each side than the
// unmirrored rectangle. Leaves the canvas in HALFTONE mode.
void StretchDrawFlipped(Canvas& canvas, Rect Dest, const Bitmap& bitmap, Rect Source, bool MirrorLeftRight,
                        bool MirrorTopBottom);

// Fills RandomOrder[0..N] with a random permutation of 0..N after reseeding
// the generator from its clock; entries above N keep their values. N above
// 29 throws EIEException "Too large for random array"; N below 0 draws nothing.
void MakeRandomOrder(EffectState& state, int N);

// The frame's size scaled by Progress / 1024 with its aspect kept: the longer
// side scaled directly (MulDiv), the other derived from it.
struct StepSize {
  int X = 0, Y = 0;  // the progressed width and height
  int W = 0, H = 0;  // the frame's width and height
};
struct StepSizeEx : StepSize {
  int X2 = 0, Y2 = 0, W2 = 0, H2 = 0;  // halves, truncated
};
StepSize CalcVars(int Progress, int fWidth, int fHeight);
StepSizeEx CalcVarsEx(int Progress, int fWidth, int fHeight);

// A line on the frame in the parameters' WipeLineColor and WipeLineWidth
// from (X1, Y1) to (X2, Y2), end point not drawn. The pen keeps these values.
void DrawDividingLine(Canvas& frame, const TIETransitionParams& params, int X1, int Y1, int X2, int Y2);

// Darkens `rect` of the frame by blending black over it with opacity Alpha
// out of 255 (low eight bits). With RestoreSource the whole source picture is
// first copied into the frame at (0, 0).
void DarkenRect(Canvas& frame, const Bitmap& source, const Rect& rect, int Alpha, bool RestoreSource);

}  // namespace lumivane::transitions
