// The object table's records and the bitmap records. Objects are copied
// into the device context when selected, so deleting one frees its slot
// and nothing else.
#include "platform/imageio/helper/dib_image.h"
#include "platform/imageio/helper/windows_text.h"
#include "platform/imageio/helper/wmf_player_state.h"

namespace lumivane::platform::helper::wmf {
namespace {

// A 12-byte header counts as bottom-up; otherwise a positive height after the width means
// bottom-up.
bool BottomUp(QByteArrayView dib) {
  ByteReader r(dib);
  if (r.U32() == 12) return true;
  r.Skip(4);
  return int32_t(r.U32()) > 0;
}

}  // namespace

void Player::PlayObjectRecord(int function, QByteArrayView params) {
  ByteReader r(params);
  switch (function) {
    case kCreatePenIndirect: {
      Pen pen;
      pen.style = r.U16();
      pen.width = S16(r);
      r.Skip(2);
      // The colour is looked up through the current palette.
      pen.colour = ColorRef(r, dc_.palette);
      // GDI draws a pen of this kind wider than 1 logical unit solid,
      // whatever dashes it asks for; its ends and joins stay.
      if (pen.width > 1 && (pen.style & 0xF) != 5) pen.style &= ~0xF;
      CreateObject(pen);
      break;
    }
    case kCreateBrushIndirect: {
      Brush brush;
      brush.style = r.U16();
      brush.colour = ColorRef(r, dc_.palette);
      brush.hatch = r.U16();
      CreateObject(brush);
      break;
    }
    case kDibCreatePatternBrush: {
      Brush brush;
      brush.style = r.U16();
      const int usage = r.U16();
      // The bitmap follows the style and usage words; the min keeps a short record from slicing
      // past its end, giving an empty view.
      const QByteArrayView bitmap = params.sliced(std::min<qsizetype>(4, params.size()));
      // Style 3 reads an old-style bitmap in black and white; others read a DIB, through the
      // current palette only when usage is 1.
      brush.pattern = brush.style == 3 ? Bitmap16Image(bitmap, kBlack, kWhite)
                                       : DibImage(bitmap, usage == 1 ? &dc_.palette : nullptr);
      CreateObject(brush);
      break;
    }
    case kCreatePatternBrush: {
      // A bitmap header, 18 unused bytes, then the bits.
      Brush brush;
      brush.style = 3;
      // The header's first 10 bytes are joined to the bits, dropping the 18 unused; shorter
      // records give a brush with no pattern.
      if (params.size() >= 28)
        brush.pattern =
            Bitmap16Image(params.first(10).toByteArray() + params.sliced(28).toByteArray(), kBlack, kWhite);
      CreateObject(brush);
      break;
    }
    case kCreateFontIndirect: {
      Font font;
      font.height = S16(r);
      font.width = S16(r);
      font.escapement = S16(r);
      r.Skip(2);
      font.weight = S16(r);
      font.italic = r.U8() != 0;
      font.underline = r.U8() != 0;
      font.strikeOut = r.U8() != 0;
      font.charset = r.U8();
      r.Skip(4);
      // The face name follows 18 bytes of fields, holds at most 32 bytes and ends at its first
      // NUL.
      QByteArrayView face = params.sliced(std::min<qsizetype>(18, params.size()));
      face = face.first(std::min<qsizetype>(32, face.size()));
      if (const qsizetype nul = face.indexOf('\0'); nul >= 0) face = face.first(nul);
      // Decoded in the font's own character set with no face, so a symbol set gives private-use
      // characters.
      font.face = DecodeCharsetText(face, font.charset, {}).trimmed();
      CreateObject(font);
      break;
    }
    case kCreateRegion: {
      Region region;
      r.Skip(10);  // chain, type, count, size
      const int scans = S16(r);
      r.Skip(2);
      const QRectF bounds = [&] {
        const int left = S16(r), top = S16(r), right = S16(r), bottom = S16(r);
        return QRectF(QPointF(left, top), QPointF(right, bottom));
      }();
      // Each scan needs its count, top and bottom, 6 bytes; a short record ends the loop.
      for (int i = 0; i < scans && r.Remaining() >= 6; ++i) {
        const int count = r.U16(), top = S16(r), bottom = S16(r);
        // A scan of count words plus its trailing count must fit, e.g. count 4 needs 10 bytes.
        if (count * 2 + 2 > r.Remaining()) break;
        for (int k = 0; k + 1 < count; k += 2) {
          const int left = S16(r), right = S16(r);
          // Joining rectangles costs more the more there are.
          if (region.rects.size() < size_t(kMaxRegionRects))
            region.rects.emplace_back(QPointF(left, top), QPointF(right, bottom));
        }
        // Skips the trailing count, and the unpaired word when count is odd: count 3 reads one
        // pair, then skips 4 bytes.
        r.Skip(2 + (count % 2) * 2);
      }
      // Writers that give no scans mean the bounding box.
      if (scans == 0 && bounds.isValid()) region.rects.push_back(bounds);
      CreateObject(region);
      break;
    }
    case kCreatePalette: {
      Palette palette;
      r.Skip(2);
      const int count = r.U16();
      // Entries of 4 bytes: red, green, blue and a flag byte that is skipped.
      for (int i = 0; i < count && r.Remaining() >= 4; ++i) {
        const int red = r.U8(), green = r.U8(), blue = r.U8();
        r.Skip(1);
        palette.colours.append(qRgb(red, green, blue));
      }
      CreateObject(palette);
      break;
    }
    case kSetPalEntries: {
      const int start = r.U16(), count = r.U16();
      // Indices stop below 1024; the palette grows with black to reach the entry being set.
      for (int i = 0; i < count && r.Remaining() >= 4 && start + i < 1024; ++i) {
        const int red = r.U8(), green = r.U8(), blue = r.U8();
        r.Skip(1);
        if (dc_.palette.size() <= start + i) dc_.palette.resize(start + i + 1, kBlack);
        dc_.palette[start + i] = qRgb(red, green, blue);
      }
      break;
    }
    case kSelectPalette:
      if (const Object* o = ObjectAt(r.U16()); o != nullptr && std::holds_alternative<Palette>(*o))
        dc_.palette = std::get<Palette>(*o).colours;
      break;
    case kSelectObject: {
      const Object* o = ObjectAt(r.U16());
      if (o == nullptr) break;
      // The object is copied into the device context, so deleting it later leaves the selection in
      // place.
      if (const auto* pen = std::get_if<Pen>(o)) dc_.pen = *pen;
      if (const auto* brush = std::get_if<Brush>(o)) dc_.brush = *brush;
      if (const auto* font = std::get_if<Font>(o)) dc_.font = *font;
      if (const auto* region = std::get_if<Region>(o)) dc_.clip = DeviceRegion(*region);
      break;
    }
    case kDeleteObject:
      DeleteObject(r.U16());
      break;
    case kSelectClipRegion: {
      // Anything but a region resets the clip.
      const Object* o = ObjectAt(r.U16());
      if (o != nullptr && std::holds_alternative<Region>(*o))
        dc_.clip = DeviceRegion(std::get<Region>(*o));
      else
        dc_.clip.reset();
      break;
    }
    case kFillRegion:
    case kPaintRegion:
    case kInvertRegion:
    case kFrameRegion: {
      const Object* o = ObjectAt(r.U16());
      if (o == nullptr || !std::holds_alternative<Region>(*o)) break;
      const QRegion area = DeviceRegion(std::get<Region>(*o));
      // Inverting ignores brushes and draws white through RopFor(5).
      if (function == kInvertRegion) {
        FillWith(area, QBrush(Qt::white), RopFor(5));
        break;
      }
      // PaintRegion uses the selected brush; the others carry a brush index after the region's.
      Brush brush = dc_.brush;
      if (function != kPaintRegion) {
        const Object* b = ObjectAt(r.U16());
        if (b == nullptr || !std::holds_alternative<Brush>(*b)) break;
        brush = std::get<Brush>(*b);
      }
      if (function == kFrameRegion) {
        // A frame of the given width and height inside the region's edges.
        const int height = S16(r), width = S16(r);
        // The frame is at least one device pixel each way.
        const QPoint step(std::max(1, SaturatedInt(width * ScaleX())),
                          std::max(1, SaturatedInt(height * ScaleY())));
        // The region shifted both ways on each axis and intersected; what is left out is a band of
        // `step`: a 10×10 square with step 2 keeps a 6×6 inner, so a 2-wide frame.
        const QRegion inner = area.translated(step.x(), 0) & area.translated(-step.x(), 0) &
                              area.translated(0, step.y()) & area.translated(0, -step.y());
        FillWith(area - inner, DeviceBrush(brush, {}), Rop{});
      } else {
        FillWith(area, DeviceBrush(brush, {}), Rop{});
      }
      break;
    }
    default:
      break;  // palettes' animation, escapes and what only a printer uses
  }
}

void Player::PlayBitmap(int function, QByteArrayView params) {
  ByteReader r(params);
  // The first four bytes are the raster operation, except for SetDibToDev.
  const uint32_t rop = r.U32();
  const bool dib = function == kDibBitBlt || function == kDibStretchBlt;
  if (function == kSetDibToDev || function == kStretchDib) {
    int usage = 0, srcHeight = 0, srcWidth = 0, ySrc = 0, xSrc = 0, destHeight = 0, destWidth = 0;
    if (function == kSetDibToDev) {
      // A colour usage and the scan lines held where the others have a
      // raster operation.
      usage = int(rop & 0xFFFF);
      r.Skip(2);
      ySrc = S16(r), xSrc = S16(r), srcHeight = destHeight = S16(r), srcWidth = destWidth = S16(r);
    } else {
      usage = r.U16();
      srcHeight = S16(r), srcWidth = S16(r), ySrc = S16(r), xSrc = S16(r);
      destHeight = S16(r), destWidth = S16(r);
    }
    const int yDest = S16(r), xDest = S16(r);
    const QByteArrayView bits = params.sliced(std::min<qsizetype>(r.Pos(), params.size()));
    const QImage image = DibImage(bits, usage == 1 ? &dc_.palette : nullptr);
    QRectF source(xSrc, ySrc, srcWidth, srcHeight);
    // Bottom-up rows put the source rectangle from the bottom: height 100, ySrc 10 and srcHeight
    // 20 give top 70.
    if (BottomUp(bits)) source.moveTop(image.height() - ySrc - srcHeight);
    DrawImage(image, source, QRectF(xDest, yDest, destWidth, destHeight),
              function == kSetDibToDev ? 0x00CC0020u : rop);
    return;
  }
  // The bitmap is left out when the record is exactly its fixed part long;
  // a reserved word then stands before the destination.
  const bool stretch = function == kStretchBlt || function == kDibStretchBlt;
  // Equal when the parameter words match the count in the function's high byte: a high byte of 9
  // with 18 parameter bytes means no bitmap.
  const bool withBitmap = params.size() / 2 + 3 != (function >> 8) + 3;
  int srcHeight = 0, srcWidth = 0;
  if (stretch) srcHeight = S16(r), srcWidth = S16(r);
  const int ySrc = S16(r), xSrc = S16(r);
  if (!withBitmap) r.Skip(2);
  const int destHeight = S16(r), destWidth = S16(r), yDest = S16(r), xDest = S16(r);
  // A plain blit copies a source as large as its destination.
  if (!stretch) srcHeight = destHeight, srcWidth = destWidth;
  const QRectF dest(xDest, yDest, destWidth, destHeight);
  // With no bitmap, the destination is filled through the raster operation alone.
  if (!withBitmap) return PatternBlit(dest, rop);
  const QByteArrayView bits = params.sliced(std::min<qsizetype>(r.Pos(), params.size()));
  // Old-style bitmaps take the text and background colours for their two values.
  const QImage image = dib ? DibImage(bits) : Bitmap16Image(bits, dc_.textColour, dc_.bkColour);
  QRectF source(xSrc, ySrc, srcWidth, srcHeight);
  if (dib && BottomUp(bits)) source.moveTop(image.height() - ySrc - srcHeight);
  DrawImage(image, source, dest, rop);
}

}  // namespace lumivane::platform::helper::wmf
