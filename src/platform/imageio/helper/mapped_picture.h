#pragma once

// Pictures the helper's decoders write into, in memory of their own
// mapping: a large picture then costs one allocation, and the parts never
// drawn on cost nothing until they are read.

#include <QImage>

namespace lumivane::platform::helper {

// A picture of `width` x `height` in `format` (32 bits a pixel), all bits
// zero (transparent), in huge pages where the system has them: first
// touches one small page at a time cost a large picture a good part of its
// decoding time. `populate`: map every page at once, for a picture that
// will be written whole; else pages come when first touched. Null when out
// of memory.
QImage MappedPicture(int width, int height, QImage::Format format, bool populate);

// Turns a premultiplied ARGB32 picture into plain ARGB32 in place, reading
// only rows [from, to) (the others must be transparent) and writing only
// the pixels that change (neither transparent nor opaque), so pages nothing
// was drawn on stay untouched.
void UnpremultiplyInPlace(QImage& image, int from, int to);

}  // namespace lumivane::platform::helper
