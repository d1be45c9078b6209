/*
 * Turns slide-line fields and settings into what a show step uses: the effect number, the timer
 * interval, milliseconds from seconds, the caption text and a marker's angle. The functions keep
 * no state; ChooseSlideEffect draws a random effect only through the callback it is given.
 */
#include "show/slide_rules.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <limits>

#include "show/slide_line.h"

namespace lumivane::show {

uint8_t EffectNumber(int value) {
  // Examples: 273 gives 17, 256 gives 0 and so effect 1, and -1 gives 255, cut to 249.
  const int number = value & 0xFF;
  if (number == 0) return 1;
  return static_cast<uint8_t>(number > 249 ? 249 : number);
}

uint8_t ChooseSlideEffect(const QString& effectField, int effectSetting, bool rotateInPlace,
                          bool enableTransition, const std::function<int()>& randomEffect) {
  int effect = 0;
  if (!ParseStrictInt(effectField, effect)) effect = effectSetting;
  // The callback runs only when the field, or the setting when the field is not a number, is 0.
  if (effect == 0) effect = randomEffect();
  int number = EffectNumber(effect);
  // Zeroing comes before the wipe check, so a turn in place always ends as 0.
  if (rotateInPlace || !enableTransition) number = 0;
  if (number == 214 || number == 246) number = 1;
  return static_cast<uint8_t>(number);
}

int SlideTimerInterval(int slideInterval, int showDelay) {
  // Examples: (0, 3000) gives 3000, (0, -500) gives 100, (2500, 3000) gives 2500.
  return std::max(slideInterval != 0 ? slideInterval : showDelay, kMinSlideInterval);
}

int SlideIntervalFromField(const QString& intervalField) {
  int ms = 0;
  return ParseStrictInt(intervalField, ms) ? ms : 0;
}

int SecondsToMilliseconds(double seconds) {
  if (!std::isfinite(seconds)) return 0;
  // Printing the product at 15 digits rounds away the binary error before trunc cuts toward zero.
  const double ms = std::trunc(QString::number(seconds * 1000.0, 'g', 15).toDouble());
  constexpr double kMin = std::numeric_limits<int>::min();
  // Clamping before the cast keeps a product out of range, such as from 1e10 s, at the int limit
  // instead of an undefined conversion.
  constexpr double kMax = std::numeric_limits<int>::max();
  return static_cast<int>(std::clamp(ms, kMin, kMax));
}

QString ReadImageDescription(const QString& fileName, const PictureTexts& texts) {
  // The extension is lower-cased, so PIC.JPG takes the IPTC caption; an unknown extension gives
  // empty.
  const QString ext = QFileInfo(fileName).suffix().toLower();
  if (ext == "jpg" || ext == "jpeg" || ext == "jpe") return texts.iptcCaption;
  if (ext == "tif" || ext == "tiff" || ext == "fax" || ext == "g3n" || ext == "g3f")
    return texts.tiffDescription;
  if (ext == "tga" || ext == "targa" || ext == "vda" || ext == "icb" || ext == "vst" || ext == "pix")
    return texts.tgaDescriptor;
  if (ext == "gif") return texts.gifComment;
  if (ext == "pxm" || ext == "ppm" || ext == "pgm" || ext == "pbm") return texts.pxmComment;
  return QString();
}

QString CaptionText(int selection, const QString& fileName, const QString& globalCaption,
                    const PictureTexts& texts) {
  switch (selection) {
    case 0:
      return QFileInfo(fileName).fileName();
    case 1:
      return ReadImageDescription(fileName, texts);
    case 2:
      return globalCaption;
    case 3:
      return texts.exifTitle;
    default:
      return QString();
  }
}

int MarkerAngle(const QString& marker) {
  // Markers match exactly, case included: "M90" is no turn.
  if (marker == QLatin1String("m90")) return -90;
  if (marker == QLatin1String("p90")) return 90;
  if (marker == QLatin1String("p180")) return 180;
  return 0;
}

}  // namespace lumivane::show
