// Next, Previous, the slide timer and the Start/Stop item.
#include <gtest/gtest.h>

#include <QAction>

#include "platform/core/vcl_timer.h"
#include "platform/imageview/image_view.h"
#include "show_fixture.h"
#include "support/qt_printers.h"

namespace lumivane::player {
namespace {

using test_support::ShowFixture;

enum class Step { Next, Previous };

struct NavCase {
  int count;
  int index;
  bool repeat;
  bool monitor;
  bool grid;
  Step step;
  int expectedIndex;
  bool stops;  // the show ends up stopped
};

TEST(Navigation, StateTable) {
  const NavCase cases[] = {
      // count, index, repeat, monitor, grid, step -> index, stops
      {5, 2, false, false, false, Step::Next, 3, false},
      {5, 4, true, false, false, Step::Next, 0, false},  // wraps to the first
      {5, 4, false, false, false, Step::Next, 4, true},  // end of the list
      {5, 4, false, true, false, Step::Next, 4, false},  // a watched folder waits on its last slide
      {5, 2, false, false, false, Step::Previous, 1, false},
      {5, 0, true, false, false, Step::Previous, 4, false},  // wraps to the last
      {5, 0, false, false, false, Step::Previous, 0, true},
      {5, 0, false, true, false, Step::Previous, 0, true},  // stops whatever the monitor
      {0, 0, true, false, false, Step::Next, 0, false},
      {0, 0, false, false, false, Step::Next, 0, true},
      {0, 0, true, false, false, Step::Previous, 0, false},  // count - 1 = -1, then 0: nothing to show
      {1, 0, true, false, false, Step::Next, 0, false},
      {5, 7, false, false, false, Step::Next, 7, true},  // index past the end (a deleted last line)
      {5, 7, true, false, false, Step::Next, 0, false},
  };
  for (const NavCase& c : cases) {
    ShowFixture f;
    f.state().SlideList = f.MakePictures(c.count);
    f.state().CurrentIndex = c.index;
    f.settings().Repeat = c.repeat;
    f.settings().FolderMonitor = c.monitor;
    f.settings().ImagesPerSlide = c.grid;
    f.settings().Timed = true;
    if (c.step == Step::Next)
      f.w().ButtonRightClick();
    else
      f.w().ButtonLeftClick();
    SCOPED_TRACE(testing::Message() << "count " << c.count << " index " << c.index << " repeat " << c.repeat
                                    << " monitor " << c.monitor
                                    << (c.step == Step::Next ? " Next" : " Previous"));
    EXPECT_EQ(f.state().CurrentIndex, c.expectedIndex);
    EXPECT_EQ(f.settings().Timed, !c.stops);
    EXPECT_FALSE(f.state().FirstActivation);
    if (c.stops) {
      EXPECT_EQ(f.w().ButtonStart->text(), "Start");
    }
  }
}

TEST(Navigation, PreviousInGridModeGoesBackAWholeGrid) {
  struct Case {
    int index;
    int expected;
  };
  // 5 x 3 grid: the last picture of the grid on screen to the first of the grid before.
  for (const Case& c : {Case{29, 0}, Case{14, 0}, Case{44, 15}, Case{20, 0}}) {
    ShowFixture f;
    f.state().SlideList = QStringList(50, f.folder() + "/none.png");
    f.settings().ImagesPerSlide = true;
    f.settings().ThumbWidth = 5;
    f.settings().ThumbHeight = 3;
    f.state().CurrentIndex = c.index;
    f.w().ImageView1->resize(500, 300);
    f.w().ButtonLeftClick();
    // The grid drawn starts there and leaves CurrentIndex on its last line.
    EXPECT_TRUE(
        f.w().windowTitle().endsWith(QStringLiteral(" [%1-%2/50] ").arg(c.expected + 1).arg(c.expected + 15)))
        << c.index << " " << f.w().windowTitle().toStdString();
    EXPECT_EQ(f.state().CurrentIndex, c.expected + 14) << c.index;
  }
}

TEST(Navigation, ExitAtEndClosesTheWindow) {
  ShowFixture f;
  f.state().SlideList = f.MakePictures(2);
  f.state().CurrentIndex = 1;
  f.settings().Repeat = false;
  f.state().ExitAtEnd = true;
  f.w().show();
  ASSERT_TRUE(f.w().isVisible());
  f.w().ButtonRightClick();
  EXPECT_FALSE(f.w().isVisible());
}

TEST(Navigation, RandomStepRetriesOnceWhenTheDrawRepeats) {
  struct Case {
    std::vector<int> draws;
    int current;
    int expected;
  };
  const Case cases[] = {
      {{3}, 1, 3},
      {{1, 4}, 1, 4},   // same slide drawn: one more draw
      {{1, 1}, 1, 1},   // which may give the same slide again
      {{12, 0}, 2, 0},  // draws are taken modulo the count (12 % 5 = 2 = current)
  };
  for (const Case& c : cases) {
    ShowFixture f;
    test_support::ScriptedRandom random(c.draws);
    f.w().SetRandomSource(&random);
    f.state().SlideList = f.MakePictures(5);
    f.state().CurrentIndex = c.current;
    f.w().ShowRandomSlide();
    EXPECT_EQ(f.state().CurrentIndex, c.expected);
  }
}

TEST(SlideTimer, IntervalsAndOrder) {
  ShowFixture f;
  f.state().SlideList = f.MakePictures(4);
  const QStringList pics = f.state().SlideList;
  f.state().SlideList[1] = "\"" + pics[1] + "\",,,5000";
  f.state().CurrentIndex = 0;
  f.settings().ShowDelay = 3000;
  f.settings().Timed = true;
  f.w().ShowSlide();
  EXPECT_EQ(f.w().Timer1->Interval(), 3000);
  EXPECT_TRUE(f.w().Timer1->Enabled());
  f.w().Timer1Timer();  // forward: slide 1 with its own 5000 ms
  EXPECT_EQ(f.state().CurrentIndex, 1);
  EXPECT_EQ(f.w().Timer1->Interval(), 5000);
  f.w().Timer1Timer();
  EXPECT_EQ(f.state().CurrentIndex, 2);
  EXPECT_EQ(f.w().Timer1->Interval(), 3000);

  // Forward and Random both on: one tick makes two steps.
  test_support::ScriptedRandom random({0});
  f.w().SetRandomSource(&random);
  f.settings().Random = true;
  f.w().Timer1Timer();
  EXPECT_EQ(f.state().CurrentIndex, 0);  // Next to 3, then the random draw 0

  // A delay this short is held at the floor.
  f.settings().ShowDelay = 20;
  f.settings().Random = false;
  f.state().CurrentIndex = 2;
  f.w().Timer1Timer();
  EXPECT_EQ(f.state().CurrentIndex, 3);
  EXPECT_EQ(f.w().Timer1->Interval(), TFormMain::kMinSlideInterval);
}

TEST(SlideTimer, TickIsSkippedWhileATransitionRuns) {
  ShowFixture f;
  f.state().SlideList = f.MakePictures(3);
  f.state().CurrentIndex = 0;
  bool running = true;
  f.w().SetTransitionDriver({[&] { return running; }, [] {}});
  f.w().Timer1Timer();
  EXPECT_EQ(f.state().CurrentIndex, 0);
  running = false;
  f.w().Timer1Timer();
  EXPECT_EQ(f.state().CurrentIndex, 1);
}

TEST(SlideTimer, MonitoredFolderAlwaysStepsForward) {
  ShowFixture f;
  f.state().SlideList = f.MakePictures(3);
  f.state().CurrentIndex = 1;
  f.settings().FolderMonitor = true;
  f.settings().Forward = false;
  f.settings().Revers = true;
  f.w().Timer1Timer();
  EXPECT_EQ(f.state().CurrentIndex, 2);
}

TEST(StartStop, ItemFollowsWhatItShows) {
  ShowFixture f;
  f.state().SlideList = f.MakePictures(2);
  f.state().CurrentIndex = 0;
  f.settings().Timed = false;
  f.w().UpdateShowState();
  EXPECT_EQ(f.w().ButtonStart->text(), "Start");
  EXPECT_EQ(TFormMain::ImageIndex(f.w().ButtonStart), 10);
  EXPECT_FALSE(f.w().Timer1->Enabled());

  f.w().ButtonStartClick();
  EXPECT_TRUE(f.settings().Timed);
  EXPECT_EQ(f.w().ButtonStart->text(), "Stop");
  EXPECT_EQ(TFormMain::ImageIndex(f.w().ButtonStart), 9);
  EXPECT_TRUE(f.w().Timer1->Enabled());

  f.w().ButtonStartClick();
  EXPECT_FALSE(f.settings().Timed);
  EXPECT_FALSE(f.w().Timer1->Enabled());

  f.w().StartStopSlideShowClick();
  EXPECT_TRUE(f.settings().Timed);
  EXPECT_EQ(f.w().ButtonStart->text(), "Stop");
  EXPECT_TRUE(f.w().Timer1->Enabled());
}

TEST(StartStop, EmptyListLeavesTheTimerAlone) {
  ShowFixture f;
  f.w().Timer1->SetEnabled(true);
  f.settings().Timed = false;
  f.w().UpdateShowState();
  EXPECT_TRUE(f.w().Timer1->Enabled());
  EXPECT_EQ(f.w().ButtonStart->text(), "Start");
}

}  // namespace
}  // namespace lumivane::player
