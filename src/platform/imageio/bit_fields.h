#pragma once

#include <bit>
#include <cstdint>
#include <vector>

namespace lumivane::platform::decoders {

// One field of a packed pixel, picked out by its mask and scaled to 0..255
// exactly (v * 255 / max, rounded): a 5-bit 31 gives 255 and 16 gives 132,
// where widening by a shift would give 248 and 128.
class BitField {
 public:
  explicit BitField(uint32_t mask)
      : mask_(mask), shift_(mask == 0 ? 0 : std::countr_zero(mask)), max_(mask >> shift_) {
    // Fields up to 16 bits wide, all the common ones, are scaled once per
    // value instead of once per pixel.
    if (max_ != 0 && max_ <= 0xFFFF) {
      table_.resize(size_t(max_) + 1);
      for (uint32_t v = 0; v <= max_; ++v) table_[v] = uint8_t(Scale(v));
    }
  }

  // The field's value in `pixel`, or `absent` when the mask is empty.
  int Get(uint32_t pixel, int absent) const {
    if (max_ == 0) return absent;
    const uint32_t v = (pixel & mask_) >> shift_;
    return table_.empty() ? Scale(v) : table_[v];
  }

  bool Empty() const { return mask_ == 0; }
  // Whether the mask's bits stand side by side (an empty mask does too).
  bool Contiguous() const { return (max_ & (max_ + 1)) == 0; }

 private:
  int Scale(uint32_t v) const { return int((uint64_t(v) * 255 + max_ / 2) / max_); }

  uint32_t mask_;
  int shift_;
  uint32_t max_;
  std::vector<uint8_t> table_;
};

}  // namespace lumivane::platform::decoders
