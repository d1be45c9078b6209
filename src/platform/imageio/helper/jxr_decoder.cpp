// JPEG XR (wdp, jxr, hdp) through jxrlib. Pictures of 8-bit RGB, BGR, grey
// or BGRA are taken as decoded; every other format jxrlib decodes is first
// brought to one of those by jxrlib's own format converter (high bytes of
// 16-bit samples, fixed point, half and float as linear light through the
// sRGB curve), except CMYK and bi-level, which it has no route for, and
// 555/565, which it widens badly: those are converted here. The picture is
// decoded in bands of macroblock rows into a small buffer and converted band
// by band into the picture, so no full-size intermediate is ever touched.
#include <QImage>
#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/imageio/byte_reader.h"
#include "platform/imageio/helper/helper_decoders.h"
#include "platform/imageio/helper/mapped_picture.h"
#include "platform/imageio/helper_protocol.h"
#include "platform/imageio/picture_loader.h"

// jxrlib's header defines min and max as macros; it comes last.
#include <JXRGlue.h>
#undef min
#undef max

#if defined(LUMIVANE_ADDRESS_SANITIZER)
// jxrlib asks for what a damaged header declares (a hundred gigabytes) and
// copes when that is refused, as the helper's address-space limit refuses
// it; the sanitizer's allocator, which has no such limit, refuses too
// rather than end the process. Weak: the helper program sets its own, these
// included.
extern "C" __attribute__((weak)) const char* __asan_default_options() {
  return "allocator_may_return_null=1";
}
#endif

namespace lumivane::platform::helper {
namespace {

// jxrlib reads the container's directory on trust and asserts (or worse)
// on entries it does not expect, which ends the process: the directory is
// checked first. Every entry has a type there is (text ends with its
// zero), the tags jxrlib reads have the types the format gives them, the
// picture's format and its data are there, and nothing points past the
// file.
bool DirectoryIsSound(QByteArrayView data) {
  decoders::ByteReader r(data);
  const uint32_t magic = r.U32(), directory = r.U32();
  if (magic != 0x01BC4949 || directory < 8 || directory > uint64_t(data.size())) return false;
  r.Seek(directory);
  const int entries = r.U16();
  if (entries == 0 || directory + 2 + 12 * uint64_t(entries) + 4 > uint64_t(data.size())) return false;
  enum Type { kByte = 1, kAscii = 2, kShort = 3, kLong = 4 };
  static constexpr int kTypeBytes[13] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};
  bool pixelFormat = false, imageOffset = false, imageBytes = false;
  for (int i = 0; i < entries; ++i) {
    const int tag = r.U16(), type = r.U16();
    const uint32_t count = r.U32(), value = r.U32();
    if (type < 1 || type > 12) return false;
    const uint64_t bytes = uint64_t(count) * kTypeBytes[type];
    if (bytes > 4 && value + bytes > uint64_t(data.size())) return false;
    if (type == kAscii) {
      // Text ends with its zero (in the entry itself when it fits there),
      // which jxrlib asserts on; empty text has none.
      if (count == 0) return false;
      const uint8_t last =
          count <= 4 ? uint8_t(value >> (8 * (count - 1))) : uint8_t(data[value + count - 1]);
      if (last != 0) return false;
    }
    const bool number = (type == kShort || type == kLong) && count == 1;
    switch (tag) {
      case 0x010D:
      case 0x010E:
      case 0x010F:
      case 0x0110:
      case 0x011D:  // names and descriptions
      case 0x0131:
      case 0x0132:
      case 0x013B:
      case 0x013C:
      case 0x8298:  // software, date, people
        if (type != kAscii) return false;
        break;
      case 0x0129:  // page number and count
        if (type != kShort || count != 2) return false;
        break;
      case 0x4746:
      case 0x4749:  // rating
        if (type != kShort || count != 1) return false;
        break;
      case 0xBC01:
        if (type != kByte || count != 16) return false;
        pixelFormat = true;
        break;
      case 0xBC02:  // the orientation, one of eight
        if ((!number && !(type == kByte && count == 1)) || value >= 8) return false;
        break;
      case 0xBC80:
      case 0xBC81:
      case 0xBCC2:
      case 0xBCC3:  // sizes, the alpha plane's place
        if (!number) return false;
        break;
      case 0xBCC0:
        if (!number || value >= uint64_t(data.size())) return false;
        imageOffset = true;
        break;
      case 0xBCC1:
        if (!number) return false;
        imageBytes = true;
        break;
      default:
        break;
    }
  }
  return pixelFormat && imageOffset && imageBytes;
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

// The layouts rows reach us in, and how each becomes 32-bit ARGB.
enum class Layout {
  Rgb24,
  Bgr24,
  Bgr32,
  Bgra32,
  Rgba32,
  Pbgra32,
  Prgba32,
  Gray8,
  Rgb555,
  Rgb565,
  Cmyk,
  BlackWhite
};

bool Is(const PKPixelFormatGUID& a, const PKPixelFormatGUID& b) { return IsEqualGUID(a, b) != 0; }

// The layout of a format taken as decoded.
std::optional<Layout> DirectLayout(const PKPixelFormatGUID& format, const PKPixelInfo& info) {
  static const struct {
    const PKPixelFormatGUID* format;
    Layout layout;
  } kDirect[] = {
      {&GUID_PKPixelFormat24bppRGB, Layout::Rgb24},        {&GUID_PKPixelFormat24bppBGR, Layout::Bgr24},
      {&GUID_PKPixelFormat32bppBGR, Layout::Bgr32},        {&GUID_PKPixelFormat32bppBGRA, Layout::Bgra32},
      {&GUID_PKPixelFormat32bppRGBA, Layout::Rgba32},      {&GUID_PKPixelFormat32bppPBGRA, Layout::Pbgra32},
      {&GUID_PKPixelFormat32bppPRGBA, Layout::Prgba32},    {&GUID_PKPixelFormat8bppGray, Layout::Gray8},
      {&GUID_PKPixelFormatBlackWhite, Layout::BlackWhite}, {&GUID_PKPixelFormat16bppRGB555, Layout::Rgb555},
      {&GUID_PKPixelFormat16bppRGB565, Layout::Rgb565},
  };
  for (const auto& d : kDirect)
    if (Is(format, *d.format)) return d.layout;
  if (info.cfColorFormat == CMYK && (info.bdBitDepth == BD_8 || info.bdBitDepth == BD_16))
    return Layout::Cmyk;
  return std::nullopt;
}

// The 8-bit formats jxrlib's converter is asked for, best first.
const struct {
  const PKPixelFormatGUID* format;
  Layout layout;
} kConverted[] = {
    {&GUID_PKPixelFormat32bppBGRA, Layout::Bgra32},   {&GUID_PKPixelFormat32bppRGBA, Layout::Rgba32},
    {&GUID_PKPixelFormat32bppPBGRA, Layout::Pbgra32}, {&GUID_PKPixelFormat32bppPRGBA, Layout::Prgba32},
    {&GUID_PKPixelFormat24bppRGB, Layout::Rgb24},     {&GUID_PKPixelFormat8bppGray, Layout::Gray8},
};

int Cmy(int ink, int black) { return (255 - ink) * (255 - black) / 255; }

// 5 and 6-bit samples widened with their top bits repeated, so full scale
// stays white (jxrlib's converter shifts, which leaves white at 248).
int Wide5(int v) { return v << 3 | v >> 2; }
int Wide6(int v) { return v << 2 | v >> 4; }

// One row of `width` pixels in `layout` into ARGB32.
void ToArgb(Layout layout, const PKPixelInfo& info, const U8* in, QRgb* out, int width) {
  switch (layout) {
    case Layout::Rgb24:
      for (int x = 0; x < width; ++x, in += 3) out[x] = qRgb(in[0], in[1], in[2]);
      break;
    case Layout::Bgr24:
      for (int x = 0; x < width; ++x, in += 3) out[x] = qRgb(in[2], in[1], in[0]);
      break;
    case Layout::Bgr32:
      for (int x = 0; x < width; ++x, in += 4) out[x] = qRgb(in[2], in[1], in[0]);
      break;
    case Layout::Bgra32:
      for (int x = 0; x < width; ++x, in += 4) out[x] = qRgba(in[2], in[1], in[0], in[3]);
      break;
    case Layout::Rgba32:
      for (int x = 0; x < width; ++x, in += 4) out[x] = qRgba(in[0], in[1], in[2], in[3]);
      break;
    case Layout::Pbgra32:
      for (int x = 0; x < width; ++x, in += 4) out[x] = qUnpremultiply(qRgba(in[2], in[1], in[0], in[3]));
      break;
    case Layout::Prgba32:
      for (int x = 0; x < width; ++x, in += 4) out[x] = qUnpremultiply(qRgba(in[0], in[1], in[2], in[3]));
      break;
    case Layout::Gray8:
      for (int x = 0; x < width; ++x) out[x] = qRgb(in[x], in[x], in[x]);
      break;
    case Layout::Rgb555:
    case Layout::Rgb565:
      for (int x = 0; x < width; ++x, in += 2) {
        const int v = in[0] | in[1] << 8;
        out[x] = layout == Layout::Rgb555 ? qRgb(Wide5(v >> 10 & 31), Wide5(v >> 5 & 31), Wide5(v & 31))
                                          : qRgb(Wide5(v >> 11 & 31), Wide6(v >> 5 & 63), Wide5(v & 31));
      }
      break;
    case Layout::BlackWhite:  // a set bit is white, as jxrlib gives it
      for (int x = 0; x < width; ++x)
        out[x] = (in[x / 8] >> (7 - x % 8) & 1) != 0 ? 0xFFFFFFFFu : 0xFF000000u;
      break;
    case Layout::Cmyk: {
      // Inks without a profile, as other programs show them; 16-bit samples
      // by their high byte.
      const int step = info.bdBitDepth == BD_16 ? 2 : 1, high = step - 1;
      const bool alpha = info.cChannel == 5;
      for (int x = 0; x < width; ++x, in += step * int(info.cChannel)) {
        const int c = in[high], m = in[step + high], y = in[2 * step + high], k = in[3 * step + high];
        out[x] = qRgba(Cmy(c, k), Cmy(m, k), Cmy(y, k), alpha ? in[4 * step + high] : 255);
      }
      break;
    }
  }
}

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
  PKImageDecode* const decoder = res.decoder;
  if (Failed(decoder->Initialize(decoder, res.stream))) {
    d.error = QStringLiteral("not a JPEG XR file, or a damaged one");
    return d;
  }
  I32 width = 0, height = 0;
  decoder->GetSize(decoder, &width, &height);
  if (width <= 0 || height <= 0 || width > 65535 || height > 65535 ||
      qint64(width) * height > kMaxPicturePixels) {
    d.error = QStringLiteral("picture too large or empty (%1 x %2)").arg(width).arg(height);
    return d;
  }
  PKPixelFormatGUID format;
  decoder->GetPixelFormat(decoder, &format);
  PKPixelInfo info{};
  info.pGUIDPixFmt = &format;
  if (Failed(PixelFormatLookup(&info, LOOKUP_FORWARD))) {
    d.error = QStringLiteral("unsupported JPEG XR pixel format");
    return d;
  }
  // Decode alpha too, whether it has a plane of its own or sits with the colours.
  if (decoder->WMP.bHasAlpha != 0 || (info.grBit & PK_pixfmtHasAlpha) != 0)
    decoder->WMP.wmiSCP.uAlphaMode = 2;
  std::optional<Layout> layout = DirectLayout(format, info);
  uint32_t bitsPerPixel = info.cbitUnit;  // as the rows are decoded, before any conversion
  if (!layout) {
    if (Failed(PKCodecFactory_CreateFormatConverter(&res.converter))) {
      d.error = QStringLiteral("out of memory");
      return d;
    }
    for (const auto& c : kConverted)
      if (!Failed(res.converter->Initialize(res.converter, decoder, nullptr, *c.format))) {
        layout = c.layout;
        break;
      }
    if (!layout) {
      // jxrlib decodes them but has no route to colours for them: YCbCr
      // planes, and channels without a colour model.
      const bool ycc =
          info.cfColorFormat == YUV_420 || info.cfColorFormat == YUV_422 || info.cfColorFormat == YUV_444;
      d.error = info.cfColorFormat == NCOMPONENT
                    ? QStringLiteral("unsupported JPEG XR pixel format (%1 channels without colours)")
                          .arg(info.cChannel)
                : ycc ? QStringLiteral("unsupported JPEG XR pixel format (YCbCr planes)")
                      : QStringLiteral("unsupported JPEG XR pixel format");
      return d;
    }
    bitsPerPixel = std::max<uint32_t>(bitsPerPixel, 32);  // the conversion is done in place
  }
  QImage image = MappedPicture(width, height, QImage::Format_ARGB32, true);
  if (image.isNull()) {
    d.error = QStringLiteral("out of memory");
    return d;
  }
  // Bands of whole macroblock rows, about a megabyte each.
  const size_t stride = (size_t(width) * bitsPerPixel + 31) / 32 * 4;
  const int bandRows = int(std::clamp<size_t>((size_t(1) << 20) / stride / 16, 1, 64) * 16);
  std::vector<U8> band;
  try {
    band.resize(stride * size_t(bandRows));
  } catch (const std::bad_alloc&) {
    d.error = QStringLiteral("out of memory");
    return d;
  }
  for (int top = 0; top < height; top += bandRows) {
    const PKRect rect{0, top, width, std::min(bandRows, height - top)};
    const ERR err = res.converter != nullptr
                        ? res.converter->Copy(res.converter, &rect, band.data(), U32(stride))
                        : decoder->Copy(decoder, &rect, band.data(), U32(stride));
    if (Failed(err)) {
      // The coding contexts are jxrlib's: it ends them itself after the last
      // row and when it rewinds, without clearing its pointers, and a later
      // failure (in the alpha plane, or on re-opening) can follow either.
      // Which contexts are still alive cannot be told from outside, so they
      // are left to the process, which ends after this picture.
      d.error = QStringLiteral("damaged JPEG XR picture data");
      return d;
    }
    for (int y = 0; y < rect.Height; ++y)
      ToArgb(*layout, info, band.data() + size_t(y) * stride,
             reinterpret_cast<QRgb*>(image.scanLine(top + y)), width);
  }
  d.image = image;
  return d;
}

}  // namespace lumivane::platform::helper
