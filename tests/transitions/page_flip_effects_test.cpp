// The page flips, flat and in perspective: which half turns, where the
// turning page's edge stands, what is shaded beside it and what the odd
// column of an odd width shows.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "effect_fixture.h"

namespace lumivane::transitions {
namespace {

using platform::raster::kColorBlack;
using platform::raster::PixelFromColor;
using namespace testing;
using T = TIETransitionType;

constexpr bool kColumns = true;

// Plain pictures: the shading and the edge line show against them whatever
// the stretches do.
constexpr TColor kSourceGrey = 0x00C8C8C8;  // 200
constexpr TColor kTargetGrey = 0x00646464;  // 100
constexpr TColor kWhite = 0x00FFFFFF;

// A frame row as letters: S and T for the plain pictures, s and t for them
// shaded towards white, | for the black edge line, ? for anything else.
std::string ShadeRow(const Bitmap& frame, int y) {
  std::string row;
  for (int x = 0; x < frame.width(); ++x) {
    const uint32_t p = frame.Pixel(x, y);
    const int level = int(p & 0xFF);
    const bool grey = ((p >> 8) & 0xFF) == uint32_t(level) && ((p >> 16) & 0xFF) == uint32_t(level);
    if (p == PixelFromColor(kSourceGrey))
      row += 'S';
    else if (p == PixelFromColor(kTargetGrey))
      row += 'T';
    else if (p == PixelFromColor(kColorBlack))
      row += '|';
    else if (grey && level > 200)
      row += 's';
    else if (grey && level > 100 && level < 200)
      row += 't';
    else
      row += '?';
  }
  return row;
}

TEST(PageFlipTest, ShadingBesideThePageAndTheEdgeLine) {
  struct Case {
    T type;
    int P;
    std::string row;
  };
  // 16 wide, pages of 8. Forward, the right page lifts until step 512 and
  // comes down on the left; reverse the other way. The first half shades
  // the revealed new page, the second the old page about to be covered.
  const Case cases[] = {
      // The edge at 8 + MulDiv(16, 511, 1024) = 16, just beyond the frame.
      {T::iettPageFlip, 1, "SSSSSSSSSSSSSSSS"},
      {T::iettPageFlip, 256, "SSSSSSSSSSSS|ttt"},  // edge at 8 + 4, shades right of it
      {T::iettPageFlip, 512, "SSSSSSSS|TTTTTTT"},  // page edge-on at the spine, no shading
      {T::iettPageFlip, 768, "ssss|TTTTTTTTTTT"},  // edge at 8 - 4, shades left of it
      {T::iettPageFlip, 1024, "|TTTTTTTTTTTTTTT"},
      {T::iettReversePageFlip, 256, "tttt|SSSSSSSSSSS"},  // shades up to and with the edge column
      {T::iettReversePageFlip, 512, "TTTTTTTT|SSSSSSS"},
      {T::iettReversePageFlip, 768, "TTTTTTTTTTTT|sss"},
      {T::iettReversePageFlip, 1024, "TTTTTTTTTTTTTTTT"},  // the edge stands beyond the frame
  };
  for (const Case& c : cases) {
    EffectRig rig(c.type, Plain(16, 3, kSourceGrey), Plain(16, 3, kTargetGrey));
    rig.engine.SetBackground(kWhite);
    rig.Frame(0);
    const Bitmap& frame = rig.Frame(c.P);
    for (int y = 0; y < 3; ++y) EXPECT_EQ(ShadeRow(frame, y), c.row) << int(c.type) << " at " << c.P;
  }
}

TEST(PageFlipTest, ShadingKeepsLessOfThePictureTowardsTheEnds) {
  // Each byte keeps r / 1024 of itself and takes the rest from the
  // background's byte, r rising from 512 at either end of the turn to 1024
  // at its middle.
  struct Case {
    int P, x;
    TColor background;  // 0x00BBGGRR
    uint32_t pixel;     // 0xFFRRGGBB
  };
  const Case cases[] = {
      // r = 768, target 100: (100 * 768 + 255 * 256) >> 10 = 138.
      {256, 14, kWhite, 0xFF8A8A8A},
      // Red 32, green 0, blue 64 taken channel by channel: 83, 75, 91.
      {256, 14, 0x00400020, 0xFF534B5B},
      // r = 768, source 200: (200 * 768 + 255 * 256) >> 10 = 213.
      {768, 1, kWhite, 0xFFD5D5D5},
      // r = 636 with the edge at 8 - 12 / 2: (200 * 636 + 255 * 388) >> 10 = 220.
      {900, 0, kWhite, 0xFFDCDCDC},
  };
  for (const Case& c : cases) {
    EffectRig rig(T::iettPageFlip, Plain(16, 2, kSourceGrey), Plain(16, 2, kTargetGrey));
    rig.engine.SetBackground(c.background);
    rig.Frame(0);
    EXPECT_EQ(rig.Frame(c.P).Pixel(c.x, 1), c.pixel) << c.P << " " << c.x;
  }
}

TEST(PageFlipTest, TheTurningPageIsItsHalfSqueezedBetweenSpineAndEdge) {
  // The alternative style draws the pages alone. 16 wide: pages of 8; 7
  // wide: a left page of 3 and a right page of 4.
  const LayoutCase cases[] = {
      // Forward, first half: the old right page squeezed into 8 + 4.
      {T::iettPageFlip, 16, 4, 256, {kColumns, {12, 16}, {{{8, 12}, {8, 16}, false, true}}}},
      // Second half: the new left page comes down over the old one.
      {T::iettPageFlip, 16, 4, 768, {kColumns, {8, 16}, {{{4, 8}, {0, 8}}}}},
      {T::iettPageFlip, 16, 4, 1024, {kColumns, {0, 16}, {}}},
      // Reverse: the old left page lifts from the left edge ...
      {T::iettReversePageFlip, 16, 4, 256, {kColumns, {0, 4}, {{{4, 8}, {0, 8}, false, true}}}},
      // ... and the new right page comes down over the old right page.
      {T::iettReversePageFlip, 16, 4, 768, {kColumns, {0, 8}, {{{8, 12}, {8, 16}}}}},
      // Odd widths: the right page has the odd column, turning and revealed.
      // Forward 256: the edge at 3 + MulDiv(7, 256, 1024) = 5.
      {T::iettPageFlip, 7, 3, 256, {kColumns, {5, 7}, {{{3, 5}, {3, 7}, false, true}}}},
      // Reverse 768: the edge at 3 + (MulDiv(7, 256, 512) + 1) / 2 = 5.
      {T::iettReversePageFlip, 7, 3, 768, {kColumns, {0, 3}, {{{3, 5}, {3, 7}}}}},
      // Both end on the whole new picture.
      {T::iettPageFlip, 7, 3, 1024, {kColumns, {0, 7}, {}}},
      {T::iettReversePageFlip, 7, 3, 1024, {kColumns, {0, 7}, {}}},
      // Forward, first step: the revealed new page already takes the odd column.
      {T::iettPageFlip, 7, 3, 1, {kColumns, {6, 7}, {{{3, 6}, {3, 7}, false, true}}}},
  };
  for (const LayoutCase& c : cases)
    EXPECT_EQ(CaseFault(c, /*alternative=*/true), "")
        << int(c.type) << " " << c.w << "x" << c.h << " at " << c.P;
}

TEST(PageFlipTest, FirstFrameIsTheSourceAndLaterFramesNeedNoEarlierOne) {
  for (T type : {T::iettPageFlip, T::iettReversePageFlip, T::iettPageFlip2, T::iettReversePageFlip2}) {
    EffectRig rig(type, CodedSource(9, 5), CodedTarget(9, 5));
    EXPECT_EQ(Picture(rig.Frame(0)), std::vector<std::string>(5, "SSSSSSSSS")) << int(type);
    // A run walked up to a step draws what a jump there draws.
    EXPECT_EQ(RunFault(type, 9, 5, /*ends_on_target=*/false), "") << int(type);
  }
}

TEST(PageFlip3DTest, PagesRecedeAtTheSpineAndTheTurningPageSpansTheHeight) {
  // 40 x 40: W2 = 20. At step 256 (and 768) t = 256, a = MulDiv(40, 256,
  // 5120) = 2, a2 = 1. The forward pages are inset by a2 at their outer
  // corners also vertically, the reverse ones only horizontally.
  constexpr int W = 40, H = 40;
  const TColor background = 0x00336699;
  struct Case {
    T type;
    int P, edge;
    std::vector<Quad> pages;
  };
  const Case cases[] = {
      // Forward, first half: the old right page lifts to 20 + MulDiv(40, 256, 1024) = 30.
      {T::iettPageFlip2,
       256,
       30,
       {{Corners(1, 1, 20, 2, 20, 38, 1, 39), 'S', 0, 20},
        {Corners(20, 2, 39, 1, 39, 39, 20, 38), 'T', 20, 40},
        {Corners(20, 2, 30, 0, 30, 40, 20, 38), 'S', 20, 40}}},
      // Second half: the new left page comes down to 20 - MulDiv(40, 256, 512) / 2 = 10.
      {T::iettPageFlip2,
       768,
       10,
       {{Corners(1, 1, 20, 2, 20, 38, 1, 39), 'S', 0, 20},
        {Corners(20, 2, 39, 1, 39, 39, 20, 38), 'T', 20, 40},
        {Corners(10, 0, 20, 2, 20, 38, 10, 40), 'T', 0, 20}}},
      // Reverse, first half: the old left page lifts from MulDiv(40, 256, 1024) = 10.
      {T::iettReversePageFlip2,
       256,
       10,
       {{Corners(1, 0, 20, 2, 20, 38, 1, 40), 'T', 0, 20},
        {Corners(20, 2, 39, 0, 39, 40, 20, 38), 'S', 20, 40},
        {Corners(10, 0, 20, 2, 20, 38, 10, 40), 'S', 0, 20}}},
      // Second half: the new right page comes down to 20 + 10 = 30.
      {T::iettReversePageFlip2,
       768,
       30,
       {{Corners(1, 0, 20, 2, 20, 38, 1, 40), 'T', 0, 20},
        {Corners(20, 2, 39, 0, 39, 40, 20, 38), 'S', 20, 40},
        {Corners(20, 2, 30, 0, 30, 40, 20, 38), 'T', 20, 40}}},
  };
  for (const Case& c : cases) {
    for (bool alternative : {false, true}) {
      EffectRig rig(c.type, CodedSource(W, H), CodedTarget(W, H), alternative);
      rig.engine.SetBackground(background);
      rig.Frame(0);
      // The shading is checked on plain pictures; here it would hide where
      // the pixels came from, so only the unshaded side is compared: with
      // r = 768 everything on the shaded side of the edge changes.
      const Bitmap& frame = rig.Frame(c.P);
      std::set<int> skip = {c.edge, W / 2};
      const bool shade_right = (c.P < 512) == (c.type == T::iettPageFlip2);
      for (int x = 0; x < W; ++x)
        if (shade_right ? x >= c.edge : x <= c.edge) skip.insert(x);
      EXPECT_EQ(QuadsFault(frame, c.pages, background, skip), "") << int(c.type) << " at " << c.P;
      // The edge line runs the whole height in black.
      for (int y = 0; y < H; ++y)
        ASSERT_EQ(frame.Pixel(c.edge, y), PixelFromColor(kColorBlack)) << int(c.type) << " at " << c.P;
    }
  }
}

TEST(PageFlip3DTest, ShadingAndSpine) {
  // Plain pictures on 40 x 40. At step 256 forward the edge is at 30 and
  // the revealed new page right of it is shaded whatever the style.
  for (bool alternative : {false, true}) {
    EffectRig rig(T::iettPageFlip2, Plain(40, 40, kSourceGrey), Plain(40, 40, kTargetGrey), alternative);
    rig.engine.SetBackground(kWhite);
    rig.Frame(0);
    const Bitmap& frame = rig.Frame(256);
    EXPECT_EQ(frame.Pixel(35, 20), 0xFF8A8A8Au) << alternative;  // 100 shaded to 138, as in the flat flip
    EXPECT_EQ(frame.Pixel(10, 20), PixelFromColor(kSourceGrey)) << alternative;
    // The spine column: blended with the background at MulDiv(256, 255, 1024)
    // = 64 out of 255 in the default style only. Above the recess it is the
    // turning page (source); (200 * 191 + 255 * 64) / 255 = 213.8.
    const uint32_t spine = frame.Pixel(20, 20);
    if (alternative)
      EXPECT_EQ(spine, PixelFromColor(kSourceGrey));
    else
      EXPECT_EQ(spine & 0xFF, 214u);
  }
}

TEST(PageFlip3DTest, LastStepIsFlatAndEndsOnTheTarget) {
  // At step 1024 a = 0: the pages are plain rectangles. The reverse flip's
  // edge then stands beyond the frame and the frame is the target, also at
  // odd widths; the forward flip's edge line lies on column 0.
  for (auto [w, h] : {std::pair{16, 6}, std::pair{7, 3}, std::pair{1, 2}}) {
    EXPECT_TRUE(AllTarget(Walked(T::iettReversePageFlip2, w, h, {0, 1024}))) << w;
    std::vector<std::string> forward = Walked(T::iettPageFlip2, w, h, {0, 1024});
    for (std::string& row : forward) {
      EXPECT_EQ(row[0], '?') << w;
      row[0] = 'T';
    }
    EXPECT_TRUE(AllTarget(forward)) << w;
  }
}

}  // namespace
}  // namespace lumivane::transitions
