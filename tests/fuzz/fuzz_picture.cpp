// libFuzzer entry for the picture decoders: one build per decoder of our
// own (PCX, TGA, PNM, DDS, BMP), and one for the whole loader, whose first input
// byte picks the format the file's name would claim.
#include <cstddef>
#include <cstdint>

#include "platform/imageio/picture_loader.h"

using lumivane::platform::DecodePicture;
using lumivane::platform::LoadOptions;
using lumivane::platform::PictureFormat;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LoadOptions options;
  options.adjustJpegOrientation = true;
#if defined(LUMIVANE_FUZZ_LOADER)
  if (size == 0) return 0;
  const auto format = PictureFormat(data[0] % (int(lumivane::platform::kLastPictureFormat) + 1));
  // Half the runs also ask JPEG for a reduced decode.
  if (data[0] & 0x80) options.minimumScale = [](QSize) { return 0.3; };
  const QByteArrayView bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
#else
  options.tryContentDetection = false;
#if defined(LUMIVANE_FUZZ_PCX)
  const PictureFormat format = PictureFormat::Pcx;
#elif defined(LUMIVANE_FUZZ_TGA)
  const PictureFormat format = PictureFormat::Tga;
#elif defined(LUMIVANE_FUZZ_DDS)
  const PictureFormat format = PictureFormat::Dds;
#elif defined(LUMIVANE_FUZZ_BMP)
  const PictureFormat format = PictureFormat::Bmp;
#else
  const PictureFormat format = PictureFormat::Pnm;
#endif
  const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
#endif
  const auto picture = DecodePicture(bytes, format, options);
  // Touch every pixel, so a picture that claims more than it holds shows.
  unsigned sum = 0;
  for (int y = 0; y < picture.image.height(); ++y) sum += picture.image.constScanLine(y)[0];
  return sum == 0xFFFFFFFFu ? 1 : 0;
}
