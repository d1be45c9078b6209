#pragma once

#include <QString>
#include <cstdint>
#include <functional>

namespace lumivane::show {

// The effect a number other than 0 names: its low 8 bits, 0 becoming 1 and
// anything above 249 becoming 249 (the Effect setting 273 names effect 17).
uint8_t EffectNumber(int value);

// Effect number for a slide from its line's effect field: an empty or
// non-numeric field takes the Effect setting; 0 draws a random effect;
// anything else names EffectNumber(value); a turn in place or switched-off
// transitions give 0 (no effect). The two in-and-out wipes become a cross
// fade.
uint8_t ChooseSlideEffect(const QString& effectField, int effectSetting, bool rotateInPlace,
                          bool enableTransition, const std::function<int()>& randomEffect);

// A random effect number from 1 to 248, from a draw of 0..2147483647.
inline int RandomEffectFromDraw(int draw) { return draw % 248 + 1; }

// The slide timer's interval: the slide's own time when it has one,
// otherwise the ShowDelay setting; never below kMinSlideInterval, so that a
// delay of 0 or below (the keys step it there) still shows every slide.
constexpr int kMinSlideInterval = 100;
int SlideTimerInterval(int slideInterval, int showDelay);

// The longest transition run, in ms: the longest the options dialog offers.
constexpr int kMaxTransitionDuration = 1000000;
// The time a transition of the Duration setting runs: a longer one would
// keep the show from moving on for hours, so it runs kMaxTransitionDuration.
// 0 and below are passed on: the view runs its own default time then.
inline int TransitionDuration(int duration) {
  return duration < kMaxTransitionDuration ? duration : kMaxTransitionDuration;
}

// A slide's own interval: the field as whole milliseconds, 0 when empty or
// not a whole number.
int SlideIntervalFromField(const QString& intervalField);

// Milliseconds from seconds: seconds × 1000 truncated toward zero, the
// product read at the 15 digits seconds are shown with before it is cut
// (1.15 s is 1150 ms, although 1.15 × 1000 is 1149.999... in binary; 1.9996 s
// is 1999 ms); kept within 32 bits; 0 for no number.
int SecondsToMilliseconds(double seconds);

// Texts stored in the picture last loaded.
struct PictureTexts {
  QString iptcCaption;
  QString tiffDescription;
  QString tgaDescriptor;
  QString gifComment;
  QString pxmComment;
  QString exifTitle;
};

// The description of a picture, chosen by its file's extension.
QString ReadImageDescription(const QString& fileName, const PictureTexts& texts);

// The caption bar's text by the CaptionSelection setting: 0 the file name,
// 1 the description, 2 the global caption, 3 the EXIF title, else empty.
QString CaptionText(int selection, const QString& fileName, const QString& globalCaption,
                    const PictureTexts& texts);

// The rotation of a marker in degrees, counter-clockwise; 0 for no turn.
int MarkerAngle(const QString& marker);

}  // namespace lumivane::show
