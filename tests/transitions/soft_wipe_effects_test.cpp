// The soft wipes: the band where the two pictures blend, its width and
// place, and the whole pictures on either side of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effect_fixture.h"

namespace lumivane::transitions {
namespace {

using platform::raster::PixelFromColor;
using namespace testing;
using T = TIETransitionType;

bool Horizontal(T type) { return type == T::iettSoftWipeFromLeft || type == T::iettSoftWipeFromRight; }

// n values v.
std::vector<int> Levels(int n, int v) { return std::vector<int>(size_t(n), v); }
std::vector<int> Cat(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// A grey picture of `length` along the wipe and 3 across it.
Bitmap Grey(T type, int length, int level) {
  return Horizontal(type) ? Plain(length, 3, TColor(level * 0x010101))
                          : Plain(3, length, TColor(level * 0x010101));
}

// The grey levels along the wipe; every pixel across it must agree.
std::vector<int> Profile(T type, const Bitmap& frame) {
  const int length = Horizontal(type) ? frame.width() : frame.height();
  const int across = Horizontal(type) ? frame.height() : frame.width();
  std::vector<int> levels;
  for (int i = 0; i < length; ++i) {
    const uint32_t p = Horizontal(type) ? frame.Pixel(i, 0) : frame.Pixel(0, i);
    for (int k = 0; k < across; ++k)
      EXPECT_EQ(Horizontal(type) ? frame.Pixel(i, k) : frame.Pixel(k, i), p) << int(type) << " at " << i;
    EXPECT_EQ(p & 0xFF, (p >> 8) & 0xFF);
    EXPECT_EQ(p & 0xFF, (p >> 16) & 0xFF);
    levels.push_back(int(p & 0xFF));
  }
  return levels;
}

TEST(SoftWipeTest, TheBandBlendsByTheFormulasWeights) {
  // Source white, target black: a level shows how much of the source a
  // pixel holds, 255 * (1024 - w) >> 10 where the target comes in (from
  // the left or top, with weight w) and 255 * w >> 10 where the source
  // goes out (from the right or bottom, as the coming picture).
  struct Case {
    T type;
    bool alternative;
    int P;
    std::vector<int> levels;
  };
  // 40 long, band E = 5: from the left at 512, C = MulDiv(45, 512, 1024) =
  // 22.5, rounded away from zero to 23; the weights up to C are
  // MulDiv(1024, C - j, 5) = 819, 614, 410, 205, 0.
  const std::vector<int> in_at_512 = Cat({Levels(19, 0), {51, 102, 152, 203}, Levels(17, 255)});
  // From the right at 256: s = 768, C = MulDiv(45, 768, 1024) = 34; the
  // source is the coming picture up to C.
  const std::vector<int> out_at_256 = Cat({Levels(30, 255), {203, 152, 102, 51}, Levels(6, 0)});
  // The alternative style doubles the band: E = 10, C = MulDiv(50, 512,
  // 1024) = 25.
  const std::vector<int> wide_at_512 =
      Cat({Levels(16, 0), {25, 51, 76, 102, 127, 152, 178, 203, 229}, Levels(15, 255)});
  const Case cases[] = {
      {T::iettSoftWipeFromLeft, false, 512, in_at_512},
      {T::iettSoftWipeFromTop, false, 512, in_at_512},
      {T::iettSoftWipeFromRight, false, 256, out_at_256},
      {T::iettSoftWipeFromBottom, false, 256, out_at_256},
      {T::iettSoftWipeFromLeft, true, 512, wide_at_512},
      {T::iettSoftWipeFromTop, true, 512, wide_at_512},
      // The ends: the source alone at 0, the target alone at 1024.
      {T::iettSoftWipeFromLeft, false, 0, Levels(40, 255)},
      {T::iettSoftWipeFromRight, true, 0, Levels(40, 255)},
      {T::iettSoftWipeFromTop, true, 1024, Levels(40, 0)},
      {T::iettSoftWipeFromBottom, false, 1024, Levels(40, 0)},
  };
  for (const Case& c : cases) {
    EffectRig rig(c.type, Grey(c.type, 40, 255), Grey(c.type, 40, 0), c.alternative);
    EXPECT_EQ(Profile(c.type, rig.Frame(c.P)), c.levels) << int(c.type) << " at " << c.P;
  }
}

TEST(SoftWipeTest, BandWidthAndItsEnds) {
  // 800 long: E = 100 (200 with the alternative style). At step 400 from
  // the left, C = MulDiv(900, 400, 1024) = 351.6, so 352 (with E = 200,
  // MulDiv(1000, 400, 1024) = 390.6, so 391): the coming picture is whole at
  // C - E, the base whole at C, and the E - 1 pixels between are blended.
  struct Case {
    T type;
    bool alternative;
    int C, E;
  };
  const Case cases[] = {
      {T::iettSoftWipeFromLeft, false, 352, 100},
      {T::iettSoftWipeFromLeft, true, 391, 200},
      {T::iettSoftWipeFromTop, false, 352, 100},
      {T::iettSoftWipeFromTop, true, 391, 200},
  };
  for (const Case& c : cases) {
    EffectRig rig(c.type, Grey(c.type, 800, 255), Grey(c.type, 800, 0), c.alternative);
    const std::vector<int> levels = Profile(c.type, rig.Frame(400));
    int blended = 0;
    for (int v : levels) blended += v != 0 && v != 255;
    EXPECT_EQ(blended, c.E - 1) << int(c.type) << " alternative " << c.alternative;
    EXPECT_EQ(levels[size_t(c.C - c.E)], 0) << int(c.type);
    EXPECT_GT(levels[size_t(c.C - c.E + 1)], 0) << int(c.type);
    EXPECT_LT(levels[size_t(c.C - 1)], 255) << int(c.type);
    EXPECT_EQ(levels[size_t(c.C)], 255) << int(c.type);
  }
}

TEST(SoftWipeTest, EachChannelBlendsOnItsOwn) {
  // 16 long, E = 2, from the left at 512: C = 9, and pixel 8 has weight
  // MulDiv(1024, 1, 2) = 512. Source red 200, green 100, blue 0; target
  // red 0, green 50, blue 250.
  for (T type : {T::iettSoftWipeFromLeft, T::iettSoftWipeFromTop}) {
    const bool horizontal = Horizontal(type);
    const int w = horizontal ? 16 : 2, h = horizontal ? 2 : 16;
    EffectRig rig(type, Plain(w, h, 0x000064C8), Plain(w, h, 0x00FA3200));
    const Bitmap& frame = rig.Frame(512);
    EXPECT_EQ(horizontal ? frame.Pixel(8, 1) : frame.Pixel(1, 8), PixelFromColor(0x007D4B64)) << int(type);
  }
}

TEST(SoftWipeTest, WholePixelsComeFromTheirOwnPlace) {
  // Coded pictures, 16 long (E = 2) and 5 across, at step 512: C = 9, so
  // pixels 0 to 7 show the coming picture, 8 the blend, 9 on the base.
  struct Case {
    T type;
    char coming, base;
  };
  const Case cases[] = {
      {T::iettSoftWipeFromLeft, 'T', 'S'},
      {T::iettSoftWipeFromRight, 'S', 'T'},
      {T::iettSoftWipeFromTop, 'T', 'S'},
      {T::iettSoftWipeFromBottom, 'S', 'T'},
  };
  for (const Case& c : cases) {
    const bool horizontal = Horizontal(c.type);
    const int w = horizontal ? 16 : 5, h = horizontal ? 5 : 16;
    EffectRig rig(c.type, CodedSource(w, h), CodedTarget(w, h));
    const Bitmap& frame = rig.Frame(512);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const int along = horizontal ? x : y;
        if (along == 8) continue;
        EXPECT_EQ(Decode(frame.Pixel(x, y)), (Origin{along < 8 ? c.coming : c.base, x, y}))
            << int(c.type) << " at " << x << "," << y;
      }
  }
}

TEST(SoftWipeTest, PicturesTooSmallForABandGetAHardEdge) {
  // Below 8 pixels (4 with the alternative style) the band has no width:
  // the coming picture fills everything before C and the base the rest.
  struct Case {
    T type;
    int length;
    bool alternative;
    int P;
    std::vector<int> levels;
  };
  const Case cases[] = {
      // C = MulDiv(6, 512, 1024) = 3.
      {T::iettSoftWipeFromLeft, 6, false, 512, {0, 0, 0, 255, 255, 255}},
      {T::iettSoftWipeFromRight, 6, false, 512, {255, 255, 255, 0, 0, 0}},
      // C = MulDiv(7, 300, 1024) = 2.05, so 2; from the bottom s = 724 and
      // C = 4.95, so 5.
      {T::iettSoftWipeFromTop, 7, false, 300, {0, 0, 255, 255, 255, 255, 255}},
      {T::iettSoftWipeFromBottom, 7, false, 300, {255, 255, 255, 255, 255, 0, 0}},
      {T::iettSoftWipeFromLeft, 3, true, 700, {0, 0, 255}},
      // The ends still show one picture whole.
      {T::iettSoftWipeFromLeft, 6, false, 0, Levels(6, 255)},
      {T::iettSoftWipeFromLeft, 6, false, 1024, Levels(6, 0)},
      {T::iettSoftWipeFromBottom, 7, true, 0, Levels(7, 255)},
      {T::iettSoftWipeFromBottom, 1, false, 1024, Levels(1, 0)},
  };
  for (const Case& c : cases) {
    EffectRig rig(c.type, Grey(c.type, c.length, 255), Grey(c.type, c.length, 0), c.alternative);
    EXPECT_EQ(Profile(c.type, rig.Frame(c.P)), c.levels) << int(c.type) << " at " << c.P;
  }
}

TEST(SoftWipeTest, NoFrameDependsOnTheOneBefore) {
  for (T type : {T::iettSoftWipeFromLeft, T::iettSoftWipeFromRight, T::iettSoftWipeFromTop,
                 T::iettSoftWipeFromBottom}) {
    EffectRig fresh(type, CodedSource(24, 20), CodedTarget(24, 20));
    const Bitmap expected = fresh.Frame(300);
    EffectRig walked(type, CodedSource(24, 20), CodedTarget(24, 20));
    walked.Walk({0, 900, 1024, 512});
    const Bitmap& frame = walked.Frame(300);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 24; ++x) ASSERT_EQ(frame.Pixel(x, y), expected.Pixel(x, y)) << int(type);
  }
}

}  // namespace
}  // namespace lumivane::transitions
