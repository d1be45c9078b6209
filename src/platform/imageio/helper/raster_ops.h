#pragma once

// GDI's raster operations as far as QPainter composes them, shared by the
// metafile players.

#include <QPainter>
#include <QRgb>
#include <optional>

namespace lumivane::platform::helper {

// How a raster operation's truth table over (source, destination) is
// drawn: bit 3 for source 1 and destination 1, down to bit 0 for 0 and 0.
struct Rop {
  bool skip = false;
  std::optional<QRgb> colour;  // in place of the source's
  QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
};

inline Rop RopFor(int table) {
  using M = QPainter::CompositionMode;
  static constexpr M kModes[16] = {
      M::CompositionMode_SourceOver,       M::RasterOp_NotSourceAndNotDestination,
      M::RasterOp_NotSourceAndDestination, M::RasterOp_NotSource,
      M::RasterOp_SourceAndNotDestination, M::RasterOp_NotDestination,
      M::RasterOp_SourceXorDestination,    M::RasterOp_NotSourceOrNotDestination,
      M::RasterOp_SourceAndDestination,    M::RasterOp_NotSourceXorDestination,
      M::CompositionMode_SourceOver,       M::RasterOp_NotSourceOrDestination,
      M::CompositionMode_SourceOver,       M::RasterOp_SourceOrNotDestination,
      M::RasterOp_SourceOrDestination,     M::CompositionMode_SourceOver,
  };
  Rop rop;
  rop.mode = kModes[table & 15];
  if (table == 0) rop.colour = 0xFF000000u;
  if (table == 15) rop.colour = 0xFFFFFFFFu;
  rop.skip = table == 10;  // the destination as it is
  return rop;
}

// Whether a ROP3 code (source, pattern, destination) reads the source.
inline bool RopUsesSource(uint32_t rop3) {
  const int index = int((rop3 >> 16) & 0xFF);
  return ((index >> 2) & 0x33) != (index & 0x33);
}

// A ROP3 code comes down to two operands: the source where it reads one
// (taking the pattern as set), else the pattern.
inline Rop RopForSource(uint32_t rop3) { return RopFor(int((rop3 >> 16) & 0xFF) >> 4); }
inline Rop RopForPattern(uint32_t rop3) {
  // With the source left out: bits 7, 6, 3 and 2 are pattern by destination.
  const int index = int((rop3 >> 16) & 0xFF);
  return RopFor((index >> 4 & 0xC) | (index >> 2 & 0x3));
}

}  // namespace lumivane::platform::helper
