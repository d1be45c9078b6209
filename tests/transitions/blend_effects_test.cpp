// The cross fade, the fades through a colour and the random points.
#include <gtest/gtest.h>

#include <set>

#include "effect_fixture.h"
#include "platform/raster/arith.h"

namespace lumivane::transitions {
namespace {

using platform::raster::EngineRandom;
using platform::raster::PixelFromColor;
using namespace testing;
using T = TIETransitionType;

// Pixels whose every byte differs and changes along the row, so a blend
// that mixes up channels or pixels shows.
Bitmap Varied(int w, int h, int seed) {
  // Adjacent pixels and the two seeds give different bytes, so a blend that swaps pixels or
  // channels fails; with x 1, y 0 and seed 1, v = 96 gives red 224, green 250 and blue 96.
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t v = uint32_t(x * 37 + y * 101 + seed * 59);
      b.Row(y)[x] = Bitmap::kOpaque | ((v * 13) & 0xFF) << 16 | ((v * 7 + 90) & 0xFF) << 8 | (v & 0xFF);
    }
  return b;
}

// Builds an opaque pixel with red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, in the
// layout the tests read frames back in.
uint32_t Pixel(int red, int green, int blue) {
  return Bitmap::kOpaque | uint32_t(red) << 16 | uint32_t(green) << 8 | uint32_t(blue);
}

// Compares the sizes first, so a frame of another size counts as different even when the pixels
// they share match.
bool SameBitmap(const Bitmap& a, const Bitmap& b) {
  if (a.width() != b.width() || a.height() != b.height()) return false;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
  return true;
}

TEST(CrossDissolveTest, EndsAreExactAndHalfWayRoundsDown) {
  const Bitmap source = CodedSource(9, 5), target = CodedTarget(9, 5);
  EffectRig rig(T::iettCrossDissolve, source, target);
  EXPECT_TRUE(SameBitmap(rig.Frame(0), source));
  EXPECT_TRUE(SameBitmap(rig.Frame(1024), target));
  EffectRig white_to_black(T::iettCrossDissolve, Plain(3, 1, 0xFFFFFF), Plain(3, 1, 0));
  // (255 * 512 + 0 * 512) >> 10 = 127: the half-way blend truncates rather than rounding 127.5 up.
  EXPECT_EQ(white_to_black.Frame(512).Pixel(1, 0), Pixel(127, 127, 127));
}

TEST(CrossDissolveTest, EveryChannelOfEveryPixelByTheFormula) {
  // 7 pixels a row: the rows end in a part shorter than any vector width.
  for (auto [w, h] : {std::pair{7, 3}, {1, 1}, {16, 2}, {33, 1}}) {
    const Bitmap source = Varied(w, h, 1), target = Varied(w, h, 2);
    EffectRig rig(T::iettCrossDissolve, source, target);
    // The steps sit next to both ends and on both sides of half-way, where one weight is tiny or
    // the two weights cross.
    for (int P : {1, 100, 511, 512, 777, 1023}) {
      const Bitmap& frame = rig.Frame(P);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const uint32_t s = source.Pixel(x, y), t = target.Pixel(x, y), f = frame.Pixel(x, y);
          // The alpha byte stays opaque; only the three colour bytes are blended.
          ASSERT_EQ(f >> 24, 0xFFu);
          for (int shift : {0, 8, 16}) {
            const uint32_t sc = (s >> shift) & 0xFF, tc = (t >> shift) & 0xFF;
            // Each byte comes from the shifted weighted sum; with source 200, target 100 and P
            // 777, (200 * 247 + 100 * 777) >> 10 = 124.
            ASSERT_EQ((f >> shift) & 0xFF, (sc * uint32_t(1024 - P) + tc * uint32_t(P)) >> 10)
                << w << "x" << h << " P " << P << " at " << x << "," << y << " shift " << shift;
          }
        }
    }
  }
}

TEST(FadeTest, FadeOutAndFadeInThroughTheBackground) {
  // Colour red 0x99, green 0x66, blue 0x33; pixel red 0, green 100, blue 200.
  const TColor color = 0x00336699;
  struct Case {
    T type;
    int P;
    uint32_t expected;
  };
  const Case cases[] = {
      {T::iettFadeOut, 0, Pixel(0, 100, 200)},
      // ((0 * 724 + 153 * 300) >> 10, (100 * 724 + 102 * 300) >> 10, (200 * 724 + 51 * 300) >> 10)
      {T::iettFadeOut, 300, Pixel(44, 100, 156)},
      {T::iettFadeOut, 1024, Pixel(0x99, 0x66, 0x33)},
      {T::iettFadeIn, 0, Pixel(0x99, 0x66, 0x33)},
      // ((0 * 300 + 153 * 724) >> 10, (100 * 300 + 102 * 724) >> 10, (200 * 300 + 51 * 724) >> 10)
      {T::iettFadeIn, 300, Pixel(108, 101, 94)},
      {T::iettFadeIn, 1024, Pixel(0, 100, 200)},
  };
  for (const Case& c : cases) {
    // Both ends show the same picture, so any change in a frame comes from the background colour
    // alone.
    const Bitmap picture = Plain(5, 3, 0x00C86400);
    EffectRig rig(c.type, picture, picture);
    // The background is set before the first frame is drawn, since the frames read it.
    rig.engine.SetBackground(color);
    const Bitmap& frame = rig.Frame(c.P);
    EXPECT_EQ(frame.Pixel(0, 0), c.expected) << int(c.type) << " at " << c.P;
    // Checks the first and last pixels, so a fill that stops short of the end of the frame shows
    // up.
    EXPECT_EQ(frame.Pixel(4, 2), c.expected) << int(c.type) << " at " << c.P;
  }
}

TEST(FadeTest, FadeOutInPassesThroughTheBackgroundAtHalfWay) {
  const Bitmap source = Varied(6, 4, 3), target = Varied(6, 4, 4);
  const TColor color = 0x00204080;
  EffectRig rig(T::iettFadeOutIn, source, target);
  rig.engine.SetBackground(color);
  EffectRig fade_out(T::iettFadeOut, source, target);
  fade_out.engine.SetBackground(color);
  // The first half runs the fade-out at twice the step: step 511 matches fade-out step 1022.
  EXPECT_TRUE(SameBitmap(rig.Frame(511), fade_out.Frame(1022)));
  // At step 512 the doubled step reaches 1024, so the whole frame is the background colour.
  EXPECT_TRUE(SameBitmap(rig.Frame(512), Plain(6, 4, color)));
  EXPECT_TRUE(SameBitmap(rig.Frame(0), source));
  EXPECT_TRUE(SameBitmap(rig.Frame(1024), target));
  EffectRig fade_in(T::iettFadeIn, source, target);
  fade_in.engine.SetBackground(color);
  // The second half runs the fade-in at 2 * step - 1024: step 700 matches fade-in step 376.
  EXPECT_TRUE(SameBitmap(rig.Frame(700), fade_in.Frame(376)));
}

TEST(FadeTest, FadeOutInAlternativeTakesTheTargetsMiddleColour) {
  // A 40 x 20 target: its central region (10, 5)-(30, 15) in one colour,
  // the border in another that must not count.
  Bitmap target = Plain(40, 20, 0x000000FF);
  for (int y = 5; y < 15; ++y)
    for (int x = 10; x < 30; ++x) target.SetPixel(x, y, PixelFromColor(0x00603010));
  // The green background is set but must not show: at half-way the alternative style fills with
  // the colour of the target's central region instead.
  EffectRig rig(T::iettFadeOutIn, Plain(40, 20, 0xFFFFFF), target, /*alternative=*/true);
  rig.engine.SetBackground(0x00FF00);
  EXPECT_TRUE(SameBitmap(rig.Frame(512), Plain(40, 20, 0x00603010)));
}

TEST(RandomPointsTest, CopiesTheDrawnTargetPixelsRowByRow) {
  const int W = 13, H = 3;
  EffectRig rig(T::iettRandomPoints, CodedSource(W, H), CodedTarget(W, H));
  // The engine and the replay start from the same seed, so replaying the draws predicts which
  // columns the frame copies.
  rig.engine.State().random.SetSeed(777);
  EngineRandom replay(777);
  // The first frame starts the run from the source, so only the points drawn at step 300 show the
  // target.
  rig.Frame(0);
  const Bitmap& frame = rig.Frame(300);
  // N = Round(13 * 300 * (300 / 180) / 1024) = Round(6.35) = 6 points a row.
  for (int y = 0; y < H; ++y) {
    std::set<int> drawn;
    // A column drawn twice counts once in the set, so a row can show fewer than six target pixels.
    for (int k = 0; k < 6; ++k) drawn.insert(replay.Random(W));
    for (int x = 0; x < W; ++x)
      EXPECT_EQ(Decode(frame.Pixel(x, y)), (Origin{drawn.count(x) ? 'T' : 'S', x, y})) << x << "," << y;
  }
  // Equal seeds show that the engine made exactly 3 rows * 6 = 18 draws, no more and no fewer.
  EXPECT_EQ(rig.engine.State().random.seed(), replay.seed());
}

TEST(RandomPointsTest, AlternativeCopiesFiveMorePixelsWithinTheRow) {
  const int W = 9;
  EffectRig rig(T::iettRandomPoints, CodedSource(W, 1), CodedTarget(W, 1), /*alternative=*/true);
  rig.engine.State().random.SetSeed(41);
  EngineRandom replay(41);
  rig.Frame(0);
  const Bitmap& frame = rig.Frame(200);  // Round(9 * 200 * (200 / 180) / 1024) = 2 points
  std::set<int> copied;
  for (int k = 0; k < 2; ++k) {
    const int x = replay.Random(W);
    // Each draw copies up to six pixels, clipped at the end of the row: x 6 on a 9-pixel row
    // copies only 6, 7 and 8.
    for (int i = x; i <= x + 5 && i < W; ++i) copied.insert(i);
  }
  for (int x = 0; x < W; ++x)
    EXPECT_EQ(Decode(frame.Pixel(x, 0)), (Origin{copied.count(x) ? 'T' : 'S', x, 0})) << x;
}

TEST(RandomPointsTest, DrawsOnlyWhatTheStepAdds) {
  // A 100-pixel row has had Round(568.89) = 569 points by step 1024, however
  // the steps fall; a repeated step adds none.
  for (const std::vector<int>& walk :
       {std::vector<int>{0, 1024}, {0, 20, 41, 61, 500, 500, 1000, 1024}, {0, 512, 1024, 1024}}) {
    EffectRig rig(T::iettRandomPoints, CodedSource(100, 1), CodedTarget(100, 1));
    rig.engine.State().random.SetSeed(5);
    rig.Walk(walk);
    EngineRandom replay(5);
    // Matching the seed after 569 replayed draws shows that each step drew only the difference
    // between its running total and the previous step's.
    for (int k = 0; k < 569; ++k) replay.Random(100);
    EXPECT_EQ(rig.engine.State().random.seed(), replay.seed()) << walk.size();
  }
}

TEST(RandomPointsTest, FirstFrameStartsFromTheSource) {
  EffectRig rig(T::iettRandomPoints, CodedSource(10, 4), CodedTarget(10, 4));
  rig.Frame(1024);
  // After a run has reached step 1024, step 0 starts a new run that shows only the source.
  EXPECT_EQ(Picture(rig.Frame(0)), std::vector<std::string>(4, "SSSSSSSSSS"));
}

}  // namespace
}  // namespace lumivane::transitions
