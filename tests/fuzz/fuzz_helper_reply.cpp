// libFuzzer entry for the loader's reader of the picture helper's replies:
// a helper taken over by a hostile file may answer anything.
#include <cstddef>
#include <cstdint>

#include "platform/imageio/picture_helper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lumivane::platform::LoadedPicture picture;
  lumivane::platform::ParseHelperReply(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)),
                                       picture);
  // Touch every row, so a picture that claims more than it holds shows.
  unsigned sum = 0;
  for (int y = 0; y < picture.image.height(); ++y) sum += picture.image.constScanLine(y)[0];
  return sum == 0xFFFFFFFFu ? 1 : 0;
}
