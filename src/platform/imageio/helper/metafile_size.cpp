// The sizes the metafile players draw at: within the loader's limits, and
// no larger than the picture is shown.
#include <cmath>

#include "platform/imageio/helper/helper_decoders.h"
#include "platform/imageio/picture_loader.h"

namespace lumivane::platform::helper {

QSize FitPictureLimit(double width, double height) {
  if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height)) return {};
  const double side = 65535;
  const double scale =
      std::min({1.0, side / width, side / height, std::sqrt(double(kMaxPicturePixels) / width / height)});
  // Rounded while whole; shrunk sizes round down so they stay within the limit.
  auto fit = [scale](double v) {
    return std::max(1, int(scale < 1 ? std::floor(v * scale) : std::lround(v)));
  };
  return {fit(width), fit(height)};
}

QSize ScaledDrawSize(QSize full, const ScaleRule& scaleFor) {
  if (!scaleFor || full.isEmpty()) return full;
  const double scale = scaleFor(full);
  if (!(scale > 0) || scale >= 1) return full;
  return {std::max(1, int(std::ceil(full.width() * scale))),
          std::max(1, int(std::ceil(full.height() * scale)))};
}

}  // namespace lumivane::platform::helper
