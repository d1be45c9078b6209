// Qt matches a bold or italic request to the family's bold or italic face,
// and its fallback for a script to the bold or italic face of each family
// it tries; when none of those faces has the script it draws boxes, after
// trying every family. GDI instead takes the regular face that has the
// letters and makes it bold or slanted itself. A style name picks that
// face in Qt too, and its font engine then emboldens or slants it.
#include "platform/imageio/helper/font_match.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>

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

  // The family's faces Qt matches to the request with less of it, nearest
  // first: the slant kept, then the weight kept, then neither. The engine
  // adds what the face lacks.
  const struct {
    int weight;
    bool italic;
  } lesser[] = {{QFont::Normal, italic}, {weight, false}, {QFont::Normal, false}};
  for (const auto& l : lesser) {
    QFont probe = requested;
    probe.setFamily(family);
    probe.setWeight(QFont::Weight(l.weight));
    probe.setItalic(l.italic);
    const QRawFont face = QRawFont::fromFont(probe);
    // A face is picked by its style name: one without cannot be.
    if (!Holds(face, letters) || face.styleName().isEmpty()) continue;
    QFont chosen = requested;
    chosen.setFamily(family);
    chosen.setStyleName(face.styleName());
    return chosen;
  }
  return requested;
}

}  // namespace lumivane::platform::helper
