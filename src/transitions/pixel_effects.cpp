// The effects that compose each frame pixel by pixel or row by row from the
// whole source and target: the cross fade, the fades through a colour, the
// random points and the pushes and slide-outs.
#include <algorithm>
#include <cstring>

#include "platform/raster/arith.h"
#include "platform/raster/parallel_rows.h"
#include "transitions/blend.h"
#include "transitions/transition_effects.h"

namespace lumivane::transitions {

using platform::raster::MulDiv;
using platform::raster::Round;

namespace {

constexpr int kBytes = Bitmap::kBytesPerPixel;

// IEAverageRGB_Sample: the mean colour of up to samples x samples pixels
// spread evenly over `r` (fewer where the rectangle is narrower), each at
// the centre of its cell.
TColor AverageColorSample(const Bitmap& bitmap, Rect r, int samples) {
  r = Intersect(r, bitmap.bounds());
  if (r.empty()) return platform::raster::kColorBlack;
  const int nx = std::min(samples, r.width()), ny = std::min(samples, r.height());
  uint64_t sum[3] = {0, 0, 0};
  for (int j = 0; j < ny; ++j) {
    const int y = r.top + int((int64_t(2 * j + 1) * r.height()) / (2 * ny));
    const uint8_t* row = bitmap.RowBytes(y);
    for (int i = 0; i < nx; ++i) {
      const int x = r.left + int((int64_t(2 * i + 1) * r.width()) / (2 * nx));
      for (int c = 0; c < 3; ++c) sum[c] += row[kBytes * x + c];
    }
  }
  const uint64_t count = uint64_t(nx) * uint64_t(ny);
  const int blue = int(sum[0] / count), green = int(sum[1] / count), red = int(sum[2] / count);
  return TColor(red | (green << 8) | (blue << 16));
}

}  // namespace

void TIETransitionEffects::CrossDissolve(int P) {
  BlendBytes(reinterpret_cast<const uint8_t*>(fSourceImage.data()),
             reinterpret_cast<const uint8_t*>(fTargetImage.data()), nullptr,
             reinterpret_cast<uint8_t*>(fCurrentView.data()), fCurrentView.byte_size(), P);
}

void TIETransitionEffects::FadeOut(int P, TColor Color) {
  const auto pattern = ColorPattern(Color);
  BlendBytes(reinterpret_cast<const uint8_t*>(fSourceImage.data()), nullptr, pattern.data(),
             reinterpret_cast<uint8_t*>(fCurrentView.data()), fCurrentView.byte_size(), P);
}

void TIETransitionEffects::FadeIn(int P, TColor Color) {
  // target * P + colour * (1024 - P): the colour takes the first weight.
  const auto pattern = ColorPattern(Color);
  BlendBytes(reinterpret_cast<const uint8_t*>(fTargetImage.data()), nullptr, pattern.data(),
             reinterpret_cast<uint8_t*>(fCurrentView.data()), fCurrentView.byte_size(), 1024 - P);
}

void TIETransitionEffects::FadeOutIn(int P) {
  TColor middle = fBackground;
  if (fParams.AlternativeStyle) {
    const int W = fWidth, H = fHeight;
    middle = AverageColorSample(fTargetImage, Rect{W / 4, H / 4, MulDiv(W, 3, 4), MulDiv(H, 3, 4)}, 50);
  }
  if (P < 512)
    FadeOut(2 * P, middle);
  else
    FadeIn(2 * (P - 512), middle);
}

void TIETransitionEffects::RandomPoints(int P) {
  const int W = fWidth, H = fHeight;
  if (fStep == 0 || fFirstStep) fCurrentView = fSourceImage;
  if (fStep <= 0) return;
  const long double points = (long double)(int64_t(W) * P) * ((long double)P / 180) / 1024;
  const int64_t N = Round(points);
  const int64_t K = N - fAccum1;
  fAccum1 = int(N);
  if (K <= 0) return;
  auto& random = fState.random;
  const bool wide = fParams.AlternativeStyle;
  // Every row draws K columns, so each band of rows starts its own copy of
  // the generator where the rows above it leave it: the same points on any
  // number of threads.
  const uint32_t seed = random.seed();
  platform::raster::ParallelRows(0, H, K * H * (wide ? 6 : 1), [&](int first, int last) {
    platform::raster::EngineRandom rows(seed, [] { return 0u; });
    rows.Skip(uint64_t(first) * uint64_t(K));
    for (int y = first; y < last; ++y) {
      const uint32_t* from = fTargetImage.Row(y);
      uint32_t* to = fCurrentView.Row(y);
      for (int64_t k = 0; k < K; ++k) {
        const int x = rows.Random(W);
        if (wide)
          std::memcpy(to + x, from + x, size_t(std::min(6, W - x)) * sizeof(uint32_t));
        else
          to[x] = from[x];
      }
    }
  });
  random.Skip(uint64_t(H) * uint64_t(K));
}

// Frame rows 0 to B - 1 from `top` starting at row topFrom, the rest from
// `bottom` starting at row bottomFrom.
void TIETransitionEffects::MoveRows(const Bitmap& top, int topFrom, const Bitmap& bottom, int bottomFrom,
                                    int B) {
  const size_t stride = size_t(fCurrentView.stride());
  if (B > 0) std::memcpy(fCurrentView.RowBytes(0), top.RowBytes(topFrom), stride * size_t(B));
  if (B < fHeight)
    std::memcpy(fCurrentView.RowBytes(B), bottom.RowBytes(bottomFrom), stride * size_t(fHeight - B));
  if (fParams.AlternativeStyle) DividingLine(0, B, fWidth, B);
}

// Frame pixels 0 to B - 1 of every row from `left` starting at leftFrom, the
// rest from `right` starting at rightFrom.
void TIETransitionEffects::MoveColumns(const Bitmap& left, int leftFrom, const Bitmap& right, int rightFrom,
                                       int B) {
  const int W = fWidth;
  for (int y = 0; y < fHeight; ++y) {
    uint32_t* to = fCurrentView.Row(y);
    if (B > 0) std::memcpy(to, left.Row(y) + leftFrom, size_t(B) * kBytes);
    if (B < W) std::memcpy(to + B, right.Row(y) + rightFrom, size_t(W - B) * kBytes);
  }
  if (fParams.AlternativeStyle) DividingLine(B, 0, B, fHeight);
}

void TIETransitionEffects::MoveLeftRight1(int P) {
  const int B = int((int64_t(P) * fWidth) >> 10);
  MoveColumns(fTargetImage, fWidth - B, fSourceImage, 0, B);
}

void TIETransitionEffects::MoveLeftRight2(int P) {
  const int B = int((int64_t(P) * fWidth) >> 10);
  MoveColumns(fTargetImage, 0, fSourceImage, 0, B);
}

void TIETransitionEffects::MoveRightLeft1(int P) {
  const int B = int((int64_t(1024 - P) * fWidth) >> 10);
  MoveColumns(fSourceImage, fWidth - B, fTargetImage, 0, B);
}

void TIETransitionEffects::MoveRightLeft2(int P) {
  const int B = int((int64_t(1024 - P) * fWidth) >> 10);
  MoveColumns(fSourceImage, 0, fTargetImage, 0, B);
}

void TIETransitionEffects::MoveUpDown1(int P) {
  const int B = int((int64_t(P) * fHeight) >> 10);
  MoveRows(fTargetImage, fHeight - B, fSourceImage, 0, B);
}

void TIETransitionEffects::MoveUpDown2(int P) {
  const int B = int((int64_t(P) * fHeight) >> 10);
  MoveRows(fTargetImage, 0, fSourceImage, 0, B);
}

void TIETransitionEffects::MoveDownUp1(int P) {
  const int B = int((int64_t(1024 - P) * fHeight) >> 10);
  MoveRows(fSourceImage, fHeight - B, fTargetImage, 0, B);
}

void TIETransitionEffects::MoveDownUp2(int P) {
  const int B = int((int64_t(1024 - P) * fHeight) >> 10);
  MoveRows(fSourceImage, fHeight - B, fTargetImage, B, B);
}

}  // namespace lumivane::transitions
