#include "platform/imageio/picture_helper.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include "picture_fixtures.h"
#include "platform/imageio/helper_protocol.h"

namespace lumivane::platform {
namespace {

const QString kFakeHelper = QStringLiteral(LUMIVANE_FAKE_PICTURE_HELPER);

// Tight limits, so a misbehaving helper is stopped within a second or so;
// the wall clock's is longer than the processor's unless asked, as a busy
// machine gives the helper less than all of its time.
HelperLimits Tight(int wallMilliseconds = 30000) {
  HelperLimits limits;
  limits.cpuSeconds = 1;
  limits.memoryBytes = qint64(256) << 20;
  limits.wallMilliseconds = wallMilliseconds;
  return limits;
}

TEST(PictureHelper, EveryMisbehaviourBecomesAnErrorForThatPicture) {
  struct Case {
    const char* input;
    const char* error;  // a part of the error text
  };
  const Case cases[] = {
    {"crash", "crashed on this file (SIGSEGV)"},
    {"hang", "took longer than 1.5 s"},
    {"spin", "more than 1 s of processor time"},
#if !defined(LUMIVANE_ADDRESS_SANITIZER)  // no address-space limit there
    {"eat", "needs more than 256 MB of memory"},
#endif
    {"garbage", "gave no usable answer"},
    {"lie", "gave no usable answer"},
    {"exit", "exit status 5"},
    {"refuse", "not a picture I know"},
  };
  for (const auto& c : cases) {
    LoadedPicture out;
    const bool hang = std::string(c.input) == "hang";
    RunPictureHelper(kFakeHelper, Tight(hang ? 1500 : 30000), QByteArray(c.input), PictureFormat::Wmf, out);
    EXPECT_FALSE(out.ok()) << c.input;
    EXPECT_TRUE(out.error.contains(QLatin1String(c.error))) << c.input << ": " << out.error.toStdString();
    EXPECT_TRUE(out.error.contains(QLatin1String("WMF")) || std::string(c.input) == "refuse")
        << c.input << ": the error names the format";
  }
}

TEST(PictureHelper, AWellBehavedHelpersPictureArrivesWithItsAlpha) {
  LoadedPicture out;
  RunPictureHelper(kFakeHelper, Tight(), QByteArray("picture"), PictureFormat::Emf, out);
  ASSERT_TRUE(out.ok()) << out.error.toStdString();
  EXPECT_EQ(out.image.size(), QSize(2, 1));
  EXPECT_EQ(out.image.pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(qAlpha(out.image.pixel(1, 0)), 0);
}

TEST(PictureHelper, AMissingOrUnstartableHelperIsNamed) {
  LoadedPicture missing;
  RunPictureHelper(QString(), Tight(), QByteArray("x"), PictureFormat::JpegXr, missing);
  EXPECT_TRUE(missing.error.contains(QLatin1String("lumivane-picture-helper is missing")))
      << missing.error.toStdString();
  LoadedPicture unstartable;
  RunPictureHelper(QStringLiteral("/nonexistent/helper"), Tight(), QByteArray("x"), PictureFormat::JpegXr,
                   unstartable);
  EXPECT_TRUE(unstartable.error.contains(QLatin1String("cannot start the picture helper")))
      << unstartable.error.toStdString();
}

// The loader finds the real helper from a test in the build tree, and a
// damaged file is refused by the helper's decoder, in its own words.
TEST(PictureHelper, TheLoaderFindsTheRealHelper) {
  ASSERT_TRUE(QFileInfo(PictureHelperPath()).isExecutable()) << PictureHelperPath().toStdString();
  const LoadedPicture good = DecodePicture(fixtures::Emf(fixtures::BlockPicture()), PictureFormat::Emf);
  EXPECT_TRUE(good.ok()) << good.error.toStdString();
  const LoadedPicture bad = DecodePicture(QByteArray(200, '\x01'), PictureFormat::Emf);
  EXPECT_EQ(bad.error, QStringLiteral("not an EMF file"));
}

}  // namespace
}  // namespace lumivane::platform
