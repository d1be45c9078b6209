#pragma once

// Brushes and fonts as both metafile formats define them, shared by their
// players.

#include <QBrush>
#include <QImage>
#include <QPainter>
#include <QRgb>
#include <QString>
#include <optional>
#include <vector>

namespace lumivane::platform::helper {

struct Brush {
  int style = 0;  // BS_SOLID
  QRgb colour = 0xFFFFFFFFu;
  int hatch = 0;
  QImage pattern;
};

struct Font {
  int height = 0, width = 0, escapement = 0, weight = 400, charset = 0;
  bool italic = false, underline = false, strikeOut = false;
  QString face;
};

// The brush QPainter fills with: solid, hatched, a bitmap's pattern, or
// none (BS_NULL and kinds not known). `colour` stands in for the brush's
// own colours (a raster operation's black or white).
inline QBrush GdiBrush(const Brush& b, std::optional<QRgb> colour) {
  const QColor c(colour.value_or(b.colour));
  switch (b.style) {
    case 0:  // BS_SOLID
      return QBrush(c);
    case 2: {  // BS_HATCHED
      static constexpr Qt::BrushStyle kHatches[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                                    Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
      return QBrush(c, b.hatch >= 0 && b.hatch < 6 ? kHatches[b.hatch] : Qt::SolidPattern);
    }
    case 3:
    case 5:
    case 6:  // patterns from bitmaps
      if (!b.pattern.isNull() && !colour) return QBrush(b.pattern);
      return b.pattern.isNull() ? QBrush(Qt::NoBrush) : QBrush(c);
    default:
      return Qt::NoBrush;
  }
}

// Draws `text` on the baseline from `origin`: whole, or, with `advances`
// (one per UTF-16 unit, times `scale`), one character at a time where GDI
// would place it; a surrogate pair is one character.
inline void DrawTextRun(QPainter& p, QPointF origin, const QString& text, const std::vector<double>* advances,
                        double scale = 1) {
  if (advances == nullptr) {
    p.drawText(origin, text);
    return;
  }
  double x = origin.x();
  for (qsizetype i = 0; i < text.size() && size_t(i) < advances->size(); ++i) {
    const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && size_t(i) + 1 < advances->size();
    p.drawText(QPointF(x, origin.y()), text.mid(i, pair ? 2 : 1));
    x += (*advances)[size_t(i)] * scale;
    if (pair) x += (*advances)[size_t(++i)] * scale;
  }
}

}  // namespace lumivane::platform::helper
