#include "show/slide_rules.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/qt_printers.h"

namespace lumivane::show {
namespace {

TEST(SlideEffect, ChoiceTable) {
  struct Case {
    QString field;
    int setting;
    bool rotateInPlace, enabled;
    int random;  // what the random draw gives
    int expected;
  };
  const Case cases[] = {
      {"", 5, false, true, 77, 5},
      {"", 0, false, true, 77, 77},   // setting 0: random
      {"0", 5, false, true, 12, 12},  // field 0: random
      {"17", 5, false, true, 77, 17},
      {"255", 0, false, true, 1, 249},
      {"256", 0, false, true, 1, 1},  // low 8 bits are 0
      {"250", 0, false, true, 1, 249},
      {"214", 0, false, true, 1, 1},
      {"246", 0, false, true, 1, 1},
      {"213", 0, false, true, 1, 213},
      {"-1", 0, false, true, 1, 249},  // low 8 bits 255
      {"abc", 9, false, true, 1, 9},   // not a number: as if empty
      {"12x", 0, false, true, 33, 33},
      {"17", 5, true, true, 77, 0},    // turning in place runs no effect
      {"17", 5, false, false, 77, 0},  // transitions switched off
      {"", 300, false, true, 1, 44},   // a setting above 255 is cut too
      {"", 273, false, true, 1, 17},
      {"", 256, false, true, 1, 1},
      {"", -2147483647 - 1, false, true, 1, 1},  // low 8 bits 0, not random
  };
  for (const auto& c : cases) {
    const int got =
        ChooseSlideEffect(c.field, c.setting, c.rotateInPlace, c.enabled, [&] { return c.random; });
    EXPECT_EQ(got, c.expected) << c.field.toStdString() << " setting " << c.setting;
  }
}

TEST(SlideEffect, RandomRange) {
  EXPECT_EQ(RandomEffectFromDraw(0), 1);
  EXPECT_EQ(RandomEffectFromDraw(247), 248);
  EXPECT_EQ(RandomEffectFromDraw(248), 1);
  EXPECT_EQ(RandomEffectFromDraw(2147483647), 2147483647 % 248 + 1);
}

// The slide timer never runs faster than its shortest interval, whatever
// the delay: 0 and below come from Ctrl+Left, and reach INT_MIN.
TEST(SlideInterval, TimerInterval) {
  const struct {
    int slide, delay, interval;
  } cases[] = {
      {0, 3000, 3000},
      {5000, 3000, 5000},
      {0, 0, kMinSlideInterval},
      {0, -500, kMinSlideInterval},
      {0, INT32_MIN, kMinSlideInterval},
      {-7, 3000, kMinSlideInterval},
      {0, INT32_MAX, INT32_MAX},
      {0, kMinSlideInterval - 1, kMinSlideInterval},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SlideTimerInterval(c.slide, c.delay), c.interval) << c.slide << " " << c.delay;
}

TEST(SlideInterval, TransitionDuration) {
  EXPECT_EQ(TransitionDuration(1000), 1000);
  EXPECT_EQ(TransitionDuration(kMaxTransitionDuration), kMaxTransitionDuration);
  EXPECT_EQ(TransitionDuration(kMaxTransitionDuration + 1), kMaxTransitionDuration);
  EXPECT_EQ(TransitionDuration(INT32_MAX), kMaxTransitionDuration);
  // The view runs its own default for these.
  EXPECT_EQ(TransitionDuration(0), 0);
  EXPECT_EQ(TransitionDuration(INT32_MIN), INT32_MIN);
}

TEST(SlideInterval, FieldTable) {
  EXPECT_EQ(SlideIntervalFromField("5000"), 5000);
  EXPECT_EQ(SlideIntervalFromField(""), 0);
  EXPECT_EQ(SlideIntervalFromField("abc"), 0);
  EXPECT_EQ(SlideIntervalFromField("2555.5"), 0);
  EXPECT_EQ(SlideIntervalFromField("0"), 0);
}

// Seconds become milliseconds truncated, not rounded, at the digits they
// are shown with, so a product just below a whole number in binary is not
// cut to the one below.
TEST(SlideInterval, SecondsToMilliseconds) {
  const struct {
    double seconds;
    int ms;
  } cases[] = {{32.3, 32300},  {1.15, 1150},  {1.999, 1999},   {0.5, 500},     {0.1, 100},
               {0, 0},         {0.001, 1},    {0.0009, 0},     {2.0004, 2000}, {2.0006, 2000},
               {1.9996, 1999}, {-0.0015, -1}, {-1.999, -1999}, {1000, 1000000}};
  for (const auto& c : cases) EXPECT_EQ(SecondsToMilliseconds(c.seconds), c.ms) << c.seconds;
  // Nothing outside 32 bits, and no number at all gives 0.
  EXPECT_EQ(SecondsToMilliseconds(1e12), 2147483647);
  EXPECT_EQ(SecondsToMilliseconds(-1e12), INT32_MIN);
  EXPECT_EQ(SecondsToMilliseconds(std::nan("")), 0);
  EXPECT_EQ(SecondsToMilliseconds(INFINITY), 0);
}

TEST(Captions, ByExtensionAndSelection) {
  PictureTexts t;
  t.iptcCaption = "iptc";
  t.tiffDescription = "tiff";
  t.tgaDescriptor = "tga";
  t.gifComment = "gif";
  t.pxmComment = "pnm";
  t.exifTitle = "title";
  struct Case {
    QString file;
    QString description;
  };
  const Case cases[] = {
      {"/a/b.JPG", "iptc"}, {"/a/b.jpe", "iptc"}, {"/a/b.tiff", "tiff"}, {"/a/b.g3f", "tiff"},
      {"/a/b.vst", "tga"},  {"/a/b.gif", "gif"},  {"/a/b.pgm", "pnm"},   {"/a/b.png", ""},
      {"/a/b.webp", ""},    {"/a/noext", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ReadImageDescription(c.file, t), c.description) << c.file.toStdString();

  EXPECT_EQ(CaptionText(0, "/a/My Photo.jpg", "g", t), "My Photo.jpg");
  EXPECT_EQ(CaptionText(1, "/a/b.jpg", "g", t), "iptc");
  EXPECT_EQ(CaptionText(1, "/a/b.png", "g", t), "");
  EXPECT_EQ(CaptionText(2, "/a/b.jpg", "g", t), "g");
  EXPECT_EQ(CaptionText(3, "/a/b.png", "g", t), "title");
  EXPECT_EQ(CaptionText(4, "/a/b.png", "g", t), "");
}

TEST(Markers, Angles) {
  EXPECT_EQ(MarkerAngle("m90"), -90);
  EXPECT_EQ(MarkerAngle("p90"), 90);
  EXPECT_EQ(MarkerAngle("p180"), 180);
  EXPECT_EQ(MarkerAngle("P90"), 0);
  EXPECT_EQ(MarkerAngle(""), 0);
}

}  // namespace
}  // namespace lumivane::show
