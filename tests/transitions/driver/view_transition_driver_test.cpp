/*
 * Tests a ViewTransitionDriver on a real TImageView by checking both its event log and what the
 * view paints on screen. Each slide change runs in a fixed order: PrepareTransition captures the
 * shown picture, SetBitmap loads the next one, and RunTransition starts the run. While a run lasts
 * the view's painting stays locked and the engine's frames are shown. Most tests drive time by
 * hand with ManualTickClock, so every tick gives a known step. The last test uses the real timer
 * instead.
 */
#include "transitions/driver/view_transition_driver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <string>
#include <vector>

#include "platform/imageview/image_view.h"

namespace lumivane::transitions {
namespace {

using platform::ManualTickClock;
using platform::TImageView;
using T = TIETransitionType;

constexpr int kW = 64, kH = 48;

QImage Plain(QColor c, int w = kW, int h = kH) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(c);
  return image;
}

// A shown view of 64 x 48 showing a black picture, with its driver on a
// hand-moved clock; the driver's events are written down.
struct ViewRig {
  TImageView view;
  ManualTickClock clock{500};
  // Members are built in declaration order, so the view and clock exist before the driver takes
  // pointers to them and are destroyed after it.
  ViewTransitionDriver driver{&view, clock};
  std::vector<std::string> log;

  ViewRig() {
    view.resize(kW, kH);
    view.show();
    // The events are processed after show so the view is on screen before any picture is set or
    // grabbed.
    QApplication::processEvents();
    view.SetBitmap(Plain(Qt::black));
    // Both handlers check that the sender is the view rather than the driver, and append to the
    // log so the tests can compare the exact order of frames and the stop.
    driver.SetOnTransitionStop([this](QObject* sender) {
      EXPECT_EQ(sender, &view);
      log.push_back("stop");
    });
    driver.SetOnTransitionPaint([this](QObject* sender, const Bitmap&, TIETransitionEffects&, int step) {
      EXPECT_EQ(sender, &view);
      log.push_back("paint " + std::to_string(step));
    });
  }
  // A slide change: capture, load the next picture, run.
  void Change(QColor next, T effect = T::iettCrossDissolve, int duration = 100) {
    driver.PrepareTransition();
    view.SetBitmap(Plain(next));
    // Capture must come before SetBitmap; otherwise the new picture would be captured as the
    // source.
    driver.RunTransition(effect, duration);
  }
  void Tick(uint32_t ms) {
    // Tick only moves the manual clock and then calls TimerEvent itself, so no frame appears
    // between ticks.
    clock.Advance(ms);
    driver.Engine()->TimerEvent();
  }
  // What the view shows on screen now: its own paint event into an image.
  QRgb Shown(int x = 10, int y = 10) { return view.grab().toImage().pixel(x, y); }
};

TEST(ViewTransitionDriverTest, SlideChangeShowsTheFramesThenTheNewPicture) {
  ViewRig rig;
  rig.Change(Qt::white);
  ASSERT_TRUE(rig.driver.TransitionRunning());
  EXPECT_TRUE(rig.view.PaintLocked());
  // The new picture is loaded, but the screen keeps the old one until the
  // first frame.
  EXPECT_EQ(rig.Shown(), qRgb(0, 0, 0));
  rig.Tick(20);  // step 0
  EXPECT_EQ(rig.Shown(), qRgb(0, 0, 0));
  rig.Tick(30);                              // step 204
  EXPECT_EQ(rig.Shown(), qRgb(50, 50, 50));  // (255 * 204) >> 10
  rig.Tick(60);                              // step 512, then the end
  // A single late tick can bring the step-512 frame, the final 1024 frame of the target and the
  // stop all in one call.
  EXPECT_EQ(rig.log, (std::vector<std::string>{"paint 0", "paint 204", "paint 512", "paint 1024", "stop"}));
  EXPECT_FALSE(rig.driver.TransitionRunning());
  EXPECT_FALSE(rig.view.PaintLocked());
  EXPECT_EQ(rig.Shown(), qRgb(255, 255, 255));
}

TEST(ViewTransitionDriverTest, CaptureIsWhatTheViewShows) {
  ViewRig rig;
  rig.view.SetBitmap(Plain(Qt::red, 20, 10));  // smaller than the view: on the background
  rig.view.SetBackground(QColor(0, 0, 200));
  // The 20 x 10 red picture sits on the blue background, so equality proves the capture holds the
  // whole view as painted, not just the bitmap.
  const QImage screen = rig.view.grab().toImage().convertToFormat(QImage::Format_RGB32);
  rig.driver.PrepareTransition();
  const QImage captured = rig.driver.Engine()->SourceShot().ToQImage();
  ASSERT_EQ(captured.size(), screen.size());
  EXPECT_EQ(captured, screen);
}

// Either a resize or a Blank during a run must stop it, unlock painting and skip the final frame.
TEST(ViewTransitionDriverTest, ResizeOrBlankStopsARunningTransition) {
  for (bool blank : {false, true}) {
    ViewRig rig;
    rig.Change(Qt::white);
    rig.Tick(20);
    if (blank)
      rig.view.Blank();
    else
      rig.view.resize(kW + 10, kH);
    EXPECT_FALSE(rig.driver.TransitionRunning()) << blank;
    EXPECT_FALSE(rig.view.PaintLocked()) << blank;
    // Aborted: no final frame of the target.
    EXPECT_EQ(rig.log, (std::vector<std::string>{"paint 0", "stop"})) << blank;
  }
}

TEST(ViewTransitionDriverTest, AbortShowsTheViewsOwnPicture) {
  ViewRig rig;
  rig.Change(Qt::white, T::iettCrossDissolve, 1000);
  rig.Tick(20);
  rig.Tick(480);
  rig.driver.AbortTransition();
  // The stop fires exactly once, and afterwards the screen shows the view's own picture, white,
  // rather than the last blended frame.
  EXPECT_EQ(rig.log, (std::vector<std::string>{"paint 0", "paint 20", "stop"}));
  EXPECT_EQ(rig.Shown(), qRgb(255, 255, 255));
  rig.driver.AbortTransition();  // idle: nothing
  EXPECT_EQ(rig.log.size(), 3u);
}

TEST(ViewTransitionDriverTest, NewCaptureDuringARunStopsItFirst) {
  ViewRig rig;
  rig.Change(Qt::white);
  rig.Tick(20);
  // Capturing during a run stops that run first, which logs a stop before the new run begins.
  rig.Change(Qt::red);
  EXPECT_EQ(rig.log, (std::vector<std::string>{"paint 0", "stop"}));
  ASSERT_TRUE(rig.driver.TransitionRunning());
  // The new run starts from what the view showed after the stop: white.
  rig.Tick(20);
  // The new run's step-0 frame is its source, which was captured after the stop, so the screen
  // stays white.
  EXPECT_EQ(rig.Shown(), qRgb(255, 255, 255));
  EXPECT_EQ(rig.view.PaintLocked(), true);
}

TEST(ViewTransitionDriverTest, NothingRunsWithoutEffectCaptureOrArea) {
  {
    ViewRig rig;  // effect 0: the new picture at once
    // With iettNone, RunTransition starts nothing and the loaded picture shows at once.
    rig.Change(Qt::white, T::iettNone);
    EXPECT_FALSE(rig.driver.TransitionRunning());
    EXPECT_EQ(rig.Shown(), qRgb(255, 255, 255));
  }
  {
    ViewRig rig;  // no capture since the last stop
    rig.Change(Qt::white, T::iettCrossDissolve, 10);
    rig.Tick(20);
    rig.view.SetBitmap(Plain(Qt::red));
    // The 10 ms run has already stopped, so this run has no capture and does nothing; the red
    // picture shows directly.
    rig.driver.RunTransition(T::iettCrossDissolve, 100);
    EXPECT_FALSE(rig.driver.TransitionRunning());
    EXPECT_FALSE(rig.view.PaintLocked());
    EXPECT_EQ(rig.Shown(), qRgb(255, 0, 0));
  }
  {
    ViewRig rig;  // resized between the capture and the run
    rig.driver.PrepareTransition();
    // A capture taken at the old size cannot be used for a run at the new size.
    rig.view.resize(kW, kH + 8);
    rig.view.SetBitmap(Plain(Qt::white));
    rig.driver.RunTransition(T::iettCrossDissolve, 100);
    EXPECT_FALSE(rig.driver.TransitionRunning());
    EXPECT_FALSE(rig.view.PaintLocked());
  }
  {
    TImageView view;  // no area
    view.resize(0, 30);
    ViewTransitionDriver driver(&view);
    driver.PrepareTransition();
    driver.RunTransition(T::iettCrossDissolve, 100);
    EXPECT_FALSE(driver.TransitionRunning());
    // A zero-width view never gets an engine at all.
    EXPECT_EQ(driver.Engine(), nullptr);
  }
}

TEST(ViewTransitionDriverTest, RunTakesTheViewsSettingsDurationAndBackground) {
  ViewRig rig;
  rig.driver.TransitionParams().WordTransWord = QStringLiteral("Hi");
  rig.driver.TransitionParams().AlternativeStyle = true;
  rig.driver.SetTransitionDuration(750);
  rig.view.SetBackground(QColor(10, 20, 30));
  // A duration of 0 makes the driver use the one set by SetTransitionDuration (750 here), while
  // the 300 below is used as given.
  rig.Change(Qt::white, T::iettFadeOut, 0);
  TIETransitionEffects* engine = rig.driver.Engine();
  EXPECT_EQ(engine->Params(), rig.driver.TransitionParams());
  EXPECT_EQ(engine->Duration(), 750);
  // QColor(10, 20, 30) becomes 0x001E140A: the bytes run blue, green, red, giving 0x1E, 0x14,
  // 0x0A.
  EXPECT_EQ(engine->Background(), 0x001E140A);
  EXPECT_EQ(engine->FullImage(), &rig.view.Bitmap());
  // A change of the view's settings reaches the engine with the next run.
  rig.driver.TransitionParams().WordTransWord = QStringLiteral("B");
  EXPECT_EQ(engine->Params().WordTransWord, QStringLiteral("Hi"));
  rig.Change(Qt::black, T::iettFadeOut, 300);
  // The parameters are copied into the engine on each run, so the edit made above only shows after
  // this second run.
  EXPECT_EQ(engine->Params().WordTransWord, QStringLiteral("B"));
  EXPECT_EQ(engine->Duration(), 300);
}

TEST(ViewTransitionDriverTest, EventsNeedAnEngine) {
  TImageView view;
  ViewTransitionDriver driver(&view);
  // Until an engine exists, each event query is false and an abort does nothing.
  EXPECT_FALSE(driver.OnTransitionStop());
  EXPECT_FALSE(driver.OnTransitionStep());
  EXPECT_FALSE(driver.OnTransitionPaint());
  EXPECT_EQ(driver.Engine(), nullptr);
  EXPECT_FALSE(driver.TransitionRunning());
  driver.AbortTransition();
  driver.SetOnTransitionStep([](QObject*, int) {});
  // Setting a handler creates the engine on demand.
  EXPECT_NE(driver.Engine(), nullptr);
  EXPECT_TRUE(driver.OnTransitionStep());
  // Of returns the driver already bound to the view, not a new one.
  EXPECT_EQ(&ViewTransitionDriver::Of(&view), &driver);
}

TEST(ViewTransitionDriverTest, RealTimerRunsTheTransitionToItsEnd) {
  TImageView view;
  view.resize(kW, kH);
  view.show();
  QApplication::processEvents();
  view.SetBitmap(Plain(Qt::black));
  ViewTransitionDriver& driver = ViewTransitionDriver::Of(&view);
  std::vector<int> steps;
  bool stopped = false;
  driver.SetOnTransitionPaint(
      [&](QObject*, const Bitmap&, TIETransitionEffects&, int step) { steps.push_back(step); });
  driver.SetOnTransitionStop([&](QObject*) { stopped = true; });
  driver.PrepareTransition();
  view.SetBitmap(Plain(Qt::white));
  QElapsedTimer elapsed;
  elapsed.start();
  driver.RunTransition(T::iettCrossDissolve, 300);
  while (!stopped && elapsed.elapsed() < 5000) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  ASSERT_TRUE(stopped);
  EXPECT_GE(elapsed.elapsed(), 300);
  // About 15 frames of 20 ms (fewer on a busy machine), rising, then the target.
  ASSERT_GE(steps.size(), 3u);
  EXPECT_EQ(steps.front(), 0);
  EXPECT_EQ(steps.back(), 1024);
  EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
  EXPECT_EQ(view.grab().toImage().pixel(5, 5), qRgb(255, 255, 255));
}

}  // namespace
}  // namespace lumivane::transitions
