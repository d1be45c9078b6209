// JPEG XR (wdp, jxr, hdp) through jxrlib, converted by its own format
// converter to 8-bit RGB, or RGBA when the picture has an alpha plane.
#include <QImage>
#include <cstring>
#include <vector>

#include "platform/imageio/byte_reader.h"
#include "platform/imageio/helper/helper_decoders.h"
#include "platform/imageio/picture_loader.h"

// jxrlib's header defines min and max as macros; it comes last.
#include <JXRGlue.h>
#undef min
#undef max

namespace lumivane::platform::helper {
namespace {

// jxrlib reads the container's directory on trust and asserts on values it
// does not expect (an orientation past the eight there are), which ends the
// process: the directory is checked first.
bool DirectoryIsSound(QByteArrayView data) {
  decoders::ByteReader r(data);
  const uint32_t magic = r.U32(), directory = r.U32();
  if (magic != 0x01BC4949 || directory < 8 || directory > uint64_t(data.size())) return false;
  r.Seek(directory);
  const int entries = r.U16();
  if (entries == 0 || directory + 2 + 12 * uint64_t(entries) + 4 > uint64_t(data.size())) return false;
  static constexpr int kTypeBytes[13] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};
  for (int i = 0; i < entries; ++i) {
    const int tag = r.U16(), type = r.U16();
    const uint32_t count = r.U32(), value = r.U32();
    const uint64_t bytes = type >= 1 && type <= 12 ? uint64_t(count) * kTypeBytes[type] : 0;
    if (bytes > 4 && value + bytes > uint64_t(data.size())) return false;
    if (tag == 0xBC02 && value >= 8) return false;  // the orientation
  }
  return true;
}

struct Resources {
  WMPStream* stream = nullptr;
  PKImageDecode* decoder = nullptr;
  PKFormatConverter* converter = nullptr;
  ~Resources() {
    if (converter != nullptr) converter->Release(&converter);
    if (decoder != nullptr) decoder->Release(&decoder);
    if (stream != nullptr) CloseWS_Memory(&stream);
  }
};

}  // namespace

Decoded DecodeJpegXr(QByteArrayView data) {
  Decoded d;
  if (!DirectoryIsSound(data)) {
    d.error = QStringLiteral("not a JPEG XR file, or a damaged one");
    return d;
  }
  Resources res;
  // The memory stream only reads, whatever its pointer's type says.
  if (Failed(CreateWS_Memory(&res.stream, const_cast<char*>(data.data()), size_t(data.size()))) ||
      Failed(PKImageDecode_Create_WMP(&res.decoder))) {
    d.error = QStringLiteral("out of memory");
    return d;
  }
  if (Failed(res.decoder->Initialize(res.decoder, res.stream))) {
    d.error = QStringLiteral("not a JPEG XR file, or a damaged one");
    return d;
  }
  I32 width = 0, height = 0;
  res.decoder->GetSize(res.decoder, &width, &height);
  if (width <= 0 || height <= 0 || width > 65535 || height > 65535 ||
      qint64(width) * height > kMaxPicturePixels) {
    d.error = QStringLiteral("picture too large or empty (%1 x %2)").arg(width).arg(height);
    return d;
  }
  const bool alpha = res.decoder->WMP.bHasAlpha != 0;
  if (alpha) res.decoder->WMP.wmiSCP.uAlphaMode = 2;  // decode the alpha plane too
  if (Failed(PKCodecFactory_CreateFormatConverter(&res.converter)) ||
      Failed(res.converter->Initialize(res.converter, res.decoder, nullptr,
                                       alpha ? GUID_PKPixelFormat32bppRGBA : GUID_PKPixelFormat24bppRGB))) {
    d.error = QStringLiteral("unsupported JPEG XR pixel format");
    return d;
  }
  const int channels = alpha ? 4 : 3;
  const size_t stride = (size_t(width) * channels + 3) & ~size_t(3);
  // The decoder works in rows of 16-pixel macroblocks.
  std::vector<U8> pixels;
  try {
    pixels.resize(stride * ((size_t(height) + 15) & ~size_t(15)));
  } catch (const std::bad_alloc&) {
    d.error = QStringLiteral("out of memory");
    return d;
  }
  const PKRect rect{0, 0, width, height};
  if (Failed(res.converter->Copy(res.converter, &rect, pixels.data(), U32(stride)))) {
    // jxrlib ends its coding contexts after the last row, but leaves them to
    // us when the data fails part way.
    for (CTXSTRCODEC* context : {&res.decoder->WMP.ctxSC, &res.decoder->WMP.ctxSC_Alpha}) {
      if (*context != nullptr) ImageStrDecTerm(*context);
      *context = nullptr;
    }
    d.error = QStringLiteral("damaged JPEG XR picture data");
    return d;
  }
  QImage image(width, height, QImage::Format_ARGB32);
  if (image.isNull()) {
    d.error = QStringLiteral("out of memory");
    return d;
  }
  for (int y = 0; y < height; ++y) {
    const U8* in = pixels.data() + size_t(y) * stride;
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x, in += channels) line[x] = qRgba(in[0], in[1], in[2], alpha ? in[3] : 255);
  }
  d.image = image;
  return d;
}

}  // namespace lumivane::platform::helper
