#pragma once

// The WMF player's state and records, shared by the files that play them:
// wmf_player.cpp (mapping, shapes, the device context), wmf_objects.cpp
// (the object table and bitmaps) and wmf_text.cpp (text records).

#include <QByteArrayView>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <cmath>
#include <functional>
#include <optional>
#include <set>
#include <variant>
#include <vector>

#include "platform/imageio/byte_reader.h"
#include "platform/imageio/helper/draw_clock.h"
#include "platform/imageio/helper/draw_limits.h"
#include "platform/imageio/helper/gdi_objects.h"
#include "platform/imageio/helper/raster_ops.h"
#include "platform/imageio/helper/wmf_player.h"

namespace lumivane::platform::helper::wmf {

using decoders::ByteReader;

inline constexpr QRgb kBlack = 0xFF000000u, kWhite = 0xFFFFFFFFu;
inline constexpr int kMaxObjects = 65535;
inline constexpr size_t kMaxSavedStates = 65535;
inline constexpr int kMaxRegionRects = 4096;

enum Function : int {
  kEof = 0x0000,
  kSaveDc = 0x001E,
  kRealizePalette = 0x0035,
  kSetPalEntries = 0x0037,
  kCreatePalette = 0x00F7,
  kSetBkMode = 0x0102,
  kSetMapMode = 0x0103,
  kSetRop2 = 0x0104,
  kSetPolyFillMode = 0x0106,
  kSetTextCharExtra = 0x0108,
  kRestoreDc = 0x0127,
  kInvertRegion = 0x012A,
  kPaintRegion = 0x012B,
  kSelectClipRegion = 0x012C,
  kSelectObject = 0x012D,
  kSetTextAlign = 0x012E,
  kDibCreatePatternBrush = 0x0142,
  kDeleteObject = 0x01F0,
  kCreatePatternBrush = 0x01F9,
  kSetBkColor = 0x0201,
  kSetTextColor = 0x0209,
  kSetWindowOrg = 0x020B,
  kSetWindowExt = 0x020C,
  kSetViewportOrg = 0x020D,
  kSetViewportExt = 0x020E,
  kOffsetWindowOrg = 0x020F,
  kOffsetViewportOrg = 0x0211,
  kLineTo = 0x0213,
  kMoveTo = 0x0214,
  kOffsetClipRgn = 0x0220,
  kFillRegion = 0x0228,
  kSelectPalette = 0x0234,
  kCreatePenIndirect = 0x02FA,
  kCreateFontIndirect = 0x02FB,
  kCreateBrushIndirect = 0x02FC,
  kPolygon = 0x0324,
  kPolyline = 0x0325,
  kScaleWindowExt = 0x0410,
  kScaleViewportExt = 0x0412,
  kExcludeClipRect = 0x0415,
  kIntersectClipRect = 0x0416,
  kEllipse = 0x0418,
  kRectangle = 0x041B,
  kSetPixel = 0x041F,
  kFrameRegion = 0x0429,
  kTextOut = 0x0521,
  kPolyPolygon = 0x0538,
  kRoundRect = 0x061C,
  kPatBlt = 0x061D,
  kCreateRegion = 0x06FF,
  kArc = 0x0817,
  kPie = 0x081A,
  kChord = 0x0830,
  kBitBlt = 0x0922,
  kDibBitBlt = 0x0940,
  kExtTextOut = 0x0A32,
  kStretchBlt = 0x0B23,
  kDibStretchBlt = 0x0B41,
  kSetDibToDev = 0x0D33,
  kStretchDib = 0x0F43,
};

struct Pen {
  int style = 0;  // PS_SOLID
  int width = 0;
  QRgb colour = kBlack;
};
struct Region {
  std::vector<QRectF> rects;  // logical
};
struct Palette {
  QList<QRgb> colours;
};
using Object = std::variant<std::monostate, Pen, Brush, Font, Region, Palette>;

// What SAVEDC keeps: selected objects are copies, so deleting an object
// leaves a selected or saved one in effect.
struct Dc {
  Pen pen;
  Brush brush;
  Font font;
  QList<QRgb> palette;
  QRgb textColour = kBlack, bkColour = kWhite;
  int bkMode = 2, rop2 = 13, fillMode = 1, textAlign = 0, charExtra = 0, mapMode = 1;
  QPointF windowOrg, windowExt, viewportOrg, viewportExt;
  QPointF position;             // logical
  std::optional<QRegion> clip;  // pixels
};

inline int S16(ByteReader& r) { return int16_t(r.U16()); }
inline QRgb ColorRef(ByteReader& r, const QList<QRgb>& palette) {
  const uint32_t v = r.U32();
  if ((v >> 24) == 1) {  // an index into the logical palette
    const uint32_t index = v & 0xFFFF;
    return index < uint32_t(palette.size()) ? palette[index] : kBlack;
  }
  return qRgb(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}
// Rectangles as records store them: bottom, right, top, left.
inline QRectF ReversedRect(ByteReader& r) {
  const int bottom = S16(r), right = S16(r), top = S16(r), left = S16(r);
  return QRectF(QPointF(left, top), QPointF(right, bottom));
}

class Player {
 public:
  Player(int objects, const QRectF& frame, QSizeF target, QPainter* painter)
      : objects_(size_t(std::clamp(objects, 0, kMaxObjects))),
        frame_(frame),
        kx_(target.width() / frame.width()),
        ky_(target.height() / frame.height()),
        canvas_(QPointF(0, 0), target),
        painter_(painter) {
    dc_.windowOrg = dc_.viewportOrg = frame.topLeft();
    dc_.windowExt = dc_.viewportExt = QPointF(frame.width(), frame.height());
    for (size_t i = 0; i < objects_.size(); ++i) free_.insert(free_.end(), i);
  }

  WmfPlayback Play(QByteArrayView records) {
    ByteReader r(records);
    while (r.Remaining() >= 6) {
      if (budget_.Exhausted()) {
        playback_.tooCostly = true;
        break;
      }
      if (DrawTimeIsUp()) {
        playback_.tooCostly = true;
        break;
      }
      const qsizetype at = r.Pos();
      const uint32_t words = r.U32();
      const int function = r.U16();
      if (words < 3 || words > uint64_t(records.size() - at) / 2) break;
      playback_.played = true;
      if (function == kEof) break;
      const QByteArrayView params = records.sliced(at + 6, qsizetype(words) * 2 - 6);
      Play(function, params);
      r.Seek(at + qsizetype(words) * 2);
    }
    return playback_;
  }

 private:
  void Play(int function, QByteArrayView params);
  void PlayObjectRecord(int function, QByteArrayView params);
  void PlayBitmap(int function, QByteArrayView params);
  void PlayText(int function, QByteArrayView params);

  // The mapping from logical units to pixels.
  QPointF ViewportExt() const {
    const QPointF v = dc_.viewportExt, w = dc_.windowExt;
    if (dc_.mapMode != 7) return v;  // MM_ISOTROPIC keeps the window's shape
    const double s = std::min(std::abs(v.x() / w.x()), std::abs(v.y() / w.y()));
    return {std::copysign(std::abs(w.x()) * s, v.x()), std::copysign(std::abs(w.y()) * s, v.y())};
  }
  QPointF Map(QPointF p) const {
    const QPointF v = ViewportExt();
    const double x = (p.x() - dc_.windowOrg.x()) * v.x() / dc_.windowExt.x() + dc_.viewportOrg.x();
    const double y = (p.y() - dc_.windowOrg.y()) * v.y() / dc_.windowExt.y() + dc_.viewportOrg.y();
    return {(x - frame_.left()) * kx_, (y - frame_.top()) * ky_};
  }
  QRectF Map(const QRectF& r) const { return QRectF(Map(r.topLeft()), Map(r.bottomRight())).normalized(); }
  double ScaleX() const { return std::abs(ViewportExt().x() / dc_.windowExt.x() * kx_); }
  double ScaleY() const { return std::abs(ViewportExt().y() / dc_.windowExt.y() * ky_); }
  QPointF ReadPoint(ByteReader& r) {
    const int x = S16(r);
    return Map(QPointF(x, S16(r)));
  }
  QPointF ReadReversedPoint(ByteReader& r) {
    const int y = S16(r);
    return Map(QPointF(S16(r), y));
  }
  QPolygonF ReadPoints(ByteReader& r, qsizetype count) {
    QPolygonF points;
    if (count < 0 || count * 4 > r.Remaining()) return points;
    points.reserve(count);
    for (qsizetype i = 0; i < count; ++i) points.append(ReadPoint(r));
    return points;
  }
  QRegion DeviceRegion(const Region& region) const {
    QRegion out;
    for (const QRectF& r : region.rects) out += SaturatedRect(Map(r));
    return out;
  }

  QPen DevicePen(std::optional<QRgb> colour) const;
  QBrush DeviceBrush(const Brush& b, std::optional<QRgb> colour) const;
  // Runs `draw` with the clip and raster operation in force, unless the
  // operation leaves the picture as it is or the budget cannot pay
  // `perPixel` for each pixel of `bounds` drawn on and `extra` besides.
  // Measures instead when there is no painter.
  void Paint(const QRectF& bounds, const Rop& rop, double perPixel, double extra,
             const std::function<void(QPainter&)>& draw);
  // Fills the area with the brush and strokes its outline with the pen, as
  // GDI draws closed figures; open ones are only stroked.
  void DrawShape(const QPainterPath& area, const QPainterPath& outline, bool fill);
  void DrawBox(const QRectF& logical, const std::function<void(QPainterPath&, const QRectF&)>& shape,
               bool fill = true);
  void DrawArc(int function, ByteReader& r);
  void FillWith(const QRegion& area, const QBrush& brush, const Rop& rop);
  void DrawImage(const QImage& image, QRectF source, const QRectF& logicalDest, uint32_t rop);
  void PatternBlit(const QRectF& logicalDest, uint32_t rop);

  // Into the lowest free slot, as the format has it; past the header's
  // count when the table is full, as readers of such files do.
  void CreateObject(Object o) {
    if (!free_.empty()) {
      objects_[*free_.begin()] = std::move(o);
      free_.erase(free_.begin());
    } else if (objects_.size() < size_t(kMaxObjects)) {
      objects_.push_back(std::move(o));
    }
  }
  void DeleteObject(int index) {
    if (index < 0 || size_t(index) >= objects_.size()) return;
    objects_[size_t(index)] = std::monostate{};
    free_.insert(size_t(index));
  }
  const Object* ObjectAt(int index) const {
    return index >= 0 && size_t(index) < objects_.size() ? &objects_[size_t(index)] : nullptr;
  }

  std::vector<Object> objects_;
  std::set<size_t> free_;  // empty slots of objects_
  std::vector<Dc> saved_;
  Dc dc_;
  const QRectF frame_;
  const double kx_, ky_;
  const QRectF canvas_;
  QPainter* const painter_;
  DrawBudget budget_{kDrawBudgetUnits};
  bool windowSet_ = false, measuredWindow_ = false;
  WmfPlayback playback_;
};

}  // namespace lumivane::platform::helper::wmf
