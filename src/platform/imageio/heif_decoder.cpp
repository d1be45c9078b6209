// HEIF and HEIC through libheif, which also applies the container's own
// rotation and mirroring. The EXIF block gives the title. A HEIF sequence
// (heics, heifs) shows its primary still picture; one without a still
// picture, and AVC-coded HEIF, which libheif cannot decode, fail with a
// message that says so.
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

// Whether the file's type box lists `brand` as its major or a compatible brand.
bool HasBrand(QByteArrayView data, const char* brand) {
  if (data.size() < 16 || data.sliced(4, 4) != QByteArrayView("ftyp", 4)) return false;
  const auto* b = reinterpret_cast<const uint8_t*>(data.data());
  const qsizetype size =
      std::min<qsizetype>(qsizetype(b[0]) << 24 | b[1] << 16 | b[2] << 8 | b[3], data.size());
  for (qsizetype at = 8; at + 4 <= size; at += at == 8 ? 8 : 4)  // skip the minor version
    if (data.sliced(at, 4) == QByteArrayView(brand, 4)) return true;
  return false;
}

// Whether a top-level box of this type is in the file.
bool HasBox(QByteArrayView data, const char* type) {
  const auto* b = reinterpret_cast<const uint8_t*>(data.data());
  for (qsizetype at = 0; at + 8 <= data.size();) {
    if (data.sliced(at + 4, 4) == QByteArrayView(type, 4)) return true;
    const quint32 size = quint32(b[at]) << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
    if (size < 8) return false;  // to the end of the file, or 64-bit sizes: not followed
    at += size;
  }
  return false;
}

// Why a file libheif refused cannot be shown.
QString Refusal(QByteArrayView data, const heif_error& e, const char* what) {
  if (HasBrand(data, "avcs") || HasBrand(data, "avci"))
    return QStringLiteral("AVC-coded HEIF cannot be shown: no AVC decoder for HEIF is available");
  // A movie and no metadata box: frames only, no primary still picture.
  if (HasBox(data, "moov") && !HasBox(data, "meta"))
    return QStringLiteral("the HEIF file holds no still picture (a sequence without a primary image)");
  return QStringLiteral("damaged HEIF %1: %2").arg(QLatin1String(what), QString::fromUtf8(e.message));
}

int RoundUp(int n, int step) { return (n + step - 1) / step * step; }

// The longest side a HEIF picture may have: what libheif may be made to
// allocate, a square of it, stays within four times the picture cap.
constexpr int kMaxHeifSide = 16384;
static_assert(qint64(kMaxHeifSide) * kMaxHeifSide == 4 * kMaxPicturePixels);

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
    out.error = Refusal(data, e, "file");
    return;
  }
  // The stored picture (before a crop or a turn) is what libheif allocates.
  const int storedWidth = heif_image_handle_get_ispe_width(res.handle);
  const int storedHeight = heif_image_handle_get_ispe_height(res.handle);
  if (!CheckSize(heif_image_handle_get_width(res.handle), heif_image_handle_get_height(res.handle), out) ||
      !CheckSize(storedWidth, storedHeight, out))
    return;
  // libheif holds each side of what it allocates (the coded picture, a grid's
  // canvas, each tile) below one limit. HEVC codes a picture padded to whole
  // coding blocks of up to 64 pixels, so the limit is the longer stored side
  // so padded: a file whose grid or coded picture claims more than its stated
  // size is refused before libheif allocates it. A side limit still lets a
  // file claim a square of that side, so sides stop at kMaxHeifSide.
  const int side = RoundUp(std::max(storedWidth, storedHeight), 64);
  if (side > kMaxHeifSide) {
    out.error = QStringLiteral("HEIF picture too large (%1 x %2): at most %3 pixels a side")
                    .arg(storedWidth)
                    .arg(storedHeight)
                    .arg(kMaxHeifSide);
    return;
  }
  heif_context_set_maximum_image_size_limit(res.context, side + 1);
  ReadHeifExif(res.handle, out.metadata);
  const bool alpha = heif_image_handle_has_alpha_channel(res.handle);
  e = heif_decode_image(res.handle, &res.image, heif_colorspace_RGB,
                        alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, nullptr);
  if (e.code != heif_error_Ok) {
    out.error = Refusal(data, e, "picture");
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
