// libFuzzer entry for the decoders of the picture helper process, run here
// in-process: one build each for WMF, EMF and JPEG XR.
#include <QGuiApplication>
#include <cstddef>
#include <cstdint>

#include "platform/imageio/helper/helper_decoders.h"

namespace helper = lumivane::platform::helper;

// jxrlib leaks what a decode that fails part way had set up; the helper
// process ends after each picture, so there it costs nothing. Fontconfig's
// caches, filled when metafile text is drawn, live as long as the
// application, which is never torn down here.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libjpegxr.so\nleak:libjxrglue.so\nleak:libfontconfig.so\n";
}

namespace {

// Metafile text needs Qt's fonts, as in the helper; made on first use, so
// any driver that calls the entry point gets it.
void EnsureApplication() {
  static int argc = 1;
  static char name[] = "fuzz_helper";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QGuiApplication(argc, argv);
  }();
  (void)app;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnsureApplication();
  const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
#if defined(LUMIVANE_FUZZ_WMF)
  const helper::Decoded d = helper::RenderWmf(bytes);
#elif defined(LUMIVANE_FUZZ_EMF)
  const helper::Decoded d = helper::RenderEmf(bytes);
#else
  const helper::Decoded d = helper::DecodeJpegXr(bytes);
#endif
  // Touch every row, so a picture that claims more than it holds shows.
  unsigned sum = 0;
  for (int y = 0; y < d.image.height(); ++y) sum += d.image.constScanLine(y)[0];
  return sum == 0xFFFFFFFFu ? 1 : 0;
}
