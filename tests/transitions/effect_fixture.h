#pragma once

#include <QImage>
#include <algorithm>
#include <array>
#include <cmath>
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

  // `clock` serves the effects that follow the clock (the pac-man's mouth).
  EffectRig(TIETransitionType t, const Bitmap& source, const Bitmap& target, bool alternative = false,
            const platform::TickClock& clock = platform::DefaultTickClock())
      : engine(nullptr, clock) {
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
  // Draws the frames a one-second run draws up to `step` (every 20 steps
  // from 0), then `step`, and returns that frame.
  const Bitmap& RunTo(int step) {
    for (int s = 0; s < step; s += 20) engine.DrawStep(s);
    return engine.DrawStep(step);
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

// Where a pixel of a stretched coded target came from. A stretch blends
// neighbouring pixels; while the target is at most 32 wide and 256 high
// their codes blend into the coordinate between them: x in the green byte
// to an eighth of a column, y in the blue byte to the nearest row, and the
// red byte still says "target".
struct Sample {
  bool target;
  double x, y;
};
inline Sample SampleOf(uint32_t p) {
  return {((p >> 16) & 0xFF) == 0xC0, double((p >> 8) & 0xFF) / 8, double(p & 0xFF)};
}
// How far a sampled coordinate may lie from the stretch's: the filter's own
// spread, plus the rounding to whole rows for y.
constexpr double kSampleToleranceX = 0.3, kSampleToleranceY = 0.65;

// Lines [from, to) of a frame: columns or rows.
struct Span {
  int from = 0, to = 0;
  bool Has(int i) const { return i >= from && i < to; }
};

// The target line that line d of the frame shows when the target's lines
// `from` are stretched over the frame's lines `dest`: pixel centres map onto
// each other, and the result stays within `from`.
inline double StretchedFrom(int d, Span dest, Span from, bool mirror) {
  const double dn = dest.to - dest.from, sn = from.to - from.from;
  double t = d - dest.from + 0.5;
  if (mirror) t = dn - t;
  return std::clamp(from.from + t * sn / dn - 0.5, double(from.from), double(from.to - 1));
}

// A stretch of the target's lines `from` over the frame's lines `dest`
// (which may reach past the frame), mirrored on request; of the source's
// lines with `source`.
struct Stretch {
  Span dest, from;
  bool mirror = false;
  bool source = false;
};
// What a frame shows along one axis, alike across the other: the target in
// place on `flat`, else the first stretch that covers the line, else the
// source in place.
struct Layout {
  bool columns = true;
  Span flat;
  std::vector<Stretch> stretches;
};

// The first pixel of `frame` that does not show `layout`, described; empty
// when every pixel does. Stretched pixels must come from the stretch's
// picture, keep their coordinate across the axis and lie near the stretch's.
inline std::string LayoutFault(const Bitmap& frame, const Layout& layout) {
  for (int y = 0; y < frame.height(); ++y) {
    for (int x = 0; x < frame.width(); ++x) {
      const int along = layout.columns ? x : y, across = layout.columns ? y : x;
      const uint32_t p = frame.Pixel(x, y);
      const std::string at = " at " + std::to_string(x) + "," + std::to_string(y);
      if (layout.flat.Has(along)) {
        if (Decode(p) != Origin{'T', x, y}) return "not the target in place" + at;
        continue;
      }
      const auto stretch = std::find_if(layout.stretches.begin(), layout.stretches.end(),
                                        [along](const Stretch& s) { return s.dest.Has(along); });
      if (stretch == layout.stretches.end()) {
        if (Decode(p) != Origin{'S', x, y}) return "not the source in place" + at;
        continue;
      }
      const Sample s = SampleOf(p);
      const double got_along = layout.columns ? s.x : s.y, got_across = layout.columns ? s.y : s.x;
      const double want = StretchedFrom(along, stretch->dest, stretch->from, stretch->mirror);
      const double tolerance = layout.columns ? kSampleToleranceX : kSampleToleranceY;
      const uint32_t red = (p >> 16) & 0xFF, coded = stretch->source ? 0x80 : 0xC0;
      if (red != coded || got_across != across || std::abs(got_along - want) > tolerance)
        return std::string(stretch->source ? "shows source line " : "shows target line ") +
               std::to_string(got_along) + " for " + std::to_string(want) + at;
    }
  }
  return {};
}

// The first pixel at which two frames of one size differ, described; empty
// when they are alike. With `line_ok`, a pixel of `b` in the dividing line's
// colour counts as alike.
inline std::string FrameDifference(const Bitmap& a, const Bitmap& b, bool line_ok = false) {
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      if (a.Pixel(x, y) == b.Pixel(x, y)) continue;
      if (line_ok && b.Pixel(x, y) == platform::raster::PixelFromColor(kLine)) continue;
      return "differ at " + std::to_string(x) + "," + std::to_string(y);
    }
  return {};
}

// One frame of an effect and what it must show: drawn at P straight after
// the first frame.
struct LayoutCase {
  TIETransitionType type;
  int w, h, P;
  Layout layout;
};
inline std::string CaseFault(const LayoutCase& c, bool alternative) {
  EffectRig rig(c.type, CodedSource(c.w, c.h), CodedTarget(c.w, c.h), alternative);
  rig.Frame(0);
  return LayoutFault(rig.Frame(c.P), c.layout);
}

// For an effect whose every frame covers all that earlier frames drew: the
// frames of a run at steps 300 and 700 equal those drawn there at once, and
// with `ends_on_target` the run's last frame is the target. What differs,
// described; empty when nothing does.
inline std::string RunFault(TIETransitionType t, int w, int h, bool ends_on_target) {
  for (int step : {300, 700}) {
    EffectRig walked(t, CodedSource(w, h), CodedTarget(w, h));
    EffectRig jumped(t, CodedSource(w, h), CodedTarget(w, h));
    jumped.Frame(0);
    const std::string d = FrameDifference(walked.RunTo(step), jumped.Frame(step));
    if (!d.empty()) return "run and jump to " + std::to_string(step) + " " + d;
  }
  if (!ends_on_target) return {};
  EffectRig run(t, CodedSource(w, h), CodedTarget(w, h));
  const std::string d = FrameDifference(run.RunTo(1024), CodedTarget(w, h));
  return d.empty() ? d : "last frame and target " + d;
}

// What effect t shows on coded w x h pictures after drawing `steps` in order.
inline std::vector<std::string> Walked(TIETransitionType t, int w, int h, const std::vector<int>& steps,
                                       bool alternative = false) {
  EffectRig rig(t, CodedSource(w, h), CodedTarget(w, h), alternative);
  return Picture(rig.Walk(steps));
}

// Every pixel is the target's own.
inline bool AllTarget(const std::vector<std::string>& picture) {
  for (const std::string& row : picture)
    if (row.find_first_not_of('T') != std::string::npos) return false;
  return true;
}

// What the first frame of a run shows when the target is painted through
// `region`: T inside it, S elsewhere.
inline std::vector<std::string> Through(int w, int h, const Region& region) {
  std::vector<std::string> rows;
  for (int y = 0; y < h; ++y) {
    std::string row;
    for (int x = 0; x < w; ++x) row += region.Contains(x, y) ? 'T' : 'S';
    rows.push_back(row);
  }
  return rows;
}

inline std::vector<std::string> All(int w, int h, char c) {
  return std::vector<std::string>(size_t(h), std::string(size_t(w), c));
}

// The shape and word settings of the shape effects.
struct ShapeOptions {
  TIEShape shape = TIEShape::iesStar6;
  QString word = QStringLiteral("A");
};
// An effect on coded w x h pictures with these settings.
struct ShapeRig : EffectRig {
  ShapeRig(TIETransitionType type, int w, int h, bool alternative, const ShapeOptions& setup = {})
      : EffectRig(type, CodedSource(w, h), CodedTarget(w, h), alternative) {
    engine.Params().TransitionShape = setup.shape;
    engine.Params().WordTransWord = setup.word;
  }
};

// The letter `text` drawn whole into `box`, by an engine of its own.
inline Region Letter(const QString& text, const Rect& box) {
  TIETransitionEffects engine;
  engine.Params().WordTransWord = text;
  return engine.CreateRegionFromLetter(box, 0, 0, 512, true, true).value();
}

// A plain source picture under black at `alpha` out of 255.
inline Bitmap Darkened(const Bitmap& source, int alpha) {
  Bitmap darkened = source;
  Canvas canvas(darkened);
  platform::raster::IEColorBlend(canvas, Rect{0, 0, source.width(), source.height()},
                                 platform::raster::kColorBlack, alpha);
  return darkened;
}

// Effect `type` drawn first thing at `step` on a plain w x h source and a
// coded target: every pixel must be the target in place or the source,
// darkened by step div 10 when `darkens`. What is wrong, described (empty
// when nothing); `shown` counts the pixels of the target.
inline std::string DarkeningFault(TIETransitionType type, int w, int h, int step, bool alternative,
                                  bool darkens, int& shown) {
  const Bitmap source = Plain(w, h, 0x00C08040), target = CodedTarget(w, h);
  const Bitmap darkened = Darkened(source, step / 10);
  if (darkened.Pixel(0, 0) == source.Pixel(0, 0)) return "no darkening at step " + std::to_string(step);
  EffectRig rig(type, source, target, alternative);
  const Bitmap& frame = rig.Frame(step);
  shown = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (Decode(frame.Pixel(x, y)) == Origin{'T', x, y}) {
        ++shown;
        continue;
      }
      if (frame.Pixel(x, y) != (darkens ? darkened : source).Pixel(x, y))
        return "step " + std::to_string(step) + " at " + std::to_string(x) + "," + std::to_string(y);
    }
  }
  return {};
}

// A part of a frame drawn in perspective: the quadrilateral `corners` shows
// the columns [from, to) of one picture ('S' or 'T').
struct Quad {
  std::array<platform::raster::Point, 4> corners;
  char picture;
  int from, to;
};
inline std::array<platform::raster::Point, 4> Corners(int x0, int y0, int x1, int y1, int x2, int y2, int x3,
                                                      int y3) {
  return {platform::raster::Point{x0, y0}, platform::raster::Point{x1, y1}, platform::raster::Point{x2, y2},
          platform::raster::Point{x3, y3}};
}

// The first pixel that does not show the last of `quads` drawn over it, or
// `background` outside every quad, described; empty when all do. Columns in
// `skip` (lines drawn over the quads) are not looked at.
inline std::string QuadsFault(const Bitmap& frame, const std::vector<Quad>& quads, TColor background,
                              const std::set<int>& skip = {}) {
  std::vector<platform::raster::Region> areas;
  for (const Quad& q : quads) areas.push_back(platform::raster::Region::Polygon(q.corners));
  for (int y = 0; y < frame.height(); ++y) {
    for (int x = 0; x < frame.width(); ++x) {
      if (skip.count(x)) continue;
      const std::string at = " at " + std::to_string(x) + "," + std::to_string(y);
      int shown = -1;
      for (size_t i = 0; i < quads.size(); ++i)
        if (areas[i].Contains(x, y)) shown = int(i);
      const uint32_t p = frame.Pixel(x, y);
      if (shown < 0) {
        if (p != platform::raster::PixelFromColor(background)) return "not the background" + at;
        continue;
      }
      const Quad& q = quads[size_t(shown)];
      const Origin o = Decode(p);
      if (o.picture != q.picture || o.x < q.from || o.x >= q.to)
        return std::string("shows ") + o.picture + std::to_string(o.x) + " for quad " +
               std::to_string(shown) + at;
    }
  }
  return {};
}

}  // namespace lumivane::transitions::testing
