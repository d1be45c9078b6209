// lumivane-probe --save writes each decoded picture as DIR/NAME.png, exactly
// as the loader returns it, under the file's own name (bytes and all).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "platform/core/file_name.h"
#include "platform/imageio/picture_loader.h"
#include "probe_run.h"

namespace lumivane::platform {
namespace {

const QString kCompare = QStringLiteral(LUMIVANE_SOURCE_DIR "/tests/platform/imageio/compare/");

QImage ReadPng(const QString& path) {
  QFile f;
  if (!OpenFile(f, path, QIODevice::ReadOnly)) return {};
  return QImage::fromData(f.readAll(), "PNG");
}

TEST(ProbeSave, EachPictureAsTheLoaderReturnsIt) {
  QTemporaryDir dir;
  const QString out = dir.filePath("out");
  ASSERT_TRUE(QDir().mkdir(out));
  // A name that is not UTF-8 reaches a PNG of the same bytes; QProcess
  // hands arguments over as local 8-bit, which keeps them as they are.
  const QString odd = DecodeFileName(QFile::encodeName(dir.path()) + "/caf\xE9.heic");
  {
    QFile source(kCompare + "alpha-67x45.heic"), copy;
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    ASSERT_TRUE(OpenFile(copy, odd, QIODevice::WriteOnly));
    copy.write(source.readAll());
  }
  const QStringList files = {kCompare + "q90-67x45.jpg", kCompare + "s22-643x481.jp2", odd};
  const ProbeRun run = Probe({"--save", out, files[0], files[1], dir.filePath("caf\\351.heic")});
  EXPECT_EQ(run.status, 0) << run.err.toStdString();
  EXPECT_EQ(run.out.count('\n'), 3);
  LoadOptions options;
  options.adjustJpegOrientation = true;
  for (const QString& file : files) {
    SCOPED_TRACE(EncodeFileName(file).toStdString());
    const LoadedPicture loaded = LoadPicture(file, options);
    ASSERT_TRUE(loaded.ok());
    const QImage saved = ReadPng(out + '/' + file.section('/', -1) + ".png");
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), loaded.image);
  }
  EXPECT_EQ(EntryNames(out, EntryKind::kFiles),
            QStringList({DecodeFileName("caf\xE9.heic.png"), "q90-67x45.jpg.png", "s22-643x481.jp2.png"}));
  // QTemporaryDir cannot name these to remove them.
  RemoveFile(odd);
  RemoveFile(out + '/' + odd.section('/', -1) + ".png");
}

TEST(ProbeSave, ErrorsAreSaidAndSetTheStatus) {
  QTemporaryDir dir;
  const QString jpeg = kCompare + "q90-67x45.jpg";
  // A folder that does not exist: a usage message, nothing loaded.
  ProbeRun run = Probe({"--save", dir.filePath("missing"), jpeg});
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(run.err.contains("usage: lumivane-probe [--save DIR] FILE...")) << run.err.toStdString();
  EXPECT_TRUE(run.out.isEmpty());
  // --save without a folder.
  EXPECT_EQ(Probe({jpeg, "--save"}).status, 2);
  // A PNG that cannot be written (a folder has its name), and a file that
  // does not load: both said, status 1, the other pictures still saved.
  ASSERT_TRUE(QDir(dir.path()).mkdir("q90-67x45.jpg.png"));
  const QString bad = dir.filePath("bad.png");
  QFile f(bad);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not a picture");
  f.close();
  run = Probe({"--save", dir.path(), jpeg, bad, kCompare + "lzw-67x45.tif"});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.err.contains("cannot write " + QFile::encodeName(dir.filePath("q90-67x45.jpg.png"))))
      << run.err.toStdString();
  EXPECT_TRUE(run.out.contains("bad.png\terror: "));
  EXPECT_FALSE(QFile::exists(dir.filePath("bad.png.png")));
  EXPECT_FALSE(ReadPng(dir.filePath("lzw-67x45.tif.png")).isNull());
}

}  // namespace
}  // namespace lumivane::platform
