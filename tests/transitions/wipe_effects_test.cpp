// The edge wipes, the pushes and slide-outs, the slides from a corner, the
// random boxes and the centre wipes and zooms.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "effect_fixture.h"
#include "platform/raster/arith.h"

namespace lumivane::transitions {
namespace {

using platform::raster::EngineRandom;
using platform::raster::PixelFromColor;
using namespace testing;
using T = TIETransitionType;
using Rows = std::vector<std::string>;

// Each case draws a frame at step 0 and then one at step P, so the picture shows one wipe position
// drawn over the untouched source. For LeftRight at 103 on 10 columns, (103 * 10) shr 10 = 1
// column turns to target. At 511 it is 5110 shr 10 = 4, one short of the half.
TEST(EdgeWipeTest, CopiedColumnsAndRows) {
  struct Case {
    T type;
    int w, h, P;
    Rows picture;
  };
  const Case cases[] = {
      // LeftRight rounds down: (P * W) shr 10.
      {T::iettLeftRight, 10, 1, 0, {"SSSSSSSSSS"}},
      {T::iettLeftRight, 10, 1, 103, {"TSSSSSSSSS"}},
      {T::iettLeftRight, 10, 1, 511, {"TTTTSSSSSS"}},
      {T::iettLeftRight, 10, 1, 1024, {"TTTTTTTTTT"}},
      // RightLeft rounds to nearest, halves to even: X = Round(4.5) = 4,
      // w = Round(1.5) = 2.
      {T::iettRightLeft, 6, 1, 256, {"SSSSTT"}},
      {T::iettRightLeft, 2, 1, 256, {"SS"}},      // X = Round(1.5) = 2, w = Round(0.5) = 0
      {T::iettRightLeft, 2, 1, 768, {"TT"}},      // X = Round(0.5) = 0, w = Round(1.5) = 2
      {T::iettRightLeft, 6, 1, 200, {"SSSSST"}},  // X = Round(4.83) = 5, w = Round(1.17) = 1
      {T::iettRightLeft, 10, 1, 1024, {"TTTTTTTTTT"}},
      {T::iettUpDown, 1, 6, 256, {"T", "T", "S", "S", "S", "S"}},  // Round(1.5) = 2
      {T::iettUpDown, 1, 6, 1024, {"T", "T", "T", "T", "T", "T"}},
      {T::iettDownUp, 1, 6, 256, {"S", "S", "S", "S", "T", "T"}},  // Y = 4, h = 2
      {T::iettDownUp, 1, 2, 256, {"S", "S"}},
  };
  for (const Case& c : cases) {
    EffectRig rig(c.type, CodedSource(c.w, c.h), CodedTarget(c.w, c.h));
    rig.Frame(0);
    EXPECT_EQ(Picture(rig.Frame(c.P)), c.picture) << int(c.type) << " at " << c.P;
  }
}

// With 1000 columns at step 512 the edge lands on exactly 500 either way, so rounding down and
// rounding to nearest give the same half-and-half row.
TEST(EdgeWipeTest, HalfOfAThousandColumns) {
  EffectRig left(T::iettLeftRight, CodedSource(1000, 1), CodedTarget(1000, 1));
  left.Frame(0);
  const std::string l = Picture(left.Frame(512))[0];
  EXPECT_EQ(l, std::string(500, 'T') + std::string(500, 'S'));
  EffectRig right(T::iettRightLeft, CodedSource(1000, 1), CodedTarget(1000, 1));
  right.Frame(0);
  EXPECT_EQ(Picture(right.Frame(512))[0], std::string(500, 'S') + std::string(500, 'T'));
}

TEST(EdgeWipeTest, EarlierFramesStayAndTheFirstFrameStartsOver) {
  EffectRig rig(T::iettLeftRight, CodedSource(8, 1), CodedTarget(8, 1));
  rig.Frame(0);
  // Step 768 turns (768 * 8) shr 10 = 6 columns to target.
  rig.Frame(768);
  // A later frame never uncovers less, since the frame keeps what it had.
  EXPECT_EQ(Picture(rig.Frame(256)), Rows{"TTTTTTSS"});
  // Step 0 on its own redraws the whole source and wipes out what the earlier frames left.
  EXPECT_EQ(Picture(rig.Frame(0)), Rows{"SSSSSSSS"});
}

// Either side of the edge is accepted: the marked columns or rows only have to fall between one
// before the edge and the edge itself.
TEST(EdgeWipeTest, AlternativeDrawsTheDividingLineAtTheEdge) {
  struct Case {
    T type;
    bool vertical_line;
    int at;
  };
  // 20 x 10 at step 512: the edge lies at column 10 or row 5.
  const Case cases[] = {{T::iettLeftRight, true, 10},
                        {T::iettRightLeft, true, 10},
                        {T::iettUpDown, false, 5},
                        {T::iettDownUp, false, 5}};
  for (const Case& c : cases) {
    EffectRig rig(c.type, CodedSource(20, 10), CodedTarget(20, 10), /*alternative=*/true);
    rig.Frame(0);
    const Bitmap& frame = rig.Frame(512);
    const std::set<int> lines = c.vertical_line ? LineColumns(frame) : LineRows(frame);
    // ASSERT ends the case before begin and rbegin are read from an empty set.
    ASSERT_FALSE(lines.empty()) << int(c.type);
    EXPECT_GE(*lines.begin(), c.at - 1) << int(c.type);
    EXPECT_LE(*lines.rbegin(), c.at) << int(c.type);
  }
}

// Each string lists, column by column, the picture and source column shown. At step 256 the
// pictures move 8 * 256 / 1024 = 2 columns. In the 1 types both pictures move together; in the 2
// types one of them keeps its place, the target for LeftRight2 and the source for RightLeft2.
TEST(MoveTest, RowPartsOfEachPushAndSlideOut) {
  struct Case {
    T type;
    int P;
    std::string row;  // every row of an 8 x 2 frame, by source column
  };
  const Case cases[] = {
      {T::iettMoveLeftRight1, 512, "T4 T5 T6 T7 S0 S1 S2 S3"},
      {T::iettMoveLeftRight1, 256, "T6 T7 S0 S1 S2 S3 S4 S5"},
      {T::iettMoveLeftRight1, 0, "S0 S1 S2 S3 S4 S5 S6 S7"},
      {T::iettMoveLeftRight1, 1024, "T0 T1 T2 T3 T4 T5 T6 T7"},
      {T::iettMoveLeftRight2, 256, "T0 T1 S0 S1 S2 S3 S4 S5"},
      {T::iettMoveLeftRight2, 1024, "T0 T1 T2 T3 T4 T5 T6 T7"},
      {T::iettMoveRightLeft1, 256, "S2 S3 S4 S5 S6 S7 T0 T1"},
      {T::iettMoveRightLeft1, 0, "S0 S1 S2 S3 S4 S5 S6 S7"},
      {T::iettMoveRightLeft1, 1024, "T0 T1 T2 T3 T4 T5 T6 T7"},
      {T::iettMoveRightLeft2, 512, "S0 S1 S2 S3 T0 T1 T2 T3"},
      {T::iettMoveRightLeft2, 0, "S0 S1 S2 S3 S4 S5 S6 S7"},
      {T::iettMoveRightLeft2, 1024, "T0 T1 T2 T3 T4 T5 T6 T7"},
  };
  for (const Case& c : cases) {
    EffectRig rig(c.type, CodedSource(8, 2), CodedTarget(8, 2));
    // No step-0 frame is drawn first here, and step 0 on its own shows the source unmoved.
    const Bitmap& frame = rig.Frame(c.P);
    // A horizontal move shifts every row alike, so both rows must match the same string.
    for (int y = 0; y < 2; ++y) EXPECT_EQ(ColumnsOf(frame, y), c.row) << int(c.type) << " at " << c.P;
  }
}

// The same check turned on its side: each string lists, down each column, the picture and source
// row shown. UpDown2 and DownUp2 keep the target in place while the source moves.
TEST(MoveTest, WholeRowsOfEachVerticalPushAndSlideOut) {
  struct Case {
    T type;
    int P;
    std::string column;  // every column of a 3 x 8 frame, by source row
  };
  const Case cases[] = {
      {T::iettMoveUpDown1, 256, "T6 T7 S0 S1 S2 S3 S4 S5"},
      {T::iettMoveUpDown1, 1024, "T0 T1 T2 T3 T4 T5 T6 T7"},
      {T::iettMoveUpDown2, 256, "T0 T1 S0 S1 S2 S3 S4 S5"},
      {T::iettMoveUpDown2, 0, "S0 S1 S2 S3 S4 S5 S6 S7"},
      {T::iettMoveDownUp1, 256, "S2 S3 S4 S5 S6 S7 T0 T1"},
      {T::iettMoveDownUp1, 1024, "T0 T1 T2 T3 T4 T5 T6 T7"},
      {T::iettMoveDownUp2, 256, "S2 S3 S4 S5 S6 S7 T6 T7"},
      {T::iettMoveDownUp2, 0, "S0 S1 S2 S3 S4 S5 S6 S7"},
      {T::iettMoveDownUp2, 1024, "T0 T1 T2 T3 T4 T5 T6 T7"},
  };
  for (const Case& c : cases) {
    EffectRig rig(c.type, CodedSource(3, 8), CodedTarget(3, 8));
    const Bitmap& frame = rig.Frame(c.P);
    for (int x = 0; x < 3; ++x) EXPECT_EQ(RowsOf(frame, x), c.column) << int(c.type) << " at " << c.P;
  }
}

TEST(MoveTest, AlternativeMarksTheSeam) {
  for (T type : {T::iettMoveLeftRight1, T::iettMoveRightLeft2}) {
    EffectRig rig(type, CodedSource(16, 6), CodedTarget(16, 6), /*alternative=*/true);
    // The seam at B = 16 * 512 / 1024 = 8 may be marked on column 7 or 8.
    const std::set<int> lines = LineColumns(rig.Frame(512));  // B = 8
    ASSERT_FALSE(lines.empty()) << int(type);
    EXPECT_GE(*lines.begin(), 7);
    EXPECT_LE(*lines.rbegin(), 8);
  }
  // The vertical moves mark a row instead, with the same bounds on a 6 x 16 frame.
  for (T type : {T::iettMoveUpDown2, T::iettMoveDownUp1}) {
    EffectRig rig(type, CodedSource(6, 16), CodedTarget(6, 16), /*alternative=*/true);
    const std::set<int> lines = LineRows(rig.Frame(512));
    ASSERT_FALSE(lines.empty()) << int(type);
    EXPECT_GE(*lines.begin(), 7);
    EXPECT_LE(*lines.rbegin(), 8);
  }
}

// Each slide starts from the plain source at step 0 and ends on the target in place at 1024. At
// 512 a quarter of the target shows in the named corner.
TEST(SlideTest, TargetMovesInFromItsCorner) {
  struct Case {
    T type;
    Rows picture;  // 8 x 4 at step 512: the target is 4 and 2 pixels off
  };
  const Case cases[] = {
      {T::iettFromUpLeft, {"ttttSSSS", "ttttSSSS", "SSSSSSSS", "SSSSSSSS"}},
      {T::iettFromUpRight, {"SSSStttt", "SSSStttt", "SSSSSSSS", "SSSSSSSS"}},
      {T::iettFromBottomLeft, {"SSSSSSSS", "SSSSSSSS", "ttttSSSS", "ttttSSSS"}},
      {T::iettFromBottomRight, {"SSSSSSSS", "SSSSSSSS", "SSSStttt", "SSSStttt"}},
  };
  for (const Case& c : cases) {
    EffectRig rig(c.type, CodedSource(8, 4), CodedTarget(8, 4));
    EXPECT_EQ(Picture(rig.Frame(0)), Rows(4, "SSSSSSSS")) << int(c.type);
    const Bitmap& frame = rig.Frame(512);
    EXPECT_EQ(Picture(frame), c.picture) << int(c.type);
    EXPECT_EQ(Picture(rig.Frame(1024)), Rows(4, "TTTTTTTT")) << int(c.type);
  }
  EffectRig top_left(T::iettFromUpLeft, CodedSource(8, 4), CodedTarget(8, 4));
  top_left.Frame(0);
  // From the top left, the frame's corner pixel holds the target's pixel (4, 2), so the target
  // arrives shifted rather than being uncovered in place.
  EXPECT_EQ(Decode(top_left.Frame(512).Pixel(0, 0)), (Origin{'T', 4, 2}));
  EffectRig bottom_right(T::iettFromBottomRight, CodedSource(8, 4), CodedTarget(8, 4));
  bottom_right.Frame(0);
  // From the bottom right, the target's own origin sits at (4, 2).
  EXPECT_EQ(Decode(bottom_right.Frame(512).Pixel(4, 2)), (Origin{'T', 0, 0}));
}

TEST(SlideTest, LaterFramesDrawOverEarlierOnes) {
  EffectRig rig(T::iettFromBottomRight, CodedSource(8, 4), CodedTarget(8, 4));
  rig.Frame(0);
  // At 512 the target sat at offset (4, 2). Step 768 moves it to 8 * 256 / 1024 = 2 and 4 * 256 /
  // 1024 = 1.
  rig.Frame(512);
  // The target moved on to (2, 1), over all it covered at (4, 2).
  EXPECT_EQ(Picture(rig.Frame(768)), (Rows{"SSSSSSSS", "SStttttt", "SStttttt", "SStttttt"}));
}

TEST(SlideTest, AlternativeRedrawsAndDarkensTheSource) {
  EffectRig rig(T::iettFromUpRight, Plain(8, 4, 0x00C8C8C8), Plain(8, 4, 0x00FF0000),
                /*alternative=*/true);
  rig.Frame(0);
  // Step 256 is drawn first so that its darkening could add up if the source were not redrawn.
  rig.Frame(256);
  const Bitmap& frame = rig.Frame(512);
  // Alpha 512 div 10 = 51: 200 * (255 - 51) / 255 = 160, once: the source
  // is drawn anew, so the darkening of step 256 does not add up.
  EXPECT_EQ(frame.Pixel(0, 0), PixelFromColor(0x00A0A0A0));
  EXPECT_EQ(frame.Pixel(3, 3), PixelFromColor(0x00A0A0A0));
  // Pixel (7, 1) lies in the target's 4 x 2 corner and stays undarkened. Pixel (7, 2), just below
  // it, is darkened source again.
  EXPECT_EQ(frame.Pixel(7, 1), PixelFromColor(0x00FF0000));
  EXPECT_EQ(frame.Pixel(7, 2), PixelFromColor(0x00A0A0A0));
}

// Box corners come from the engine's generator, which is seeded so the test can replay the same
// draws. In the alternative style the boxes are 16 pixels yet still start on the 8-pixel grid, and
// boxes that reach past the frame are clipped.
TEST(RandomBoxesTest, BoxesOnTheEightPixelGrid) {
  for (bool alternative : {false, true}) {
    const int W = 40, H = 24, S = alternative ? 16 : 8;
    EffectRig rig(T::iettRandomBoxes, CodedSource(W, H), CodedTarget(W, H), alternative);
    rig.engine.State().random.SetSeed(99);
    rig.Frame(0);
    const Bitmap& frame = rig.Frame(400);
    // N = Round((960 / (S * S)) * 400 * (400 / 180) / 1024)
    const int boxes = alternative ? 3 : 13;
    EngineRandom replay(99);
    std::set<std::pair<int, int>> covered;
    for (int k = 0; k < boxes; ++k) {
      // Two draws per box, x before y, each cut down to a multiple of 8 by masking off the low
      // three bits.
      const int x = replay.Random(W) & ~7, y = replay.Random(H) & ~7;
      for (int j = y; j < y + S && j < H; ++j)
        for (int i = x; i < x + S && i < W; ++i) covered.insert({i, j});
    }
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        ASSERT_EQ(Decode(frame.Pixel(x, y)), (Origin{covered.count({x, y}) ? 'T' : 'S', x, y}))
            << alternative << " at " << x << "," << y;
    // Ending on the same seed shows the effect drew exactly two numbers per box and no more.
    EXPECT_EQ(rig.engine.State().random.seed(), replay.seed());
  }
}

// Frames at uneven steps, with 350 repeated, must draw 364 boxes in all by step 1024, two numbers
// each, and the repeated step must add none.
TEST(RandomBoxesTest, AllBoxesOfARunByTheLastStep) {
  // 64 cells of 8 x 8: Round(64 * 1024 * 1024 / 180 / 1024) = 364 boxes.
  EffectRig rig(T::iettRandomBoxes, CodedSource(64, 64), CodedTarget(64, 64));
  rig.engine.State().random.SetSeed(3);
  rig.Walk({0, 100, 350, 350, 900, 1024});
  EngineRandom replay(3);
  for (int k = 0; k < 2 * 364; ++k) replay.Random(64);
  EXPECT_EQ(rig.engine.State().random.seed(), replay.seed());
}

// Each case starts from the source at step 0. The zooms get only their first and last frames here;
// their middle frames are checked below.
TEST(CenterTest, RectanglesFromAndToTheCentre) {
  struct Case {
    T type;
    int P;
    Rows picture;
  };
  // 8 x 4 at step 512: R is (2, 1) to (6, 3).
  const Rows out{"SSSSSSSS", "SSTTTTSS", "SSTTTTSS", "SSSSSSSS"};
  // Center2 shrinks the source toward the centre over the target, so its middle frame is Center1's
  // with the pictures swapped.
  const Rows in{"TTTTTTTT", "TTSSSSTT", "TTSSSSTT", "TTTTTTTT"};
  const Case cases[] = {
      {T::iettCenter1, 0, Rows(4, "SSSSSSSS")},
      {T::iettCenter1, 512, out},
      {T::iettCenter1, 1024, Rows(4, "TTTTTTTT")},
      {T::iettCenter2, 0, Rows(4, "SSSSSSSS")},
      {T::iettCenter2, 512, in},
      {T::iettCenter2, 1024, Rows(4, "TTTTTTTT")},
      {T::iettCenterZoom1, 0, Rows(4, "SSSSSSSS")},
      {T::iettCenterZoom1, 1024, Rows(4, "TTTTTTTT")},
      {T::iettCenterZoom2, 0, Rows(4, "SSSSSSSS")},
      {T::iettCenterZoom2, 1024, Rows(4, "TTTTTTTT")},
  };
  for (const Case& c : cases) {
    EffectRig rig(c.type, CodedSource(8, 4), CodedTarget(8, 4));
    rig.Frame(0);
    EXPECT_EQ(Picture(rig.Frame(c.P)), c.picture) << int(c.type) << " at " << c.P;
  }
}

TEST(CenterTest, ZoomsAtMiddleStepsShowTheWholePictureShrunk) {
  // 16 x 8. At f = 512 (step 512) R is (4, 2) 8 x 4, at f = 256 (step 256 out,
  // 768 in) it is (6, 3) 4 x 2: the picture shrunk by 2 or by 4. Pictures
  // coded in blocks of that size shrink to one code per pixel, so each
  // pixel of R names the block it shows.
  struct Case {
    T type;
    int P, scale;
  };
  const Case cases[] = {
      {T::iettCenterZoom1, 512, 2},
      {T::iettCenterZoom1, 256, 4},
      {T::iettCenterZoom2, 512, 2},
      {T::iettCenterZoom2, 768, 4},
  };
  for (const Case& c : cases) {
    const int k = c.scale;
    Bitmap source(16, 8), target(16, 8);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16; ++x) {
        // Each k x k block of a picture carries one code, so shrinking by k leaves one code per
        // pixel of R.
        source.Row(y)[x] = SourceCode(x / k, y / k);
        target.Row(y)[x] = TargetCode(x / k, y / k);
      }
    const bool out = c.type == T::iettCenterZoom1;
    EffectRig rig(c.type, source, target);
    rig.Frame(0);
    const Bitmap& frame = rig.Frame(c.P);
    // For k = 2 this is (4, 2) to (12, 6); for k = 4 it is (6, 3) to (10, 5).
    const Rect R{8 - 8 / k, 4 - 4 / k, 8 + 8 / k, 4 + 4 / k};
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 16; ++x) {
        const bool inside = x >= R.left && x < R.right && y >= R.top && y < R.bottom;
        // Outside R the other picture, unscaled: its block codes in place.
        const Origin expected =
            inside ? Origin{out ? 'T' : 'S', x - R.left, y - R.top} : Origin{out ? 'S' : 'T', x / k, y / k};
        EXPECT_EQ(Decode(frame.Pixel(x, y)), expected)
            << int(c.type) << " at " << c.P << ": " << x << "," << y;
      }
    }
  }
}

// Plain colours check that the stretched picture fills R and does not spill past its edges.
TEST(CenterTest, ZoomsStretchTheWholePictureIntoTheRectangle) {
  const TColor source = 0x00102030, target = 0x00C0B0A0;
  EffectRig out(T::iettCenterZoom1, Plain(8, 4, source), Plain(8, 4, target));
  out.Frame(0);
  const Bitmap& grown = out.Frame(512);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool inside = x >= 2 && x < 6 && y >= 1 && y < 3;
      EXPECT_EQ(grown.Pixel(x, y), PixelFromColor(inside ? target : source)) << x << "," << y;
    }
  EffectRig in(T::iettCenterZoom2, Plain(8, 4, source), Plain(8, 4, target));
  in.Frame(0);
  const Bitmap& shrunk = in.Frame(768);  // f = 256: R is (3, 2) to (5, 3)
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) {
      // Only row 2 is inside, since R is 4 * 256 / 1024 = 1 row high.
      const bool inside = x >= 3 && x < 5 && y == 2;
      EXPECT_EQ(shrunk.Pixel(x, y), PixelFromColor(inside ? source : target)) << x << "," << y;
    }
}

TEST(CenterTest, AlternativeDarkensTheOldPicture) {
  const TColor source = 0x00FFFFFF, target = 0x00FF0000;
  // Outward at 512: alpha 100 - 5 * 5 = 75 over the whole source,
  // 255 * 180 / 255 = 180.
  for (T type : {T::iettCenter1, T::iettCenterZoom1}) {
    EffectRig rig(type, Plain(8, 4, source), Plain(8, 4, target), /*alternative=*/true);
    rig.Frame(0);
    const Bitmap& frame = rig.Frame(512);
    EXPECT_EQ(frame.Pixel(0, 0), PixelFromColor(0x00B4B4B4)) << int(type);
    // (3, 1) lies inside R, where the target is drawn undarkened over the darkened source.
    EXPECT_EQ(frame.Pixel(3, 1), PixelFromColor(target)) << int(type);
  }
  // Inward at 950 on 80 x 40: alpha 99 over the shrinking source only,
  // 255 * 156 / 255 = 156. f = 74: R is (38, 19) to (43, 21).
  for (T type : {T::iettCenter2, T::iettCenterZoom2}) {
    EffectRig rig(type, Plain(80, 40, source), Plain(80, 40, target), /*alternative=*/true);
    rig.Frame(0);
    const Bitmap& frame = rig.Frame(950);
    // (40, 20) lies inside R and shows the darkened source.
    EXPECT_EQ(frame.Pixel(40, 20), PixelFromColor(0x009C9C9C)) << int(type);
    EXPECT_EQ(frame.Pixel(0, 0), PixelFromColor(target)) << int(type);
    // (44, 20) lies just right of R, so the target there is untouched, as at the corner.
    EXPECT_EQ(frame.Pixel(44, 20), PixelFromColor(target)) << int(type);
  }
}

}  // namespace
}  // namespace lumivane::transitions
