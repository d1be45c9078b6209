// The page flips: the frame is an open book of two pages, and one half of
// the old picture turns over like a page whose back shows half of the new
// one. The flat form squeezes the turning page with stretches; the 3D form
// draws every page in perspective, the pages receding towards the spine.
#include <algorithm>

#include "platform/raster/arith.h"
#include "platform/raster/parallel_rows.h"
#include "platform/raster/warp.h"
#include "transitions/blend.h"
#include "transitions/transition_effects.h"

namespace lumivane::transitions {

using platform::raster::IEColorBlend;
using platform::raster::MulDiv;
using platform::raster::Pen;
using platform::raster::PerspectiveTransform;
using platform::raster::StretchMode;

namespace {

constexpr int kBytes = Bitmap::kBytesPerPixel;

// The column of the turning page's free edge. The left page is W div 2
// columns wide and the right page takes the rest, one column more at odd
// widths; the edge never passes beyond the page it belongs to, so at odd
// widths the right page still reaches the frame's last column.
int PageEdge(int W, int Step, bool Forward) {
  const int W2 = W / 2;
  if (Forward) {
    if (Step <= 512) return W2 + MulDiv(W, 512 - Step, 1024);  // the right page lifts
    return W2 - MulDiv(W, Step - 512, 512) / 2;                // and comes down on the left
  }
  if (Step <= 512) return std::min(MulDiv(W, Step, 1024), W2);  // the left page lifts
  return W2 + (MulDiv(W, Step - 512, 512) + W % 2) / 2;         // and comes down on the right
}

// Shades the part of the frame beside the turning page that shows the page
// underneath (the revealed new half in the first half of the turn, the old
// half about to be covered in the second) towards Colour, most at both ends
// of the turn and not at all in its middle, then draws the page's edge with
// the canvas's pen.
void ShadePageBitmap(Canvas& canvas, int EdgeX, bool Forward, TColor Colour, int Step) {
  Bitmap& bitmap = canvas.bitmap();
  const int W = bitmap.width(), H = bitmap.height();
  // The weight the picture keeps, out of 1024.
  const int r = std::min(Step < 512 ? Step + 512 : 1536 - Step, 1024);
  const bool beyond = Step < 512 ? Forward : !Forward;  // shade the columns right of the edge
  const bool with_edge = !Forward;                      // the reverse flip shades the edge column too
  int from = beyond ? EdgeX + (with_edge ? 0 : 1) : 0;
  int to = beyond ? W : EdgeX + (with_edge ? 1 : 0);
  from = std::clamp(from, 0, W);
  to = std::clamp(to, 0, W);
  if (from < to && r < 1024) {
    const auto pattern = ColorPattern(Colour);
    platform::raster::ParallelRows(0, H, (long long)(to - from) * H, [&](int first, int last) {
      for (int y = first; y < last; ++y) {
        uint8_t* row = bitmap.RowBytes(y) + size_t(from) * kBytes;
        BlendBytes(row, nullptr, pattern.data(), row, size_t(to - from) * kBytes, 1024 - r);
      }
    });
  }
  canvas.MoveTo(EdgeX, 0);
  canvas.LineTo(EdgeX, H);
}

}  // namespace

void TIETransitionEffects::PageFlipEx(int Step, bool Forward) {
  const int W = fCurrentView.width(), H = fCurrentView.height(), W2 = W / 2;
  const int WR = W - W2;  // the right page
  if (FirstFrame(Step)) DrawSource();
  if (Step == 0) return;
  fCanvas.SetStretchBltMode(StretchMode::kHalftone);
  fCanvas.pen() = Pen{platform::raster::kColorBlack, 1};
  const int E = PageEdge(W, Step, Forward);
  if (Forward) {
    fCanvas.BitBlt(W2, 0, WR, H, fTargetImage, W2, 0);
    if (Step <= 512) {
      fCanvas.StretchBlt(W2, 0, E - W2, H, fSourceImage, W2, 0, WR, H);
    } else {
      fCanvas.BitBlt(0, 0, W2, H, fSourceImage, 0, 0);
      fCanvas.StretchBlt(E, 0, W2 - E, H, fTargetImage, 0, 0, W2, H);
    }
  } else {
    fCanvas.BitBlt(0, 0, W2, H, fTargetImage, 0, 0);
    if (Step <= 512) {
      fCanvas.StretchBlt(E, 0, W2 - E, H, fSourceImage, 0, 0, W2, H);
    } else {
      fCanvas.BitBlt(W2, 0, WR, H, fSourceImage, W2, 0);
      fCanvas.StretchBlt(W2, 0, E - W2, H, fTargetImage, W2, 0, WR, H);
    }
  }
  if (!fParams.AlternativeStyle) ShadePageBitmap(fCanvas, E, Forward, fBackground, Step);
}

void TIETransitionEffects::PageFlipEffect3DEx(int Step, bool Forward) {
  const int W = fCurrentView.width(), H = fCurrentView.height(), W2 = W / 2;
  if (FirstFrame(Step)) DrawSource();
  if (Step == 0) return;
  // The depth of the spine: none at either end of the turn, H / 10 at its middle.
  const int t = Step <= 512 ? Step : 1024 - Step;
  const int a = MulDiv(H, t, 5120), a2 = a / 2;
  fCanvas.set_brush_color(fBackground);
  fCanvas.SetStretchBltMode(StretchMode::kHalftone);
  fCanvas.pen() = Pen{platform::raster::kColorBlack, 1};

  const int E = PageEdge(W, Step, Forward);
  const bool first_half = Step <= 512;
  const Rect left{0, 0, W2, H}, right{W2, 0, W, H};
  auto draw = [this](const Bitmap& picture, const Rect& half, int x0, int y0, int x1, int y1, int x2, int y2,
                     int x3, int y3) {
    return PerspectiveTransform(fCanvas, picture, half,
                                {Point{x0, y0}, Point{x1, y1}, Point{x2, y2}, Point{x3, y3}});
  };
  // The two lying pages, then the one turning over them.
  auto pages = [&] {
    if (Forward) {
      const bool l = draw(fSourceImage, left, a2, a2, W2, a, W2, H - a, a2, H - a2);
      return draw(fTargetImage, right, W2, a, W - a2, a2, W - a2, H - a2, W2, H - a) && l;
    }
    const bool l = draw(fTargetImage, left, a2, 0, W2, a, W2, H - a, a2, H);
    return draw(fSourceImage, right, W2, a, W - a2, 0, W - a2, H, W2, H - a) && l;
  };
  // The background goes first; the lying pages cover all of it between
  // their outer edges and the spine's recess. When a page has no area (or
  // cannot be drawn) the whole frame is filled and both are drawn again.
  FillAround(fCanvas, Rect{0, 0, W, H}, Rect{a2, a, W - a2, H - a});
  if (!pages()) {
    fCanvas.FillRect(Rect{0, 0, W, H});
    pages();
  }
  const Bitmap& turning = first_half ? fSourceImage : fTargetImage;
  if (Forward == first_half)
    draw(turning, right, W2, a, E, 0, E, H, W2, H - a);
  else
    draw(turning, left, E, 0, W2, a, W2, H - a, E, H);
  ShadePageBitmap(fCanvas, E, Forward, fBackground, Step);
  if (!fParams.AlternativeStyle)
    IEColorBlend(fCanvas, Rect{W2, 0, W2 + 1, fHeight}, fBackground, MulDiv(t, 255, 1024));
}

}  // namespace lumivane::transitions
