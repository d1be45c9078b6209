// HEIF and HEIC through libheif, which also applies the container's own
// rotation and mirroring. The EXIF block gives the title.
#include <libheif/heif.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/imageio/decoders.h"

namespace lumivane::platform::decoders {
namespace {

struct Resources {
  heif_context* context = heif_context_alloc();
  heif_image_handle* handle = nullptr;
  heif_image* image = nullptr;
  ~Resources() {
    if (image != nullptr) heif_image_release(image);
    if (handle != nullptr) heif_image_handle_release(handle);
    heif_context_free(context);
  }
};

void ReadHeifExif(heif_image_handle* handle, PictureMetadata& meta) {
  heif_item_id id = 0;
  if (heif_image_handle_get_list_of_metadata_block_IDs(handle, "Exif", &id, 1) != 1) return;
  const size_t size = heif_image_handle_get_metadata_size(handle, id);
  if (size < 4 || size > (16u << 20)) return;
  std::vector<uint8_t> block(size);
  if (heif_image_handle_get_metadata(handle, id, block.data()).code != heif_error_Ok) return;
  // The block starts with the offset of the TIFF header within it.
  const size_t offset = size_t(block[0]) << 24 | size_t(block[1]) << 16 | size_t(block[2]) << 8 | block[3];
  if (offset > size - 4) return;
  ReadExif(
      QByteArrayView(reinterpret_cast<const char*>(block.data()) + 4 + offset, qsizetype(size - 4 - offset)),
      meta);
}

}  // namespace

void DecodeHeif(QByteArrayView data, LoadedPicture& out) {
  Resources res;
  if (res.context == nullptr) {
    out.error = QStringLiteral("out of memory");
    return;
  }
  heif_error e =
      heif_context_read_from_memory_without_copy(res.context, data.data(), size_t(data.size()), nullptr);
  if (e.code == heif_error_Ok) e = heif_context_get_primary_image_handle(res.context, &res.handle);
  if (e.code != heif_error_Ok) {
    out.error = QStringLiteral("damaged HEIF file: %1").arg(QString::fromUtf8(e.message));
    return;
  }
  const int declaredWidth = heif_image_handle_get_width(res.handle);
  const int declaredHeight = heif_image_handle_get_height(res.handle);
  if (!CheckSize(declaredWidth, declaredHeight, out)) return;
  // A tiled (grid) picture states its size twice; libheif allocates by the
  // grid's own, so hold it to the size checked above (and 16384 per side).
  heif_context_set_maximum_image_size_limit(res.context,
                                            std::min(std::max(declaredWidth, declaredHeight) + 1, 16384));
  ReadHeifExif(res.handle, out.metadata);
  const bool alpha = heif_image_handle_has_alpha_channel(res.handle);
  e = heif_decode_image(res.handle, &res.image, heif_colorspace_RGB,
                        alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, nullptr);
  if (e.code != heif_error_Ok) {
    out.error = QStringLiteral("damaged HEIF picture: %1").arg(QString::fromUtf8(e.message));
    return;
  }
  const int width = heif_image_get_width(res.image, heif_channel_interleaved);
  const int height = heif_image_get_height(res.image, heif_channel_interleaved);
  int stride = 0;
  const uint8_t* pixels = heif_image_get_plane_readonly(res.image, heif_channel_interleaved, &stride);
  if (pixels == nullptr || !CheckSize(width, height, out)) {
    if (out.error.isEmpty()) out.error = QStringLiteral("the HEIF picture has no pixels");
    return;
  }
  QImage image(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  if (image.isNull()) {
    out.error = QStringLiteral("out of memory");
    return;
  }
  for (int y = 0; y < height; ++y) {
    const uint8_t* in = pixels + size_t(y) * stride;
    auto* px = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x, in += alpha ? 4 : 3)
      px[x] = qRgba(in[0], in[1], in[2], alpha ? in[3] : 255);
  }
  out.image = image;
}

}  // namespace lumivane::platform::decoders
