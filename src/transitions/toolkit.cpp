/*
 * Shared helpers for the transition effects: a growing rectangle list that turns into one clip
 * region, copying onto a canvas through a region or around a kept rectangle, mirrored stretching,
 * turning polygon points, the random bar order, scaling the frame by progress, and the dividing
 * line and darkening drawn over frames. Apart from a TComplexRegion object's own list and bounds,
 * nothing here keeps state between calls. Whatever must last from frame to frame lives in the
 * EffectState or the canvas passed in, and StretchDrawFlipped and DrawDividingLine leave their
 * stretch mode and pen set on the canvas.
 */
#include "transitions/toolkit.h"

#include <climits>
#include <cmath>

#include "platform/raster/ie_exception.h"

namespace lumivane::transitions {

using platform::raster::MulDiv;
using platform::raster::RoundInt;

namespace {

constexpr int kGrowBy = 500;

}  // namespace

void TComplexRegion::Clear() {
  // Swapping with an empty vector also frees the storage, which clear() alone would keep.
  std::vector<Rect>().swap(rects_);
  capacity_ = 0;
  // These inverted bounds make the first AddRect set all four sides, because every coordinate
  // beats INT_MAX and -INT_MAX.
  bounds_ = Rect{INT_MAX, INT_MAX, -INT_MAX, -INT_MAX};
}

void TComplexRegion::AddRect(int Left, int Top, int Right, int Bottom) {
  // The capacity the list reports grows 500 at a time; the storage under it
  // grows geometrically, so tens of thousands of rectangles cost only a
  // handful of reallocations (and none of them copies the list 500 at a time).
  if (Count() == capacity_) capacity_ += kGrowBy;
  rects_.push_back(Rect{Left, Top, Right, Bottom});
  if (Left < bounds_.left) bounds_.left = Left;
  if (Top < bounds_.top) bounds_.top = Top;
  if (Right > bounds_.right) bounds_.right = Right;
  if (Bottom > bounds_.bottom) bounds_.bottom = Bottom;
}

std::optional<Region> TComplexRegion::CreateRegion() const {
  // AddRect raises capacity_ before its first push, so capacity_ is zero only when nothing has
  // been added since Clear.
  if (capacity_ == 0) return std::nullopt;
  return Region::FromRects(rects_);
}

void FillAround(Canvas& canvas, const Rect& frame, const Rect& kept) {
  // Cutting `kept` to the frame first keeps every strip inside the frame. With frame (0,0,100,80)
  // and kept (20,10,60,50), the strips are rows 0 to 10, columns 0 to 20 and 60 to 100 beside the
  // kept part, and rows 50 to 80.
  const Rect k = platform::raster::Intersect(kept, frame);
  if (k.empty()) {
    canvas.FillRect(frame);
    return;
  }
  canvas.FillRect(Rect{frame.left, frame.top, frame.right, k.top});
  canvas.FillRect(Rect{frame.left, k.top, k.left, k.bottom});
  canvas.FillRect(Rect{k.right, k.top, frame.right, k.bottom});
  canvas.FillRect(Rect{frame.left, k.bottom, frame.right, frame.bottom});
}

void CopyThroughRegion(Canvas& canvas, int Width, int Height, const Region* region, const Bitmap& bitmap) {
  if (!region) return;
  // The clip goes away on every path, so a failed copy cannot leave the
  // frame clipped for the effects that draw after it.
  struct ClipGuard {
    Canvas& canvas;
    ~ClipGuard() { canvas.SelectClipRgn(nullptr); }
  } guard{canvas};
  try {
    canvas.SelectClipRgn(region);
    canvas.BitBlt(0, 0, Width, Height, bitmap, 0, 0);
  } catch (...) {
  }
}

void RotatePolygonPoints(std::span<Point> Points, int CenterX, int CenterY, long double Angle) {
  // Cosine and sine are taken once for all the points. With y growing downwards, (10,0) about the
  // origin at pi/2 lands at (0,10), below the centre.
  const long double c = std::cos(Angle), s = std::sin(Angle);
  for (Point& p : Points) {
    const long double dx = (long double)p.x - CenterX, dy = (long double)p.y - CenterY;
    p = Point{CenterX + RoundInt(dx * c - dy * s), CenterY + RoundInt(dx * s + dy * c)};
  }
}

void StretchDrawFlipped(Canvas& canvas, Rect Dest, const Bitmap& bitmap, Rect Source, bool MirrorLeftRight,
                        bool MirrorTopBottom) {
  // Cutting Source to the bitmap keeps the stretch from reading outside it.
  Source = platform::raster::Intersect(Source, bitmap.bounds());
  // Swapping the sides gives StretchBlt a negative extent, so the copy is drawn mirrored. Dest
  // (10,0,20,H) becomes left 21 and right 9, a width of -12 against 10 unmirrored.
  if (MirrorLeftRight) Dest = Rect{Dest.right + 1, Dest.top, Dest.left - 1, Dest.bottom};
  if (MirrorTopBottom) Dest = Rect{Dest.left, Dest.bottom + 1, Dest.right, Dest.top - 1};
  canvas.SetStretchBltMode(platform::raster::StretchMode::kHalftone);
  canvas.StretchBlt(Dest.left, Dest.top, Dest.right - Dest.left, Dest.bottom - Dest.top, bitmap, Source.left,
                    Source.top, Source.right - Source.left, Source.bottom - Source.top);
}

void MakeRandomOrder(EffectState& state, int N) {
  // RandomOrder has 30 slots, indices 0 to 29, so N = 29 is the largest that fits.
  if (N > 29) throw platform::raster::EIEException(QStringLiteral("Too large for random array"));
  state.random.Randomize();
  for (int i = 0; i <= N; ++i) state.RandomOrder[size_t(i)] = -1;
  // Each value i goes into a slot drawn at random, with draws repeated until the slot still holds
  // -1, so every slot 0 to N ends up with a different value.
  for (int i = 0; i <= N; ++i) {
    int r;
    do {
      r = state.random.Random(N + 1);
    } while (state.RandomOrder[size_t(r)] != -1);
    state.RandomOrder[size_t(r)] = i;
  }
}

StepSize CalcVars(int Progress, int fWidth, int fHeight) {
  StepSize s;
  s.W = fWidth;
  s.H = fHeight;
  // For 800x600 at progress 512: X = 800*512/1024 = 400, then Y = 400*600/800 = 300.
  if (s.W >= s.H) {
    s.X = MulDiv(s.W, Progress, 1024);
    s.Y = MulDiv(s.X, s.H, s.W);
  } else {
    s.Y = MulDiv(s.H, Progress, 1024);
    s.X = MulDiv(s.Y, s.W, s.H);
  }
  return s;
}

StepSizeEx CalcVarsEx(int Progress, int fWidth, int fHeight) {
  StepSizeEx s;
  static_cast<StepSize&>(s) = CalcVars(Progress, fWidth, fHeight);
  s.X2 = s.X / 2;
  s.Y2 = s.Y / 2;
  s.W2 = s.W / 2;
  s.H2 = s.H / 2;
  return s;
}

void DrawDividingLine(Canvas& frame, const TIETransitionParams& params, int X1, int Y1, int X2, int Y2) {
  frame.pen() = platform::raster::Pen{params.WipeLineColor, params.WipeLineWidth};
  frame.MoveTo(X1, Y1);
  frame.LineTo(X2, Y2);
}

void DarkenRect(Canvas& frame, const Bitmap& source, const Rect& rect, int Alpha, bool RestoreSource) {
  // With RestoreSource the darkening falls on a fresh copy of the old picture, not on whatever the
  // frame held before.
  if (RestoreSource) frame.BitBlt(0, 0, frame.bitmap().width(), frame.bitmap().height(), source, 0, 0);
  platform::raster::IEColorBlend(frame, rect, platform::raster::kColorBlack, Alpha);
}

}  // namespace lumivane::transitions
