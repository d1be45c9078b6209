#pragma once

// The face a metafile's text is drawn with, chosen as GDI chooses it when a
// family has no bold or italic face for the text's script.

#include <QFont>
#include <QString>

namespace lumivane::platform::helper {

// `requested` (its family, weight and slant set) when the face it gives has
// every letter of `text`, or when it asks for the regular upright style;
// else the face nearest to the request, among those that have the letters,
// of the family the regular upright style draws them with (the requested
// one, or the system's fallback for their script). The font engine then
// emboldens and slants that face to the weight and slant asked for. Spaces,
// digits and punctuation do not count as letters: every face has them.
// Loads the fonts it looks at, from the font folders only.
QFont MatchFont(const QFont& requested, const QString& text);

}  // namespace lumivane::platform::helper
