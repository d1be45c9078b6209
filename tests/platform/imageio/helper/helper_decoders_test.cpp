// The picture helper's decoders run in-process, where the sanitizer build
// sees how they use memory: pictures of many rows, and damaged files they
// refuse before or after the libraries read them.
#include "platform/imageio/helper/helper_decoders.h"

#include <gtest/gtest.h>

#include <QFile>

#include "picture_fixtures.h"

namespace lumivane::platform::helper {
namespace {

namespace fx = lumivane::fixtures;

// The block picture three times larger: several rows of JPEG XR's 16-pixel
// macroblocks, so a decode runs to its end.
TEST(HelperDecoders, EachDrawsItsPictureAtItsSize) {
  const QImage big = fx::BlockPicture().scaled(96, 48);
  QImage holes = big.convertToFormat(QImage::Format_ARGB32);
  holes.setPixel(0, 0, 0);
  const struct {
    const char* what;
    Decoded decoded;
  } cases[] = {
      {"WMF", RenderWmf(fx::Wmf(fx::BlockPicture(), 45))},
      {"EMF", RenderEmf(fx::Emf(big))},
      {"JPEG XR", DecodeJpegXr(fx::JpegXr(big))},
      {"JPEG XR with alpha", DecodeJpegXr(fx::JpegXr(holes))},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(c.decoded.ok()) << c.what << ": " << c.decoded.error.toStdString();
    ASSERT_EQ(c.decoded.image.size(), QSize(96, 48)) << c.what;
    for (int i = 0; i < 8; ++i)
      EXPECT_EQ(c.decoded.image.pixel((i % 4) * 24 + 12, (i / 4) * 24 + 12), fx::kBlockColours[i])
          << c.what << " block " << i;
  }
  EXPECT_EQ(qAlpha(cases[3].decoded.image.pixel(0, 0)), 0);
}

QByteArray Regression(const char* name) {
  QFile f(QStringLiteral(LUMIVANE_SOURCE_DIR "/tests/fuzz/regressions/") + QLatin1String(name));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
  return f.readAll().mid(1);  // after the loader's format byte
}

TEST(HelperDecoders, DamagedFilesAreRefusedWithAReason) {
  const QImage blocks = fx::BlockPicture();
  const struct {
    const char* what;
    Decoded decoded;
    const char* error;
  } cases[] = {
      {"WMF cut short", RenderWmf(fx::Wmf(blocks).left(40)), "ends early"},
      {"EMF cut short", RenderEmf(fx::Emf(blocks).left(200)), "damaged EMF file"},
      {"EMF description without a length", RenderEmf(Regression("emf-description-offset-without-length")),
       "damaged EMF file"},
      {"EMF description past its record", RenderEmf(Regression("emf-description-past-its-record")),
       "damaged EMF file"},
      {"JPEG XR orientation past eight", DecodeJpegXr(Regression("jpegxr-orientation-past-eight")),
       "not a JPEG XR file"},
      {"JPEG XR data failing part way", DecodeJpegXr(Regression("jpegxr-contexts-left-by-a-failed-decode")),
       "damaged JPEG XR picture data"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(c.decoded.ok()) << c.what;
    EXPECT_TRUE(c.decoded.error.contains(QLatin1String(c.error)))
        << c.what << ": " << c.decoded.error.toStdString();
  }
}

}  // namespace
}  // namespace lumivane::platform::helper
