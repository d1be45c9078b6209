// The curved wipes: the rounded rectangle that sweeps in from each side and
// corner, the darkened source of the alternative style, and the first and
// last frames. The shape wipes: the boxes their shapes, circles and letters
// fill as they grow out of the centre or shrink into it, the single-precision
// scales, the alternative shapes and turns, what each frame keeps of the one
// before, the darkening, and the first and last frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "effect_fixture.h"
#include "transitions/shape_region.h"

namespace lumivane::transitions {
namespace {

using namespace testing;
using T = TIETransitionType;
using S = TIEShape;
using Options = ShapeOptions;
using Rig = ShapeRig;

TEST(CurvedWipeTest, EachDirectionSweepsItsRoundedRectangle) {
  struct Case {
    T type;
    int w, h;
    Region shows;
  };
  // 41 x 21 at 350: X = 14, Y = 7, 3X div 2 = 21, 3Y div 2 = 10. The sides
  // use corners of 2W (or 2H) each way, cut down to the rectangle's size, so
  // the leading edge is half an ellipse across the whole frame; the corners
  // use 2W by 2H. 21 x 41 at 350: Y = 14, X = 7.
  // clang-format off
  const Case cases[] = {
      {T::iettCurvedWipeFromLeft, 41, 21, Region::RoundRect(-82, 0, 28, 22, 82, 82)},
      {T::iettCurvedWipeFromRight, 41, 21, Region::RoundRect(13, 0, 123, 22, 82, 82)},
      {T::iettCurvedWipeFromTop, 41, 21, Region::RoundRect(0, -42, 42, 14, 42, 42)},
      {T::iettCurvedWipeFromBottom, 41, 21, Region::RoundRect(0, 7, 42, 63, 42, 42)},
      {T::iettCurvedWipeFromTopLeft, 41, 21, Region::RoundRect(-41, -21, 21, 10, 82, 42)},
      {T::iettCurvedWipeFromTopRight, 41, 21, Region::RoundRect(20, -21, 82, 10, 82, 42)},
      {T::iettCurvedWipeFromBottomLeft, 41, 21, Region::RoundRect(-41, 11, 21, 42, 82, 42)},
      {T::iettCurvedWipeFromBottomRight, 41, 21, Region::RoundRect(20, 11, 82, 42, 82, 42)},
      {T::iettCurvedWipeFromTop, 21, 41, Region::RoundRect(0, -82, 22, 28, 82, 82)},
      {T::iettCurvedWipeFromRight, 21, 41, Region::RoundRect(7, 0, 63, 42, 42, 42)},
      {T::iettCurvedWipeFromBottomLeft, 21, 41, Region::RoundRect(-21, 20, 10, 82, 42, 82)},
  };
  // clang-format on
  for (const Case& c : cases) {
    ASSERT_NE(Through(c.w, c.h, c.shows), All(c.w, c.h, 'S')) << int(c.type);
    ASSERT_NE(Through(c.w, c.h, c.shows), All(c.w, c.h, 'T')) << int(c.type);
    EXPECT_EQ(Picture(Rig(c.type, c.w, c.h, false).Frame(350)), Through(c.w, c.h, c.shows))
        << int(c.type) << " " << c.w << "x" << c.h;
  }
  // The leading edge from the left by hand, 20 x 9 at 256: X = 5, the
  // rectangle (-40, 0, 10, 10) with corners 40 by 10, an ellipse 20 across
  // and 5 down about (-10, 5) on the right.
  const std::vector<std::string> edge = {
      "SSSSSSSSSSSSSSSSSSSS",  //
      "TTTTSSSSSSSSSSSSSSSS",  //
      "TTTTTTTSSSSSSSSSSSSS",  //
      "TTTTTTTTTSSSSSSSSSSS",  //
      "TTTTTTTTTTSSSSSSSSSS",  //
      "TTTTTTTTTTSSSSSSSSSS",  //
      "TTTTTTTTTSSSSSSSSSSS",  //
      "TTTTTTTSSSSSSSSSSSSS",  //
      "TTTTSSSSSSSSSSSSSSSS",
  };
  EXPECT_EQ(Picture(Rig(T::iettCurvedWipeFromLeft, 20, 9, false).Frame(256)), edge);
}

constexpr T kCurvedWipes[] = {
    T::iettCurvedWipeFromLeft,       T::iettCurvedWipeFromRight,       T::iettCurvedWipeFromTop,
    T::iettCurvedWipeFromBottom,     T::iettCurvedWipeFromTopLeft,     T::iettCurvedWipeFromTopRight,
    T::iettCurvedWipeFromBottomLeft, T::iettCurvedWipeFromBottomRight,
};

TEST(CurvedWipeTest, AlternativeStyleDarkensTheSourceAnew) {
  // Walked from 600 back to 300: in the plain style the frame keeps what
  // 600 painted; in the alternative style it shows only 300's region, over
  // the source darkened by 300 div 10 out of 255.
  const Bitmap source = Plain(40, 30, 0x00C08040), target = CodedTarget(40, 30);
  const Bitmap darkened = Darkened(source, 30);
  ASSERT_NE(darkened.Pixel(0, 0), source.Pixel(0, 0));
  for (T type : kCurvedWipes) {
    for (bool alternative : {false, true}) {
      EffectRig late(type, source, target, alternative), early(type, source, target, alternative),
          both(type, source, target, alternative);
      const Bitmap at600 = late.Frame(600), at300 = early.Frame(300);
      const Bitmap& walked = both.Walk({600, 300});
      int shown = 0, kept = 0;
      for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
          const bool in300 = Decode(at300.Pixel(x, y)) == Origin{'T', x, y};
          const bool in600 = Decode(at600.Pixel(x, y)) == Origin{'T', x, y};
          ASSERT_TRUE(in600 || !in300) << int(type) << " at " << x << "," << y;
          shown += in300;
          kept += in600 && !in300;
          const uint32_t want = in300 || (in600 && !alternative) ? target.Pixel(x, y)
                                : alternative                    ? darkened.Pixel(x, y)
                                                                 : source.Pixel(x, y);
          ASSERT_EQ(walked.Pixel(x, y), want)
              << int(type) << " alternative " << alternative << " at " << x << "," << y;
        }
      }
      EXPECT_GT(shown, 0) << int(type);
      EXPECT_GT(kept, 0) << int(type);
    }
  }
}

TEST(CurvedWipeTest, FirstAndLastFrames) {
  // At step 1 nothing has come in yet; at the end the rounded rectangle
  // holds the whole frame, its curve's ends included.
  const std::pair<int, int> sizes[] = {{1, 1},   {2, 1},   {1, 2},     {2, 2},    {37, 23},
                                       {64, 36}, {30, 50}, {101, 101}, {1920, 3}, {3, 1080}};
  for (T type : kCurvedWipes) {
    for (auto [w, h] : sizes) {
      for (bool alternative : {false, true}) {
        EXPECT_EQ(Picture(Rig(type, w, h, alternative).Frame(1024)), All(w, h, 'T'))
            << int(type) << " " << w << "x" << h << " alternative " << alternative;
      }
      if (w >= 2 && h >= 2 && std::max(w, h) < 512) {
        EXPECT_EQ(Picture(Rig(type, w, h, false).Frame(1)), All(w, h, 'S'))
            << int(type) << " " << w << "x" << h;
      }
    }
  }
}

Region Shape(S shape, const Rect& box, int angle) {
  return IECreateShapeRegion(shape, box, TIEBooleanEx::iebDefault, angle);
}

// What a wipe to the centre shows around `shape`.
Region Around(int w, int h, const Region& shape) { return Region::FromRect(0, 0, w, h).Subtract(shape); }

TEST(ShapeWipeTest, BoxesByHandWithRectangles) {
  // The six-pointed star wipes draw the settings' shape; a rectangle shows
  // the box itself. 48 x 40 pictures, W2 = 24, H2 = 20, scale 1.3 in single
  // precision (1.29999995...).
  const Options rectangles{.shape = S::iesRectangle};
  // At 384: X = 18, Y = MulDiv(18, 40, 48) = 15. 15 * 1.3 would be 19.5 and
  // round to 20; in single precision it is 19.4999993 and rounds to 19, and
  // 18 * 1.3 to 23. The box is (1, 1, 47, 39). Turned by 90 degrees in the
  // alternative style, a rectangle stays the same rectangle.
  std::vector<std::string> grown(40, std::string(48, 'S'));
  for (int y = 1; y < 39; ++y) grown[size_t(y)].replace(1, 46, 46, 'T');
  for (bool alternative : {false, true})
    EXPECT_EQ(Picture(Rig(T::iettStar6WipeOut, 48, 40, alternative, rectangles).Frame(384)), grown)
        << alternative;
  // At 900: X = 42, Y = 35; Round(6 * 1.3) div 2 = 4 and Round(5 * 1.3) div
  // 2 = 3 widen (X - W2, Y - H2, 3 W2 - X, 3 H2 - Y) = (18, 15, 30, 25) to
  // (14, 12, 34, 28), where the source still shows.
  std::vector<std::string> shrunk(40, std::string(48, 'T'));
  for (int y = 12; y < 28; ++y) shrunk[size_t(y)].replace(14, 20, 20, 'S');
  EXPECT_EQ(Picture(Rig(T::iettStar6WipeIn, 48, 40, false, rectangles).Frame(900)), shrunk);
}

// The word effects use the letters of "AB": growing, A below step 307 and B
// from there (steps 0 to 614 shared by the letters); shrinking, A below 819
// and B from there (614 to 1024).
const Options kWordAB{.word = "AB"};

TEST(ShapeWipeTest, EachTypeFillsItsBox) {
  struct Case {
    const char* what;
    T type;
    bool alternative;
    Options setup;
    int w, h, step;
    Region shows;  // the shape grown out of the centre, or what a wipe in shows around it
  };
  // clang-format off
  const Case cases[] = {
      // Growing, 41 x 27 at 512: X = 21, Y = 14, W2 = 20, H2 = 13. The
      // circle is a rectangle of 2X by 2Y with corners 9X div 5 by 9Y div 5.
      {"circle out", T::iettCircularWipeFromCenter, false, {}, 41, 27, 512,
       Region::RoundRect(-1, -1, 41, 27, 37, 25)},
      // Scale 1.3: Round(27.3) = 27, Round(18.2) = 18.
      {"heart out", T::iettHeartWipeOut, false, {}, 41, 27, 512, Shape(S::iesHeart, {-7, -5, 47, 31}, 0)},
      {"double heart out", T::iettHeartWipeOut, true, {}, 41, 27, 512,
       Shape(S::iesDoubleHeart, {-7, -5, 47, 31}, 0)},
      // Scale 1.6: Round(33.6) = 34, Round(22.4) = 22.
      {"star out", T::iettStar5WipeOut, false, {}, 41, 27, 512, Shape(S::iesStar5, {-14, -9, 54, 35}, 0)},
      {"flower out", T::iettStar5WipeOut, true, {}, 41, 27, 512, Shape(S::iesFlower2, {-14, -9, 54, 35}, 0)},
      {"six-pointed star out", T::iettStar6WipeOut, false, {}, 41, 27, 512,
       Shape(S::iesStar6, {-7, -5, 47, 31}, 0)},
      {"six-pointed star out, turned", T::iettStar6WipeOut, true, {}, 41, 27, 512,
       Shape(S::iesStar6, {-7, -5, 47, 31}, 90)},
      {"settings' shape out", T::iettStar6WipeOut, false, {.shape = S::iesCloud}, 41, 27, 512,
       Shape(S::iesCloud, {-7, -5, 47, 31}, 0)},
      // Scale 1: the box is (W2 - X, H2 - Y, W2 + X, H2 + Y).
      {"explosion out", T::iettExplosionWipeOut, false, {}, 41, 27, 512,
       Shape(S::iesExplosion, {-1, -1, 41, 27}, 0)},
      {"explosion out, turned", T::iettExplosionWipeOut, true, {}, 41, 27, 512,
       Shape(S::iesExplosion, {-1, -1, 41, 27}, 180)},
      // At 300: X = 12, Y = 8. Scale 3 for the cross, 6 for the lightning.
      {"cross out", T::iettCrossWipeOut, false, {}, 41, 27, 300, Shape(S::iesCross, {-16, -11, 56, 37}, 0)},
      {"lightning out", T::iettCrossWipeOut, true, {}, 41, 27, 300,
       Shape(S::iesLightningLeft, {-52, -35, 92, 61}, 0)},
      // Shrinking, 41 x 27 at 800: X = 32, Y = 21, W - X = 9, H - Y = 6. The
      // circle is (X - W2, Y - H2, 3 W2 - X, 3 H2 - Y) with corners 9 (W - X)
      // div 5 by 9 (H - Y) div 5.
      {"circle in", T::iettCircularWipeToCenter, false, {}, 41, 27, 800,
       Around(41, 27, Region::RoundRect(12, 8, 28, 18, 16, 10))},
      // Scale 1.3: Round(11.7) div 2 = 6 and Round(7.8) div 2 = 4 widen
      // (12, 8, 28, 18) on each side.
      {"heart in", T::iettHeartWipeIn, false, {}, 41, 27, 800,
       Around(41, 27, Shape(S::iesHeart, {6, 4, 34, 22}, 0))},
      {"double heart in", T::iettHeartWipeIn, true, {}, 41, 27, 800,
       Around(41, 27, Shape(S::iesDoubleHeart, {6, 4, 34, 22}, 0))},
      // Scale 1.6: Round(14.4) div 2 = 7, Round(9.6) div 2 = 5.
      {"star in", T::iettStar5WipeIn, false, {}, 41, 27, 800,
       Around(41, 27, Shape(S::iesStar5, {5, 3, 35, 23}, 0))},
      {"flower in", T::iettStar5WipeIn, true, {}, 41, 27, 800,
       Around(41, 27, Shape(S::iesFlower2, {5, 3, 35, 23}, 0))},
      {"six-pointed star in, turned", T::iettStar6WipeIn, true, {}, 41, 27, 800,
       Around(41, 27, Shape(S::iesStar6, {6, 4, 34, 22}, 90))},
      // Scale 1: the box is not widened at all.
      {"explosion in", T::iettExplosionWipeIn, false, {}, 41, 27, 800,
       Around(41, 27, Shape(S::iesExplosion, {12, 8, 28, 18}, 0))},
      {"explosion in, turned", T::iettExplosionWipeIn, true, {}, 41, 27, 800,
       Around(41, 27, Shape(S::iesExplosion, {12, 8, 28, 18}, 180))},
      // Scale 3: 27 div 2 = 13 and 18 div 2 = 9; scale 6: 27 and 18.
      {"cross in", T::iettCrossWipeIn, false, {}, 41, 27, 800,
       Around(41, 27, Shape(S::iesCross, {-1, -1, 41, 27}, 0))},
      {"lightning in", T::iettCrossWipeIn, true, {}, 41, 27, 800,
       Around(41, 27, Shape(S::iesLightningLeft, {-15, -10, 55, 36}, 0))},
      // Letters, 80 x 60 (W2 = 40, H2 = 30). At 100: X = 8, Y = 6, scale 3.
      {"letter A out", T::iettWordWipeOut, false, kWordAB, 80, 60, 100, Letter("A", {16, 12, 64, 48})},
      // Scale 6.
      {"letter A out, larger", T::iettWordWipeOut, true, kWordAB, 80, 60, 100, Letter("A", {-8, -6, 88, 66})},
      // At 400: X = 31, Y = 23.
      {"letter B out", T::iettWordWipeOut, false, kWordAB, 80, 60, 400, Letter("B", {-53, -39, 133, 99})},
      // At 700: X = 55, Y = 41; Round(25 * 3) div 2 = 37, Round(19 * 3) div
      // 2 = 28 widen (15, 11, 65, 49).
      {"letter A in", T::iettWordWipeIn, false, kWordAB, 80, 60, 700,
       Around(80, 60, Letter("A", {-22, -17, 102, 77}))},
      // At 950: X = 74, Y = 56; 18 div 2 = 9 and 12 div 2 = 6.
      {"letter B in", T::iettWordWipeIn, false, kWordAB, 80, 60, 950,
       Around(80, 60, Letter("B", {25, 20, 55, 40}))},
      // Scale 6: 18 and 12.
      {"letter B in, larger", T::iettWordWipeIn, true, kWordAB, 80, 60, 950,
       Around(80, 60, Letter("B", {16, 14, 64, 46}))},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Neither picture alone: the case shows where the shape lies.
    ASSERT_NE(Through(c.w, c.h, c.shows), All(c.w, c.h, 'S')) << c.what;
    ASSERT_NE(Through(c.w, c.h, c.shows), All(c.w, c.h, 'T')) << c.what;
    Rig rig(c.type, c.w, c.h, c.alternative, c.setup);
    EXPECT_EQ(Picture(rig.Frame(c.step)), Through(c.w, c.h, c.shows)) << c.what;
  }
}

TEST(ShapeWipeTest, WhatEarlierFramesLeave) {
  // Crosses, double hearts and letters start each frame from the source
  // again, the darkened circles from the darkened source; the other shapes
  // add to the frame. Walked from a late step back to an early one, the
  // frame then shows the early step's frame alone, or with the late one's
  // target kept.
  const struct {
    T type;
    bool alternative;
    std::vector<int> steps;  // the late step, then the early one
    bool redraws;
  } cases[] = {
      {T::iettCrossWipeOut, false, {600, 200}, true},
      {T::iettCrossWipeIn, false, {800, 300}, true},
      {T::iettHeartWipeOut, true, {600, 200}, true},
      {T::iettHeartWipeIn, true, {800, 300}, true},
      {T::iettWordWipeOut, false, {600, 200}, true},
      {T::iettWordWipeIn, false, {900, 700}, true},
      {T::iettCircularWipeFromCenter, true, {600, 200}, true},
      {T::iettHeartWipeOut, false, {600, 200}, false},
      {T::iettHeartWipeIn, false, {800, 300}, false},
      {T::iettCircularWipeFromCenter, false, {600, 200}, false},
      {T::iettCrossWipeOut, true, {600, 200}, false},  // lightning
      {T::iettExplosionWipeIn, true, {800, 300}, false},
  };
  for (const auto& c : cases) {
    Rig late(c.type, 60, 40, c.alternative), early(c.type, 60, 40, c.alternative),
        both(c.type, 60, 40, c.alternative);
    const std::vector<std::string> at_late = Picture(late.Frame(c.steps[0]));
    const std::vector<std::string> at_early = Picture(early.Frame(c.steps[1]));
    std::vector<std::string> kept = at_early;
    for (size_t y = 0; y < kept.size(); ++y)
      for (size_t x = 0; x < kept[y].size(); ++x)
        if (at_late[y][x] == 'T') kept[y][x] = 'T';
    ASSERT_NE(kept, at_early) << int(c.type);
    EXPECT_EQ(Picture(both.Walk(c.steps)), c.redraws ? at_early : kept)
        << int(c.type) << " alternative " << c.alternative;
  }
}

TEST(ShapeWipeTest, CirclesDarkenTheSourceInTheAlternativeStyle) {
  // Outside the circle the source under black at Step div 10 out of 255,
  // inside it the target. Without the style, and for the other shapes, the
  // source stays as it is.
  const struct {
    T type;
    bool alternative;
    bool darkens;
  } cases[] = {
      {T::iettCircularWipeFromCenter, true, true},
      {T::iettCircularWipeToCenter, true, true},
      {T::iettCircularWipeFromCenter, false, false},
      {T::iettCircularWipeToCenter, false, false},
      {T::iettHeartWipeOut, true, false},
  };
  for (const auto& c : cases) {
    for (int step : {400, 500}) {
      int shown = 0;
      EXPECT_EQ(DarkeningFault(c.type, 40, 30, step, c.alternative, c.darkens, shown), "") << int(c.type);
      EXPECT_GT(shown, 0) << int(c.type);
      EXPECT_LT(shown, 40 * 30) << int(c.type);
    }
  }
}

TEST(ShapeWipeTest, FirstAndLastFrames) {
  const std::pair<int, int> sizes[] = {{1, 1},   {2, 1},   {1, 2},   {2, 2},
                                       {37, 23}, {64, 36}, {30, 50}, {101, 101}};
  for (auto [w, h] : sizes) {
    for (bool alternative : {false, true}) {
      // The growing circle's corners, nine tenths of its half sizes, still
      // cover the frame's corners when it is twice the frame.
      EXPECT_EQ(Picture(Rig(T::iettCircularWipeFromCenter, w, h, alternative).Frame(1024)), All(w, h, 'T'))
          << w << "x" << h;
      // The shrinking shapes are gone at the end. Their box is empty, or
      // for odd sizes turned inside out by a pixel or two; the shape of an
      // empty box can still hold a pixel or two at its corner. So the
      // source may still show within two pixels of the centre, nowhere else.
      for (T type : {T::iettCircularWipeToCenter, T::iettHeartWipeIn, T::iettStar5WipeIn, T::iettStar6WipeIn,
                     T::iettExplosionWipeIn, T::iettCrossWipeIn, T::iettWordWipeIn}) {
        const std::vector<std::string> frame = Picture(Rig(type, w, h, alternative).Frame(1024));
        std::string left;
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x)
            if (frame[size_t(y)][size_t(x)] != 'T' && (std::abs(x - w / 2) > 2 || std::abs(y - h / 2) > 2))
              left += " " + std::to_string(x) + "," + std::to_string(y);
        EXPECT_EQ(left, "") << int(type) << " " << w << "x" << h << " alternative " << alternative;
      }
    }
  }
  // At step 1 the shrinking circle, and the box of a scaled shape, are at
  // least twice the frame: only the source shows. (A side of one pixel has
  // no half, and the box no size.)
  for (auto [w, h] : {std::pair{2, 2}, {37, 23}, {64, 36}, {30, 50}, {101, 101}}) {
    EXPECT_EQ(Picture(Rig(T::iettCircularWipeToCenter, w, h, false).Frame(1)), All(w, h, 'S'))
        << w << "x" << h;
    EXPECT_EQ(Picture(Rig(T::iettStar6WipeIn, w, h, false, {.shape = S::iesRectangle}).Frame(1)),
              All(w, h, 'S'))
        << w << "x" << h;
  }
}

TEST(ShapeWipeTest, NoShapeOrLetter) {
  // A letter without pixels (the space of "A B") and a shape value beyond
  // the catalogue have no region. Growing, nothing is painted; the letters
  // still start from the source. Shrinking, nothing is taken away from the
  // frame: the target shows whole.
  Rig spaced(T::iettWordWipeOut, 60, 40, false, {.word = "A B"});
  ASSERT_NE(Picture(spaced.Frame(100)), All(60, 40, 'S'));
  EXPECT_EQ(Picture(spaced.Frame(250)), All(60, 40, 'S'));  // the space: steps 205 to 409
  EXPECT_EQ(Picture(Rig(T::iettWordWipeIn, 60, 40, false, {.word = "A B"}).Frame(800)), All(60, 40, 'T'));
  for (S shape : {S(119), S(255)}) {
    for (bool alternative : {false, true}) {
      EXPECT_EQ(Picture(Rig(T::iettStar6WipeOut, 30, 20, alternative, {.shape = shape}).Frame(512)),
                All(30, 20, 'S'))
          << int(shape);
      EXPECT_EQ(Picture(Rig(T::iettStar6WipeIn, 30, 20, alternative, {.shape = shape}).Frame(512)),
                All(30, 20, 'T'))
          << int(shape);
    }
  }
}

}  // namespace
}  // namespace lumivane::transitions
