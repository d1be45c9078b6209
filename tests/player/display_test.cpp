// Showing one slide: the file test, the turn, the effect, the captions and
// the transition calls.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QThread>

#include "picture_fixtures.h"
#include "platform/imageview/image_view.h"
#include "show/slide_line.h"
#include "show_fixture.h"
#include "support/qt_printers.h"
#include "support/stand_in_helper.h"

namespace lumivane::player {
namespace {

using test_support::FakeDriver;
using test_support::ShowFixture;
namespace fx = lumivane::fixtures;

bool Near(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) < 40;
}

TEST(ShowSlide, FirstDisplayHasNoTransitionTheNextOneHas) {
  ShowFixture f;
  FakeDriver driver;
  driver.Attach(f.w());
  const QStringList pics = f.MakePictures(3);
  f.state().SlideList = {pics[0], "\"" + pics[1] + "\",,17,"};
  f.state().CurrentIndex = 0;
  f.settings().Duration = 1500;
  f.w().ShowSlide();
  EXPECT_EQ(driver.prepares, 0);
  EXPECT_TRUE(driver.runs.empty());
  EXPECT_EQ(f.w().ImageView1->PictureSize(), QSize(40, 30));
  EXPECT_EQ(f.w().windowTitle(), f.w().Title() + " [1/2] " + pics[0]);
  EXPECT_EQ(f.settings().AutoFolder, pics[0]);

  f.state().CurrentIndex = 1;
  f.w().ShowSlide();
  EXPECT_EQ(driver.prepares, 1);
  ASSERT_EQ(driver.runs.size(), 1u);
  EXPECT_EQ(driver.runs[0], std::make_pair(17, 1500));
  EXPECT_EQ(f.w().ImageView1->PictureSize(), QSize(41, 30));
  EXPECT_EQ(f.w().windowTitle(), f.w().Title() + " [2/2] " + pics[1]);
}

TEST(ShowSlide, EffectRulesReachTheTransition) {
  struct Case {
    QString field;
    bool enabled;
    int expected;
  };
  const Case cases[] = {
      {"214", true, 1}, {"246", true, 1}, {"255", true, 249}, {"17", false, 0}, {"x", true, 33}};
  for (const Case& c : cases) {
    ShowFixture f;
    FakeDriver driver;
    driver.Attach(f.w());
    const QStringList pics = f.MakePictures(1);
    f.state().SlideList = {"\"" + pics[0] + "\",," + c.field + ","};
    f.state().SkipTransitionOnce = false;
    f.settings().Effect = 33;
    f.settings().EnableTransition = c.enabled;
    f.w().ShowSlide();
    ASSERT_EQ(driver.runs.size(), 1u);
    EXPECT_EQ(driver.runs[0].first, c.expected) << c.field.toStdString();
  }
}

TEST(ShowSlide, RotationMarkerTurnsThePicture) {
  ShowFixture f;
  const QStringList pics = f.MakePictures(1);
  f.state().SlideList = {"\"" + pics[0] + "\",m90,,"};
  f.w().ShowSlide();
  EXPECT_EQ(f.w().ImageView1->PictureSize(), QSize(30, 40));
  EXPECT_TRUE(f.state().RotationMarker.isEmpty());  // only while the display runs
}

TEST(ShowSlide, TurnInPlaceKeepsThePictureAndRunsNoEffect) {
  ShowFixture f;
  FakeDriver driver;
  driver.Attach(f.w());
  const QStringList pics = f.MakePictures(2);
  f.state().SlideList = {pics[0]};
  f.w().ShowSlide();
  f.w().LabelCaption->setText("kept");
  // The file changes on disk: a turn in place must not read it again.
  test_support::WritePicture(pics[0], Qt::red, QSize(80, 10));
  f.state().SlideList[0] = "\"" + pics[0] + "\",p90";
  f.state().RotateInPlace = true;
  f.w().ShowSlide();
  EXPECT_EQ(f.w().ImageView1->PictureSize(), QSize(30, 40));
  ASSERT_EQ(driver.runs.size(), 1u);
  EXPECT_EQ(driver.runs[0].first, 0);
  EXPECT_EQ(f.w().LabelCaption->text(), "kept");
  EXPECT_FALSE(f.state().RotateInPlace);
}

TEST(ShowSlide, MissingFileIsReportedInTheCaption) {
  ShowFixture f;
  const QStringList pics = f.MakePictures(1);
  f.state().SlideList = {pics[0], f.folder() + "/gone.png", f.folder() + "/notes.txt"};
  f.w().ShowSlide();
  for (int i : {1, 2}) {
    f.state().CurrentIndex = i;
    f.w().ShowSlide();
    EXPECT_EQ(f.w().windowTitle(), " File " + f.state().SlideList[i] + " is NOT FOUND");
    EXPECT_EQ(f.w().ImageView1->PictureSize(), QSize(40, 30));  // the picture on screen stays
  }
  EXPECT_EQ(f.state().SlideList.size(), 3);
}

// Names with quotes, commas, line breaks or bytes that are not UTF-8, listed
// by the folder scan: each is shown, never reported missing, and a watched
// folder drops none of them.
TEST(ShowSlide, EveryScannedNameIsShown) {
  for (const bool monitor : {false, true}) {
    ShowFixture f;
    FakeDriver driver;
    driver.Attach(f.w());
    const QByteArray names[] = {"say \"hi\".png", "a,b.png", "line\nbreak.png", "caf\xE9.png"};
    for (int i = 0; i < int(std::size(names)); ++i)
      f.MakeRawNamedPicture(names[i], Qt::red, QSize(40 + i, 30));
    f.settings().FolderMonitor = monitor;
    f.w().ScanFolder(f.folder());
    ASSERT_EQ(f.state().SlideList.size(), std::size(names));
    for (int i = 0; i < int(std::size(names)); ++i) {
      f.state().CurrentIndex = i;
      f.w().ShowSlide();
      const QString path = show::GetSlideField(f.state().SlideList.at(i), show::kFieldPath);
      EXPECT_EQ(f.w().windowTitle(), f.w().PositionCaption(path)) << monitor << " " << i;
      EXPECT_EQ(f.w().ImageView1->PictureSize().height(), 30);
    }
    EXPECT_EQ(f.state().SlideList.size(), std::size(names));
  }
}

TEST(ShowSlide, WatchedFolderDropsMissingLines) {
  struct Case {
    QStringList names;  // "-" for a missing file
    int index;
    QStringList remaining;
    int expectedIndex;
  };
  const Case cases[] = {
      {{"a", "-", "c"}, 1, {"a", "c"}, 1},       // the line that moved into the place is shown
      {{"a", "b", "-"}, 2, {"a", "b"}, 0},       // the last line: back to the first
      {{"a", "-", "-", "d"}, 1, {"a", "d"}, 1},  // a run of missing lines
      {{"-", "-"}, 0, {}, 0},                    // nothing left
  };
  for (const Case& c : cases) {
    ShowFixture f;
    QStringList lines;
    for (const QString& n : c.names)
      lines << (n == "-" ? f.folder() + "/missing.png"
                         : test_support::WritePicture(f.folder() + "/" + n + ".png", Qt::blue));
    f.state().SlideList = lines;
    f.state().CurrentIndex = c.index;
    f.settings().FolderMonitor = true;
    f.w().ShowSlide();
    QStringList names;
    for (const QString& l : f.state().SlideList) names << QFileInfo(l).baseName();
    EXPECT_EQ(names, c.remaining);
    EXPECT_EQ(f.state().CurrentIndex, c.expectedIndex);
  }
}

TEST(ShowSlide, PictureThatCannotBeDecodedIsSkipped) {
  ShowFixture f;
  const QStringList pics = f.MakePictures(3);
  QFile broken(pics[1]);
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("not a picture at all");
  broken.close();
  f.state().SlideList = pics;
  f.state().CurrentIndex = 1;
  f.w().ShowSlide();
  EXPECT_EQ(f.state().CurrentIndex, 2);
  EXPECT_EQ(f.w().ImageView1->PictureSize(), QSize(42, 30));
}

// Named like pictures, but a FIFO (opening it would wait for a writer) and
// links to a device and to the FIFO: the show passes them by without
// blocking and reports them as it reports a missing file.
TEST(ShowSlide, AFifoOrADeviceNamedLikeAPictureIsPassedBy) {
  ShowFixture f;
  const QStringList pics = f.MakePictures(1);
  const QString fifo = f.folder() + "/fifo.png";
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString device = f.folder() + "/zero.jpg";
  ASSERT_EQ(symlink("/dev/zero", QFile::encodeName(device).constData()), 0);
  const QString toFifo = f.folder() + "/link.png";
  ASSERT_EQ(symlink(QFile::encodeName(fifo).constData(), QFile::encodeName(toFifo).constData()), 0);
  for (const QString& path : {fifo, device, toFifo}) {
    f.state().SlideList = {pics[0], path};
    f.state().CurrentIndex = 1;
    f.w().ShowSlide();
    EXPECT_TRUE(f.w().windowTitle().endsWith(" is NOT FOUND")) << path.toStdString();
  }
}

// Makes `path` impossible to open for writing: read-only by its mode, and
// immutable where the process may set that (as root, whom the mode does
// not stop). False when writing would still succeed.
bool MakeReadOnly(const QString& path, bool on) {
  const QByteArray name = QFile::encodeName(path);
  if (const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC); fd >= 0) {
    int flags = 0;
    if (ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
      flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
      ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    ::close(fd);
  }
  ::chmod(name.constData(), on ? 0444 : 0644);
  const int fd = ::open(name.constData(), O_WRONLY | O_CLOEXEC);
  if (fd >= 0) ::close(fd);
  return fd < 0;
}

// A picture that cannot be written to, a read-only file or one on a
// read-only medium, is shown like any other.
TEST(ShowSlide, AReadOnlyPictureIsShown) {
  ShowFixture f;
  const QStringList pics = f.MakePictures(3);
  if (!MakeReadOnly(pics[1], true)) {
    MakeReadOnly(pics[1], false);
    GTEST_SKIP() << "the file system lets this process write any file";
  }
  f.state().SlideList = pics;
  f.state().CurrentIndex = 1;
  f.w().ShowSlide();
  const int index = f.state().CurrentIndex;
  const QSize size = f.w().ImageView1->PictureSize();
  MakeReadOnly(pics[1], false);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(size, QSize(41, 30));
  EXPECT_EQ(f.state().CurrentFile, pics[1]);
}

// Opening a picture shows it, and the first activation shows it once more:
// the stand-in helper runs once for both, whether it decodes the file or
// refuses it, and again only when the file changes.
TEST(ShowSlide, OnePictureShownTwiceIsDecodedOnce) {
  const test::StandInHelper helper;
  struct Case {
    QByteArray content;  // what the stand-in makes of it
    bool shown;
  };
  for (const Case& c : {Case{"picture", true}, Case{"refuse", false}}) {
    helper.Reset();
    QTemporaryDir pictures;
    const QString path = pictures.filePath("a.wmf");
    auto write = [&](const QByteArray& bytes) {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(bytes);
    };
    write(c.content);
    ShowFixture f({path});
    f.w().FormActivate();
    EXPECT_EQ(helper.Runs(), 1) << c.content.toStdString();
    EXPECT_EQ(f.w().ImageView1->IsEmpty(), !c.shown) << c.content.toStdString();
    f.w().ButtonFullscrClick();
    f.w().FullNormalScreenClick();
    EXPECT_EQ(helper.Runs(), 1) << c.content.toStdString() << ": full screen on and off";
    QThread::msleep(20);  // a later time stamp, whatever the file system's grain
    write(c.content + " ");
    f.w().ShowSlide();
    EXPECT_EQ(helper.Runs(), 2) << c.content.toStdString() << ": the file changed";
  }
}

// A repeating show of a picture, a file the helper fails on and a picture:
// the failed file costs one run of the helper in the whole show, and is
// passed by at once on every later round.
TEST(ShowSlide, AFileTheHelperFailedOnIsTriedOncePerRun) {
  const test::StandInHelper helper;
  ShowFixture f;
  const QStringList pics = f.MakePictures(2);
  const QString broken = f.folder() + "/b.wmf";
  f.env_.write("pics/b.wmf", "crash");
  f.state().SlideList = {pics[0], broken, pics[1]};
  f.settings().Repeat = true;
  f.state().CurrentIndex = 0;
  f.w().ShowSlide();
  QStringList shown;
  for (int step = 0; step < 6; ++step) {
    f.w().Timer1Timer();
    shown << QFileInfo(f.state().CurrentFile).fileName();
  }
  EXPECT_EQ(shown, QStringList({"p1.png", "p0.png", "p1.png", "p0.png", "p1.png", "p0.png"}));
  EXPECT_EQ(helper.Runs(), 1);
}

TEST(ShowSlide, NothingReadableEndsWithoutLooping) {
  ShowFixture f;
  QStringList lines;
  for (int i = 0; i < 4; ++i) {
    const QString p = f.folder() + QStringLiteral("/bad%1.png").arg(i);
    f.env_.write("pics/" + QFileInfo(p).fileName(), "junk");
    lines << p;
  }
  f.state().SlideList = lines;
  f.settings().Repeat = true;
  f.w().ShowSlide();  // returns: at most once around the list
  EXPECT_GE(f.state().CurrentIndex, 0);
  EXPECT_LT(f.state().CurrentIndex, 4);
}

TEST(ShowSlide, SkipStopsAtTheEndWithoutRepeat) {
  ShowFixture f;
  const QStringList pics = f.MakePictures(2);
  f.env_.write("pics/p1.png", "junk");
  f.state().SlideList = pics;
  f.state().CurrentIndex = 1;
  f.settings().Repeat = false;
  f.settings().Timed = true;
  f.w().ShowSlide();
  EXPECT_FALSE(f.settings().Timed);
}

TEST(ShowSlide, CaptionBarFollowsTheSelection) {
  struct Case {
    int selection;
    QString expected;
  };
  for (const Case& c : {Case{0, "p0.png"}, Case{2, "Global"}, Case{1, ""}, Case{3, ""}}) {
    ShowFixture f;
    f.state().SlideList = f.MakePictures(1);
    f.settings().CaptionSelection = c.selection;
    f.settings().GlobalCaption = "Global";
    f.w().ShowSlide();
    EXPECT_EQ(f.w().LabelCaption->text(), c.expected) << c.selection;
  }
}

TEST(ShowSlide, CameraPortraitIsShownUpright) {
  ShowFixture f;
  // 32 x 16 blocks stored on their side: orientation 6 turns them a quarter clockwise.
  fx::JpegExtras extras;
  extras.orientation = 6;
  f.env_.write("portrait.jpg", fx::Jpeg(fx::BlockPicture(), extras));
  f.state().SlideList = {f.env_.file("portrait.jpg")};
  f.w().ShowSlide();
  const QImage& shown = f.w().ImageView1->Bitmap();
  ASSERT_EQ(shown.size(), QSize(16, 32));
  // The stored bottom-left block comes to the top left, the top-left block to the top right.
  EXPECT_TRUE(Near(shown.pixel(4, 4), fx::kBlockColours[4]));
  EXPECT_TRUE(Near(shown.pixel(12, 4), fx::kBlockColours[0]));
  EXPECT_TRUE(Near(shown.pixel(4, 28), fx::kBlockColours[7]));
}

TEST(ShowSlide, EachPictureTextReachesTheCaptionBar) {
  const QImage blocks = fx::BlockPicture();
  fx::JpegExtras iptc;
  iptc.iptcCaption = "Harbour at dawn";
  fx::JpegExtras titled;
  titled.xpTitle = QStringLiteral("Sommerwiese");
  struct Case {
    QString name;
    QByteArray bytes;
    int selection;  // 1: the description, 3: the title
    QString expected;
  };
  const Case cases[] = {
      {"iptc.jpg", fx::Jpeg(blocks, iptc), 1, "Harbour at dawn"},
      {"described.tif", fx::Tiff(blocks, "Field notes"), 1, "Field notes"},
      {"titled.jpg", fx::Jpeg(blocks, titled), 3, "Sommerwiese"},
      {"commented.gif", fx::Gif(blocks, "Shared by Ana"), 1, "Shared by Ana"},
      {"commented.ppm", fx::Pnm(blocks, 6, "scanned 1998"), 1, "scanned 1998"},
      {"named.tga", fx::Tga(blocks, "Kestrel"), 1, "Kestrel"},
  };
  for (const Case& c : cases) {
    ShowFixture f;
    f.env_.write(c.name, c.bytes);
    f.state().SlideList = {f.env_.file(c.name)};
    f.settings().CaptionSelection = c.selection;
    f.w().ShowSlide();
    EXPECT_EQ(f.w().LabelCaption->text(), c.expected) << c.name.toStdString();
  }
}

TEST(ShowSlide, LoadFailureNamesTheFileItStoppedAt) {
  struct Case {
    QStringList files;  // "bad" cannot be decoded
    int start;
    bool repeat;
    int stoppedAt;
  };
  const Case cases[] = {
      {{"good", "bad"}, 1, false, 1},       // the last slide: the show stops there
      {{"bad", "bad", "bad"}, 1, true, 0},  // each tried once: it stops at the last one tried
  };
  for (const Case& c : cases) {
    ShowFixture f;
    QStringList lines;
    for (int i = 0; i < c.files.size(); ++i) {
      const QString path = f.folder() + QStringLiteral("/%1%2.png").arg(c.files[i]).arg(i);
      if (c.files[i] == "good")
        test_support::WritePicture(path, Qt::green);
      else
        f.env_.write("pics/" + QFileInfo(path).fileName(), "not a picture at all");
      lines << path;
    }
    f.state().SlideList = lines;
    f.settings().Repeat = c.repeat;
    f.state().CurrentIndex = 0;
    if (c.files[0] == "good") f.w().ShowSlide();
    f.w().LabelCaption->setText("the slide before");
    f.state().CurrentIndex = c.start;
    f.w().ShowSlide();
    const QString path = lines[c.stoppedAt];
    EXPECT_EQ(f.state().CurrentIndex, c.stoppedAt);
    EXPECT_EQ(f.state().CurrentFile, path);
    EXPECT_TRUE(f.w().ImageView1->IsEmpty());
    EXPECT_EQ(f.w().windowTitle(), f.w().PositionCaption(path) + " could not be shown");
    EXPECT_EQ(f.w().LabelCaption->text(), QFileInfo(path).fileName() + " could not be shown");
  }
}

TEST(ShowSlide, AutoFolderIsStoredAbsolute) {
  ShowFixture f;
  f.MakePictures(1);
  const QString cwd = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(f.env_.path()));
  const QString here = QDir::currentPath();
  f.state().SlideList = {"pics/../pics/./p0.png"};
  f.w().ShowSlide();
  QDir::setCurrent(cwd);
  EXPECT_EQ(f.settings().AutoFolder, here + "/pics/p0.png");
}

TEST(ShowSlide, IndexWithoutALineShowsNothing) {
  ShowFixture f;
  f.state().SlideList = f.MakePictures(2);
  for (int index : {-1, 2, 9}) {
    f.state().CurrentIndex = index;
    f.w().ShowSlide();
    EXPECT_EQ(f.state().CurrentIndex, index);
    EXPECT_TRUE(f.w().ImageView1->IsEmpty());
  }
}

}  // namespace
}  // namespace lumivane::player
