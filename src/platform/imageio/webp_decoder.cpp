// WebP through libwebp; an animation shows its first frame.
#include <webp/decode.h>
#include <webp/demux.h>

#include <cstring>

#include "platform/imageio/decoders.h"

namespace lumivane::platform::decoders {

// Fills out.image on success or out.error with a short reason. A false CheckSize returns at once,
// with nothing more written to out.
void DecodeWebP(QByteArrayView data, LoadedPicture& out) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(data.data());
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(bytes, size_t(data.size()), &features) != VP8_STATUS_OK) {
    out.error = QStringLiteral("not a WebP file");
    return;
  }
  if (!CheckSize(features.width, features.height, out)) return;
  // B, G, R, A in memory is Qt's ARGB32 on a little-endian machine.
  static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
  // The image is allocated at the size the bitstream reports, before decoding, so both paths write
  // straight into its memory; a null image means the allocation failed.
  QImage image(features.width, features.height, QImage::Format_ARGB32);
  if (image.isNull()) {
    out.error = QStringLiteral("out of memory");
    return;
  }
  if (features.has_animation) {
    WebPData webp{bytes, size_t(data.size())};
    WebPAnimDecoderOptions options;
    WebPAnimDecoderOptionsInit(&options);
    options.color_mode = MODE_BGRA;
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&webp, &options);
    WebPAnimInfo info;
    uint8_t* frame = nullptr;
    int timestamp = 0;
    // The chain stops at the first failure. A canvas whose size differs from what WebPGetFeatures
    // reported is refused, because the copy below assumes height rows of exactly width*4 bytes.
    const bool ok = decoder != nullptr && WebPAnimDecoderGetInfo(decoder, &info) &&
                    int(info.canvas_width) == features.width && int(info.canvas_height) == features.height &&
                    WebPAnimDecoderGetNext(decoder, &frame, &timestamp);
    // Frame rows are packed at width*4 bytes while QImage scan lines may be padded, so the rows
    // are copied one by one.
    if (ok)
      for (int y = 0; y < features.height; ++y)
        std::memcpy(image.scanLine(y), frame + size_t(y) * features.width * 4, size_t(features.width) * 4);
    // Runs on both outcomes. The frame buffer belongs to the decoder, so the copy has to happen
    // before this.
    WebPAnimDecoderDelete(decoder);
    if (!ok) {
      out.error = QStringLiteral("damaged WebP animation");
      return;
    }
  } else if (WebPDecodeBGRAInto(bytes, size_t(data.size()), image.bits(), size_t(image.sizeInBytes()),
                                image.bytesPerLine()) == nullptr) {
    out.error = QStringLiteral("damaged WebP data");
    return;
  }
  out.image = image;
}

}  // namespace lumivane::platform::decoders
