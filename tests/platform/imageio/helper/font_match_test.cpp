// The face metafile text is drawn with: a real bold or italic face wherever
// it has the letters, else the nearest face of the family that has them,
// for the font engine to embolden or slant. The faces are those of Debian's
// FreeSans, FreeSerif, Liberation and DejaVu fonts.
#include "platform/imageio/helper/font_match.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>

#include "support/qt_printers.h"

namespace lumivane::platform::helper {
namespace {

TEST(MatchFont, RealFacesWhereTheyHaveTheLettersElseTheNearestThatHas) {
  for (const char* family : {"FreeSans", "FreeSerif", "Liberation Sans", "DejaVu Sans"})
    ASSERT_TRUE(QFontDatabase::families().contains(QString::fromLatin1(family))) << family << " is needed";
  const struct {
    const char* what;
    const char* family;
    int weight;
    bool italic;
    const char* text;  // UTF-8
    const char* face;  // family/style drawn
  } cases[] = {
      {"bold Latin", "FreeSans", 700, false, "Bold Latin", "FreeSans/Bold"},
      {"bold Cyrillic", "Liberation Sans", 700, false, "Жирный", "Liberation Sans/Bold"},
      {"bold italic Greek", "Liberation Sans", 700, true, "Έντονα", "Liberation Sans/Bold Italic"},
      {"italic Bengali: the oblique face has it", "FreeSans", 400, true, "বাংলা", "FreeSans/Oblique"},
      {"bold Bengali", "FreeSans", 700, false, "বাংলা ভাষা", "FreeSans/Regular"},
      {"bold italic Bengali", "FreeSans", 700, true, "বাংলা ভাষা", "FreeSans/Oblique"},
      {"italic Gujarati: FreeSerif's regular face has it", "FreeSans", 400, true, "ગુજરાતી",
       "FreeSerif/Regular"},
      {"italic Arabic: DejaVu Sans has it upright only, condensed or not", "DejaVu Sans", 400, true,
       "العربية", "DejaVu Sans/Book"},
      {"bold Bengali with Latin", "FreeSans", 700, false, "বাংলা (Bangla)", "FreeSans/Regular"},
  };
  for (const auto& c : cases) {
    QFont requested(QString::fromLatin1(c.family));
    requested.setPixelSize(20);
    requested.setWeight(QFont::Weight(c.weight));
    requested.setItalic(c.italic);
    const QFont matched = MatchFont(requested, QString::fromUtf8(c.text));
    const QRawFont face = QRawFont::fromFont(matched);
    EXPECT_EQ(face.familyName() + '/' + face.styleName(), QString::fromUtf8(c.face)) << c.what;
    for (const uint letter : QString::fromUtf8(c.text).toUcs4())
      EXPECT_TRUE(QChar::isSpace(letter) || face.supportsCharacter(letter))
          << c.what << " U+" << std::hex << letter;
    // What the face lacks of the request the engine adds.
    EXPECT_EQ(QFontInfo(matched).bold(), c.weight >= 700) << c.what;
    EXPECT_EQ(QFontInfo(matched).italic(), c.italic) << c.what;
    EXPECT_EQ(matched.pixelSize(), 20) << c.what;
  }
}

}  // namespace
}  // namespace lumivane::platform::helper
