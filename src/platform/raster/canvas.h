#pragma once

#include <array>
#include <optional>

#include "platform/raster/bitmap.h"
#include "platform/raster/region.h"

namespace lumivane::platform::raster {

// SetStretchBltMode's modes, with GDI's numbers.
enum class StretchMode { kBlackOnWhite = 1, kWhiteOnBlack = 2, kColorOnColor = 3, kHalftone = 4 };

struct Pen {
  TColor color = kColorBlack;
  // 1 (or less) draws the thin exact line; wider pens have round ends.
  int width = 1;
};

// The drawing state of one bitmap, as a device context holds it: the clip
// region, the stretch mode, the pen, its position, and the brush colour. It
// draws into a bitmap it does not own; keep the bitmap alive and in place
// while the canvas is used.
//
// Every operation is clipped to the bitmap and to the selected clip region
// (device coordinates, no transform). Destination and source positions may be
// negative or reach past either bitmap; only the part inside both is drawn.
class Canvas {
 public:
  explicit Canvas(Bitmap& bitmap) : bitmap_(&bitmap) {}

  Bitmap& bitmap() { return *bitmap_; }
  const Bitmap& bitmap() const { return *bitmap_; }

  // SelectClipRgn: a copy of `region` becomes the clip; nullptr removes it.
  void SelectClipRgn(const Region* region);
  const Region* clip() const { return clip_ ? &*clip_ : nullptr; }

  void SetStretchBltMode(StretchMode mode) { stretch_mode_ = mode; }
  StretchMode stretch_mode() const { return stretch_mode_; }

  Pen& pen() { return pen_; }
  const Pen& pen() const { return pen_; }
  TColor brush_color() const { return brush_color_; }
  void set_brush_color(TColor c) { brush_color_ = c; }

  // BitBlt with SRCCOPY: the w x h rectangle of `source` at (sx, sy) to
  // (x, y). Nothing for w <= 0 or h <= 0. `source` may be this canvas's own
  // bitmap, also overlapping.
  void BitBlt(int x, int y, int w, int h, const Bitmap& source, int sx, int sy);
  // TCanvas.Draw: the whole of `source` with its top-left corner at (x, y).
  void Draw(int x, int y, const Bitmap& source);
  // TCanvas.CopyRect: `source_rect` of `source` into `dest`; a copy when the
  // sizes match, else a stretch in the current stretch mode.
  void CopyRect(const Rect& dest, const Bitmap& source, const Rect& source_rect);

  // StretchBlt with SRCCOPY: the source rectangle (sx, sy, sw, sh) scaled
  // into the destination rectangle (x, y, w, h).
  // - An extent of 0 draws nothing (returns false).
  // - A negative extent mirrors: the rectangle runs from x + w to x, and the
  //   picture is mirrored on that axis when the signs of w and sw differ
  //   (likewise h and sh). Either way the covered columns are min(x, x + w) to
  //   max(x, x + w) - 1, so a rectangle whose corners were swapped one pixel
  //   outward (right + 1 as x, width -(right - left + 2)) spans one column more
  //   on each side than the unmirrored one.
  // - HALFTONE: a box filter on an axis that shrinks, linear interpolation on
  //   one that enlarges, an exact copy at 1:1. The other modes take the
  //   nearest pixel.
  // - Only destination pixels inside the bitmap and the clip are computed,
  //   and only those whose centre maps into the source bitmap are drawn.
  bool StretchBlt(int x, int y, int w, int h, const Bitmap& source, int sx, int sy, int sw, int sh);

  // PlgBlt without a mask: the source rectangle mapped affinely onto the
  // parallelogram with upper-left corner corners[0], upper-right corners[1]
  // and lower-left corners[2] (the fourth is opposite the first). Pixels whose
  // centre lies inside the parallelogram take the source pixel under the
  // mapped centre. A parallelogram without area draws nothing (returns false).
  bool PlgBlt(const std::array<Point, 3>& corners, const Bitmap& source, int sx, int sy, int sw, int sh);

  // FillRect with the brush colour (or `color`): right and bottom excluded;
  // an empty or inverted rectangle fills nothing.
  void FillRect(const Rect& r);
  void FillRect(const Rect& r, TColor color);

  // MoveTo and LineTo with the pen. A 1-pixel pen draws from the current
  // position up to, not including, the end point; a wider pen draws every
  // pixel whose centre lies within width / 2 of the segment (round ends).
  void MoveTo(int x, int y) { position_ = Point{x, y}; }
  void LineTo(int x, int y);
  Point position() const { return position_; }

  // AlphaBlend of a solid colour with constant source alpha: every pixel of
  // `r` becomes (colour * a + pixel * (255 - a)) / 255, rounded, with a the
  // low eight bits of `alpha`. An empty or inverted rectangle blends nothing.
  void BlendColor(const Rect& r, TColor color, int alpha);

  // Calls f(box) for every part of `area` that is inside the bitmap and the
  // clip region.
  template <class F>
  void ForEachVisibleBox(const Rect& area, F&& f) const;

  // Writes one row's pixels [x1, x2) at row y through the clip; `pixels`
  // holds the values for x1 to x2 - 1.
  void PutRow(int y, int x1, int x2, const uint32_t* pixels);
  // Fills one row's pixels [x1, x2) through the clip.
  void FillRow(int y, int x1, int x2, uint32_t pixel);

 private:
  Bitmap* bitmap_;
  std::optional<Region> clip_;
  StretchMode stretch_mode_ = StretchMode::kBlackOnWhite;
  Pen pen_;
  Point position_;
  TColor brush_color_ = kColorWhite;
};

// A colour with the system colours resolved (ColorToRGB): a negative value
// (0xFF0000nn) names system colour nn, taken from the desktop's palette when
// a GUI application runs, else from the classic Windows defaults; an unknown
// index gives black. Any other value is returned unchanged.
TColor ColorToRGB(TColor color);

// IEColorBlend: blends `color` (system colours resolved) over `r` with the
// constant opacity `alpha` out of 255 (only its low eight bits count). Alpha
// 0 leaves the rectangle as it was, 255 paints it solid. Only the part of
// `r` inside the bitmap and the clip region changes; an empty or inverted
// rectangle changes nothing.
void IEColorBlend(Canvas& canvas, const Rect& r, TColor color, int alpha);

template <class F>
void Canvas::ForEachVisibleBox(const Rect& area, F&& f) const {
  const Rect r = Intersect(area, bitmap_->bounds());
  if (r.empty()) return;
  if (!clip_) {
    f(Box{r.left, r.top, r.right, r.bottom});
    return;
  }
  clip_->ForEachBoxIn(r, f);
}

}  // namespace lumivane::platform::raster
