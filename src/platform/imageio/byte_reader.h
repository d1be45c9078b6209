/*
 * Reads little-endian integers and byte spans from a view through one cursor. A read outside the
 * data gives zeros or a short span and sets an overrun flag that nothing clears, while the cursor
 * still moves by the full request. A caller can therefore read a whole header and test Overrun
 * once at the end.
 */
#pragma once

#include <QByteArrayView>
#include <algorithm>
#include <cstdint>

namespace lumivane::platform::decoders {

// Bounds-checked little-endian reads for the decoders of our own: reading
// past the end gives zeros and sets `overrun` instead of touching memory.
class ByteReader {
 public:
  explicit ByteReader(QByteArrayView data, qsizetype pos = 0) : data_(data), pos_(pos) {}

  uint8_t U8() {
    if (pos_ < 0 || pos_ >= data_.size()) {
      overrun_ = true;
      // Moving on even past the end keeps Pos equal to where a full read would have left it.
      ++pos_;
      return 0;
    }
    return static_cast<uint8_t>(data_[pos_++]);
  }
  uint16_t U16() {
    const uint16_t lo = U8();
    return uint16_t(lo | U8() << 8);
  }
  uint32_t U32() {
    const uint32_t lo = U16();
    return lo | uint32_t(U16()) << 16;
  }
  void Skip(qsizetype n) { pos_ += n; }
  void Seek(qsizetype pos) { pos_ = pos; }
  qsizetype Pos() const { return pos_; }
  // Zero for a cursor before the start or past the end, so Bytes with any positive count overruns
  // there.
  qsizetype Remaining() const { return pos_ >= 0 && pos_ < data_.size() ? data_.size() - pos_ : 0; }
  bool AtEnd() const { return pos_ >= data_.size(); }
  bool Overrun() const { return overrun_; }
  QByteArrayView Bytes(qsizetype n) {
    if (n < 0 || n > Remaining()) {
      overrun_ = true;
      // The span is what lies from the clamped cursor to the end, and it may be empty.
      const QByteArrayView rest = data_.sliced(std::clamp<qsizetype>(pos_, 0, data_.size()));
      pos_ += n;
      return rest;
    }
    const QByteArrayView part = data_.sliced(pos_, n);
    pos_ += n;
    return part;
  }

 private:
  QByteArrayView data_;
  qsizetype pos_;
  bool overrun_ = false;
};

}  // namespace lumivane::platform::decoders
