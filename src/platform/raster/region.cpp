#include "platform/raster/region.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cmath>

namespace lumivane::platform::raster {

#ifdef NDEBUG
#define LUMIVANE_REGION_CHECK(r) ((void)0)
#else
#define LUMIVANE_REGION_CHECK(r) assert((r).SelfCheck())
#endif

// Collects bands from top to bottom and merges a band into the one above
// when it continues it with the same spans.
class RegionWriter {
 public:
  // Spans sorted, disjoint and not touching; y1 >= the previous band's y2.
  void AddBand(int y1, int y2, std::span<const Span> spans) {
    if (spans.empty() || y1 >= y2) return;
    if (last_band_ != kNone && boxes_[last_band_].y2 == y1 && boxes_.size() - last_band_ == spans.size()) {
      bool same = true;
      for (size_t i = 0; i < spans.size() && same; ++i) {
        same = boxes_[last_band_ + i].x1 == spans[i].x1 && boxes_[last_band_ + i].x2 == spans[i].x2;
      }
      if (same) {
        for (size_t i = last_band_; i < boxes_.size(); ++i) boxes_[i].y2 = y2;
        return;
      }
    }
    last_band_ = boxes_.size();
    for (const Span& s : spans) boxes_.push_back(Box{s.x1, y1, s.x2, y2});
  }

  void Reserve(size_t boxes) { boxes_.reserve(boxes); }

  Region Finish() {
    Region r;
    r.count_ = int(boxes_.size());
    if (boxes_.empty()) return r;
    Box e{INT_MAX, boxes_.front().y1, INT_MIN, boxes_.back().y2};
    for (const Box& b : boxes_) {
      e.x1 = std::min(e.x1, b.x1);
      e.x2 = std::max(e.x2, b.x2);
    }
    r.extents_ = e;
    if (boxes_.size() > 1) r.boxes_ = std::move(boxes_);
    boxes_.clear();
    last_band_ = kNone;
    LUMIVANE_REGION_CHECK(r);
    return r;
  }

 private:
  static constexpr size_t kNone = size_t(-1);
  std::vector<Box> boxes_;
  size_t last_band_ = kNone;
};

namespace {

int ClampCoord(int v) { return std::clamp(v, -kCoordLimit, kCoordLimit); }

// End of the band that starts at index i.
size_t BandEnd(std::span<const Box> boxes, size_t i) {
  const int y1 = boxes[i].y1;
  size_t j = i + 1;
  while (j < boxes.size() && boxes[j].y1 == y1) ++j;
  return j;
}

// Spans of op(inA, inB) over one band of each region (either may be empty).
template <class Op>
void CombineSpans(std::span<const Box> a, std::span<const Box> b, Op op, std::vector<Span>& out) {
  out.clear();
  // Boundary k of a list: box k/2's x1 for even k, its x2 for odd k.
  auto boundary = [](std::span<const Box> list, size_t k) {
    return k >= 2 * list.size() ? INT_MAX : ((k & 1) ? list[k / 2].x2 : list[k / 2].x1);
  };
  size_t ka = 0, kb = 0;
  bool in_a = false, in_b = false, inside = false;
  int start = 0;
  for (;;) {
    const int xa = boundary(a, ka);
    const int xb = boundary(b, kb);
    const int x = std::min(xa, xb);
    if (x == INT_MAX) break;
    if (xa == x) {
      in_a = !in_a;
      ++ka;
    }
    if (xb == x) {
      in_b = !in_b;
      ++kb;
    }
    const bool now = op(in_a, in_b);
    if (now == inside) continue;
    if (now) {
      start = x;
    } else {
      out.push_back({start, x});
    }
    inside = now;
  }
}

// The band sweep shared by every set operation: walks both regions' bands
// from top to bottom, cutting at every band edge of either, and combines the
// spans of the two bands (or of one and nothing) with `op`.
template <class Op>
Region Combine(const Region& ra, const Region& rb, Op op) {
  const std::span<const Box> a = ra.boxes();
  const std::span<const Box> b = rb.boxes();
  RegionWriter writer;
  std::vector<Span> spans;
  size_t ia = 0, ib = 0;
  size_t ea = a.empty() ? 0 : BandEnd(a, 0);
  size_t eb = b.empty() ? 0 : BandEnd(b, 0);
  int y = INT_MIN;
  while (ia < a.size() || ib < b.size()) {
    const int a_top = ia < a.size() ? a[ia].y1 : INT_MAX;
    const int b_top = ib < b.size() ? b[ib].y1 : INT_MAX;
    y = std::max(y, std::min(a_top, b_top));
    const bool a_on = a_top <= y;
    const bool b_on = b_top <= y;
    const int y_next = std::min(a_on ? a[ia].y2 : a_top, b_on ? b[ib].y2 : b_top);
    const std::span<const Box> band_a = a_on ? a.subspan(ia, ea - ia) : std::span<const Box>();
    const std::span<const Box> band_b = b_on ? b.subspan(ib, eb - ib) : std::span<const Box>();
    CombineSpans(band_a, band_b, op, spans);
    writer.AddBand(y, y_next, spans);
    y = y_next;
    if (a_on && a[ia].y2 == y) {
      ia = ea;
      if (ia < a.size()) ea = BandEnd(a, ia);
    }
    if (b_on && b[ib].y2 == y) {
      ib = eb;
      if (ib < b.size()) eb = BandEnd(b, ib);
    }
  }
  return writer.Finish();
}

// Leftmost pixel column of one row of a corner ellipse (doubled units: the
// ellipse's centre column cx2, its width w and height h, the row's vertical
// distance dy2 from the centre, |dy2| < h). A column's centre X2 = 2x + 1
// lies inside when (cx2 - X2)^2 h^2 + dy2^2 w^2 <= w^2 h^2.
int EllipseLeftColumn(long long cx2, long long w, long long h, long long dy2) {
  const __int128 limit = __int128(w) * w * h * h - __int128(dy2) * dy2 * w * w;
  auto inside = [&](long long x) {
    const __int128 d = cx2 - (2 * x + 1);
    return d <= 0 || d * d * h * h <= limit;
  };
  const double reach =
      double(w) * std::sqrt(std::max(0.0, 1.0 - double(dy2) * double(dy2) / (double(h) * h)));
  long long x = (long long)std::ceil((double(cx2) - reach - 1.0) / 2.0);
  while (!inside(x)) ++x;
  while (inside(x - 1)) --x;
  return int(std::clamp<long long>(x, -kCoordLimit, kCoordLimit));
}

// Orders boxes by y1, then x1. Rectangles of one frame have tops within a
// few thousand rows, so a counting sort by top does most of the work and
// only the few boxes that share a top are compared.
void SortByTopThenLeft(std::vector<Box>& boxes) {
  auto by_left = [](const Box& a, const Box& b) { return a.x1 < b.x1; };
  int y_min = INT_MAX, y_max = INT_MIN;
  for (const Box& b : boxes) {
    y_min = std::min(y_min, b.y1);
    y_max = std::max(y_max, b.y1);
  }
  const long long range = (long long)y_max - y_min + 1;
  if (range > 4 * (long long)boxes.size() + 4096) {
    std::sort(boxes.begin(), boxes.end(),
              [](const Box& a, const Box& b) { return a.y1 != b.y1 ? a.y1 < b.y1 : a.x1 < b.x1; });
    return;
  }
  std::vector<int> start(size_t(range) + 1, 0);
  for (const Box& b : boxes) ++start[size_t(b.y1 - y_min) + 1];
  for (size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
  std::vector<Box> sorted(boxes.size());
  std::vector<int> fill(start.begin(), start.end() - 1);
  for (const Box& b : boxes) sorted[size_t(fill[size_t(b.y1 - y_min)]++)] = b;
  for (size_t i = 0; i + 1 < start.size(); ++i) {
    if (start[i + 1] - start[i] > 1)
      std::sort(sorted.begin() + start[i], sorted.begin() + start[i + 1], by_left);
  }
  boxes.swap(sorted);
}

// Many rectangles over a bounded area, as the effects build them for one
// frame: paint them into a bit mask and read the runs back row by row. This
// costs the rectangles' area in words plus one pass over the mask, with none
// of the sorting and merging of the general scan. False (nothing done) when
// the rectangles are few or spread over too large an area for a mask.
bool FromRectsByMask(const std::vector<Box>& boxes, Region& out) {
  constexpr size_t kMinRects = 32;
  constexpr long long kMaxMaskPixels = 1LL << 24;
  if (boxes.size() < kMinRects) return false;
  Box e{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  for (const Box& b : boxes) {
    e = Box{std::min(e.x1, b.x1), std::min(e.y1, b.y1), std::max(e.x2, b.x2), std::max(e.y2, b.y2)};
  }
  const long long width = (long long)e.x2 - e.x1, height = (long long)e.y2 - e.y1;
  if (width * height > kMaxMaskPixels) return false;
  const size_t words = size_t((width + 63) / 64);
  // The mask is reused from call to call: effects build a region every frame.
  thread_local std::vector<uint64_t> mask;
  mask.assign(words * size_t(height), 0);
  for (const Box& b : boxes) {
    const int x1 = b.x1 - e.x1, x2 = b.x2 - e.x1;  // [x1, x2) within the mask
    const size_t w1 = size_t(x1 / 64), w2 = size_t((x2 - 1) / 64);
    const uint64_t first = ~0ULL << (x1 % 64);
    const uint64_t last = ~0ULL >> (63 - (x2 - 1) % 64);
    // Without a branch on whether the run fits one word: for small boxes it
    // would be mispredicted half the time.
    const uint64_t m1 = w1 == w2 ? first & last : first;
    const uint64_t m2 = w1 == w2 ? first & last : last;
    for (int y = b.y1 - e.y1; y < b.y2 - e.y1; ++y) {
      uint64_t* row = &mask[size_t(y) * words];
      row[w1] |= m1;
      for (size_t k = w1 + 1; k < w2; ++k) row[k] = ~0ULL;
      row[w2] |= m2;
    }
  }
  RegionWriter writer;
  writer.Reserve(boxes.size());
  std::vector<Span> spans;
  for (int y = 0; y < height; ++y) {
    const uint64_t* row = &mask[size_t(y) * words];
    spans.clear();
    bool in = false;
    int start = 0;
    for (size_t k = 0; k < words; ++k) {
      const uint64_t w = row[k];
      if (w == (in ? ~0ULL : 0ULL)) continue;  // no edge in this word
      const int base = int(k * 64) + e.x1;
      int pos = 0;
      for (;;) {
        const uint64_t look = (in ? ~w : w) & (~0ULL << pos);
        if (!look) break;
        pos = __builtin_ctzll(look);
        if (in) {
          spans.push_back(Span{start, base + pos});
        } else {
          start = base + pos;
        }
        in = !in;
      }
    }
    if (in) spans.push_back(Span{start, e.x2});
    writer.AddBand(e.y1 + y, e.y1 + y + 1, spans);
  }
  out = writer.Finish();
  return true;
}

}  // namespace

std::span<const Box> Region::boxes() const {
  if (count_ == 0) return {};
  if (count_ == 1) return std::span<const Box>(&extents_, 1);
  return boxes_;
}

RegionKind Region::kind() const {
  return count_ == 0 ? RegionKind::kNull : count_ == 1 ? RegionKind::kSimple : RegionKind::kComplex;
}

Region Region::FromRect(int left, int top, int right, int bottom) {
  left = ClampCoord(left);
  top = ClampCoord(top);
  right = ClampCoord(right);
  bottom = ClampCoord(bottom);
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  Region r;
  if (left == right || top == bottom) return r;
  r.extents_ = Box{left, top, right, bottom};
  r.count_ = 1;
  return r;
}

Region Region::FromRects(std::span<const Rect> rects) {
  thread_local std::vector<Box> boxes;
  boxes.clear();
  boxes.reserve(rects.size());
  for (const Rect& rc : rects) {
    const Box b{ClampCoord(rc.left), ClampCoord(rc.top), ClampCoord(rc.right), ClampCoord(rc.bottom)};
    if (b.x1 < b.x2 && b.y1 < b.y2) boxes.push_back(b);
  }
  if (boxes.size() <= 1) {
    Region r;
    if (!boxes.empty()) {
      r.extents_ = boxes.front();
      r.count_ = 1;
    }
    return r;
  }
  if (Region mask; FromRectsByMask(boxes, mask)) return mask;
  SortByTopThenLeft(boxes);

  // One scan down the rectangles' top and bottom edges. `active` holds the
  // rectangles crossing the current band, sorted by x1. Each band takes one
  // pass: the rectangles that ended are dropped, those that start are merged
  // in, and the x-intervals are merged into the band's spans on the way.
  RegionWriter writer;
  std::vector<Box> active, merged;
  std::vector<Span> spans;
  active.reserve(256);
  merged.reserve(256);
  size_t next = 0;
  int y = boxes.front().y1;
  for (;;) {
    size_t enter_end = next;
    while (enter_end < boxes.size() && boxes[enter_end].y1 == y) ++enter_end;
    int y_next = enter_end < boxes.size() ? boxes[enter_end].y1 : INT_MAX;
    merged.clear();
    spans.clear();
    size_t i = 0, j = next;
    const size_t na = active.size();
    while (i < na || j < enter_end) {
      Box b;
      if (j == enter_end || (i < na && active[i].x1 <= boxes[j].x1)) {
        b = active[i++];
        if (b.y2 <= y) continue;
      } else {
        b = boxes[j++];
      }
      merged.push_back(b);
      y_next = std::min(y_next, b.y2);
      if (!spans.empty() && b.x1 <= spans.back().x2) {
        spans.back().x2 = std::max(spans.back().x2, b.x2);
      } else {
        spans.push_back(Span{b.x1, b.x2});
      }
    }
    next = enter_end;
    active.swap(merged);
    if (active.empty()) {
      if (next >= boxes.size()) break;
      y = boxes[next].y1;
      continue;
    }
    writer.AddBand(y, y_next, spans);
    y = y_next;
  }
  return writer.Finish();
}

Region Region::RoundRect(int left, int top, int right, int bottom, int ellipse_width, int ellipse_height) {
  left = ClampCoord(left);
  top = ClampCoord(top);
  right = ClampCoord(right);
  bottom = ClampCoord(bottom);
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (left == right || top == bottom) return Region();
  const long long w = std::min<long long>(std::llabs(ellipse_width), right - left);
  const long long h = std::min<long long>(std::llabs(ellipse_height), bottom - top);
  if (w == 0 || h == 0) return FromRect(left, top, right, bottom);

  // Doubled coordinates: the corner ellipses' centres and each row's centre.
  const long long cx2_left = 2LL * left + w;
  const long long cy2_top = 2LL * top + h;
  const long long cy2_bottom = 2LL * bottom - h;
  RegionWriter writer;
  const int y_begin = std::max(top, -kRasterRowLimit);
  const int y_end = std::min(bottom, kRasterRowLimit);
  for (int y = y_begin; y < y_end; ++y) {
    const long long y2 = 2LL * y + 1;
    Span s{left, right};
    long long dy2 = 0;
    if (y2 < cy2_top) dy2 = cy2_top - y2;
    if (y2 > cy2_bottom) dy2 = y2 - cy2_bottom;
    if (dy2 != 0) {
      const int l = EllipseLeftColumn(cx2_left, w, h, dy2);
      s.x1 = std::max(left, l);
      // The right corner mirrors the left about the middle line: column x
      // maps to left + right - 1 - x, so the span ends at left + right - l.
      s.x2 = std::min(right, left + right - l);
    }
    if (s.x1 < s.x2) writer.AddBand(y, y + 1, std::span<const Span>(&s, 1));
  }
  return writer.Finish();
}

Region Region::Ellipse(int left, int top, int right, int bottom) {
  const long long w = std::llabs((long long)ClampCoord(right) - ClampCoord(left));
  const long long h = std::llabs((long long)ClampCoord(bottom) - ClampCoord(top));
  return RoundRect(left, top, right, bottom, int(w), int(h));
}

Region Region::Polygon(std::span<const Point> points, FillMode mode) {
  RegionWriter writer;
  ScanPolygon(points, mode, -kRasterRowLimit, kRasterRowLimit,
              [&](int y, std::span<const Span> spans) { writer.AddBand(y, y + 1, spans); });
  return writer.Finish();
}

bool Region::Contains(int x, int y) const {
  if (count_ == 0 || x < extents_.x1 || x >= extents_.x2 || y < extents_.y1 || y >= extents_.y2) return false;
  const std::span<const Box> all = boxes();
  auto it = std::partition_point(all.begin(), all.end(), [&](const Box& b) { return b.y2 <= y; });
  for (; it != all.end() && it->y1 <= y; ++it) {
    if (x >= it->x1 && x < it->x2) return true;
  }
  return false;
}

long long Region::Area() const {
  long long area = 0;
  for (const Box& b : boxes()) area += (long long)(b.x2 - b.x1) * (b.y2 - b.y1);
  return area;
}

Overlap Region::ContainsRect(const Rect& r) const {
  if (r.empty() || count_ == 0) return Overlap::kOut;
  long long covered = 0;
  ForEachBoxIn(r, [&](const Box& b) { covered += (long long)(b.x2 - b.x1) * (b.y2 - b.y1); });
  if (covered == 0) return Overlap::kOut;
  return covered == (long long)r.width() * r.height() ? Overlap::kIn : Overlap::kPart;
}

void Region::Translate(int dx, int dy) {
  if (count_ == 0) return;
  bool clamped = false;
  auto move = [&](int v, int d) {
    const long long m = (long long)v + d;
    const long long c = std::clamp<long long>(m, -kCoordLimit, kCoordLimit);
    clamped |= c != m;
    return int(c);
  };
  auto shift = [&](Box& b) { b = Box{move(b.x1, dx), move(b.y1, dy), move(b.x2, dx), move(b.y2, dy)}; };
  shift(extents_);
  for (Box& b : boxes_) shift(b);
  if (clamped) {
    // Boxes squeezed against the limit may now be empty or touch: rebuild.
    std::vector<Rect> rects;
    for (const Box& b : boxes()) rects.push_back(Rect{b.x1, b.y1, b.x2, b.y2});
    *this = FromRects(rects);
  }
  LUMIVANE_REGION_CHECK(*this);
}

Region Region::Union(const Region& other) const {
  if (other.empty()) return *this;
  if (empty()) return other;
  return Combine(*this, other, [](bool a, bool b) { return a || b; });
}

Region Region::Intersect(const Region& other) const {
  if (empty() || other.empty()) return Region();
  return Combine(*this, other, [](bool a, bool b) { return a && b; });
}

Region Region::Subtract(const Region& other) const {
  if (empty() || other.empty()) return *this;
  return Combine(*this, other, [](bool a, bool b) { return a && !b; });
}

Region Region::Xor(const Region& other) const {
  if (other.empty()) return *this;
  if (empty()) return other;
  return Combine(*this, other, [](bool a, bool b) { return a != b; });
}

bool operator==(const Region& a, const Region& b) {
  const auto ba = a.boxes();
  const auto bb = b.boxes();
  return std::equal(ba.begin(), ba.end(), bb.begin(), bb.end());
}

bool Region::SelfCheck() const {
  const std::span<const Box> all = boxes();
  if (count_ == 0) return boxes_.empty() && extents_ == Box{};
  if (count_ == 1 && !boxes_.empty()) return false;
  if (count_ > 1 && boxes_.size() != size_t(count_)) return false;
  Box e{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  size_t prev_band = size_t(-1);
  for (size_t i = 0; i < all.size();) {
    const size_t end = BandEnd(all, i);
    for (size_t k = i; k < end; ++k) {
      const Box& b = all[k];
      if (b.x1 >= b.x2 || b.y1 >= b.y2) return false;
      if (b.y2 != all[i].y2) return false;
      if (k > i && all[k - 1].x2 >= b.x1) return false;
      e = Box{std::min(e.x1, b.x1), std::min(e.y1, b.y1), std::max(e.x2, b.x2), std::max(e.y2, b.y2)};
    }
    if (prev_band != size_t(-1)) {
      const Box& p = all[prev_band];
      if (p.y2 > all[i].y1) return false;
      if (p.y2 == all[i].y1 && i - prev_band == end - i) {
        bool same = true;
        for (size_t k = 0; k < end - i && same; ++k) {
          same = all[prev_band + k].x1 == all[i + k].x1 && all[prev_band + k].x2 == all[i + k].x2;
        }
        if (same) return false;  // should have been merged
      }
    }
    prev_band = i;
    i = end;
  }
  return e == extents_;
}

RegionKind CombineRgn(Region& dest, const Region& src1, const Region& src2, CombineMode mode) {
  switch (mode) {
    case CombineMode::kAnd:
      dest = src1.Intersect(src2);
      break;
    case CombineMode::kOr:
      dest = src1.Union(src2);
      break;
    case CombineMode::kXor:
      dest = src1.Xor(src2);
      break;
    case CombineMode::kDiff:
      dest = src1.Subtract(src2);
      break;
    case CombineMode::kCopy:
      dest = src1;
      break;
    default:
      return RegionKind::kError;
  }
  return dest.kind();
}

}  // namespace lumivane::platform::raster
