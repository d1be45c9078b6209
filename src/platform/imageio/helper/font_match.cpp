// Qt matches a bold or italic request to the family's bold or italic face,
// and its fallback for a script to the bold or italic face of each family
// it tries; when none of those faces has the script it draws boxes, after
// trying every family. GDI instead takes the regular face that has the
// letters and makes it bold or slanted itself. A style name picks that
// face in Qt too, and its font engine then emboldens or slants it.
#include "platform/imageio/helper/font_match.h"

#include <QFontDatabase>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace lumivane::platform::helper {
namespace {

// The characters of `text` that belong to a script, once each.
QList<uint> Letters(const QString& text) {
  QList<uint> letters;
  for (const uint c : text.toUcs4()) {
    const QChar::Script script = QChar::script(c);
    if (script != QChar::Script_Common && script != QChar::Script_Inherited &&
        script != QChar::Script_Unknown)
      letters.append(c);
  }
  std::sort(letters.begin(), letters.end());
  letters.erase(std::unique(letters.begin(), letters.end()), letters.end());
  return letters;
}

bool Holds(const QRawFont& face, const QList<uint>& letters) {
  return face.isValid() &&
         std::all_of(letters.begin(), letters.end(), [&face](uint c) { return face.supportsCharacter(c); });
}

// The family whose face draws `letters` in `upright`: its own, or the one
// the fallback for their script finds.
QString FamilyDrawing(const QFont& upright, const QList<uint>& letters) {
  const QRawFont own = QRawFont::fromFont(upright);
  if (Holds(own, letters)) return own.familyName();
  QTextLayout layout(
      QString::fromUcs4(reinterpret_cast<const char32_t*>(letters.constData()), letters.size()), upright);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  for (const QGlyphRun& run : layout.glyphRuns())
    if (Holds(run.rawFont(), letters)) return run.rawFont().familyName();
  return {};
}

}  // namespace

QFont MatchFont(const QFont& requested, const QString& text) {
  const int weight = requested.weight();
  const bool italic = requested.style() != QFont::StyleNormal;
  if (weight < QFont::DemiBold && !italic) return requested;
  const QList<uint> letters = Letters(text);
  if (letters.isEmpty() || Holds(QRawFont::fromFont(requested), letters)) return requested;

  QFont upright = requested;
  upright.setWeight(QFont::Normal);
  upright.setStyle(QFont::StyleNormal);
  const QString family = FamilyDrawing(upright, letters);
  if (family.isEmpty()) return requested;

  // The family's faces nearest to the request first: the same slant, then
  // the nearest weight. None is bolder or more slanted than asked for: the
  // engine makes a face heavier or slanted, never lighter or upright.
  struct Face {
    QString style;
    bool slantDiffers;
    int weightApart;
  };
  std::vector<Face> faces;
  for (const QString& style : QFontDatabase::styles(family)) {
    const QFont face = QFontDatabase::font(family, style, 12);
    const bool slanted = face.style() != QFont::StyleNormal;
    if ((slanted && !italic) || face.weight() > std::max(weight, int(QFont::Normal)) + 100) continue;
    faces.push_back({style, slanted != italic, std::abs(face.weight() - weight)});
  }
  std::stable_sort(faces.begin(), faces.end(), [](const Face& a, const Face& b) {
    return a.slantDiffers != b.slantDiffers ? b.slantDiffers : a.weightApart < b.weightApart;
  });
  for (const Face& face : faces) {
    QFont chosen = requested;
    chosen.setFamily(family);
    chosen.setStyleName(face.style);
    if (Holds(QRawFont::fromFont(chosen), letters)) return chosen;
  }
  return requested;
}

}  // namespace lumivane::platform::helper
