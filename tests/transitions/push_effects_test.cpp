// The pushes: the new picture moving in with the old one sliding out beside
// it or squeezed into the rest of the frame.
#include <gtest/gtest.h>

#include <string>

#include "effect_fixture.h"

namespace lumivane::transitions {
namespace {

using platform::raster::PixelFromColor;
using namespace testing;
using T = TIETransitionType;

bool Horizontal(T type) {
  return type == T::iettPushLeftAndSlideOut || type == T::iettPushRightAndSlideOut ||
         type == T::iettPushAndSqueezeLeft || type == T::iettPushAndSqueezeRight;
}

// Every row (or column, for the vertical pushes) of the frame by where its
// pixels came from: "S2 S3 T0" is source column 2, source column 3, target
// column 0, each in its own row.
void ExpectLines(T type, const Bitmap& frame, const std::string& expected, int P) {
  if (Horizontal(type))
    for (int y = 0; y < frame.height(); ++y)
      EXPECT_EQ(ColumnsOf(frame, y), expected) << int(type) << " at " << P;
  else
    for (int x = 0; x < frame.width(); ++x) EXPECT_EQ(RowsOf(frame, x), expected) << int(type) << " at " << P;
}

TEST(PushAndSlideOutTest, BothPicturesMoveByTheProgressedSize) {
  struct Case {
    T type;
    int w, h, P;
    std::string lines;
  };
  const Case cases[] = {
      // 8 x 2 at step 256: X = 2.
      {T::iettPushLeftAndSlideOut, 8, 2, 256, "S2 S3 S4 S5 S6 S7 T0 T1"},
      {T::iettPushRightAndSlideOut, 8, 2, 256, "T6 T7 S0 S1 S2 S3 S4 S5"},
      // 2 x 8 at step 256: the height is the longer side, Y = 2.
      {T::iettPushUpAndSlideOut, 2, 8, 256, "S2 S3 S4 S5 S6 S7 T0 T1"},
      {T::iettPushDownAndSlideOut, 2, 8, 256, "T6 T7 S0 S1 S2 S3 S4 S5"},
      // The shorter side follows the longer one: on 16 x 4 at step 512,
      // X = 8 and Y = 8 * 4 / 16 = 2; on 4 x 16, Y = 8 and X = 2.
      {T::iettPushUpAndSlideOut, 16, 4, 512, "S2 S3 T0 T1"},
      {T::iettPushRightAndSlideOut, 4, 16, 512, "T2 T3 S0 S1"},
      // MulDiv rounds halves away from zero: 2 * 256 / 1024 = 0.5 gives
      // X = 1, and on 6 x 3 at step 512 Y = 3 * 3 / 6 = 1.5 gives 2.
      {T::iettPushLeftAndSlideOut, 2, 1, 256, "S1 T0"},
      {T::iettPushDownAndSlideOut, 6, 3, 512, "T1 T2 S0"},
      // The first step that moves anything, and the last.
      {T::iettPushLeftAndSlideOut, 8, 2, 1, "S0 S1 S2 S3 S4 S5 S6 S7"},
      {T::iettPushLeftAndSlideOut, 8, 2, 1024, "T0 T1 T2 T3 T4 T5 T6 T7"},
      {T::iettPushRightAndSlideOut, 8, 2, 1024, "T0 T1 T2 T3 T4 T5 T6 T7"},
      {T::iettPushUpAndSlideOut, 2, 8, 1024, "T0 T1 T2 T3 T4 T5 T6 T7"},
      {T::iettPushDownAndSlideOut, 2, 8, 1024, "T0 T1 T2 T3 T4 T5 T6 T7"},
  };
  for (const Case& c : cases) {
    EffectRig rig(c.type, CodedSource(c.w, c.h), CodedTarget(c.w, c.h));
    rig.Frame(0);
    ExpectLines(c.type, rig.Frame(c.P), c.lines, c.P);
  }
}

// Source columns (or rows) in pairs of two values that average to a third,
// so a squeeze to half the size shows whether it averaged (HALFTONE) and
// kept every part of the old picture in order.
Bitmap Pairs(int w, int h, bool along_x) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int i = along_x ? x : y;
      const int level = 40 * (i / 2) + (i % 2 == 0 ? 0 : 20);  // pair k averages 40k + 10
      b.SetPixel(x, y, PixelFromColor(TColor(level | level << 8 | level << 16)));
    }
  return b;
}

TEST(PushAndSqueezeTest, TheWholeOldPictureIsSqueezedBesideTheIncomingTarget) {
  struct Case {
    T type;
    int w, h;
    bool squeezed_first;  // the old picture is at the top or left
  };
  // At step 512 the target takes half the frame and the old picture is
  // squeezed to half its size in the other half.
  const Case cases[] = {
      {T::iettPushAndSqueezeLeft, 8, 2, true},
      {T::iettPushAndSqueezeRight, 8, 2, false},
      {T::iettPushAndSqueezeUp, 2, 8, true},
      {T::iettPushAndSqueezeDown, 2, 8, false},
  };
  for (const Case& c : cases) {
    const bool along_x = Horizontal(c.type);
    EffectRig rig(c.type, Pairs(c.w, c.h, along_x), CodedTarget(c.w, c.h));
    rig.Frame(0);
    const Bitmap& frame = rig.Frame(512);
    const int n = along_x ? c.w : c.h;
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < (along_x ? c.h : c.w); ++j) {
        const int x = along_x ? i : j, y = along_x ? j : i;
        const bool old_part = c.squeezed_first ? i < n / 2 : i >= n / 2;
        if (old_part) {
          const int k = c.squeezed_first ? i : i - n / 2;
          const int level = 40 * k + 10;
          EXPECT_EQ(frame.Pixel(x, y), PixelFromColor(TColor(level | level << 8 | level << 16)))
              << int(c.type) << " at " << x << "," << y;
        } else {
          // The target enters from the side the push comes from.
          const int from = c.squeezed_first ? i - n / 2 : i + n / 2;
          EXPECT_EQ(Decode(frame.Pixel(x, y)), (Origin{'T', along_x ? from : x, along_x ? y : from}))
              << int(c.type) << " at " << x << "," << y;
        }
      }
    }
    // At the end the old picture has no room left: only the target shows.
    EXPECT_EQ(Picture(rig.Frame(1024)), Picture(CodedTarget(c.w, c.h))) << int(c.type);
  }
}

TEST(PushTest, NoFrameDependsOnTheOneBefore) {
  const T types[] = {T::iettPushLeftAndSlideOut, T::iettPushRightAndSlideOut, T::iettPushUpAndSlideOut,
                     T::iettPushDownAndSlideOut, T::iettPushAndSqueezeLeft,   T::iettPushAndSqueezeRight,
                     T::iettPushAndSqueezeUp,    T::iettPushAndSqueezeDown};
  for (T type : types)
    for (bool alternative : {false, true}) {
      EffectRig fresh(type, CodedSource(12, 9), CodedTarget(12, 9), alternative);
      fresh.Frame(0);
      const Bitmap expected = fresh.Frame(300);
      EffectRig walked(type, CodedSource(12, 9), CodedTarget(12, 9), alternative);
      walked.Walk({0, 900, 1024});
      const Bitmap& frame = walked.Frame(300);
      for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 12; ++x)
          ASSERT_EQ(frame.Pixel(x, y), expected.Pixel(x, y))
              << int(type) << " alternative " << alternative << " at " << x << "," << y;
    }
}

TEST(PushTest, AlternativeMarksTheSeam) {
  struct Case {
    T type;
    bool vertical_line;
    int at;
  };
  // 20 x 10 at step 256: X = 5, Y = 5 * 10 / 20 = 2.5, so 3.
  const Case cases[] = {
      {T::iettPushLeftAndSlideOut, true, 15}, {T::iettPushRightAndSlideOut, true, 5},
      {T::iettPushUpAndSlideOut, false, 7},   {T::iettPushDownAndSlideOut, false, 3},
      {T::iettPushAndSqueezeLeft, true, 15},  {T::iettPushAndSqueezeRight, true, 5},
      {T::iettPushAndSqueezeUp, false, 7},    {T::iettPushAndSqueezeDown, false, 3},
  };
  for (const Case& c : cases) {
    EffectRig plain(c.type, CodedSource(20, 10), CodedTarget(20, 10));
    plain.Frame(0);
    EXPECT_TRUE(LineColumns(plain.Frame(256)).empty()) << int(c.type);
    EffectRig rig(c.type, CodedSource(20, 10), CodedTarget(20, 10), /*alternative=*/true);
    rig.Frame(0);
    const Bitmap& frame = rig.Frame(256);
    const std::set<int> lines = c.vertical_line ? LineColumns(frame) : LineRows(frame);
    ASSERT_FALSE(lines.empty()) << int(c.type);
    EXPECT_GE(*lines.begin(), c.at - 1) << int(c.type);
    EXPECT_LE(*lines.rbegin(), c.at) << int(c.type);
    // The line runs the whole length of the seam.
    const std::set<int> across = c.vertical_line ? LineRows(frame) : LineColumns(frame);
    EXPECT_EQ(int(across.size()), c.vertical_line ? 10 : 20) << int(c.type);
  }
}

}  // namespace
}  // namespace lumivane::transitions
