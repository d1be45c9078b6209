// The record loop, the page mapping, the device context's state and
// clipping. Records keep their published layouts: 32-bit little-endian
// fields after an 8-byte type and size; every count and offset is checked
// against the record's own size before it is used.
#include "platform/imageio/helper/emf_player.h"

#include <bit>
#include <cmath>

#include "platform/imageio/helper/draw_clock.h"

namespace lumivane::platform::helper {
namespace emf {
namespace {

// Plays an EMF byte stream onto a QPainter. Play walks the records, charges each one against the
// draw budget and the clock, and dispatches it to the device-context setters or to the shape,
// path, clip, object, text and bitmap handlers. Transform composes the world, page and
// device-to-target mappings from dc_. Every drawing goes through Paint, which merges the clip with
// the meta clip, charges the area, and restores the painter's state afterwards. SetClip keeps the
// clip inside the canvas, and SaveDc and RestoreDc copy whole device-context states on a bounded
// stack.
enum Type : uint32_t {
  kHeader = 1,
  kSetWindowExt = 9,
  kSetWindowOrg = 10,
  kSetViewportExt = 11,
  kSetViewportOrg = 12,
  kEof = 14,
  kSetMapMode = 17,
  kSetBkMode = 18,
  kSetPolyFillMode = 19,
  kSetRop2 = 20,
  kSetStretchBltMode = 21,
  kSetTextAlign = 22,
  kSetTextColor = 24,
  kSetBkColor = 25,
  kOffsetClipRgn = 26,
  kMoveTo = 27,
  kSetMetaRgn = 28,
  kExcludeClipRect = 29,
  kIntersectClipRect = 30,
  kScaleViewportExt = 31,
  kScaleWindowExt = 32,
  kSaveDc = 33,
  kRestoreDc = 34,
  kSetWorldTransform = 35,
  kModifyWorldTransform = 36,
  kSetArcDirection = 57,
  kSetMiterLimit = 58,
  kSelectClipPath = 67,
  kExtSelectClipRgn = 75,
  kExtTextOutA = 83,
  kExtTextOutW = 84,
  kPolyTextOutA = 96,
  kPolyTextOutW = 97,
  kSmallTextOut = 108,
  kGradientFill = 118,
};

// Every record costs a little, so millions of empty ones end too.
constexpr double kRecordCost = 16;
// Cost per canvas pixel, charged once by the constructor.
constexpr double kCanvasCost = 4;

float Float(ByteReader& r) { return std::bit_cast<float>(r.U32()); }

// Any non-finite element or one beyond 1e9 rejects the whole matrix, so the caller leaves its
// transform unchanged.
std::optional<QTransform> ReadXform(ByteReader& r) {
  double m[6];
  for (double& v : m) {
    v = Float(r);
    if (!std::isfinite(v) || std::abs(v) > 1e9) return std::nullopt;
  }
  return QTransform(m[0], m[1], m[2], m[3], m[4], m[5]);
}

}  // namespace

// Maps EMF device units from the frame onto the target size; example: a frame 1000 units wide onto
// a 500-pixel target scales x by 0.5. PlayEmf rejects empty frames, so the divisions have non-zero
// divisors.
Player::Player(const EmfDevice& device, QPainter& painter)
    : device_(device),
      deviceToTarget_(QTransform::fromTranslate(-device.frame.left(), -device.frame.top()) *
                      QTransform::fromScale(device.target.width() / device.frame.width(),
                                            device.target.height() / device.frame.height())),
      canvas_(QPointF(0, 0), device.target),
      painter_(painter) {
  // The canvas costs its first touch and its copy into the reply.
  budget_.Spend(kCanvasCost * canvas_.width() * canvas_.height());
}

EmfPlayback Player::Play(QByteArrayView data) {
  EmfPlayback out;
  ByteReader r(data);
  qsizetype at = 0;
  // A record size that is under 8, not a multiple of 4, or past the data's end ends the loop with
  // played left false.
  while (at + 8 <= data.size()) {
    r.Seek(at);
    const uint32_t type = r.U32(), size = r.U32();
    if (size < 8 || size % 4 != 0 || size > uint64_t(data.size() - at)) break;
    if (type == kEof) {
      out.played = true;
      break;
    }
    // The budget and the clock are checked before each record; the header record is charged but
    // not played.
    if (!budget_.Spend(kRecordCost)) stopped_ = true;
    if (DrawTimeIsUp()) stopped_ = true;
    if (!stopped_ && type != kHeader) Play(type, data.sliced(at, qsizetype(size)));
    if (stopped_) {
      // Once stopped, the loop returns the budget's error and plays nothing further.
      out.error = DrawBudget::Error();
      return out;
    }
    at += qsizetype(size);
  }
  return out;
}

QTransform Player::Transform() const {
  // Fixed map modes: logical units in tenths or hundredths of a millimetre,
  // hundredths or thousandths of an inch, or twips, the y axis upwards.
  static constexpr double kMillimetres[] = {0, 0, 0.1, 0.01, 0.254, 0.0254, 25.4 / 1440};
  QPointF scale(1, 1);
  const QPointF w = dc_.windowExt, v = dc_.viewportExt;
  switch (dc_.mapMode) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 6: {
      const double mm = kMillimetres[dc_.mapMode];
      // Example: mode 3 with 4 pixels per millimetre gives scale (0.04, -0.04).
      scale = {mm * device_.pixelsPerMillimetre.width(), -mm * device_.pixelsPerMillimetre.height()};
      break;
    }
    case 7: {  // MM_ISOTROPIC keeps the window's shape
      // Example: window 1000 by 1000 with viewport 500 by -200 gives s = 0.2 and scale (0.2,
      // -0.2).
      const double s = std::min(std::abs(v.x() / w.x()), std::abs(v.y() / w.y()));
      scale = {std::copysign(s, v.x() * w.x()), std::copysign(s, v.y() * w.y())};
      break;
    }
    case 8:
      scale = {v.x() / w.x(), v.y() / w.y()};
      break;
    default:
      break;
  }
  // QTransform applies the left operand first: window origin, then scale, then viewport origin,
  // then, below, world before page before device-to-target.
  const QTransform page = QTransform::fromTranslate(-dc_.windowOrg.x(), -dc_.windowOrg.y()) *
                          QTransform::fromScale(scale.x(), scale.y()) *
                          QTransform::fromTranslate(dc_.viewportOrg.x(), dc_.viewportOrg.y());
  return dc_.world * page * deviceToTarget_;
}

// The square root of the absolute determinant, the mean scale of the two axes; example: scaling x
// by 2 and y by 8 gives 4.
double Player::Scale() const {
  const QTransform t = Transform();
  return std::sqrt(std::abs(t.m11() * t.m22() - t.m12() * t.m21()));
}

QRgb Player::ColorRef(ByteReader& r) const {
  const uint32_t v = r.U32();
  if ((v >> 24) == 1) {  // an index into the selected palette
    const uint32_t index = v & 0xFFFF;
    // The low 16 bits index the palette; an index past its end gives black.
    return index < uint32_t(dc_.palette.size()) ? dc_.palette[index] : kBlack;
  }
  // COLORREF keeps red in the low byte.
  return qRgb(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

// Returns false only when playback has stopped or a charge is refused. Non-finite bounds draw
// nothing and return true without any charge.
bool Player::Paint(const QRectF& bounds, double perPixel, double extra,
                   const std::function<void(QPainter&)>& draw) {
  if (stopped_) return false;
  if (!std::isfinite(bounds.left()) || !std::isfinite(bounds.top()) || !std::isfinite(bounds.width()) ||
      !std::isfinite(bounds.height()))
    return true;
  QRectF area = bounds.intersected(canvas_);
  std::optional<QPainterPath> clip = dc_.clip;
  if (dc_.metaClip && clip) {
    if (!Charge(PathOpCost(*clip, *dc_.metaClip, true))) return false;
    clip = clip->intersected(*dc_.metaClip);
  } else if (dc_.metaClip) {
    clip = dc_.metaClip;
  }
  const bool rectangle = clip && IsRectangle(*clip);
  // Only the part inside the clip's bounding box is charged.
  if (clip) area = area.intersected(clip->boundingRect());
  // A rectangle clips for nothing; the painter lays any other outline out
  // as a fill for every drawing.
  const double clipCost = clip && !rectangle && !area.isEmpty() ? ClipPathCost(*clip, canvas_) : 0;
  // The charge applies even when area is empty, though only extra is left then.
  if (!Charge(area.width() * area.height() * perPixel + extra + clipCost)) return false;
  if (area.isEmpty()) return true;
  // The save and restore keep the clip, hints and background from leaking into the next drawing.
  painter_.save();
  // A rectangular clip goes in as its control-point rectangle, avoiding the path clip's cost.
  if (rectangle)
    painter_.setClipRect(clip->controlPointRect());
  else if (clip)
    painter_.setClipPath(*clip);
  painter_.setRenderHint(QPainter::Antialiasing);
  painter_.setRenderHint(QPainter::SmoothPixmapTransform);
  painter_.setBackgroundMode(dc_.bkMode == 2 ? Qt::OpaqueMode : Qt::TransparentMode);
  painter_.setBackground(QColor(dc_.bkColour));
  draw(painter_);
  painter_.restore();
  return true;
}

void Player::SetClip(const QPainterPath& area, int mode) {
  // With no clip yet, the whole canvas is the current region.
  const QPainterPath current = dc_.clip.value_or(Canvas());
  // XOR takes three operations.
  if (!Charge(PathOpCost(current, area, mode == 1) * (mode == 3 ? 3 : 1))) return;
  switch (mode) {
    case 1:  // RGN_AND
      dc_.clip = current.intersected(area);
      break;
    case 2:  // RGN_OR
      dc_.clip = current.united(area);
      break;
    case 3:  // RGN_XOR
      dc_.clip = current.subtracted(area).united(area.subtracted(current));
      break;
    case 4:  // RGN_DIFF
      dc_.clip = current.subtracted(area);
      break;
    case 5:  // RGN_COPY
      dc_.clip = area;
      break;
    // An unknown mode leaves the region as it was, though it is still bounded to the canvas below.
    default:
      break;
  }
  // Within the canvas: the painter lays a clip out over all the lines it
  // spans, millions for a far-reaching outline.
  if (dc_.clip && !canvas_.contains(dc_.clip->controlPointRect())) {
    if (!Charge(PathOpCost(*dc_.clip, Canvas(), true))) return;
    dc_.clip = dc_.clip->intersected(Canvas());
  }
}

// Region rectangles are in device units, so only deviceToTarget maps them, not the page or world
// transform. Each rectangle takes 16 bytes, and all of them must fit in the record.
std::optional<QRegion> Player::ReadRegion(ByteReader& r, uint32_t size) {
  r.Skip(8);  // header size, type
  const uint32_t count = r.U32();
  r.Skip(20);  // size of the rectangles, bounds
  if (size < 32 || count > uint32_t(kMaxRegionRects) || count * 16 > uint64_t(r.Remaining()))
    return std::nullopt;
  QRegion region;
  for (uint32_t i = 0; i < count; ++i) region += SaturatedRect(deviceToTarget_.mapRect(Box(r).normalized()));
  return region;
}

bool Player::PlayClipRecord(uint32_t type, ByteReader& r) {
  switch (type) {
    case kIntersectClipRect:
    case kExcludeClipRect: {
      QPainterPath rect;
      rect.addRect(Box(r));
      // Intersect uses mode 1 (AND) and exclude uses mode 4 (DIFF), in device coordinates after
      // Transform.
      SetClip(Transform().map(rect), type == kIntersectClipRect ? 1 : 4);
      return true;
    }
    case kExtSelectClipRgn: {
      const uint32_t size = r.U32(), mode = r.U32();
      if (size < 32) {  // no region: only RGN_COPY, which resets the clip
        if (mode == 5) dc_.clip.reset();
        return true;
      }
      const std::optional<QRegion> region = ReadRegion(r, size);
      if (!region) return true;
      QPainterPath area;
      area.addRegion(*region);
      SetClip(area, int(mode));
      return true;
    }
    case kSelectClipPath: {
      const int mode = int(r.U32());
      // The current path becomes the clip and is then discarded, along with the path state.
      QPainterPath area = dc_.path;
      // Fill mode 2 is winding; any other value is odd-even.
      area.setFillRule(dc_.fillMode == 2 ? Qt::WindingFill : Qt::OddEvenFill);
      if (!Charge(SimplifyCost(area))) return true;
      // The path becomes a region: its figures closed, its fill rule kept.
      SetClip(area.simplified(), mode);
      dc_.path = {};
      dc_.inPath = false;
      return true;
    }
    case kOffsetClipRgn: {
      const QPointF offset = Point(r, false);
      const QTransform t = Transform();
      // The difference of two mapped points drops translation, so only the scale and rotation
      // apply to the offset.
      const QPointF shift = t.map(offset) - t.map(QPointF(0, 0));
      if (dc_.clip && std::isfinite(shift.x()) && std::isfinite(shift.y()))
        SetClip(dc_.clip->translated(shift), 5);
      return true;
    }
    // After this record, the ordinary clip is empty, so later clipping starts from the whole
    // canvas within the meta region.
    case kSetMetaRgn:
      // The clip so far becomes the meta region, which later clips only narrow.
      if (dc_.clip) dc_.metaClip = dc_.metaClip ? dc_.metaClip->intersected(*dc_.clip) : *dc_.clip;
      dc_.clip.reset();
      return true;
    default:
      return false;
  }
}

void Player::Play(uint32_t type, QByteArrayView record) {
  ByteReader r(record, 8);
  switch (type) {
    case kSaveDc:
      // Saves beyond kMaxSavedStates are dropped silently.
      if (saved_.size() < kMaxSavedStates) saved_.push_back(dc_);
      return;
    case kRestoreDc: {
      // Negative: that many levels back; positive: the level SAVEDC made.
      const int n = int(int32_t(r.U32()));
      const qsizetype depth = qsizetype(saved_.size());
      // Example: with three saved states, n = -1 restores saved_[2], and n = 2 restores saved_[1];
      // either way the stack is cut to that index.
      const qsizetype keep = n < 0 ? depth + n : n - 1;
      if (n == 0 || keep < 0 || keep >= depth) return;
      dc_ = saved_[size_t(keep)];
      saved_.resize(size_t(keep));
      return;
    }
    case kSetMapMode:
      dc_.mapMode = int(r.U32());
      return;
    case kSetBkMode:
      dc_.bkMode = int(r.U32());
      return;
    case kSetPolyFillMode:
      dc_.fillMode = int(r.U32());
      return;
    case kSetRop2:
      dc_.rop2 = int(r.U32());
      return;
    case kSetTextAlign:
      dc_.textAlign = int(r.U32());
      return;
    case kSetStretchBltMode:
      dc_.stretchMode = int(r.U32());
      return;
    case kSetTextColor:
      dc_.textColour = ColorRef(r);
      return;
    case kSetBkColor:
      dc_.bkColour = ColorRef(r);
      return;
    case kSetArcDirection:
      dc_.clockwise = r.U32() == 2;
      return;
    case kSetMiterLimit: {
      const uint32_t v = r.U32();
      // Written as an integer by some and as a float by others.
      const double limit = v < 0x10000 ? double(v) : double(std::bit_cast<float>(v));
      if (std::isfinite(limit) && limit >= 1 && limit < 1000) dc_.miterLimit = limit;
      return;
    }
    case kSetWindowOrg:
      dc_.windowOrg = Point(r, false);
      return;
    case kSetViewportOrg:
      dc_.viewportOrg = Point(r, false);
      return;
    case kSetWindowExt:
    case kSetViewportExt: {
      const QPointF ext = Point(r, false);
      // Zero extents are refused because Transform divides by them in modes 7 and 8.
      if (ext.x() == 0 || ext.y() == 0) return;  // GDI refuses an empty extent
      (type == kSetWindowExt ? dc_.windowExt : dc_.viewportExt) = ext;
      return;
    }
    case kScaleViewportExt:
    case kScaleWindowExt: {
      const int xNum = int32_t(r.U32()), xDenom = int32_t(r.U32());
      const int yNum = int32_t(r.U32()), yDenom = int32_t(r.U32());
      // Zero numerators are refused along with zero denominators, so a scaled extent never becomes
      // zero.
      if (xNum == 0 || xDenom == 0 || yNum == 0 || yDenom == 0) return;
      QPointF& ext = type == kScaleWindowExt ? dc_.windowExt : dc_.viewportExt;
      ext = QPointF(ext.x() * xNum / xDenom, ext.y() * yNum / yDenom);
      return;
    }
    case kSetWorldTransform:
      if (const auto t = ReadXform(r)) dc_.world = *t;
      return;
    case kModifyWorldTransform: {
      const auto t = ReadXform(r);
      const uint32_t mode = r.U32();
      // Identity takes effect even when the matrix is unreadable; the other modes need a valid
      // one.
      if (mode == 1) dc_.world.reset();  // MWT_IDENTITY
      if (!t) return;
      if (mode == 2) dc_.world = *t * dc_.world;  // MWT_LEFTMULTIPLY: the new one first
      // MWT_RIGHTMULTIPLY: the existing transform applies first, then the new one.
      if (mode == 3) dc_.world = dc_.world * *t;
      if (mode == 4) dc_.world = *t;
      return;
    }
    case kMoveTo:
      dc_.position = Point(r, false);
      // A move ends the current figure, so the next line starts a new one.
      dc_.figureOpen = false;
      return;
    case kExtTextOutA:
    case kExtTextOutW:
    case kPolyTextOutA:
    case kPolyTextOutW:
    case kSmallTextOut:
      PlayText(type, record);
      return;
    case kGradientFill:
      GradientFill(r);
      return;
    default:
      // Handlers are tried in this order until one claims the type; types that no handler claims
      // are ignored.
      if (PlayShape(type, r) || PlayPathRecord(type, r) || PlayClipRecord(type, r)) return;
      if (PlayObjectRecord(type, record)) return;
      PlayBitmap(type, record);
  }
}

}  // namespace emf

EmfPlayback PlayEmf(QByteArrayView data, const EmfDevice& device, QPainter& painter) {
  // An empty frame or target would give a zero divisor in the Player's device-to-target scale, so
  // nothing is played.
  if (device.frame.isEmpty() || device.target.isEmpty()) return {};
  return emf::Player(device, painter).Play(data);
}

}  // namespace lumivane::platform::helper
