#pragma once

#include <QImage>
#include <set>
#include <string>
#include <vector>

#include "platform/raster/bitmap.h"
#include "transitions/transition_effects.h"

namespace lumivane::transitions::testing {

// Coordinate-coded pictures: every pixel names its picture and position,
// so a frame shows where each of its pixels came from. Bit 23 marks a coded
// pixel, bit 22 the target, x sits in bits 11 to 21 and y in bits 0 to 10.
constexpr uint32_t kCoded = 0x800000u;
constexpr uint32_t kTargetBit = 0x400000u;
inline uint32_t SourceCode(int x, int y) {
  return Bitmap::kOpaque | kCoded | (uint32_t(x) << 11) | uint32_t(y);
}
inline uint32_t TargetCode(int x, int y) { return SourceCode(x, y) | kTargetBit; }

struct Origin {
  char picture;  // 'S' source, 'T' target, '?' not a coded pixel
  int x, y;
  friend bool operator==(const Origin&, const Origin&) = default;
};
inline Origin Decode(uint32_t p) {
  if ((p & 0xFF000000u) != Bitmap::kOpaque || !(p & kCoded)) return {'?', 0, 0};
  const int x = int((p >> 11) & 0x7FF), y = int(p & 0x7FF);
  return {p & kTargetBit ? 'T' : 'S', x, y};
}

inline Bitmap CodedSource(int w, int h) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.Row(y)[x] = SourceCode(x, y);
  return b;
}
inline Bitmap CodedTarget(int w, int h) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.Row(y)[x] = TargetCode(x, y);
  return b;
}

// One picture of a single colour (0x00BBGGRR).
inline Bitmap Plain(int w, int h, TColor color) {
  Bitmap b(w, h);
  b.Fill(platform::raster::PixelFromColor(color));
  return b;
}

// An engine without an owner, prepared with two pictures for one effect;
// frames are drawn step by step as the ticks of a run would draw them.
struct EffectRig {
  TIETransitionEffects engine;

  EffectRig(TIETransitionType t, const Bitmap& source, const Bitmap& target, bool alternative = false) {
    engine.SetTransition(t);
    engine.Params().AlternativeStyle = alternative;
    engine.PrepareBitmap(source.ToQImage(), target.ToQImage());
  }
  const Bitmap& Frame(int step) { return engine.DrawStep(step); }
  // Draws every step of `steps` in order and returns the last frame.
  const Bitmap& Walk(const std::vector<int>& steps) {
    for (int s : steps) engine.DrawStep(s);
    return engine.CurrentView();
  }
};

// What a frame shows, row by row, as letters: S for a source pixel in its
// own place, T for a target pixel in its own place, s and t for a pixel of
// that picture from elsewhere, '?' for anything else.
inline std::vector<std::string> Picture(const Bitmap& frame) {
  std::vector<std::string> rows;
  for (int y = 0; y < frame.height(); ++y) {
    std::string row;
    for (int x = 0; x < frame.width(); ++x) {
      const Origin o = Decode(frame.Pixel(x, y));
      const bool home = o.x == x && o.y == y;
      if (o.picture == '?')
        row += '?';
      else if (o.picture == 'S')
        row += home ? 'S' : 's';
      else
        row += home ? 'T' : 't';
    }
    rows.push_back(row);
  }
  return rows;
}

// The dividing line's default colour.
constexpr TColor kLine = 0x004646FF;

// Row y of a frame as "T4 T5 S0": each pixel's picture and its x, checking
// on the way that it kept its own y.
inline std::string ColumnsOf(const Bitmap& frame, int y) {
  std::string s;
  for (int x = 0; x < frame.width(); ++x) {
    const Origin o = Decode(frame.Pixel(x, y));
    if (!s.empty()) s += ' ';
    s += o.picture + std::to_string(o.x) + (o.y == y ? "" : "!");
  }
  return s;
}

// Column x of a frame as "T2 T3 S0": each pixel's picture and its y,
// checking that it kept its own x.
inline std::string RowsOf(const Bitmap& frame, int x) {
  std::string s;
  for (int y = 0; y < frame.height(); ++y) {
    const Origin o = Decode(frame.Pixel(x, y));
    if (!s.empty()) s += ' ';
    s += o.picture + std::to_string(o.y) + (o.x == x ? "" : "!");
  }
  return s;
}

// The columns (or rows) of a frame that hold the dividing line's colour.
inline std::set<int> LineColumns(const Bitmap& frame) {
  std::set<int> xs;
  for (int y = 0; y < frame.height(); ++y)
    for (int x = 0; x < frame.width(); ++x)
      if (frame.Pixel(x, y) == platform::raster::PixelFromColor(kLine)) xs.insert(x);
  return xs;
}
inline std::set<int> LineRows(const Bitmap& frame) {
  std::set<int> ys;
  for (int y = 0; y < frame.height(); ++y)
    for (int x = 0; x < frame.width(); ++x)
      if (frame.Pixel(x, y) == platform::raster::PixelFromColor(kLine)) ys.insert(y);
  return ys;
}

}  // namespace lumivane::transitions::testing
