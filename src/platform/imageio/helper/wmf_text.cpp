// TEXTOUT and EXTTEXTOUT: bytes in the code page of the selected font's
// character set, drawn in pixels (so a mirrored mapping does not mirror the
// letters), with GDI's alignment, background and per-character advances.
#include <QFontMetricsF>

#include "platform/imageio/helper/font_match.h"
#include "platform/imageio/helper/windows_text.h"
#include "platform/imageio/helper/wmf_player_state.h"

namespace lumivane::platform::helper::wmf {

void Player::PlayText(int function, QByteArrayView params) {
  ByteReader r(params);
  QPointF at;
  int count = 0, options = 0;
  std::optional<QRectF> box;
  if (function == kTextOut) {
    count = S16(r);
    if (count < 0) return;
    r.Skip((count + 1) / 2 * 2);
    const int y = S16(r);
    at = QPointF(S16(r), y);
    r.Seek(2);
  } else {
    const int y = S16(r);
    at = QPointF(S16(r), y);
    count = S16(r);
    options = r.U16();
    if (options & 0x6) {  // ETO_OPAQUE, ETO_CLIPPED
      const int left = S16(r), top = S16(r), right = S16(r), bottom = S16(r);
      // Within reach of the canvas: the painter takes its clip in integers.
      box =
          Map(QRectF(QPointF(left, top), QPointF(right, bottom))).intersected(canvas_.adjusted(-1, -1, 1, 1));
    }
  }
  if (count < 0 || count > r.Remaining()) return;
  const QByteArrayView bytes = params.sliced(r.Pos(), count);
  r.Skip((count + 1) / 2 * 2);
  std::vector<double> advances;  // pixels, one per byte
  if (function == kExtTextOut && r.Remaining() >= 2 * qsizetype(count))
    for (int i = 0; i < count; ++i) advances.push_back(S16(r) * ScaleX());

  const Font& f = dc_.font;
  const QString text = DecodeCharsetText(bytes, f.charset, f.face);
  QFont font(f.face.isEmpty() ? QStringLiteral("Sans Serif") : f.face);
  const double dpi = painter_ != nullptr ? painter_->device()->logicalDpiY() : 96;
  auto setPixels = [&](double px) { font.setPointSizeF(px * 72 / dpi); };
  // Negative heights are the letters' size; positive ones the cell's,
  // letters and internal leading together.
  double pixels = f.height == 0 ? 16 : std::abs(f.height) * ScaleY();
  if (f.height > 0) {
    setPixels(100);
    const QFontMetricsF probe(font, painter_ != nullptr ? painter_->device() : nullptr);
    pixels *= 100 / std::max(1.0, probe.ascent() + probe.descent());
  }
  // Letters far taller than the picture show nothing of themselves.
  if (pixels < 0.5 || (painter_ != nullptr && pixels > 4 * canvas_.height() + 64)) return;
  setPixels(pixels);
  font.setWeight(QFont::Weight(f.weight <= 0 ? 400 : std::clamp(f.weight, 1, 1000)));
  font.setItalic(f.italic);
  font.setUnderline(f.underline);
  font.setStrikeOut(f.strikeOut);
  font = MatchFont(font, text);
  if (f.width > 0) {
    const QFontMetricsF natural(font, painter_ != nullptr ? painter_->device() : nullptr);
    if (natural.averageCharWidth() > 0)
      font.setStretch(
          std::clamp(SaturatedInt(f.width * ScaleX() / natural.averageCharWidth() * 100), 1, 4000));
  }
  const QFontMetricsF metrics(font, painter_ != nullptr ? painter_->device() : nullptr);

  // Advances per character only when each is one byte; a double-byte code
  // page spreads them over its bytes, and the string keeps their sum.
  const bool perCharacter = !advances.empty() && text.size() == count;
  double width = 0;
  if (!advances.empty())
    for (double a : advances) width += a;
  else
    width = metrics.horizontalAdvance(text) + dc_.charExtra * ScaleX() * text.size();

  const bool updatePosition = dc_.textAlign & 1;
  const QPointF origin = Map(updatePosition ? dc_.position : at);
  const int horizontal = dc_.textAlign & 6, vertical = dc_.textAlign & 24;
  const double x0 = horizontal == 6 ? -width / 2 : horizontal == 2 ? -width : 0;
  const double y0 = vertical == 24 ? 0 : vertical == 8 ? -metrics.descent() : metrics.ascent();
  if (updatePosition && horizontal == 0) {
    const double sign = ViewportExt().x() / dc_.windowExt.x() < 0 ? -1 : 1;
    dc_.position.rx() += sign * width / ScaleX();
  }
  QTransform placed;
  placed.translate(origin.x(), origin.y());
  placed.rotate(-f.escapement / 10.0);
  const QRectF cell(x0, y0 - metrics.ascent(), width, metrics.ascent() + metrics.descent());
  QRectF bounds = placed.mapRect(cell);
  if (box && (options & 0x2)) bounds |= *box;
  // Each glyph at most as wide as it is tall, wherever the advances put it.
  const double tall = metrics.ascent() + metrics.descent();
  const double glyphs = TextCost(text.size(), tall, tall, placed.mapRect(cell), canvas_);
  Paint(bounds, Rop{}, draw_cost::kFill, glyphs, [&](QPainter& p) {
    p.setBackgroundMode(Qt::TransparentMode);
    if (box && (options & 0x2)) p.fillRect(*box, QColor(dc_.bkColour));
    if (box && (options & 0x4)) p.setClipRect(*box, Qt::IntersectClip);
    p.setTransform(placed, true);
    if (dc_.bkMode == 2) p.fillRect(cell, QColor(dc_.bkColour));
    p.setFont(font);
    p.setPen(QColor(dc_.textColour));
    DrawTextRun(p, QPointF(x0, y0), text, perCharacter ? &advances : nullptr);
  });
}

}  // namespace lumivane::platform::helper::wmf
