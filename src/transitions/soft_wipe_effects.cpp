// The soft wipes: a wipe whose edge is a band in which the two pictures are
// blended, the coming picture whole behind the band and the base picture
// whole ahead of it. Every pixel of every frame is written from the two
// pictures.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/raster/arith.h"
#include "transitions/blend.h"
#include "transitions/transition_effects.h"

namespace lumivane::transitions {

using platform::raster::MulDiv;

namespace {

constexpr int kFull = 1024;

// The band of a soft wipe along `length` pixels: its width E, an eighth of
// the length (a quarter with the alternative style), and its reach C, which
// runs from 0 to length + E as the wipe goes forward.
struct Band {
  int E, C;
};
Band SoftBand(int length, int Step, bool forward, bool alternative) {
  const int E = alternative ? length / 4 : length / 8;
  return {E, MulDiv(length + E, forward ? Step : kFull - Step, kFull)};
}

// The weight of the coming picture at `index` (column or row) for the reach
// C and the band width E: 1024 at or behind C - E, falling linearly to 0 at
// C, 0 beyond. A band of width 0 (pictures too small for one) is a hard
// edge at C.
int SoftWeight(int index, int C, int E) {
  if (index > C) return 0;
  if (E <= 0) return index < C ? kFull : 0;
  return std::min(MulDiv(kFull, C - index, E), kFull);
}

// One pixel of B and P weighted by w out of 1024, byte by byte.
uint32_t BlendPixel(uint32_t b, uint32_t p, uint32_t w) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t bb = (b >> shift) & 0xFF, pb = (p >> shift) & 0xFF;
    out |= ((bb * (kFull - w) + pb * w) >> 10) << shift;
  }
  return out;
}

}  // namespace

void TIETransitionEffects::SoftWipeHorizontalEx(int Step, bool FromLeft) {
  const int W = fWidth, H = fHeight;
  const Band band = SoftBand(W, Step, FromLeft, fParams.AlternativeStyle);
  const Bitmap& B = FromLeft ? fSourceImage : fTargetImage;
  const Bitmap& P = FromLeft ? fTargetImage : fSourceImage;
  // The weight depends on the column only: one table per frame. It never
  // rises along the row, so each row is P whole up to `whole`, the band up
  // to `beyond`, and B whole after it.
  std::vector<uint32_t> weight(static_cast<size_t>(W));
  for (int j = 0; j < W; ++j) weight[size_t(j)] = uint32_t(SoftWeight(j, band.C, band.E));
  int whole = 0;
  while (whole < W && weight[size_t(whole)] == kFull) ++whole;
  int beyond = W;
  while (beyond > whole && weight[size_t(beyond - 1)] == 0) --beyond;
  for (int i = 0; i < H; ++i) {
    const uint32_t* b = B.Row(i);
    const uint32_t* p = P.Row(i);
    uint32_t* out = fCurrentView.Row(i);
    std::memcpy(out, p, size_t(whole) * sizeof(uint32_t));
    for (int j = whole; j < beyond; ++j) out[j] = BlendPixel(b[j], p[j], weight[size_t(j)]);
    std::memcpy(out + beyond, b + beyond, size_t(W - beyond) * sizeof(uint32_t));
  }
}

void TIETransitionEffects::SoftWipeVerticalEx(int Step, bool FromTop) {
  const int W = fWidth, H = fHeight;
  const Band band = SoftBand(H, Step, FromTop, fParams.AlternativeStyle);
  const Bitmap& B = FromTop ? fSourceImage : fTargetImage;
  const Bitmap& P = FromTop ? fTargetImage : fSourceImage;
  const size_t bytes = size_t(W) * sizeof(uint32_t);
  for (int i = 0; i < H; ++i) {
    const int w = SoftWeight(i, band.C, band.E);
    uint8_t* out = fCurrentView.RowBytes(i);
    if (w == kFull)
      std::memcpy(out, P.RowBytes(i), bytes);
    else if (w == 0)
      std::memcpy(out, B.RowBytes(i), bytes);
    else
      BlendBytes(B.RowBytes(i), P.RowBytes(i), nullptr, out, bytes, w);
  }
}

void TIETransitionEffects::SoftWipeFromLeft(int Step) { SoftWipeHorizontalEx(Step, true); }
void TIETransitionEffects::SoftWipeFromRight(int Step) { SoftWipeHorizontalEx(Step, false); }
void TIETransitionEffects::SoftWipeFromTop(int Step) { SoftWipeVerticalEx(Step, true); }
void TIETransitionEffects::SoftWipeFromBottom(int Step) { SoftWipeVerticalEx(Step, false); }

}  // namespace lumivane::transitions
