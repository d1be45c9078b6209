// One routine turns every stored orientation upright, whichever format
// carried it (a JPEG's EXIF block, a TIFF's own tag), so the formats cannot
// disagree on what a value means.
#include <QTransform>

#include "platform/imageio/decoders.h"

namespace lumivane::platform::decoders {

bool SwapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }

// Each orientation as a left-right mirror and a clockwise turn, in that
// order: 5 (transpose) is a mirror and three quarters, 7 (transverse) a
// mirror and one quarter. Quarter turns of a QImage move pixels exactly.
QImage Upright(QImage image, int orientation) {
  QTransform t;
  switch (orientation) {
    case 2:
      return std::move(image).mirrored(true, false);
    case 3:
      return std::move(image).mirrored(true, true);
    case 4:
      return std::move(image).mirrored(false, true);
    case 5:
      t.rotate(270);
      return std::move(image).mirrored(true, false).transformed(t);
    case 6:
      t.rotate(90);
      return image.transformed(t);
    case 7:
      t.rotate(90);
      return std::move(image).mirrored(true, false).transformed(t);
    case 8:
      t.rotate(270);
      return image.transformed(t);
    default:
      return image;
  }
}

}  // namespace lumivane::platform::decoders
