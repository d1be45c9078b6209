#include "platform/raster/canvas.h"

#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/raster/parallel_rows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lumivane::platform::raster {

namespace {

// Calls f(first, last) for bands of the rows of `box`, shared between the
// raster threads when the box is large. The many small boxes of a region
// go straight to f.
template <class F>
void ForEachRowBand(const Box& box, F&& f) {
  const long long pixels = (long long)(box.x2 - box.x1) * (box.y2 - box.y1);
  if (pixels < kMinParallelPixels) {
    f(box.y1, box.y2);
    return;
  }
  ParallelRows(box.y1, box.y2, pixels, f);
}

}  // namespace

void Canvas::SelectClipRgn(const Region* region) {
  if (region) {
    clip_ = *region;
  } else {
    clip_.reset();
  }
}

void Canvas::BitBlt(int x, int y, int w, int h, const Bitmap& source, int sx, int sy) {
  if (w <= 0 || h <= 0) return;
  // The destination rectangle, cut to where the source rectangle lies inside
  // the source bitmap.
  const long long dx = (long long)x - sx, dy = (long long)y - sy;
  Rect area{x, y, int(std::min<long long>((long long)x + w, INT32_MAX)),
            int(std::min<long long>((long long)y + h, INT32_MAX))};
  const Rect src_in_dest{int(std::clamp<long long>(dx, INT32_MIN, INT32_MAX)),
                         int(std::clamp<long long>(dy, INT32_MIN, INT32_MAX)),
                         int(std::clamp<long long>(dx + source.width(), INT32_MIN, INT32_MAX)),
                         int(std::clamp<long long>(dy + source.height(), INT32_MIN, INT32_MAX))};
  area = Intersect(area, src_in_dest);
  if (area.empty()) return;
  if (&source == bitmap_) {
    // A copy within one bitmap: take the source part first so that
    // overlapping rectangles copy the picture as it was.
    const Bitmap part = [&] {
      Bitmap b(area.width(), area.height());
      for (int row = 0; row < b.height(); ++row) {
        std::memcpy(b.Row(row), source.Row(int(area.top - dy) + row) + (area.left - dx),
                    size_t(b.width()) * 4);
      }
      return b;
    }();
    BitBlt(area.left, area.top, area.width(), area.height(), part, 0, 0);
    return;
  }
  ForEachVisibleBox(area, [&](const Box& b) {
    const size_t bytes = size_t(b.x2 - b.x1) * 4;
    ForEachRowBand(b, [&](int first, int last) {
      for (int row = first; row < last; ++row)
        std::memcpy(bitmap_->Row(row) + b.x1, source.Row(int(row - dy)) + (b.x1 - dx), bytes);
    });
  });
}

void Canvas::Draw(int x, int y, const Bitmap& source) {
  BitBlt(x, y, source.width(), source.height(), source, 0, 0);
}

void Canvas::CopyRect(const Rect& dest, const Bitmap& source, const Rect& source_rect) {
  if (dest.width() == source_rect.width() && dest.height() == source_rect.height()) {
    BitBlt(dest.left, dest.top, dest.width(), dest.height(), source, source_rect.left, source_rect.top);
    return;
  }
  StretchBlt(dest.left, dest.top, dest.width(), dest.height(), source, source_rect.left, source_rect.top,
             source_rect.width(), source_rect.height());
}

void Canvas::FillRect(const Rect& r) { FillRect(r, brush_color_); }

void Canvas::FillRect(const Rect& r, TColor color) {
  const uint32_t pixel = PixelFromColor(color);
  ForEachVisibleBox(r, [&](const Box& b) {
    ForEachRowBand(b, [&](int first, int last) {
      for (int row = first; row < last; ++row)
        std::fill(bitmap_->Row(row) + b.x1, bitmap_->Row(row) + b.x2, pixel);
    });
  });
}

void Canvas::PutRow(int y, int x1, int x2, const uint32_t* pixels) {
  ForEachVisibleBox(Rect{x1, y, x2, y + 1}, [&](const Box& b) {
    std::memcpy(bitmap_->Row(y) + b.x1, pixels + (b.x1 - x1), size_t(b.x2 - b.x1) * 4);
  });
}

void Canvas::FillRow(int y, int x1, int x2, uint32_t pixel) {
  ForEachVisibleBox(Rect{x1, y, x2, y + 1},
                    [&](const Box& b) { std::fill(bitmap_->Row(y) + b.x1, bitmap_->Row(y) + b.x2, pixel); });
}

namespace {

// Columns whose centre lies in [lo, hi]: ceil(lo - 0.5) to floor(hi - 0.5).
void CentresIn(double lo, double hi, int& first, int& last) {
  first = int(std::clamp(std::ceil(lo - 0.5), -1e9, 1e9));
  last = int(std::clamp(std::floor(hi - 0.5), -1e9, 1e9));
}

}  // namespace

void Canvas::LineTo(int x, int y) {
  const Point from = position_;
  position_ = Point{x, y};
  const uint32_t pixel = PixelFromColor(pen_.color);
  if (pen_.width <= 1) {
    // Bresenham along the major axis; the end point is not drawn.
    const long long dx = std::llabs((long long)x - from.x), dy = std::llabs((long long)y - from.y);
    const int sx = x >= from.x ? 1 : -1, sy = y >= from.y ? 1 : -1;
    const long long steps = std::max(dx, dy);
    if (steps == 0) return;
    long long px = from.x, py = from.y;
    long long err = (dx >= dy ? dx : dy) / 2;
    const Rect bounds = bitmap_->bounds();
    for (long long i = 0; i < steps; ++i) {
      if (px >= bounds.left && px < bounds.right && py >= bounds.top && py < bounds.bottom &&
          (!clip_ || clip_->Contains(int(px), int(py)))) {
        bitmap_->Row(int(py))[px] = pixel;
      }
      if (dx >= dy) {
        px += sx;
        err -= dy;
        if (err < 0) {
          err += dx;
          py += sy;
        }
      } else {
        py += sy;
        err -= dx;
        if (err < 0) {
          err += dy;
          px += sx;
        }
      }
    }
    return;
  }
  // A wide pen: the capsule of radius width / 2 around the segment, row by row.
  // Line coordinates name pixel centres, so the segment moves half a pixel
  // into the centre rule's frame; the tiny extra shift settles centres that
  // fall exactly on the capsule's edge, so an even width covers exactly that
  // many pixels across.
  const double r = pen_.width / 2.0;
  constexpr double kShift = 0.5 - 1.0 / 1024;
  const double ax = from.x + kShift, ay = from.y + kShift, bx = x + kShift, by = y + kShift;
  const double ddx = bx - ax, ddy = by - ay;
  const double len2 = ddx * ddx + ddy * ddy;
  if (len2 == 0) return;
  const double len = std::sqrt(len2);
  const int row_first = int(std::floor(std::min(ay, by) - r));
  const int row_last = int(std::ceil(std::max(ay, by) + r));
  for (int row = std::max(row_first, 0); row <= std::min(row_last, bitmap_->height() - 1); ++row) {
    const double yc = row + 0.5;
    double lo = INFINITY, hi = -INFINITY;
    auto disc = [&](double cx, double cy) {
      const double h2 = r * r - (yc - cy) * (yc - cy);
      if (h2 < 0) return;
      const double h = std::sqrt(h2);
      lo = std::min(lo, cx - h);
      hi = std::max(hi, cx + h);
    };
    disc(ax, ay);
    disc(bx, by);
    // The band between the discs: 0 <= t <= 1 along the segment and a
    // perpendicular distance of at most r, each linear in x on this row.
    double band_lo = -INFINITY, band_hi = INFINITY;
    auto limit = [&](double slope, double offset, double min, double max) {
      // min <= slope * x + offset <= max
      if (slope == 0) {
        if (offset < min || offset > max) band_lo = INFINITY;
        return;
      }
      double a = (min - offset) / slope, b = (max - offset) / slope;
      if (a > b) std::swap(a, b);
      band_lo = std::max(band_lo, a);
      band_hi = std::min(band_hi, b);
    };
    // t(x) = ((x - ax) ddx + (yc - ay) ddy) / len^2 and
    // d(x) = ((x - ax) ddy - (yc - ay) ddx) / len.
    limit(ddx / len2, (-ax * ddx + (yc - ay) * ddy) / len2, 0.0, 1.0);
    limit(ddy / len, (-ax * ddy - (yc - ay) * ddx) / len, -r, r);
    if (band_lo <= band_hi) {
      lo = std::min(lo, band_lo);
      hi = std::max(hi, band_hi);
    }
    if (lo > hi) continue;
    int first, last;
    CentresIn(lo, hi, first, last);
    if (first <= last) FillRow(row, first, last + 1, pixel);
  }
}

void Canvas::BlendColor(const Rect& r, TColor color, int alpha) {
  const int a = alpha & 0xFF;
  if (a == 0 || r.empty()) return;
  // One table per channel: the blended value of every byte.
  uint8_t table[3][256];
  const int channel[3] = {BlueOf(color), GreenOf(color), RedOf(color)};
  for (int c = 0; c < 3; ++c) {
    for (int v = 0; v < 256; ++v) table[c][v] = uint8_t((channel[c] * a + v * (255 - a) + 127) / 255);
  }
#if defined(__SSE2__)
  // Four pixels at a time in 16-bit lanes: v * (255 - a) + (channel * a +
  // 127) stays below 65536, and (x + 1 + (x >> 8)) >> 8 is x / 255 exactly
  // there. The fourth byte blends with 255 and so stays 255.
  const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1);
  const __m128i keep = _mm_set1_epi16(int16_t(255 - a));
  const int16_t kb = int16_t(channel[0] * a + 127), kg = int16_t(channel[1] * a + 127),
                kr = int16_t(channel[2] * a + 127), kx = int16_t(255 * a + 127);
  const __m128i add = _mm_setr_epi16(kb, kg, kr, kx, kb, kg, kr, kx);
  auto blend = [&](__m128i half) {
    const __m128i x = _mm_add_epi16(_mm_mullo_epi16(half, keep), add);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
  };
#endif
  ForEachVisibleBox(r, [&](const Box& b) {
    ForEachRowBand(b, [&](int first, int last) {
      for (int row = first; row < last; ++row) {
        uint8_t* p = bitmap_->RowBytes(row) + size_t(b.x1) * 4;
        int i = b.x1;
#if defined(__SSE2__)
        for (; i + 4 <= b.x2; i += 4, p += 16) {
          const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
          const __m128i lo = blend(_mm_unpacklo_epi8(v, zero)), hi = blend(_mm_unpackhi_epi8(v, zero));
          _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(lo, hi));
        }
#endif
        for (; i < b.x2; ++i, p += 4) {
          p[0] = table[0][p[0]];
          p[1] = table[1][p[1]];
          p[2] = table[2][p[2]];
        }
      }
    });
  });
}

namespace {

// The palette role that plays each Windows system colour, and the classic
// Windows value (0xRRGGBB) used without a GUI application.
struct SystemColor {
  QPalette::ColorGroup group;
  QPalette::ColorRole role;
  QRgb classic;
};

constexpr QPalette::ColorGroup kActive = QPalette::Active;
constexpr QPalette::ColorGroup kInactive = QPalette::Inactive;
constexpr QPalette::ColorGroup kDisabled = QPalette::Disabled;

constexpr SystemColor kSystemColors[] = {
    {kActive, QPalette::Button, 0xC8C8C8},           // scroll bar
    {kActive, QPalette::Dark, 0x000000},             // desktop
    {kActive, QPalette::Highlight, 0x99B4D1},        // active caption
    {kInactive, QPalette::Highlight, 0xBFCDDB},      // inactive caption
    {kActive, QPalette::Window, 0xF0F0F0},           // menu
    {kActive, QPalette::Base, 0xFFFFFF},             // window
    {kActive, QPalette::Shadow, 0x646464},           // window frame
    {kActive, QPalette::WindowText, 0x000000},       // menu text
    {kActive, QPalette::Text, 0x000000},             // window text
    {kActive, QPalette::HighlightedText, 0x000000},  // caption text
    {kActive, QPalette::Window, 0xB4B4B4},           // active border
    {kInactive, QPalette::Window, 0xF4F7FC},         // inactive border
    {kActive, QPalette::Dark, 0xABABAB},             // application workspace
    {kActive, QPalette::Highlight, 0x0078D7},        // highlight
    {kActive, QPalette::HighlightedText, 0xFFFFFF},  // highlighted text
    {kActive, QPalette::Button, 0xF0F0F0},           // button face
    {kActive, QPalette::Mid, 0xA0A0A0},              // button shadow
    {kDisabled, QPalette::Text, 0x6D6D6D},           // grey text
    {kActive, QPalette::ButtonText, 0x000000},       // button text
    {kInactive, QPalette::WindowText, 0x000000},     // inactive caption text
    {kActive, QPalette::Light, 0xFFFFFF},            // button highlight
    {kActive, QPalette::Shadow, 0x696969},           // 3-D dark shadow
    {kActive, QPalette::Midlight, 0xE3E3E3},         // 3-D light
    {kActive, QPalette::ToolTipText, 0x000000},      // tool tip text
    {kActive, QPalette::ToolTipBase, 0xFFFFE1},      // tool tip background
    {kActive, QPalette::NoRole, 0x000000},           // (unused index)
    {kActive, QPalette::Link, 0x0066CC},             // hot tracking
    {kActive, QPalette::Highlight, 0xB9D1EA},        // active caption gradient
    {kInactive, QPalette::Highlight, 0xD7E4F2},      // inactive caption gradient
    {kActive, QPalette::Highlight, 0x3399FF},        // menu highlight
    {kActive, QPalette::Window, 0xF0F0F0},           // menu bar
};

TColor FromRgb(QRgb rgb) { return TColor(qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16)); }

}  // namespace

TColor ColorToRGB(TColor color) {
  if (color >= 0) return color;
  const size_t index = size_t(color & 0xFF);
  if (index >= std::size(kSystemColors)) return kColorBlack;
  const SystemColor& c = kSystemColors[index];
  if (c.role == QPalette::NoRole || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    return FromRgb(c.classic);
  }
  return FromRgb(QGuiApplication::palette().color(c.group, c.role).rgb());
}

void IEColorBlend(Canvas& canvas, const Rect& r, TColor color, int alpha) {
  canvas.BlendColor(r, ColorToRGB(color), alpha);
}

}  // namespace lumivane::platform::raster
