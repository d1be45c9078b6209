// The object table: pens, brushes, fonts and palettes, created at the
// index the record names and copied into the device context when
// selected; and the stock objects every device context has.
#include "platform/imageio/helper/emf_player.h"

namespace lumivane::platform::helper::emf {
namespace {

// Keeps the player's table of GDI objects and the device context's current pen, brush, font and
// palette. Create records decode a pen, brush, font or palette into a value that CreateObject
// stores at the record's index. SelectObject and SelectPalette copy the stored value into dc_, so
// deleting or editing the table entry afterwards leaves the selection as it was. Indices with the
// high bit set name stock objects, which SelectStockObject builds directly without using the
// table.
enum Type : uint32_t {
  kSetBrushOrg = 13,
  kSelectObject = 37,
  kCreatePen = 38,
  kCreateBrushIndirect = 39,
  kDeleteObject = 40,
  kSelectPalette = 48,
  kCreatePalette = 49,
  kSetPaletteEntries = 50,
  kGdiComment = 70,
  kExtCreateFontIndirectW = 82,
  kCreateMonoBrush = 93,
  kCreateDibPatternBrushPt = 94,
  kExtCreatePen = 95,
};

constexpr uint32_t kStock = 0x80000000u;
// Caps on the dash entries read from one pen and on palette size.
constexpr size_t kMaxDashes = 64, kMaxPaletteEntries = 1024;

// Stops at count, at the record's end or at the 1024th entry. The list grows as needed with black
// fill; example: start 10 on an empty list leaves entries 0 to 9 black.
void ReadPaletteEntries(ByteReader& r, QList<QRgb>& colours, size_t start, size_t count) {
  for (size_t i = 0; i < count && r.Remaining() >= 4 && start + i < kMaxPaletteEntries; ++i) {
    const int red = r.U8(), green = r.U8(), blue = r.U8();
    r.Skip(1);
    if (colours.size() <= qsizetype(start + i)) colours.resize(qsizetype(start + i + 1), kBlack);
    colours[qsizetype(start + i)] = qRgb(red, green, blue);
  }
}

}  // namespace

// Stock indices 9 and above 19, and any other unlisted value, change nothing.
void Player::SelectStockObject(uint32_t index) {
  switch (index & ~kStock) {
    case 0:  // WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH
    case 1:
    case 2:
    case 3:
    case 4: {
      static constexpr int kGreys[] = {255, 192, 128, 64, 0};
      // Grey levels for indices 0 to 4, from white down to black.
      const int grey = kGreys[index & ~kStock];
      dc_.brush = Brush{0, qRgb(grey, grey, grey), 0, {}};
      break;
    }
    case 5:  // NULL_BRUSH
      dc_.brush = Brush{1, kWhite, 0, {}};
      break;
    case 6:  // WHITE_PEN
    case 7:  // BLACK_PEN
    case 8:  // NULL_PEN
      // NULL_PEN takes style 5, the same style ExtCreatePen gives to a hollow pen.
      dc_.pen = Pen{index == (kStock | 8) ? 5u : 0u, 0, index == (kStock | 6) ? kWhite : kBlack, {}};
      break;
    case 10:  // the stock fonts
    case 11:
    case 12:
    case 13:
    case 14:
    case 16:
    case 17:
      dc_.font = Font{};
      break;
    case 15:  // DEFAULT_PALETTE
      dc_.palette.clear();
      break;
    case 18:  // DC_BRUSH
      dc_.brush = Brush{};
      break;
    case 19:  // DC_PEN
      dc_.pen = Pen{};
      break;
    default:
      break;
  }
}

bool Player::PlayObjectRecord(uint32_t type, QByteArrayView record) {
  ByteReader r(record, 8);
  switch (type) {
    // Palettes are ignored here; only SelectPalette installs them.
    case kSelectObject: {
      const uint32_t index = r.U32();
      if (index & kStock) {
        SelectStockObject(index);
        return true;
      }
      const Object* o = ObjectAt(index);
      if (o == nullptr) return true;
      // The object is copied, so later records on that index do not reach the selected pen, brush
      // or font.
      if (const auto* pen = std::get_if<Pen>(o)) dc_.pen = *pen;
      if (const auto* brush = std::get_if<Brush>(o)) dc_.brush = *brush;
      if (const auto* font = std::get_if<Font>(o)) dc_.font = *font;
      return true;
    }
    case kDeleteObject: {
      const uint32_t index = r.U32();
      // Indices beyond the table are ignored.
      if (index < objects_.size()) objects_[index] = std::monostate{};
      return true;
    }
    case kCreatePen: {
      const uint32_t index = r.U32();
      Pen pen;
      pen.style = r.U32();
      pen.width = int32_t(r.U32());
      r.Skip(4);
      pen.colour = ColorRef(r);
      // Wide pens of the old kind are solid, their width in logical units.
      if (pen.width > 1 && (pen.style & 0xF) != 5) pen.style = 0;
      if (pen.width > 0) pen.style |= 0x10000;
      CreateObject(index, pen);
      return true;
    }
    case kExtCreatePen: {
      const uint32_t index = r.U32();
      r.Skip(16);  // the pattern bitmap of a pen drawn with a pattern brush
      Pen pen;
      pen.style = r.U32();
      pen.width = r.U32();
      const uint32_t brushStyle = r.U32();
      pen.colour = ColorRef(r);
      r.Skip(4);
      const uint32_t entries = r.U32();
      // Dashes are kept only for style 7, with at most 64 entries that fit the record.
      if ((pen.style & 0xF) == 7 && entries <= kMaxDashes && entries * 4 <= uint64_t(r.Remaining())) {
        for (uint32_t i = 0; i < entries; ++i) pen.dashes.push_back(r.U32());
      }
      if (brushStyle == 1) pen.style = (pen.style & ~0xFu) | 5;  // a hollow brush draws nothing
      CreateObject(index, pen);
      return true;
    }
    case kCreateBrushIndirect: {
      const uint32_t index = r.U32();
      Brush brush;
      brush.style = int(r.U32());
      brush.colour = ColorRef(r);
      brush.hatch = int(r.U32());
      CreateObject(index, brush);
      return true;
    }
    case kCreateMonoBrush:
    case kCreateDibPatternBrushPt: {
      const uint32_t index = r.U32(), usage = r.U32();
      Brush brush;
      brush.style = 5;
      brush.pattern = Bitmap(record, 16, usage);
      // If the bitmap's charge stopped playback, no object is created.
      if (stopped_) return true;
      CreateObject(index, brush);
      return true;
    }
    case kExtCreateFontIndirectW: {
      const uint32_t index = r.U32();
      Font font;
      font.height = int32_t(r.U32());
      font.width = int32_t(r.U32());
      font.escapement = int32_t(r.U32());
      r.Skip(4);  // orientation: GDI's advanced mode only
      font.weight = int32_t(r.U32());
      font.italic = r.U8() != 0;
      font.underline = r.U8() != 0;
      font.strikeOut = r.U8() != 0;
      font.charset = r.U8();
      r.Skip(4);
      QString face;
      // At most 32 UTF-16 units, ending at the first NUL or the record's end.
      for (int i = 0; i < 32 && r.Remaining() >= 2; ++i) {
        const char16_t c = r.U16();
        if (c == 0) break;
        face += QChar(c);
      }
      font.face = face.trimmed();
      CreateObject(index, font);
      return true;
    }
    case kCreatePalette: {
      const uint32_t index = r.U32();
      r.Skip(2);  // version
      Palette palette;
      // Entries are 4 bytes each: red, green, blue and a skipped flag byte.
      ReadPaletteEntries(r, palette.colours, 0, r.U16());
      CreateObject(index, palette);
      return true;
    }
    case kSetPaletteEntries: {
      const uint32_t index = r.U32(), start = r.U32(), count = r.U32();
      // Changes only the stored palette; a copy already selected into dc_ keeps its old colours.
      if (index < objects_.size())
        if (auto* palette = std::get_if<Palette>(&objects_[index]))
          ReadPaletteEntries(r, palette->colours, start, count);
      return true;
    }
    case kSelectPalette: {
      const uint32_t index = r.U32();
      if (index & kStock) {
        SelectStockObject(index);
      } else if (const Object* o = ObjectAt(index); o != nullptr && std::holds_alternative<Palette>(*o)) {
        dc_.palette = std::get<Palette>(*o).colours;
      }
      return true;
    }
    case kGdiComment:  // EMF+ records and private data: their EMF records follow
    case kSetBrushOrg:
      return true;
    default:
      return false;
  }
}

}  // namespace lumivane::platform::helper::emf
