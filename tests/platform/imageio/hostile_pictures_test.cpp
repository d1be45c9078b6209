// Small files made to hurt the picture helper (a double free, undefined
// arithmetic, assertions in jxrlib, a few hundred bytes that ask for
// minutes of drawing), each through the real helper as the program runs
// it: each ends with a picture or a clear error, and within a bound on the
// processor time of the program and the helper together.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <string>

#include "picture_fixtures.h"
#include "platform/imageio/helper_protocol.h"
#include "platform/imageio/picture_helper.h"

namespace lumivane::platform {
namespace {

enum class Outcome { Picture, Error };

struct Row {
  const char* file;
  PictureFormat format;
  Outcome outcome;
  const char* error;  // a part of the error text; for a picture, its size "WxH"
};

const Row kRows[] = {
    {"jxr-double-term.jxr", PictureFormat::JpegXr, Outcome::Error, "not a JPEG XR file"},
    {"jxr-alpha-fails-after-the-colours-end.jxr", PictureFormat::JpegXr, Outcome::Error,
     "damaged JPEG XR picture data"},
    {"jxr-division-by-zero.jxr", PictureFormat::JpegXr, Outcome::Error, "not a JPEG XR file"},
    {"jxr-outputmbrow-assert.jxr", PictureFormat::JpegXr, Outcome::Error, "not a JPEG XR file"},
    {"jxr-software-tag-type.jxr", PictureFormat::JpegXr, Outcome::Error, "not a JPEG XR file"},
    {"wmf-clip-overflow.wmf", PictureFormat::Wmf, Outcome::Picture, "96x96"},
    {"wmf-offsetclip-overflow.wmf", PictureFormat::Wmf, Outcome::Picture, "96x96"},
    {"wmf-patblt-overflow.wmf", PictureFormat::Wmf, Outcome::Picture, "96x96"},
    {"wmf-setpixel-overflow.wmf", PictureFormat::Wmf, Outcome::Picture, "96x96"},
    {"wmf-empty-8192.wmf", PictureFormat::Wmf, Outcome::Picture, "8192x8192"},
    {"wmf-stretch-10.wmf", PictureFormat::Wmf, Outcome::Error, "the drawing is too costly to show"},
    {"emf-rle4-8000.emf", PictureFormat::Emf, Outcome::Picture, "500x400"},
    {"emf-stretch-20.emf", PictureFormat::Emf, Outcome::Error, "the drawing is too costly to show"},
};

// Program and helper together. The sanitizers make every step several
// times slower, so the bound grows with them.
#if defined(LUMIVANE_ADDRESS_SANITIZER)
constexpr double kCpuBoundSeconds = 3 * 4;
#else
constexpr double kCpuBoundSeconds = 3;
#endif

double CpuSeconds() {
  double total = 0;
  for (const int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
    rusage use{};
    getrusage(who, &use);
    total += double(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
             double(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
  }
  return total;
}

TEST(HostilePictures, EachEndsWithAPictureOrAClearErrorWithinItsTime) {
  for (const Row& row : kRows) {
    const QByteArray data = fixtures::HostileFile(row.file);
    ASSERT_FALSE(data.isEmpty()) << row.file;
    LoadedPicture out;
    const double before = CpuSeconds();
    RunPictureHelper(QStringLiteral(LUMIVANE_REAL_PICTURE_HELPER), HelperLimits{}, data, row.format, {}, out);
    const double spent = CpuSeconds() - before;
    EXPECT_LE(spent, kCpuBoundSeconds) << row.file;
    if (row.outcome == Outcome::Picture) {
      ASSERT_TRUE(out.ok()) << row.file << ": " << out.error.toStdString();
      EXPECT_EQ(QStringLiteral("%1x%2").arg(out.image.width()).arg(out.image.height()).toStdString(),
                std::string(row.error))
          << row.file;
      // Nothing there is drawn: rows the helper never touched come back transparent.
      if (std::string(row.file) == "wmf-empty-8192.wmf") {
        for (int y = 0; y < out.image.height(); y += 97)
          for (int x = 0; x < out.image.width(); x += 13)
            ASSERT_EQ(out.image.pixel(x, y), 0u) << x << "," << y;
      }
    } else {
      EXPECT_FALSE(out.ok()) << row.file;
      EXPECT_TRUE(out.error.contains(QLatin1String(row.error)))
          << row.file << ": " << out.error.toStdString();
    }
  }
}

}  // namespace
}  // namespace lumivane::platform
