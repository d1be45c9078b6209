#pragma once

// A player of Windows metafile records onto a QPainter, after the format's
// own rules: the object table, the device context and its saved copies, the
// window and viewport mapping, and GDI's raster operations as far as
// QPainter composes them.

#include <QByteArrayView>
#include <QPainter>
#include <QRectF>
#include <QSizeF>
#include <optional>

namespace lumivane::platform::helper {

struct WmfPlayback {
  bool played = false;  // at least one whole record
  // Where the drawing went, in logical units of the `frame` given (measured
  // without a painter), and the window set before the first drawing.
  QRectF bounds;
  std::optional<QRectF> window;
  bool tooCostly = false;  // stopped: the drawing budget or its processor time spent
  // The rows of `target` drawn on (a band a little wider than what the
  // records said they would touch); empty when nothing was drawn.
  int drawnFrom = 0, drawnTo = 0;
};

// Plays `records` (what follows the metafile header) into `target` pixels,
// which show the logical rectangle `frame`. `objects` is the header's size
// of the object table. Without a painter it only measures. Records that
// contradict their own size end the playback; unknown records are skipped.
WmfPlayback PlayWmf(QByteArrayView records, int objects, const QRectF& frame, QSizeF target,
                    QPainter* painter);

}  // namespace lumivane::platform::helper
