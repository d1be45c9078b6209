// The cube rotations, flat and in perspective: where each face lies, how
// its far edge shortens, and the light veil of the background colour over
// both faces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effect_fixture.h"

namespace lumivane::transitions {
namespace {

using platform::raster::PixelFromColor;
using namespace testing;
using T = TIETransitionType;

constexpr bool kColumns = true, kRows = false;
constexpr bool kFromSource = true;

TEST(CubeRotateTest, BothWholePicturesSqueezedSideBySide) {
  // The alternative style draws the faces alone. 16 x 4 at step 256: X = 4;
  // 4 x 16: Y = 4; 16 x 4 at step 512: X = 8 and Y = 2.
  const LayoutCase cases[] = {
      {T::iettCubeRotateFromRight,
       16,
       4,
       256,
       {kColumns, {}, {{{0, 12}, {0, 16}, false, kFromSource}, {{12, 16}, {0, 16}}}}},
      {T::iettCubeRotateFromLeft,
       16,
       4,
       256,
       {kColumns, {}, {{{0, 4}, {0, 16}}, {{4, 16}, {0, 16}, false, kFromSource}}}},
      {T::iettCubeRotateFromBottom,
       4,
       16,
       256,
       {kRows, {}, {{{0, 12}, {0, 16}, false, kFromSource}, {{12, 16}, {0, 16}}}}},
      {T::iettCubeRotateFromTop,
       4,
       16,
       256,
       {kRows, {}, {{{0, 4}, {0, 16}}, {{4, 16}, {0, 16}, false, kFromSource}}}},
      {T::iettCubeRotateFromBottom,
       16,
       4,
       512,
       {kRows, {}, {{{0, 2}, {0, 4}, false, kFromSource}, {{2, 4}, {0, 4}}}}},
      {T::iettCubeRotateFromLeft,
       7,
       5,
       512,
       // X = MulDiv(7, 512, 1024) = 4 (3.5 rounds away from zero)
       {kColumns, {}, {{{0, 4}, {0, 7}}, {{4, 7}, {0, 7}, false, kFromSource}}}},
      // Step 0 shows only the old picture, step 1024 only the new one.
      {T::iettCubeRotateFromRight, 16, 4, 0, {kColumns, {}, {{{0, 16}, {0, 16}, false, kFromSource}}}},
      {T::iettCubeRotateFromTop, 16, 4, 0, {kRows, {}, {{{0, 4}, {0, 4}, false, kFromSource}}}},
      {T::iettCubeRotateFromLeft, 16, 4, 1024, {kColumns, {0, 16}, {}}},
      {T::iettCubeRotateFromBottom, 16, 4, 1024, {kColumns, {0, 16}, {}}},
  };
  for (const LayoutCase& c : cases)
    EXPECT_EQ(CaseFault(c, /*alternative=*/true), "")
        << int(c.type) << " " << c.w << "x" << c.h << " at " << c.P;
}

TEST(CubeRotate3DTest, FacesShareAFullEdgeAndShortenTheirFarEdges) {
  // 40 x 20 in the alternative style on a coloured background. The old
  // face's far edge is shortened at both ends by g = MulDiv(H, P, 4096), the
  // new face's by k = MulDiv(H, 1024 - P, 4096); by W for the turns about
  // the horizontal axis.
  const TColor background = 0x00336699;
  struct Case {
    T type;
    int P;
    std::vector<Quad> faces;
  };
  const Case cases[] = {
      // X = 20, g = k = MulDiv(20, 512, 4096) = 3 (2.5 away from zero).
      {T::iettCubeRotateFromRight2,
       512,
       {{Corners(0, 3, 20, 0, 20, 20, 0, 17), 'S', 0, 40},
        {Corners(20, 0, 40, 3, 40, 17, 20, 20), 'T', 0, 40}}},
      // X = 10, g = 1, k = MulDiv(20, 768, 4096) = 4.
      {T::iettCubeRotateFromLeft2,
       256,
       {{Corners(0, 4, 10, 0, 10, 20, 0, 16), 'T', 0, 40},
        {Corners(10, 0, 40, 1, 40, 19, 10, 20), 'S', 0, 40}}},
      // Y = 10, g = k = MulDiv(40, 512, 4096) = 5.
      {T::iettCubeRotateFromBottom2,
       512,
       {{Corners(5, 0, 35, 0, 40, 10, 0, 10), 'S', 0, 40},
        {Corners(0, 10, 40, 10, 35, 20, 5, 20), 'T', 0, 40}}},
      // Y = 5, g = 3, k = 8.
      {T::iettCubeRotateFromTop2,
       256,
       {{Corners(8, 0, 32, 0, 40, 5, 0, 5), 'T', 0, 40}, {Corners(0, 5, 40, 5, 37, 20, 3, 20), 'S', 0, 40}}},
      // At the ends one face fills the frame and the other has no width.
      {T::iettCubeRotateFromRight2, 0, {{Corners(0, 0, 40, 0, 40, 20, 0, 20), 'S', 0, 40}}},
      {T::iettCubeRotateFromBottom2, 1024, {{Corners(0, 0, 40, 0, 40, 20, 0, 20), 'T', 0, 40}}},
  };
  for (const Case& c : cases) {
    EffectRig rig(c.type, CodedSource(40, 20), CodedTarget(40, 20), /*alternative=*/true);
    rig.engine.SetBackground(background);
    EXPECT_EQ(QuadsFault(rig.Frame(c.P), c.faces, background), "") << int(c.type) << " at " << c.P;
  }
}

TEST(CubeRotate3DTest, TheFacesKeepTheirPicturesTheRightWayRound) {
  // 3D from the right at step 512 on 40 x 20: the old face's far (left)
  // edge shows the old picture's first columns, the shared edge its last;
  // the new face starts at the shared edge with the new picture's first
  // column. A far edge squeezes more than a column into a pixel; across the
  // axis the middle row stays the middle row.
  EffectRig rig(T::iettCubeRotateFromRight2, CodedSource(40, 20), CodedTarget(40, 20), /*alternative=*/true);
  const Bitmap& frame = rig.Frame(512);
  EXPECT_NEAR(Decode(frame.Pixel(0, 10)).x, 0, 1);
  EXPECT_EQ(Decode(frame.Pixel(19, 10)).x, 39);
  EXPECT_EQ(Decode(frame.Pixel(20, 10)), (Origin{'T', 0, 10}));
  EXPECT_NEAR(Decode(frame.Pixel(39, 10)).x, 39, 1);
  EXPECT_NEAR(Decode(frame.Pixel(0, 10)).y, 10, 1);
}

// Plain faces over black: the veil shows as a darkening by 15 or 16 out of
// 255. Old 200 becomes 188 (15) or 187 (16); new 250 becomes 235 or 234.
constexpr TColor kOld = 0x00C8C8C8, kNew = 0x00FAFAFA;

TEST(CubeRotateTest, BothFacesTakeALightVeilOfTheBackground) {
  struct Case {
    T type;
    int w, h, P;
    int old_x, old_y, new_x, new_y;  // a pixel of each face
    uint32_t old_level, new_level;
  };
  const Case cases[] = {
      // The old face's veil is 16 only before step 58, the new face's only
      // from step 967. On 64 x 4 at step 20, X = 1: the new face is column
      // 0 from the left and column 63 from the right.
      {T::iettCubeRotateFromRight, 64, 4, 20, 10, 1, 63, 1, 187, 235},
      {T::iettCubeRotateFromLeft, 64, 4, 20, 10, 1, 0, 1, 187, 235},
      {T::iettCubeRotateFromRight, 64, 4, 57, 10, 1, 63, 1, 187, 235},
      {T::iettCubeRotateFromRight, 64, 4, 58, 10, 1, 63, 1, 188, 235},
      {T::iettCubeRotateFromBottom, 4, 64, 20, 1, 10, 1, 63, 187, 235},
      {T::iettCubeRotateFromTop, 4, 64, 20, 1, 10, 1, 0, 187, 235},
      {T::iettCubeRotateFromTop, 4, 64, 966, 1, 63, 1, 10, 188, 235},
      {T::iettCubeRotateFromTop, 4, 64, 967, 1, 63, 1, 10, 188, 234},
      {T::iettCubeRotateFromRight2, 64, 4, 20, 10, 1, 63, 1, 187, 235},
      {T::iettCubeRotateFromTop2, 4, 64, 967, 1, 63, 1, 10, 188, 234},
  };
  for (const Case& c : cases) {
    EffectRig rig(c.type, Plain(c.w, c.h, kOld), Plain(c.w, c.h, kNew));
    rig.engine.SetBackground(0);
    const Bitmap& frame = rig.Frame(c.P);
    EXPECT_EQ(frame.Pixel(c.old_x, c.old_y), PixelFromColor(TColor(c.old_level * 0x010101)))
        << int(c.type) << " at " << c.P;
    EXPECT_EQ(frame.Pixel(c.new_x, c.new_y), PixelFromColor(TColor(c.new_level * 0x010101)))
        << int(c.type) << " at " << c.P;
  }
  // The alternative style draws no veil.
  EffectRig plain(T::iettCubeRotateFromRight, Plain(64, 4, kOld), Plain(64, 4, kNew), /*alternative=*/true);
  plain.engine.SetBackground(0);
  EXPECT_EQ(plain.Frame(20).Pixel(10, 1), PixelFromColor(kOld));
}

TEST(CubeRotateTest, EveryFrameCoversTheWholeFrame) {
  for (T type : {T::iettCubeRotateFromLeft, T::iettCubeRotateFromRight, T::iettCubeRotateFromTop,
                 T::iettCubeRotateFromBottom, T::iettCubeRotateFromLeft2, T::iettCubeRotateFromRight2,
                 T::iettCubeRotateFromTop2, T::iettCubeRotateFromBottom2})
    EXPECT_EQ(RunFault(type, 9, 5, /*ends_on_target=*/false), "") << int(type);
}

}  // namespace
}  // namespace lumivane::transitions
