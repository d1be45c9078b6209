/*
 * Tests the helpers that transition effects draw with: a growable rectangle list that becomes a
 * region, copying through a region, filling around a kept rectangle, rotating polygon points,
 * mirrored stretch drawing, a random order kept in the effect state, progress scaling of a size,
 * dividing lines and darkening. Each test builds its own pictures and canvas, so nothing carries
 * from one test to the next. Most frames start filled with a mark value, so a pixel still holding
 * it afterwards was not drawn. Coded pictures serve as sources to compare against pixel by pixel.
 */
#include "transitions/toolkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <numbers>
#include <stdexcept>

#include "platform/raster/coded_picture.h"
#include "platform/raster/ie_exception.h"

namespace lumivane::transitions {
namespace {

using platform::raster::EIEException;
using platform::raster::PixelFromColor;

// Fill value for frames; any pixel still equal to it after a call was left alone by that call.
constexpr uint32_t kMark = platform::raster::testing::kUntouched;

Bitmap Coded(int w, int h) { return platform::raster::testing::CodedPicture(w, h); }
Bitmap Filled(int w, int h, uint32_t p) { return platform::raster::testing::Filled(w, h, p); }

// With no rectangles the bounds hold INT_MAX and -INT_MAX, so the first AddRect's minimum and
// maximum replace them whole. Clear gives the storage back (capacity 0) and again yields no region
// at all, not an empty one.
TEST(ComplexRegionTest, ClearedListHasInvertedMaximalBoundsAndNoRegion) {
  TComplexRegion list;
  EXPECT_EQ(list.Bounds(), (Rect{INT_MAX, INT_MAX, -INT_MAX, -INT_MAX}));
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Capacity(), 0);
  EXPECT_FALSE(list.CreateRegion().has_value());
  list.AddRect(0, 0, 4, 4);
  list.Clear();
  EXPECT_FALSE(list.CreateRegion().has_value());
  EXPECT_EQ(list.Capacity(), 0);
}

// Storage grows in blocks of 500: the first add allocates 500 and the 501st raises it to 1000,
// keeping every earlier rectangle in place. The bounds are the smallest left and top and the
// largest right and bottom: left -5 from the last rectangle, top 1 from i = 1, right 501 from i =
// 499 (499 + 2), bottom 700.
TEST(ComplexRegionTest, GrowsFiveHundredAtATimeAndKeepsEveryRectangle) {
  TComplexRegion list;
  list.AddRect(1, 2, 3, 4);
  EXPECT_EQ(list.Capacity(), 500);
  for (int i = 1; i < 500; ++i) list.AddRect(i, i, i + 2, i + 3);
  EXPECT_EQ(list.Capacity(), 500);
  list.AddRect(-5, 600, 9, 700);  // the 501st
  EXPECT_EQ(list.Capacity(), 1000);
  ASSERT_EQ(list.Count(), 501);
  EXPECT_EQ(list.Rects()[0], (Rect{1, 2, 3, 4}));
  for (int i = 1; i < 500; ++i) ASSERT_EQ(list.Rects()[size_t(i)], (Rect{i, i, i + 2, i + 3}));
  EXPECT_EQ(list.Rects()[500], (Rect{-5, 600, 9, 700}));
  EXPECT_EQ(list.Bounds(), (Rect{-5, 1, 501, 700}));
}

// Bounds and storage keep an inverted rectangle exactly as given, because min and max against the
// inverted starting bounds simply take its values. A list holding only it still counts as
// non-empty, so CreateRegion returns a region, but that region covers no pixels. Added to proper
// rectangles, it changes nothing in their union.
TEST(ComplexRegionTest, InvertedRectangleIsStoredAsGivenButAddsNoPixels) {
  TComplexRegion list;
  list.AddRect(10, 20, 5, 7);
  EXPECT_EQ(list.Rects()[0], (Rect{10, 20, 5, 7}));
  EXPECT_EQ(list.Bounds(), (Rect{10, 20, 5, 7}));
  const std::optional<Region> only_inverted = list.CreateRegion();
  ASSERT_TRUE(only_inverted.has_value());  // a region, but an empty one
  EXPECT_TRUE(only_inverted->empty());
  list.AddRect(0, 0, 3, 3);
  list.AddRect(2, 1, 6, 2);
  const Region r = *list.CreateRegion();
  EXPECT_EQ(r, Region::FromRect(0, 0, 3, 3).Union(Region::FromRect(2, 1, 6, 2)));
}

// The region becomes the clip for copying the target, and the clip is cleared afterwards whatever
// was selected before. With a null region the call draws nothing and leaves the caller's clip in
// place.
TEST(CopyThroughRegionTest, PaintsOnlyTheRegionAndAlwaysRemovesTheClip) {
  const Bitmap target = Coded(12, 10);
  Bitmap frame = Filled(12, 10, kMark);
  Canvas canvas(frame);
  const Region earlier = Region::FromRect(0, 0, 2, 2);
  canvas.SelectClipRgn(&earlier);  // a clip selected before is gone afterwards too
  const Region region = Region::Ellipse(1, 1, 11, 9);
  CopyThroughRegion(canvas, 12, 10, &region, target);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 12; ++x)
      EXPECT_EQ(frame.Pixel(x, y), region.Contains(x, y) ? target.Pixel(x, y) : kMark);
  // Cleared to no clip, not restored to the earlier one.
  EXPECT_EQ(canvas.clip(), nullptr);
  // No region: nothing drawn, and the clip stays as it was.
  canvas.SelectClipRgn(&earlier);
  Bitmap untouched = frame;
  CopyThroughRegion(canvas, 12, 10, nullptr, Filled(12, 10, 0xFF000000));
  EXPECT_EQ(canvas.clip()->extents(), earlier.extents());
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 12; ++x) ASSERT_EQ(frame.Pixel(x, y), untouched.Pixel(x, y));
}

// The width and height arguments limit the copy even when the region covers the whole frame:
// column 5 and row 3 keep the mark.
TEST(CopyThroughRegionTest, CopiesOnlyWidthByHeight) {
  const Bitmap target = Coded(8, 8);
  Bitmap frame = Filled(8, 8, kMark);
  Canvas canvas(frame);
  const Region all = Region::FromRect(0, 0, 8, 8);
  CopyThroughRegion(canvas, 5, 3, &all, target);
  EXPECT_EQ(frame.Pixel(4, 2), target.Pixel(4, 2));
  EXPECT_EQ(frame.Pixel(5, 2), kMark);
  EXPECT_EQ(frame.Pixel(4, 3), kMark);
}

// The brush colour fills every pixel of the frame rectangle outside the kept one. An empty or
// inverted kept rectangle protects nothing, so the whole frame is filled, and a kept rectangle
// reaching past the frame protects only its part inside.
TEST(FillAroundTest, FillsTheFrameButTheKeptRectangle) {
  // Inside, touching the edges, reaching past them, empty, and inverted.
  const Rect cases[] = {{2, 1, 5, 4}, {0, 0, 7, 3}, {-3, 2, 4, 9}, {3, 3, 3, 5}, {5, 4, 2, 1}};
  for (const Rect& kept : cases) {
    Bitmap frame(7, 5);
    frame.Fill(0x123456);
    Canvas canvas(frame);
    canvas.set_brush_color(0x00FF0000);
    FillAround(canvas, Rect{0, 0, 7, 5}, kept);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 7; ++x) {
        const bool in_kept =
            !kept.empty() && x >= kept.left && x < kept.right && y >= kept.top && y < kept.bottom;
        // The frame was filled with 0x123456 and reads back with full alpha, which is why the kept
        // pixels are expected as 0xFF123456.
        EXPECT_EQ(frame.Pixel(x, y), in_kept ? 0xFF123456u : PixelFromColor(0x00FF0000))
            << kept.left << "," << kept.top << " " << x << "," << y;
      }
  }
}

// With y growing downward, a quarter turn taking (10, 0) to (0, 10) is clockwise on screen; (13,
// 7) goes to (-7, 13). The centre point stays put.
TEST(RotatePolygonPointsTest, TurnsClockwiseOnScreenAndRoundsToEven) {
  std::vector<Point> pts{{10, 0}, {0, 0}, {13, 7}};
  RotatePolygonPoints(pts, 0, 0, std::numbers::pi_v<long double> / 2);
  EXPECT_EQ(pts[0], (Point{0, 10}));
  EXPECT_EQ(pts[1], (Point{0, 0}));
  EXPECT_EQ(pts[2], (Point{-7, 13}));
  // About another centre, a full turn comes back.
  std::vector<Point> back{{7, 3}, {-4, 9}};
  RotatePolygonPoints(back, 5, 5, 2 * std::numbers::pi_v<long double>);
  EXPECT_EQ(back[0], (Point{7, 3}));
  EXPECT_EQ(back[1], (Point{-4, 9}));
  // Halves go to the even neighbour: (1, 0) by 60 degrees is (0.5, 0.866).
  std::vector<Point> half{{1, 0}, {3, 0}};
  // (3, 0) by 60 degrees is (1.5, 2.598), which rounds to (2, 3).
  RotatePolygonPoints(half, 0, 0, std::numbers::pi_v<long double> / 3);
  EXPECT_EQ(half[0], (Point{0, 1}));  // 0.5 rounds to 0
  EXPECT_EQ(half[1], (Point{2, 3}));  // 1.5 rounds to 2
}

// Source and destination are both 102 columns wide here, so the mirror is one to one: frame column
// x shows source column 100 - x, and column -1 gets source column 101. The stretch mode is set to
// halftone and left that way.
TEST(StretchDrawFlippedTest, MirroredDestinationSpillsOnePixelEachSide) {
  // Dest (0, 0, 100, 50) mirrored left to right is drawn from x = 101 with
  // width -102: columns -1 to 100, the source's columns in reverse.
  const Bitmap src = Coded(102, 50);
  Bitmap frame = Filled(110, 50, kMark);
  Canvas canvas(frame);
  StretchDrawFlipped(canvas, Rect{0, 0, 100, 50}, src, Rect{0, 0, 102, 50}, true, false);
  EXPECT_EQ(canvas.stretch_mode(), platform::raster::StretchMode::kHalftone);
  for (int x = 0; x <= 100; ++x) EXPECT_EQ(frame.Pixel(x, 20), src.Pixel(100 - x, 20)) << x;
  EXPECT_EQ(frame.Pixel(101, 20), kMark);
  // Top to bottom as well: rows -1 to 50 of a 52-row source, reversed.
  const Bitmap tall = Coded(20, 52);
  Bitmap f2 = Filled(20, 60, kMark);
  Canvas c2(f2);
  StretchDrawFlipped(c2, Rect{0, 0, 20, 50}, tall, Rect{0, 0, 20, 52}, false, true);
  for (int y = 0; y <= 50; ++y) EXPECT_EQ(f2.Pixel(3, y), tall.Pixel(3, 50 - y)) << y;
  EXPECT_EQ(f2.Pixel(3, 51), kMark);
}

// The source strip from 8 to 16 is cut to 8 to 10 on a 10-wide picture, so two columns stretch
// over four: column 0 shows source column 8 and column 3 shows column 9. A strip from 12 lies
// wholly outside, and even flipped it draws nothing.
TEST(StretchDrawFlippedTest, SourceIsCutToTheBitmapFirst) {
  // The unroll's source strip can reach past the picture: only its inside
  // part is stretched over the whole destination.
  const Bitmap src = Coded(10, 4);
  Bitmap frame = Filled(10, 4, kMark);
  Canvas canvas(frame);
  StretchDrawFlipped(canvas, Rect{0, 0, 4, 4}, src, Rect{8, 0, 16, 4}, false, false);
  EXPECT_EQ(frame.Pixel(0, 1), src.Pixel(8, 1));
  EXPECT_EQ(frame.Pixel(3, 1), src.Pixel(9, 1));
  // A source entirely outside draws nothing.
  Bitmap f2 = Filled(10, 4, kMark);
  Canvas c2(f2);
  StretchDrawFlipped(c2, Rect{0, 0, 4, 4}, src, Rect{12, 0, 16, 4}, true, false);
  EXPECT_EQ(f2.Pixel(1, 1), kMark);
}

// For N, the first N + 1 entries become a permutation of 0 to N and the entries after them keep
// their values. The largest N the 30-entry array takes is 29; 30 throws, and a negative N changes
// nothing.
TEST(MakeRandomOrderTest, PermutationsAndLimits) {
  uint32_t clock = 1;
  // The clock lambda reads the variable by reference, so changing it changes what later orders are
  // built from.
  EffectState state{platform::raster::EngineRandom(0, [&] { return clock; })};
  state.RandomOrder.fill(77);
  MakeRandomOrder(state, 0);
  EXPECT_EQ(state.RandomOrder[0], 0);
  EXPECT_EQ(state.RandomOrder[1], 77);  // entries above N keep their values
  MakeRandomOrder(state, 11);
  std::array<int, 12> first{};
  std::copy_n(state.RandomOrder.begin(), 12, first.begin());
  std::array<int, 12> sorted = first;
  std::sort(sorted.begin(), sorted.end());
  for (int i = 0; i < 12; ++i) EXPECT_EQ(sorted[size_t(i)], i);
  EXPECT_EQ(state.RandomOrder[12], 77);
  // The same clock reading gives the same order; another gives another.
  MakeRandomOrder(state, 11);
  EXPECT_TRUE(std::equal(first.begin(), first.end(), state.RandomOrder.begin()));
  clock = 2;
  MakeRandomOrder(state, 11);
  EXPECT_FALSE(std::equal(first.begin(), first.end(), state.RandomOrder.begin()));
  MakeRandomOrder(state, 29);
  std::array<int, 30> all = state.RandomOrder;
  std::sort(all.begin(), all.end());
  for (int i = 0; i < 30; ++i) EXPECT_EQ(all[size_t(i)], i);
  try {
    MakeRandomOrder(state, 30);
    FAIL() << "no exception";
  } catch (const EIEException& e) {
    EXPECT_EQ(e.message(), QStringLiteral("Too large for random array"));
  }
  const std::array<int, 30> before = state.RandomOrder;
  MakeRandomOrder(state, -1);
  EXPECT_EQ(state.RandomOrder, before);
}

// Two states whose engines read the same clock produce the same order even after one engine drew a
// number in between: each state owns its engine and its own ready flag.
TEST(MakeRandomOrderTest, EnginesDoNotShareTheirState) {
  EffectState a{platform::raster::EngineRandom(0, [] { return 5u; })};
  EffectState b{platform::raster::EngineRandom(0, [] { return 5u; })};
  MakeRandomOrder(a, 9);
  b.random.Random(100);  // another engine drawing meanwhile
  a.EffectStateReady = true;
  EXPECT_FALSE(b.EffectStateReady);
  MakeRandomOrder(b, 9);
  EXPECT_EQ(a.RandomOrder, b.RandomOrder);  // b's draws did not move a's sequence
}

TEST(CalcVarsTest, ScalesTheLongerSideAndKeepsTheAspect) {
  const struct {
    int progress, w, h, x, y;
  } cases[] = {
      {512, 400, 300, 200, 150},  {512, 300, 400, 150, 200},   {1024, 400, 300, 400, 300},
      {1024, 300, 400, 300, 400}, {0, 400, 300, 0, 0},         {1, 400, 300, 0, 0},
      {3, 400, 300, 1, 1},        {512, 1920, 1080, 960, 540}, {700, 801, 333, 548, 228},
      {100, 7, 7, 1, 1},
  };
  for (const auto& c : cases) {
    const StepSize s = CalcVars(c.progress, c.w, c.h);
    EXPECT_EQ(s.X, c.x) << c.progress << " " << c.w << "x" << c.h;
    EXPECT_EQ(s.Y, c.y) << c.progress << " " << c.w << "x" << c.h;
    EXPECT_EQ(s.W, c.w);
    EXPECT_EQ(s.H, c.h);
  }
  // The expected extended values are halves, truncated: 548 and 228 become 274 and 114, and the
  // size 801 by 333 becomes 400 by 166.
  const StepSizeEx e = CalcVarsEx(700, 801, 333);
  EXPECT_EQ(e.X2, 274);
  EXPECT_EQ(e.Y2, 114);
  EXPECT_EQ(e.W2, 400);
  EXPECT_EQ(e.H2, 166);
}

// The canvas pen takes its colour and width from the parameters and keeps them afterwards. A width
// of 1 marks only column 5, from row 0 to row 19.
TEST(DrawDividingLineTest, UsesTheParametersPenAndKeepsIt) {
  Bitmap frame = Filled(20, 20, kMark);
  Canvas canvas(frame);
  TIETransitionParams params;
  params.WipeLineWidth = 1;
  DrawDividingLine(canvas, params, 5, 0, 5, 20);
  EXPECT_EQ(frame.Pixel(5, 0), PixelFromColor(params.WipeLineColor));
  EXPECT_EQ(frame.Pixel(5, 19), PixelFromColor(params.WipeLineColor));
  EXPECT_EQ(frame.Pixel(4, 10), kMark);
  EXPECT_EQ(canvas.pen().color, params.WipeLineColor);
  // The default width of 2 makes a horizontal line two rows thick.
  const TIETransitionParams defaults;
  DrawDividingLine(canvas, defaults, 0, 12, 15, 12);
  int rows = 0;
  for (int y = 0; y < 20; ++y) rows += frame.Pixel(8, y) == PixelFromColor(defaults.WipeLineColor);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(canvas.pen().width, 2);
}

// Alpha 0 leaves the frame as it was, and 255 turns the rectangle black. The right and bottom
// edges are exclusive, so (6, 5) keeps its grey.
TEST(DarkenRectTest, AlphaZeroKeepsFullAlphaBlackensRestoreCopiesSource) {
  const Bitmap source = Coded(10, 8);
  Bitmap frame = Filled(10, 8, 0xFF808080);
  Canvas canvas(frame);
  DarkenRect(canvas, source, Rect{0, 0, 10, 8}, 0, false);
  EXPECT_EQ(frame.Pixel(3, 3), 0xFF808080u);
  DarkenRect(canvas, source, Rect{2, 2, 6, 5}, 255, false);
  EXPECT_EQ(frame.Pixel(2, 2), 0xFF000000u);
  EXPECT_EQ(frame.Pixel(6, 5), 0xFF808080u);
  DarkenRect(canvas, source, Rect{0, 0, 5, 8}, 256, true);  // 256 counts as 0
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 10; ++x) ASSERT_EQ(frame.Pixel(x, y), source.Pixel(x, y));
  DarkenRect(canvas, source, Rect{0, 0, 10, 8}, 128, true);
  EXPECT_EQ(frame.Pixel(0, 0) & 0xFF, 0u);
  EXPECT_EQ(frame.Pixel(9, 7) & 0xFF, (7u * 127 + 127) / 255);  // blue 7 blended with black at 128
}

}  // namespace
}  // namespace lumivane::transitions
