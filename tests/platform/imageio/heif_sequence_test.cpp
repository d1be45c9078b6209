// HEIF sequences show their primary still picture; a sequence without one,
// and AVC-coded HEIF, fail with a message that says why. Pictures of any size
// load under every HEIF name; one whose canvas is larger than it states is
// refused before libheif allocates it.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include "picture_fixtures.h"
#include "platform/imageio/picture_loader.h"

namespace lumivane::platform {
namespace {

namespace fx = lumivane::fixtures;

TEST(HeifSequence, ThePrimaryPictureOrAReasonWhyNot) {
  // Odd sides: HEVC codes the picture padded to whole blocks.
  const QImage blocks = fx::BlockPicture().scaled(67, 45);
  if (fx::Heif(blocks).isEmpty()) GTEST_SKIP() << "no HEVC encoder here";
  const struct {
    const char* what;
    QByteArray bytes;
    const char* error;  // empty: the picture shows
  } cases[] = {
      {"heics with a still picture", fx::HeifSequence(blocks, "msf1"), ""},
      {"heifs with a still picture", fx::HeifSequence(blocks, "hevc"), ""},
      {"avcs with an HEVC still picture", fx::HeifSequence(blocks, "avcs"), ""},
      {"heics without a still picture", fx::HeifSequence({}, "msf1"), "holds no still picture"},
      {"heifs without a still picture", fx::HeifSequence({}, "hevc"), "holds no still picture"},
      {"avcs without a still picture", fx::HeifSequence({}, "avcs"), "AVC-coded HEIF cannot be shown"},
  };
  for (const auto& c : cases) {
    // By content, whatever the name says.
    const LoadedPicture p = DecodePicture(c.bytes, PictureFormat::Unknown);
    EXPECT_EQ(p.format, PictureFormat::Heif) << c.what;
    if (*c.error == 0) {
      ASSERT_TRUE(p.ok()) << c.what << ": " << p.error.toStdString();
      EXPECT_EQ(p.image.size(), QSize(67, 45)) << c.what;
    } else {
      EXPECT_FALSE(p.ok()) << c.what;
      EXPECT_TRUE(p.error.contains(QLatin1String(c.error))) << c.what << ": " << p.error.toStdString();
    }
  }
}

// An avcs file is listed like any HEIF file; one that holds only AVC frames
// says why it cannot be shown.
TEST(HeifSequence, AnAvcsFileOpenedByNameSaysWhy) {
  QTemporaryDir dir;
  QFile f(dir.filePath("clip.avcs"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(fx::HeifSequence({}, "avcs"));
  f.close();
  EXPECT_TRUE(IsKnownFormat(f.fileName()));
  const LoadedPicture p = LoadPicture(f.fileName());
  EXPECT_TRUE(p.error.contains(QLatin1String("AVC-coded HEIF cannot be shown"))) << p.error.toStdString();
}

// A still picture of odd size under each name a HEIF file goes by.
TEST(HeifSequence, AnOddSizedStillLoadsUnderEveryName) {
  const QByteArray still = fx::Heif(fx::BlockPicture().scaled(643, 481));
  if (still.isEmpty()) GTEST_SKIP() << "no HEVC encoder here";
  QTemporaryDir dir;
  for (const char* name : {"still.heic", "still.heif", "still.heics", "still.heifs", "still.avcs"}) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(still);
    f.close();
    const LoadedPicture p = LoadPicture(f.fileName());
    ASSERT_TRUE(p.ok()) << name << ": " << p.error.toStdString();
    EXPECT_EQ(p.image.size(), QSize(643, 481)) << name;
  }
}

// Odd sizes are stored as a one-tile grid cropped to the picture. A grid
// that states a smaller size than its canvas would let libheif allocate more
// than the size checked; one that states a side so long that libheif's side
// limit would allow a square beyond four times the picture cap is refused
// too, whatever its canvas.
TEST(HeifSequence, AStatedSizeThatWouldLetLibheifAllocateTooMuchIsRefused) {
  const QByteArray file = fx::Heif(fx::BlockPicture().scaled(643, 481));
  if (file.isEmpty()) GTEST_SKIP() << "no HEVC encoder here";
  QByteArray stated(8, '\0');
  qToBigEndian<quint32>(643, stated.data());
  qToBigEndian<quint32>(481, stated.data() + 4);
  const qsizetype at = file.indexOf("ispe" + QByteArray(4, '\0') + stated);
  ASSERT_GE(at, 0);
  const struct {
    quint32 width, height;
    const char* error;
  } cases[] = {
      {64, 48, "exceeds the maximum image size"},
      {20000, 100, "at most 16384 pixels a side"},
  };
  for (const auto& c : cases) {
    QByteArray lying = file;
    qToBigEndian<quint32>(c.width, lying.data() + at + 8);
    qToBigEndian<quint32>(c.height, lying.data() + at + 12);
    const LoadedPicture p = DecodePicture(lying, PictureFormat::Heif);
    EXPECT_FALSE(p.ok()) << c.width;
    EXPECT_TRUE(p.error.contains(QLatin1String(c.error))) << p.error.toStdString();
  }
}

}  // namespace
}  // namespace lumivane::platform
