// Showing one slide: the file test, the turn, the effect, the captions and
// the transition calls.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>

#include "platform/imageview/image_view.h"
#include "show/slide_line.h"
#include "show_fixture.h"
#include "support/qt_printers.h"

namespace lumivane::player {
namespace {

using test_support::FakeDriver;
using test_support::ShowFixture;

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
