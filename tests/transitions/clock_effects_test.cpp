// The clock sweeps: the pie slices of the blades, where the blades have
// passed at a step, the two phases through black, the word and the
// darkening of the expanding word sweep.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "effect_fixture.h"
#include "transitions/fan_region.h"

namespace lumivane::transitions {
namespace {

using platform::raster::PixelFromColor;
using namespace testing;
using T = TIETransitionType;
using Points = std::vector<Point>;

constexpr long double kPi = std::numbers::pi_v<long double>;

TEST(FanRegionTest, PointsOnTheCircle) {
  struct Case {
    int cx, cy, radius;
    long double start, end;
    int count;
    bool forward;
    Points points;
  };
  const Case cases[] = {
      // From twelve o'clock clockwise: the second point a quarter on, at three.
      {10, 10, 10, -kPi / 2, kPi / 2, 2, true, {{10, 10}, {10, 0}, {20, 10}}},
      // Backward: the same slice reflected through the centre.
      {10, 10, 10, -kPi / 2, kPi / 2, 2, false, {{10, 10}, {10, 20}, {0, 10}}},
      // A whole turn in four steps stops one step short of the end.
      {0, 0, 10, -kPi / 2, 3 * kPi / 2, 4, true, {{0, 0}, {0, -10}, {10, 0}, {0, 10}, {-10, 0}}},
      // Decreasing angles turn counter-clockwise.
      {0, 0, 10, -kPi / 2, -3 * kPi / 2, 2, true, {{0, 0}, {0, -10}, {-10, 0}}},
      // At least one point on the circle.
      {5, 5, 10, -kPi / 2, 0, 0, true, {{5, 5}, {5, -5}}},
      {5, 5, 10, -kPi / 2, 0, -3, true, {{5, 5}, {5, -5}}},
      // Offsets are rounded: 7 * cos(pi / 4) = 4.95.
      {0, 0, 7, -kPi / 4, kPi, 1, true, {{0, 0}, {5, -5}}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FanPoints(c.cx, c.cy, c.radius, c.start, c.end, c.count, c.forward), c.points)
        << c.count << " points from " << double(c.start) << " to " << double(c.end);
}

TEST(FanRegionTest, TheSliceLacksItsLastAngleStep) {
  const Region three_quarters = CreateFanRegion(0, 0, 10, -kPi / 2, 3 * kPi / 2, 4, true);
  EXPECT_TRUE(three_quarters.Contains(3, -4));  // top right
  EXPECT_TRUE(three_quarters.Contains(3, 3));   // bottom right
  EXPECT_TRUE(three_quarters.Contains(-4, 3));  // bottom left
  EXPECT_FALSE(three_quarters.Contains(-4, -4));
  // One point on the circle and the centre enclose nothing.
  EXPECT_TRUE(CreateFanRegion(20, 20, 30, -kPi / 2, kPi, 1, true).empty());
  EXPECT_TRUE(CreateFanRegion(20, 20, 30, -kPi / 2, kPi, 0, false).empty());
}

// Pictures of 81 x 61: the blades turn about (40, 30) with radius 50.
constexpr int kW = 81, kH = 61, kCX = 40, kCY = 30;
const Rect kWordRect{12, 9, 69, 52};  // the middle 70 %

// The angle of a pixel's centre from the sweep centre, in degrees clockwise
// from twelve o'clock, and its distance.
double ClockAngle(int x, int y) {
  const double a = std::atan2(x + 0.5 - kCX, -(y + 0.5 - kCY)) * 180 / std::numbers::pi;
  return a < 0 ? a + 360 : a;
}
double Distance(int x, int y) { return std::hypot(x + 0.5 - kCX, y + 0.5 - kCY); }

char Kind(uint32_t p, int x, int y) {
  if (p == PixelFromColor(0)) return 'K';
  const Origin o = Decode(p);
  if (o.picture == '?' || o.x != x || o.y != y) return '?';
  return o.picture;
}

struct Arc {
  double from, to;  // degrees clockwise from twelve o'clock, from <= to
};

// Where the word shows: nowhere, where the blades have passed (first half of
// a word sweep: the black sheet carries it), or everywhere (second half).
enum class Word { kNone, kInBlades, kEverywhere };

struct SweepCase {
  T type;
  bool alternative;
  int step;
  std::vector<Arc> blades;
  char inside, outside;
  Word word = Word::kNone;
};

// Checks every pixel far enough from the centre, the frame's edge and the
// blades' edges to lie clearly on one side of them.
void ExpectSweep(const SweepCase& c, const QString& word_text) {
  const std::string what = std::to_string(int(c.type)) + " alternative " + std::to_string(c.alternative) +
                           " at " + std::to_string(c.step);
  EffectRig rig(c.type, CodedSource(kW, kH), CodedTarget(kW, kH), c.alternative);
  rig.engine.Params().WordTransWord = word_text;
  rig.Frame(0);
  const Bitmap frame = rig.Frame(c.step);
  std::optional<Region> word;
  if (c.word != Word::kNone) {
    word = rig.engine.CreateRegionFromLetter(kWordRect, c.step, 0, 1024, true, true);
    ASSERT_TRUE(word && word->Area() > 100) << what;
  }
  int inside = 0, outside = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const double d = Distance(x, y), a = ClockAngle(x, y);
      if (d < 4 || d > 46) continue;
      const double margin = std::asin(1.5 / d) * 180 / std::numbers::pi;
      bool near_edge = false, in_blades = false;
      for (const Arc& arc : c.blades) {
        for (double edge : {arc.from, arc.to}) {
          const double gap = std::fabs(std::remainder(a - edge, 360.0));
          near_edge = near_edge || gap < margin;
        }
        in_blades = in_blades || (a >= arc.from && a <= arc.to);
      }
      if (near_edge) continue;
      const bool in_word = word && word->Contains(x, y) &&
                           (c.word == Word::kEverywhere || (c.word == Word::kInBlades && in_blades));
      const char expected = in_word ? 'T' : in_blades ? c.inside : c.outside;
      ASSERT_EQ(Kind(frame.Pixel(x, y), x, y), expected) << what << " at " << x << "," << y;
      ++(in_blades ? inside : outside);
    }
  // Not a vacuous check: both sides were seen when both exist.
  if (!c.blades.empty()) {
    EXPECT_GT(inside, 50) << what;
  }
  EXPECT_GT(outside, 50) << what;
}

TEST(ClockSweepTest, WhereTheBladesHavePassed) {
  // The half sweep turns by 360 * V / 1024 degrees in V div 10 steps, the
  // others by 180 * V / 1024 in V div 20 steps, and each blade stops one
  // step short. V is the step, or in a two-phase sweep 2 * step (first
  // half) and 2 * step - 1024 (second half).
  const SweepCase cases[] = {
      // V 256: a quarter turn in 25 steps of 3.6 degrees.
      {T::iettSweepClockwise, false, 256, {{0, 86.4}}, 'T', 'S'},
      {T::iettSweepCounterClockwise, false, 256, {{273.6, 360}}, 'T', 'S'},
      // V 768: three quarters in 76 steps.
      {T::iettSweepClockwise, false, 768, {{0, 266.45}}, 'T', 'S'},
      // Two blades, from twelve and from six o'clock.
      {T::iettFullSweepClockwise, false, 512, {{0, 86.4}, {180, 266.4}}, 'T', 'S'},
      // Two blades opening from twelve o'clock both ways.
      {T::iettExpandingSweepClockwise, false, 512, {{0, 86.4}, {273.6, 360}}, 'T', 'S'},
      // Below one step nothing is swept.
      {T::iettSweepCounterClockwise, false, 9, {}, 'T', 'S'},
      {T::iettExpandingSweepClockwise, false, 19, {}, 'T', 'S'},
      // The alternative style: black in the first half, the target over
      // black in the second, the expanding blades then from six o'clock
      // (V 256: 45 degrees in 12 steps).
      {T::iettSweepClockwise, true, 128, {{0, 86.4}}, 'K', 'S'},
      {T::iettSweepCounterClockwise, true, 640, {{273.6, 360}}, 'T', 'K'},
      {T::iettFullSweepClockwise, true, 640, {{0, 41.25}, {180, 221.25}}, 'T', 'K'},
      {T::iettExpandingSweepClockwise, true, 128, {{0, 41.25}, {318.75, 360}}, 'K', 'S'},
      {T::iettExpandingSweepClockwise, true, 640, {{138.75, 221.25}}, 'T', 'K'},
      {T::iettSweepClockwise, true, 4, {}, 'K', 'S'},
      {T::iettFullSweepClockwise, true, 521, {}, 'T', 'K'},
      // The word sweeps always go through black; the alternative style turns
      // the half and full ones the other way, not the expanding one.
      {T::iettWordHalfSweep, false, 128, {{0, 86.4}}, 'K', 'S'},
      {T::iettWordHalfSweep, true, 128, {{273.6, 360}}, 'K', 'S'},
      {T::iettWordFullSweep, false, 640, {{0, 41.25}, {180, 221.25}}, 'T', 'K'},
      {T::iettWordFullSweep, true, 640, {{138.75, 180}, {318.75, 360}}, 'T', 'K'},
      {T::iettWordFullExpandingSweep, false, 128, {{0, 41.25}, {318.75, 360}}, 'K', 'S'},
      {T::iettWordFullExpandingSweep, true, 640, {{138.75, 221.25}}, 'T', 'K'},
  };
  // A blank has no pixels, so the word sweeps show no word.
  for (const SweepCase& c : cases) ExpectSweep(c, QStringLiteral(" "));
}

TEST(ClockSweepTest, TheWordShowsTheTarget) {
  const SweepCase cases[] = {
      // First half: the blades (V 600: 207.4 degrees) paint black with the
      // word cut out of the target.
      {T::iettWordHalfSweep, false, 300, {{0, 207.4}}, 'K', 'S', Word::kInBlades},
      // Second half: the word shows from the start, the blades (V 176) bring
      // in the rest.
      {T::iettWordHalfSweep, false, 600, {{0, 58.2}}, 'T', 'K', Word::kEverywhere},
      {T::iettWordFullExpandingSweep, false, 600, {{152.9, 207.1}}, 'T', 'K', Word::kEverywhere},
      {T::iettWordFullSweep, false, 300, {{0, 101.95}, {180, 281.95}}, 'K', 'S', Word::kInBlades},
      // At the turn the frame is black: the word comes only after it.
      {T::iettWordHalfSweep, false, 512, {}, 'T', 'K', Word::kNone},
  };
  for (const SweepCase& c : cases) ExpectSweep(c, QStringLiteral("A"));
}

TEST(ClockSweepTest, TheLastAngleStepStaysUncovered) {
  struct Case {
    T type;
    bool alternative;
    std::vector<int> steps;
    int x, y;
    char expected;
  };
  // Just left of twelve o'clock, the blade's last edge runs from (40, 30)
  // to (37, -20): at row 2 it passes x = 38.35.
  const Case cases[] = {
      {T::iettSweepClockwise, false, {0, 1024}, 39, 2, 'S'},
      {T::iettSweepClockwise, false, {0, 1024}, 38, 2, 'S'},
      {T::iettSweepClockwise, false, {0, 1024}, 37, 2, 'T'},
      {T::iettSweepClockwise, false, {0, 1024}, 40, 2, 'T'},
      // The full sweep's first blade stops just before six o'clock (edge to
      // (43, 80)), the second just before twelve.
      {T::iettFullSweepClockwise, false, {0, 1024}, 40, 58, 'S'},
      {T::iettFullSweepClockwise, false, {0, 1024}, 41, 58, 'S'},
      {T::iettFullSweepClockwise, false, {0, 1024}, 42, 58, 'T'},
      {T::iettFullSweepClockwise, false, {0, 1024}, 39, 58, 'T'},
      {T::iettFullSweepClockwise, false, {0, 1024}, 39, 2, 'S'},
      {T::iettFullSweepClockwise, false, {0, 1024}, 40, 2, 'T'},
      // Two phases: step 511 sweeps with V 1022 and leaves a wedge of the
      // source; step 512 clears to black, and V 0 and 2 add nothing.
      {T::iettSweepClockwise, true, {0, 511}, 39, 2, 'S'},
      {T::iettSweepClockwise, true, {0, 511}, 40, 2, 'K'},
      {T::iettSweepClockwise, true, {0, 511, 512}, 39, 2, 'K'},
      {T::iettSweepClockwise, true, {0, 511, 513}, 39, 2, 'K'},
  };
  for (const Case& c : cases) {
    EffectRig rig(c.type, CodedSource(kW, kH), CodedTarget(kW, kH), c.alternative);
    const Bitmap& frame = rig.Walk(c.steps);
    EXPECT_EQ(Kind(frame.Pixel(c.x, c.y), c.x, c.y), c.expected)
        << int(c.type) << " alternative " << c.alternative << " after step " << c.steps.back() << " at "
        << c.x << "," << c.y;
  }
  // Every frame of the second half starts from black.
  EffectRig rig(T::iettSweepClockwise, CodedSource(kW, kH), CodedTarget(kW, kH), true);
  const Bitmap& frame = rig.Walk({0, 200, 400, 511, 512});
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) ASSERT_EQ(Kind(frame.Pixel(x, y), x, y), 'K') << x << "," << y;
}

TEST(ClockSweepTest, TheBladesReachTheCorners) {
  // On 21 x 21 the radius is Ceil(Hypot(10, 10)) = 15: the corner pixels
  // lie up to 14.9 from the centre (10, 10).
  const T types[] = {T::iettSweepClockwise, T::iettSweepCounterClockwise, T::iettFullSweepClockwise,
                     T::iettExpandingSweepClockwise};
  const Point corners[] = {{0, 0}, {20, 0}, {0, 20}, {20, 19}, {19, 20}};
  for (T type : types) {
    EffectRig rig(type, CodedSource(21, 21), CodedTarget(21, 21));
    const Bitmap& frame = rig.Walk({0, 1024});
    for (Point p : corners)
      EXPECT_EQ(Kind(frame.Pixel(p.x, p.y), p.x, p.y), 'T') << int(type) << " at " << p.x << "," << p.y;
  }
}

TEST(ClockSweepTest, ExpandingWordSweepDarkensTheSourceWithTheAlternativeStyle) {
  struct Case {
    bool alternative;
    std::vector<int> steps;
    int level;  // of the grey source at six o'clock, which no blade reaches
  };
  const Case cases[] = {
      {false, {0, 100, 200, 300}, 128},
      // Alpha step div 10 over the source restored each frame, not over the
      // frame before: 128 * (255 - 30) / 255 = 112.9.
      {true, {0, 100, 200, 300}, 113},
      {true, {0, 100}, 123},
      {true, {0, 100, 200, 300, 400, 500, 512}, 0},  // the black of the second half
  };
  for (const Case& c : cases) {
    EffectRig rig(T::iettWordFullExpandingSweep, Plain(kW, kH, 0x808080), CodedTarget(kW, kH), c.alternative);
    const Bitmap& frame = rig.Walk(c.steps);
    EXPECT_EQ(frame.Pixel(40, 55), PixelFromColor(TColor(c.level * 0x010101)))
        << "alternative " << c.alternative << " after step " << c.steps.back();
  }
}

}  // namespace
}  // namespace lumivane::transitions
