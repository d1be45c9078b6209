#pragma once

// A player of enhanced metafile records onto a QPainter, after the format's
// own rules: the object table, the device context and its saved copies, the
// page mapping (map mode, window and viewport) under the world transform,
// paths, clipping, text and bitmaps. Everything is mapped to the target's
// pixels before it is drawn, as GDI maps a path to the device when it is
// recorded.

#include <QByteArrayView>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QRegion>
#include <QSizeF>
#include <QTransform>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include "platform/imageio/byte_reader.h"
#include "platform/imageio/helper/draw_limits.h"
#include "platform/imageio/helper/gdi_objects.h"

namespace lumivane::platform::helper {

struct EmfPlayback {
  bool played = false;  // reached the end record
  QString error;        // set when the drawing was stopped
};

// The reference device and the part of it the picture shows, from the
// header: `frame` in the device's pixels, which `target` pixels show.
struct EmfDevice {
  QSizeF pixelsPerMillimetre{96 / 25.4, 96 / 25.4};
  QRectF frame;
  QSizeF target;
};

// Plays `data` (a whole EMF, header first) onto `painter`. Records that
// contradict their own size end the playback; unknown ones are skipped.
EmfPlayback PlayEmf(QByteArrayView data, const EmfDevice& device, QPainter& painter);

namespace emf {

using decoders::ByteReader;

inline constexpr QRgb kBlack = 0xFF000000u, kWhite = 0xFFFFFFFFu;
inline constexpr size_t kMaxObjects = 65535, kMaxSavedStates = 4096;
inline constexpr int kMaxRegionRects = 4096;
inline constexpr qsizetype kMaxPathElements = 1 << 20;

struct Pen {
  uint32_t style = 0;  // PS_SOLID, cosmetic
  double width = 0;    // logical units
  QRgb colour = kBlack;
  std::vector<double> dashes;  // PS_USERSTYLE, logical units
};
struct Palette {
  QList<QRgb> colours;
};
using Object = std::variant<std::monostate, Pen, Brush, Font, Palette>;

// What SAVEDC keeps. Selected objects are copies, so deleting one leaves a
// selected or saved copy in effect. Clips and the path are in target pixels.
struct Dc {
  Pen pen;
  Brush brush;
  Font font;
  QList<QRgb> palette;
  QRgb textColour = kBlack, bkColour = kWhite;
  int bkMode = 2, rop2 = 13, fillMode = 1, textAlign = 0, mapMode = 1, stretchMode = 1;
  bool clockwise = false;
  double miterLimit = 10;
  QPointF windowOrg, windowExt{1, 1}, viewportOrg, viewportExt{1, 1};
  QTransform world;
  QPointF position;  // logical
  std::optional<QPainterPath> clip, metaClip;
  bool inPath = false, figureOpen = false;
  QPainterPath path;
};

class Player {
 public:
  Player(const EmfDevice& device, QPainter& painter);
  EmfPlayback Play(QByteArrayView data);

 private:
  void Play(uint32_t type, QByteArrayView record);
  bool PlayShape(uint32_t type, ByteReader& r);
  bool PlayPathRecord(uint32_t type, ByteReader& r);
  bool PlayClipRecord(uint32_t type, ByteReader& r);
  bool PlayObjectRecord(uint32_t type, QByteArrayView record);
  bool PlayBitmap(uint32_t type, QByteArrayView record);
  void SelectStockObject(uint32_t index);
  // The DIB whose offBmi, cbBmi, offBits and cbBits fields start at byte
  // `slot` of `record`, with the colour usage `usage`. Charges its pixels;
  // null when damaged, unread or past the budget.
  QImage Bitmap(QByteArrayView record, qsizetype slot, uint32_t usage);
  // `source` of `image` onto the logical rectangle `dest`, through the
  // raster operation `rop` (a ROP3 code), at `opacity`.
  void DrawImage(const QImage& image, QRectF source, const QRectF& dest, uint32_t rop, double opacity = 1,
                 const std::optional<QTransform>& placement = std::nullopt);
  void PatternBlit(const QRectF& dest, uint32_t rop);
  void PlayText(uint32_t type, QByteArrayView record);
  // One string, its EMRTEXT at byte `at` of the record.
  void PlayTextAt(uint32_t type, QByteArrayView record, qsizetype at, bool withRect);
  void GradientFill(ByteReader& r);

  // Logical units to target pixels: the world transform, the page mapping,
  // then the reference device's pixels to the target's.
  QTransform Transform() const;
  QPointF Map(QPointF p) const { return Transform().map(p); }
  // Target pixels per logical unit, on average over both axes.
  double Scale() const;
  QRgb ColorRef(ByteReader& r) const;

  // Adds `figure` (logical) to the open path, or draws it: filled with the
  // brush when `fill`, outlined with the pen.
  void Draw(const QPainterPath& figure, bool fill);
  // Draws a figure that starts at the current position, which then moves to
  // `end`; in a path it continues the open figure.
  void DrawFromPosition(const QPainterPath& figure, QPointF end);
  // Draws a path in target pixels. Charges the work first.
  void DrawPath(const QPainterPath& area, bool fill, bool stroke);
  QPen DevicePen() const;
  QBrush DeviceBrush(const Brush& b) const;
  // Runs `draw` on the painter with the clip in force, after charging
  // `perPixel` for each pixel of `bounds` (target pixels) drawn on, `extra`
  // besides, and what drawing through the clip costs. False when the budget
  // is spent.
  bool Paint(const QRectF& bounds, double perPixel, double extra, const std::function<void(QPainter&)>& draw);
  // Charges `units`; false, and the drawing stopped, once the budget is spent.
  bool Charge(double units) {
    if (!budget_.Spend(units)) stopped_ = true;
    return !stopped_;
  }
  void SetClip(const QPainterPath& area, int mode);
  // The RGNDATA of `size` bytes at the reader, in target pixels: its
  // rectangles are in the reference device's pixels. Nothing when damaged.
  std::optional<QRegion> ReadRegion(ByteReader& r, uint32_t size);
  QPainterPath Canvas() const {
    QPainterPath p;
    p.addRect(canvas_);
    return p;
  }

  // A point given by the record, and the figure points that follow it.
  QPointF Point(ByteReader& r, bool small) const {
    if (small) {
      const int x = int16_t(r.U16());
      return {double(x), double(int16_t(r.U16()))};
    }
    const int x = int32_t(r.U32());
    return {double(x), double(int32_t(r.U32()))};
  }
  QRectF Box(ByteReader& r) const {  // a RECTL: left, top, right, bottom
    const int left = int32_t(r.U32()), top = int32_t(r.U32()), right = int32_t(r.U32());
    return QRectF(QPointF(left, top), QPointF(right, int32_t(r.U32())));
  }

  void CreateObject(uint32_t index, Object o) {
    if (index == 0 || index >= kMaxObjects) return;  // 0 is the metafile itself
    if (index >= objects_.size()) objects_.resize(index + 1);
    objects_[index] = std::move(o);
  }
  const Object* ObjectAt(uint32_t index) const {
    return index < objects_.size() ? &objects_[index] : nullptr;
  }

  const EmfDevice device_;
  const QTransform deviceToTarget_;
  const QRectF canvas_;
  QPainter& painter_;
  std::vector<Object> objects_;
  std::vector<Dc> saved_;
  Dc dc_;
  DrawBudget budget_{kDrawBudgetUnits};
  bool stopped_ = false;
};

}  // namespace emf
}  // namespace lumivane::platform::helper
