// The keyboard: the key map through the window's preview of keys, the key
// guard, the view's own key events, and the Delete key's question.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/file_name.h"
#include "platform/core/vcl_timer.h"
#include "platform/imageview/image_view.h"
#include "show/slide_line.h"
#include "show_fixture.h"
#include "support/qt_printers.h"

namespace lumivane::player {
namespace {

using test_support::ShowFixture;

// A window shown on five pictures, the third on screen.
class KeyFixture : public ShowFixture {
 public:
  KeyFixture() {
    pics = MakePictures(5);
    w().show();
    w().ImageView1->resize(400, 300);
    settings().Enlarge = false;
    settings().Reduce = true;
    settings().Timed = false;
    settings().ShowDelay = 3000;
    state().SlideList = pics;
    state().CurrentIndex = 2;
    w().ShowSlide();
  }
  // A key pressed in the view, as the window system delivers it.
  void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(w().ImageView1, &event);
  }
  bool GuardOn() { return w().TimerKey->Enabled(); }
  QStringList pics;
};

TEST(Keys, KeyMap) {
  struct Case {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    int index;  // CurrentIndex afterwards (2 before)
    int delay;  // ShowDelay afterwards (3000 before)
    bool timed;
    double zoom;  // 100 before
  };
  const Qt::KeyboardModifiers none = Qt::NoModifier;
  const Case cases[] = {
      {"Right", Qt::Key_Right, none, 3, 3000, false, 100},
      {"Space", Qt::Key_Space, none, 3, 3000, false, 100},
      {"Left", Qt::Key_Left, none, 1, 3000, false, 100},
      {"Backspace", Qt::Key_Backspace, none, 1, 3000, false, 100},
      {"Ctrl+Left", Qt::Key_Left, Qt::ControlModifier, 2, 2500, false, 100},
      {"Ctrl+Right", Qt::Key_Right, Qt::ControlModifier, 2, 3500, false, 100},
      {"Ctrl+keypad Left", Qt::Key_Left, Qt::ControlModifier | Qt::KeypadModifier, 2, 2500, false, 100},
      {"Ctrl+Shift+Left", Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier, 1, 3000, false, 100},
      {"Alt+Right", Qt::Key_Right, Qt::AltModifier, 3, 3000, false, 100},
      {"Down", Qt::Key_Down, none, 2, 3000, true, 100},
      {"Up", Qt::Key_Up, none, 2, 3000, false, 100},
      {"keypad plus", Qt::Key_Plus, Qt::KeypadModifier, 2, 3000, false, 141.42135623730951},
      {"keypad minus", Qt::Key_Minus, Qt::KeypadModifier, 2, 3000, false, 70.71067811865476},
      {"plus", Qt::Key_Plus, none, 2, 3000, false, 100},
      {"A", Qt::Key_A, none, 2, 3000, false, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeyFixture f;
    ASSERT_DOUBLE_EQ(f.w().ImageView1->Zoom(), 100.0);
    f.Press(c.key, c.modifiers);
    EXPECT_EQ(f.state().CurrentIndex, c.index);
    EXPECT_EQ(f.settings().ShowDelay, c.delay);
    EXPECT_EQ(f.settings().Timed, c.timed);
    EXPECT_NEAR(f.w().ImageView1->Zoom(), c.zoom, 1e-9);
    // Every key but a lone modifier holds the next ones off for 100 ms.
    EXPECT_TRUE(f.GuardOn());
    EXPECT_TRUE(f.w().isVisible());
  }
}

// Ctrl+Left takes the delay to 0 and below, down to the least integer and
// no further; the running show then changes slides at the timer's
// shortest interval. Ctrl+Right brings it back.
TEST(Keys, DelayKeysReachZeroAndBelowAndTheShowStillRuns) {
  const struct {
    int before;
    Qt::Key key;
    int after;
  } cases[] = {
      {500, Qt::Key_Left, 0},
      {0, Qt::Key_Left, -500},
      {INT32_MIN + 499, Qt::Key_Left, INT32_MIN},
      {INT32_MIN, Qt::Key_Left, INT32_MIN},
      {INT32_MIN, Qt::Key_Right, INT32_MIN + 500},
      {-500, Qt::Key_Right, 0},
      {INT32_MAX, Qt::Key_Right, INT32_MAX},
  };
  for (const auto& c : cases) {
    KeyFixture f;
    f.settings().ShowDelay = c.before;
    f.settings().Timed = true;
    f.Press(c.key, Qt::ControlModifier);
    EXPECT_EQ(f.settings().ShowDelay, c.after) << c.before;
    f.w().Timer1Timer();
    EXPECT_EQ(f.state().CurrentIndex, 3) << c.before;
    EXPECT_TRUE(f.w().Timer1->Enabled());
    EXPECT_EQ(f.w().Timer1->Interval(), std::max(c.after, TFormMain::kMinSlideInterval)) << c.before;
  }
}

TEST(Keys, HeldMouseButtonMakesCtrlLeftAStepBack) {
  KeyFixture f;
  f.w().FormMainKeyDown(Qt::Key_Left, Qt::ControlModifier, Qt::LeftButton);
  EXPECT_EQ(f.state().CurrentIndex, 1);
  EXPECT_EQ(f.settings().ShowDelay, 3000);
}

TEST(Keys, EscapeClosesTheWindowOrLeavesFullScreen) {
  KeyFixture f;
  f.w().ButtonFullscrClick();
  ASSERT_TRUE(f.w().InFullScreen());
  f.w().TimerKeyTimer();
  f.Press(Qt::Key_Escape);
  EXPECT_FALSE(f.w().InFullScreen());
  EXPECT_TRUE(f.w().isVisible());
  f.w().TimerKeyTimer();
  f.Press(Qt::Key_Escape);
  EXPECT_FALSE(f.w().isVisible());
}

TEST(Keys, GuardLetsOnePressActOnce) {
  KeyFixture f;
  // Two presses within 100 ms step once; the guard's tick lets the next one through.
  f.Press(Qt::Key_Space);
  f.Press(Qt::Key_Space);
  EXPECT_EQ(f.state().CurrentIndex, 3);
  f.w().TimerKeyTimer();
  EXPECT_FALSE(f.GuardOn());
  f.Press(Qt::Key_Space);
  EXPECT_EQ(f.state().CurrentIndex, 4);
}

TEST(Keys, GuardTimesOutByItself) {
  KeyFixture f;
  f.Press(Qt::Key_Right);
  ASSERT_TRUE(f.GuardOn());
  QTimer wait;
  wait.setSingleShot(true);
  QEventLoop loop;
  QObject::connect(&wait, &QTimer::timeout, &loop, &QEventLoop::quit);
  wait.start(400);
  loop.exec();
  EXPECT_FALSE(f.GuardOn());
}

TEST(Keys, LoneModifierDoesNotHoldOffTheKeyItModifies) {
  KeyFixture f;
  f.Press(Qt::Key_Control, Qt::ControlModifier);
  EXPECT_FALSE(f.GuardOn());
  f.Press(Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(f.settings().ShowDelay, 2500);
  EXPECT_EQ(f.state().CurrentIndex, 2);
}

TEST(Keys, ViewHandsOnKeysWhileTheGuardIsOff) {
  KeyFixture f;
  // The view's key-down event, by itself.
  emit f.w().ImageView1->KeyDown(Qt::Key_Right, Qt::NoModifier);
  EXPECT_EQ(f.state().CurrentIndex, 3);
  emit f.w().ImageView1->KeyDown(Qt::Key_Right, Qt::NoModifier);
  EXPECT_EQ(f.state().CurrentIndex, 3);

  // The special-key event: every second one is dropped, guard or not.
  f.state().SpecialKeyToggle = false;
  const int expected[] = {2, 2, 1};
  for (int i = 0; i < 3; ++i) {
    f.w().TimerKeyTimer();
    emit f.w().ImageView1->SpecialKey(Qt::Key_Left, Qt::NoModifier);
    EXPECT_EQ(f.state().CurrentIndex, expected[i]) << "special key " << i + 1;
  }
}

// Answers the questions that show while it lives.
class Answerer {
 public:
  explicit Answerer(QMessageBox::StandardButton answer) {
    poll_.setInterval(5);
    QObject::connect(&poll_, &QTimer::timeout, [this, answer] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      asked << box->text();
      formats << box->textFormat();
      if (onAsk) onAsk();
      box->button(answer)->click();
    });
    poll_.start();
  }
  QStringList asked;
  QList<Qt::TextFormat> formats;
  std::function<void()> onAsk;

 private:
  QTimer poll_;
};

TEST(Keys, DeleteAsksThenDeletesTheShownFileAndItsLine) {
  KeyFixture f;
  f.settings().Timed = true;
  f.w().UpdateShowState();
  bool timerPaused = false;
  Answerer yes(QMessageBox::Yes);
  yes.onAsk = [&] { timerPaused = !f.w().Timer1->Enabled(); };
  f.Press(Qt::Key_Delete);
  ASSERT_EQ(yes.asked, QStringList("Are you sure you want to delete the file, " + f.pics[2] + " ?"));
  EXPECT_TRUE(timerPaused);
  EXPECT_TRUE(f.w().Timer1->Enabled());
  EXPECT_FALSE(QFile::exists(f.pics[2]));
  EXPECT_EQ(f.state().SlideList, QStringList({f.pics[0], f.pics[1], f.pics[3], f.pics[4]}));
  // The picture stays on screen and CurrentIndex names the line after it.
  EXPECT_EQ(f.state().CurrentIndex, 2);
  EXPECT_FALSE(f.w().ImageView1->IsEmpty());

  // Another Delete before the next display: the slide on screen has no line any more.
  f.w().TimerKeyTimer();
  f.Press(Qt::Key_Delete);
  EXPECT_EQ(yes.asked.size(), 1);
  EXPECT_TRUE(QFile::exists(f.pics[3]));
}

// A name that is not UTF-8 reaches its file to be deleted.
TEST(Keys, DeleteReachesANameThatIsNotUtf8) {
  KeyFixture f;
  const QString path = f.MakeRawNamedPicture("caf\xE9.png", Qt::blue, QSize(30, 20));
  f.state().SlideList[2] = path;
  f.w().ShowSlide();
  ASSERT_EQ(f.w().ImageView1->PictureSize(), QSize(30, 20));
  Answerer yes(QMessageBox::Yes);
  f.Press(Qt::Key_Delete);
  ASSERT_EQ(yes.asked.size(), 1);
  EXPECT_FALSE(platform::PathExists(path));
  EXPECT_EQ(f.state().SlideList.size(), 4);
}

// A name that looks like HTML is asked about as it stands, not rendered.
TEST(Keys, DeleteShowsTheNameAsPlainText) {
  KeyFixture f;
  const QString path = f.MakeRawNamedPicture("<h1>holiday<!-- more -->.png", Qt::blue, QSize(30, 20));
  f.state().SlideList[2] = path;
  f.w().ShowSlide();
  Answerer no(QMessageBox::No);
  f.Press(Qt::Key_Delete);
  const QString question = "Are you sure you want to delete the file, " + path + " ?";
  ASSERT_TRUE(Qt::mightBeRichText(question));  // Qt would guess rich text
  ASSERT_EQ(no.asked, QStringList(question));
  EXPECT_EQ(no.formats, QList<Qt::TextFormat>({Qt::PlainText}));
  EXPECT_TRUE(platform::PathExists(path));
}

TEST(Keys, DeleteDeclinedKeepsFileAndLine) {
  KeyFixture f;
  Answerer no(QMessageBox::No);
  // A slow answer: the guard's tick comes while the question is open, and
  // the key that asked must still not ask again on its way to the view.
  no.onAsk = [] {
    QEventLoop wait;
    QTimer::singleShot(250, &wait, &QEventLoop::quit);
    wait.exec();
  };
  f.Press(Qt::Key_Delete);
  EXPECT_EQ(no.asked.size(), 1);
  EXPECT_TRUE(QFile::exists(f.pics[2]));
  EXPECT_EQ(f.state().SlideList, f.pics);
}

TEST(Keys, DeleteOnTheLastSlideLeavesAnIndexThatNextWraps) {
  KeyFixture f;
  f.state().CurrentIndex = 4;
  f.w().ShowSlide();
  f.settings().Repeat = true;
  Answerer yes(QMessageBox::Yes);
  f.Press(Qt::Key_Delete);
  EXPECT_EQ(f.state().SlideList.size(), 4);
  EXPECT_EQ(f.state().CurrentIndex, 4);
  f.w().ButtonRightClick();
  EXPECT_EQ(f.state().CurrentIndex, 0);
}

// After Delete the picture stays until the next step, which goes to the
// neighbours of the deleted line: Next to the line after it, Previous to the
// one before, wrapping with Repeat, stopping the show without, and waiting on
// the last slide in a watched folder. A step that does not move keeps that
// mark: Previous after a Next at the end still shows the line before.
TEST(Keys, DeleteThenStepShowsTheNeighboursOfTheDeletedLine) {
  enum Step { N, P, T };  // Next key, Previous key, a tick of the slide timer (Forward)
  enum Mode { Plain, Repeat, Monitor };
  struct Seen {
    char picture;  // a to d; the deleted one while it stays on screen
    bool running;
  };
  struct Case {
    char deleted;  // of a, b, c, d
    Mode mode;
    std::vector<Step> steps;
    std::vector<Seen> seen;  // after each step
  };
  const Seen a{'a', true}, b{'b', true}, c{'c', true}, d{'d', true};
  const Seen aStopped{'a', false}, bStopped{'b', false}, cStopped{'c', false}, dStopped{'d', false};
  // clang-format off
  const Case cases[] = {
      {'a', Plain, {N}, {b}},    {'a', Repeat, {N}, {b}},    {'a', Monitor, {N}, {b}},
      {'a', Plain, {T}, {b}},    {'a', Repeat, {T}, {b}},    {'a', Monitor, {T}, {b}},
      {'a', Plain, {P}, {aStopped}}, {'a', Repeat, {P}, {d}}, {'a', Monitor, {P}, {aStopped}},
      {'a', Plain, {N, P}, {b, bStopped}}, {'a', Repeat, {N, P}, {b, d}}, {'a', Monitor, {N, P}, {b, bStopped}},
      {'a', Plain, {P, N}, {aStopped, bStopped}}, {'a', Repeat, {P, N}, {d, b}},
      {'a', Monitor, {P, N}, {aStopped, bStopped}},

      {'b', Plain, {N}, {c}},    {'b', Repeat, {N}, {c}},    {'b', Monitor, {N}, {c}},
      {'b', Plain, {T}, {c}},    {'b', Repeat, {T}, {c}},    {'b', Monitor, {T}, {c}},
      {'b', Plain, {P}, {a}},    {'b', Repeat, {P}, {a}},    {'b', Monitor, {P}, {a}},
      {'b', Plain, {N, P}, {c, a}}, {'b', Repeat, {N, P}, {c, a}}, {'b', Monitor, {N, P}, {c, a}},
      {'b', Plain, {P, N}, {a, c}}, {'b', Repeat, {P, N}, {a, c}}, {'b', Monitor, {P, N}, {a, c}},

      {'d', Plain, {N}, {dStopped}}, {'d', Repeat, {N}, {a}}, {'d', Monitor, {N}, {d}},
      {'d', Plain, {T}, {dStopped}}, {'d', Repeat, {T}, {a}}, {'d', Monitor, {T}, {d}},
      {'d', Plain, {P}, {c}},    {'d', Repeat, {P}, {c}},    {'d', Monitor, {P}, {c}},
      {'d', Plain, {N, P}, {dStopped, cStopped}}, {'d', Repeat, {N, P}, {a, c}}, {'d', Monitor, {N, P}, {d, c}},
      {'d', Plain, {P, N}, {c, cStopped}}, {'d', Repeat, {P, N}, {c, a}}, {'d', Monitor, {P, N}, {c, c}},
  };
  // clang-format on
  const char* const modeNames[] = {"plain", "repeat", "folder monitor"};
  for (const Case& row : cases) {
    std::string steps;
    for (Step s : row.steps) steps += "NPT"[s];
    SCOPED_TRACE(testing::Message() << "delete " << row.deleted << ", " << modeNames[row.mode] << ", steps "
                                    << steps);
    KeyFixture f;
    const QStringList lines = f.pics.mid(0, 4);
    const auto pictureOf = [&](char letter) { return lines.at(letter - 'a'); };
    f.state().SlideList = lines;
    f.settings().EnableTransition = false;
    f.settings().Repeat = row.mode == Repeat;
    f.settings().FolderMonitor = row.mode == Monitor;
    f.settings().Forward = true;
    f.state().CurrentIndex = row.deleted - 'a';
    f.w().ShowSlide();
    f.settings().Timed = true;
    f.w().UpdateShowState();
    {
      Answerer yes(QMessageBox::Yes);
      f.Press(Qt::Key_Delete);
      ASSERT_EQ(yes.asked.size(), 1);
    }
    ASSERT_EQ(f.state().SlideList.size(), 3);
    for (size_t i = 0; i < row.steps.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "after step " << i + 1);
      f.w().TimerKeyTimer();
      switch (row.steps[i]) {
        case N:
          f.Press(Qt::Key_Right);
          break;
        case P:
          f.Press(Qt::Key_Left);
          break;
        case T:
          f.w().Timer1Timer();
          break;
      }
      const Seen& seen = row.seen[i];
      EXPECT_EQ(f.state().CurrentFile, pictureOf(seen.picture));
      EXPECT_EQ(f.w().ImageView1->PictureSize(), QSize(40 + seen.picture - 'a', 30));
      EXPECT_EQ(f.settings().Timed, seen.running);
      if (seen.picture != row.deleted) {
        ASSERT_LT(f.state().CurrentIndex, f.state().SlideList.size());
        EXPECT_EQ(f.state().SlideList.at(f.state().CurrentIndex), pictureOf(seen.picture));
      }
    }
  }
}

// A watched folder waits on its last slide: after deleting it, Next keeps
// the deleted picture and the running show until a new file comes.
TEST(Keys, DeleteOfTheLastSlideOfAWatchedFolderWaits) {
  KeyFixture f;
  f.settings().FolderMonitor = true;
  f.settings().Repeat = false;
  f.state().CurrentIndex = 4;
  f.w().ShowSlide();
  f.settings().Timed = true;
  f.w().UpdateShowState();
  {
    Answerer yes(QMessageBox::Yes);
    f.Press(Qt::Key_Delete);
  }
  f.w().Timer1Timer();
  EXPECT_EQ(f.w().ImageView1->PictureSize(), QSize(44, 30));
  EXPECT_TRUE(f.settings().Timed);
  f.state().SlideList << f.MakePictures(6).last();
  f.w().Timer1Timer();
  EXPECT_EQ(f.w().ImageView1->PictureSize(), QSize(45, 30));
}

// In a watched folder the monitor rescans when the file goes; the show goes
// on with the line that followed the deleted one.
TEST(Keys, DeleteInAWatchedFolderGoesOnAfterTheRescan) {
  KeyFixture f;
  f.settings().FolderMonitor = true;
  f.w().WatchFolder(f.folder(), false);  // the folder a rescan reads, not watched here
  f.w().FolderMonitor1Notifications0Change();
  ASSERT_EQ(f.state().SlideList.size(), 5);
  const auto pathAt = [&](int i) { return show::GetSlideField(f.state().SlideList.at(i), show::kFieldPath); };
  f.state().CurrentIndex = 2;
  f.w().ShowSlide();
  const QString after = pathAt(3);
  {
    Answerer yes(QMessageBox::Yes);
    f.Press(Qt::Key_Delete);
  }
  f.w().FolderMonitor1Notifications0Change();
  ASSERT_EQ(f.state().SlideList.size(), 4);
  f.w().Timer1Timer();
  EXPECT_EQ(f.state().CurrentFile, after);
}

// After Delete no line is on screen: a random step may draw the line that
// took the deleted one's place.
TEST(Keys, RandomStepAfterDeleteTakesTheFirstDraw) {
  KeyFixture f;
  {
    Answerer yes(QMessageBox::Yes);
    f.Press(Qt::Key_Delete);
  }
  test_support::ScriptedRandom random({2, 0});
  f.w().SetRandomSource(&random);
  f.w().ShowRandomSlide();
  EXPECT_EQ(f.state().CurrentFile, f.pics[3]);
}

// The picture left on screen after Delete has no line: a turn would land
// on the line after it.
TEST(Keys, RotationAfterDeleteTurnsNoLine) {
  KeyFixture f;
  {
    Answerer yes(QMessageBox::Yes);
    f.Press(Qt::Key_Delete);
  }
  f.w().Rotate90cwClick();
  EXPECT_EQ(f.state().SlideList, QStringList({f.pics[0], f.pics[1], f.pics[3], f.pics[4]}));
}

TEST(Keys, DeleteInAGridDeletesNothing) {
  KeyFixture f;
  f.settings().ImagesPerSlide = true;
  f.settings().ThumbWidth = 2;
  f.settings().ThumbHeight = 1;
  f.state().CurrentIndex = 0;
  f.w().ShowSlide();
  Answerer yes(QMessageBox::Yes);
  f.Press(Qt::Key_Delete);
  EXPECT_TRUE(yes.asked.isEmpty());
  for (const QString& p : f.pics) EXPECT_TRUE(QFile::exists(p));
  EXPECT_EQ(f.state().SlideList.size(), 5);
}

}  // namespace
}  // namespace lumivane::player
