// EXTTEXTOUTW, EXTTEXTOUTA (bytes in the code page of the font's character
// set) and SMALLTEXTOUT. Letters stand upright along a baseline turned by
// the font's escapement and the mapping, at the size the mapping gives the
// font, placed by the record's advances where it has them.
#include <QFontMetricsF>
#include <QtEndian>
#include <cmath>

#include "platform/imageio/helper/emf_player.h"
#include "platform/imageio/helper/font_match.h"
#include "platform/imageio/helper/windows_text.h"

namespace lumivane::platform::helper::emf {
namespace {

constexpr uint32_t kExtTextOutA = 83, kExtTextOutW = 84, kPolyTextOutA = 96, kPolyTextOutW = 97,
                   kSmallTextOut = 108;
constexpr uint32_t kOpaque = 0x2, kClipped = 0x4, kGlyphIndex = 0x10, kNoRect = 0x100, kSmallChars = 0x200,
                   kPdy = 0x2000;
constexpr qsizetype kMaxChars = 8192;

// Scripts whose letters join or reorder: drawn as one run, not letter by letter.
bool NeedsShaping(const QString& text) {
  for (const QChar c : text) {
    switch (c.script()) {
      case QChar::Script_Common:
      case QChar::Script_Inherited:
      case QChar::Script_Latin:
      case QChar::Script_Greek:
      case QChar::Script_Cyrillic:
      case QChar::Script_Han:
      case QChar::Script_Hiragana:
      case QChar::Script_Katakana:
      case QChar::Script_Hangul:
        continue;
      default:
        return true;
    }
  }
  return false;
}

// Little-endian UTF-16 wherever it lies in the record.
QString Utf16(QByteArrayView data) {
  QString units(data.size() / 2, Qt::Uninitialized);
  for (qsizetype i = 0; i < units.size(); ++i)
    units[i] = QChar(qFromLittleEndian<char16_t>(data.data() + 2 * i));
  return units;
}

}  // namespace

void Player::PlayText(uint32_t type, QByteArrayView record) {
  if (type == kPolyTextOutA || type == kPolyTextOutW) {
    // Strings each with its own EMRTEXT after the common fields.
    ByteReader r(record, 36);
    const uint32_t strings = r.U32();
    for (uint64_t i = 0; i < strings && 40 + (i + 1) * 40 <= uint64_t(record.size()) && !stopped_; ++i)
      PlayTextAt(type == kPolyTextOutA ? kExtTextOutA : kExtTextOutW, record, qsizetype(40 + i * 40), true);
    return;
  }
  PlayTextAt(type, record, 36, false);
}

void Player::PlayTextAt(uint32_t type, QByteArrayView record, qsizetype at, bool withRect) {
  ByteReader r(record, 8);
  QPointF reference;
  uint32_t count = 0, options = 0;
  std::optional<QRectF> box;
  QString text;
  std::vector<double> advances;  // logical units, one per UTF-16 unit or byte
  if (type == kSmallTextOut) {
    reference = Point(r, false);
    count = r.U32();
    options = r.U32();
    r.Skip(12);
    if (!(options & kNoRect)) box = Box(r);
    const qsizetype bytes = qsizetype(std::min<uint32_t>(count, kMaxChars)) * (options & kSmallChars ? 1 : 2);
    if (bytes > r.Remaining()) return;
    const QByteArrayView data = r.Bytes(bytes);
    if (options & kSmallChars)
      text = DecodeCharsetText(data, dc_.font.charset, dc_.font.face);
    else
      text = Utf16(data);
  } else {
    r.Seek(at);  // after the bounds, graphics mode and scales
    reference = Point(r, false);
    count = std::min<uint32_t>(r.U32(), kMaxChars);
    const uint32_t offString = r.U32();
    options = r.U32();
    if (withRect || !(options & kNoRect)) box = Box(r);
    const uint32_t offDx = r.U32();
    const qsizetype bytes = qsizetype(count) * (type == kExtTextOutA ? 1 : 2);
    if (offString + uint64_t(bytes) > uint64_t(record.size())) return;
    const QByteArrayView data = record.sliced(offString, bytes);
    if (type == kExtTextOutA) {
      text = DecodeCharsetText(data, dc_.font.charset, dc_.font.face);
    } else {
      text = Utf16(data);
    }
    const int step = options & kPdy ? 2 : 1;
    if (offDx != 0 && offDx + uint64_t(count) * 4 * step <= uint64_t(record.size())) {
      ByteReader dx(record, offDx);
      for (uint32_t i = 0; i < count; ++i) {
        advances.push_back(int32_t(dx.U32()));
        if (step == 2) dx.Skip(4);
      }
    }
  }
  if (options & kGlyphIndex) text.clear();  // glyph numbers of a font we do not have

  // The mapping along the baseline and across it.
  const QTransform t = Transform();
  const Font& f = dc_.font;
  const double det = t.m11() * t.m22() - t.m12() * t.m21();
  const double angle = f.escapement / 10.0 * M_PI / 180;
  // Counter-clockwise as seen, whichever way the page's y axis runs.
  const QPointF direction(std::cos(angle), det < 0 ? std::sin(angle) : -std::sin(angle));
  const QPointF along = t.map(direction) - t.map(QPointF(0, 0));
  const double alongScale = std::hypot(along.x(), along.y());
  if (!(alongScale > 0) || !std::isfinite(alongScale)) return;
  const double acrossScale = std::abs(det) / alongScale;
  const double turn = std::atan2(along.y(), along.x()) * 180 / M_PI;

  QFont font(f.face.isEmpty() ? QStringLiteral("Sans Serif") : f.face);
  // Negative heights are the letters' size; positive ones the cell's.
  double pixels = f.height == 0 ? 16 * acrossScale : std::abs(double(f.height)) * acrossScale;
  if (f.height > 0) {
    font.setPixelSize(100);
    const QFontMetricsF probe(font);
    if (probe.height() > 0) pixels *= 100 / probe.height();
  }
  if (!std::isfinite(pixels) || pixels < 0.5 || pixels > 4 * (canvas_.width() + canvas_.height()))
    text.clear();
  font.setPixelSize(std::max(1, int(std::lround(std::min(pixels, 1e5)))));
  font.setWeight(QFont::Weight(f.weight <= 0 ? 400 : std::clamp(f.weight, 1, 1000)));
  font.setItalic(f.italic);
  font.setUnderline(f.underline);
  font.setStrikeOut(f.strikeOut);
  font = MatchFont(font, text);
  if (f.width > 0 && !text.isEmpty()) {
    const QFontMetricsF natural(font);
    if (natural.averageCharWidth() > 0)
      font.setStretch(
          std::clamp(int(std::lround(f.width * alongScale / natural.averageCharWidth() * 100)), 1, 4000));
  }
  const QFontMetricsF metrics(font);

  const bool perCharacter = advances.size() == size_t(text.size()) && !NeedsShaping(text);
  double width = 0;
  for (const double a : advances) width += a * alongScale;
  if (advances.empty()) width = metrics.horizontalAdvance(text);
  if (!perCharacter && !advances.empty() && !text.isEmpty()) {
    // One run spread to the advances' sum.
    const double natural = metrics.horizontalAdvance(text);
    font.setLetterSpacing(QFont::AbsoluteSpacing, (width - natural) / double(text.size()));
  }

  const bool updatePosition = dc_.textAlign & 1;
  const QPointF origin = t.map(updatePosition ? dc_.position : reference);
  const int horizontal = dc_.textAlign & 6, vertical = dc_.textAlign & 24;
  const double x0 = horizontal == 6 ? -width / 2 : horizontal == 2 ? -width : 0;
  const double y0 = vertical == 24 ? 0 : vertical == 8 ? -metrics.descent() : metrics.ascent();
  if (updatePosition && horizontal == 0) dc_.position += direction * (width / alongScale);
  QTransform placed;
  placed.translate(origin.x(), origin.y());
  placed.rotate(turn);
  const QRectF cell(x0, y0 - metrics.ascent(), width, metrics.ascent() + metrics.descent());
  QRectF bounds = text.isEmpty() ? QRectF() : placed.mapRect(cell);
  QPainterPath boxArea;
  if (box) boxArea.addRect(box->normalized());
  boxArea = t.map(boxArea);
  if (box && (options & kOpaque)) bounds |= boxArea.boundingRect();
  if (bounds.isEmpty()) return;
  // Each glyph at most as wide as it is tall, wherever the advances put it.
  const double tall = metrics.ascent() + metrics.descent();
  const double glyphs = text.isEmpty() ? 0 : TextCost(text.size(), tall, tall, placed.mapRect(cell), canvas_);
  Paint(bounds, draw_cost::kFill, glyphs, [&](QPainter& p) {
    p.setBackgroundMode(Qt::TransparentMode);
    if (box && (options & kOpaque)) p.fillPath(boxArea, QColor(dc_.bkColour));
    if (text.isEmpty()) return;
    if (box && (options & kClipped)) p.setClipPath(boxArea, Qt::IntersectClip);
    p.setTransform(placed, true);
    if (dc_.bkMode == 2) p.fillRect(cell, QColor(dc_.bkColour));
    p.setFont(font);
    p.setPen(QColor(dc_.textColour));
    DrawTextRun(p, QPointF(x0, y0), text, perCharacter ? &advances : nullptr, alongScale);
  });
}

}  // namespace lumivane::platform::helper::emf
