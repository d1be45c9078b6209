/*
 * Tests the transition engine as its view drives it. Capture sets sizes and fills the source and
 * target, Run locks the owner's painting, and each timer tick reads a hand-moved clock, turns the
 * elapsed time into a step from 0 to 1024 through a timing curve, reports it, then draws the frame
 * and hands it to the owner and the paint handler. The end draws the target at step 1024, unlocks,
 * repaints if asked and reports the stop. The owner and the event handlers write into one log, so
 * each test checks the exact order of calls. Further tests cover runs the guards refuse, handlers
 * that throw or restart the run, and the single-frame calls.
 */
#include <gtest/gtest.h>

#include <QObject>
#include <stdexcept>
#include <string>
#include <vector>

#include "effect_fixture.h"
#include "platform/raster/ie_exception.h"
#include "transitions/transition_effects.h"

namespace lumivane::transitions {
namespace {

using platform::ManualTickClock;
using platform::raster::EIEException;
using namespace testing;
using T = TIETransitionType;
using Timing = TIETransitionTiming;

// The view's side of a run, written down as it happens; the events go to
// the same log.
struct RecordingOwner : TransitionOwner {
  // Passed to every handler as the sender; the rig checks each one receives it.
  QObject view;
  std::vector<std::string> log;
  // Rises on each lock and falls on each unlock, so 0 after a run means every lock was released.
  int locks = 0;
  const Bitmap* shown = nullptr;
  // Read when the frame is handed over, because the engine keeps drawing into the same bitmap
  // afterwards.
  uint32_t shown_first_pixel = 0;

  QObject* Sender() override { return &view; }
  void LockPaint() override {
    ++locks;
    log.push_back("lock");
  }
  void NPUnlockPaint() override {
    --locks;
    log.push_back("unlock");
  }
  void Update() override { log.push_back("update"); }
  // Keeps the address of the frame shown, so tests can tell the source picture from the working
  // view.
  void PaintFrame(const Bitmap& frame) override {
    shown = &frame;
    shown_first_pixel = frame.Pixel(0, 0);
  }
  void ReleaseFrame() override { shown = nullptr; }
};

// An engine on a recording owner and a hand-moved clock, with a captured
// source and target of 40 x 10 (source black, target white).
struct EngineRig {
  // Starts at 1000 ms and moves only through Advance in Tick or through Set, so elapsed times are
  // exact.
  ManualTickClock clock{1000};
  RecordingOwner owner;
  // Declared after the clock and the owner so that both exist before the engine is built with
  // them.
  TIETransitionEffects engine{&owner, clock};

  explicit EngineRig(T transition = T::iettCrossDissolve) {
    engine.SetTransition(transition);
    engine.OnTransitionStep = [this](QObject* sender, int step) {
      EXPECT_EQ(sender, &owner.view);
      owner.log.push_back("step " + std::to_string(step));
    };
    engine.OnTransitionPaint = [this](QObject* sender, const Bitmap& bitmap, TIETransitionEffects& e,
                                      int step) {
      EXPECT_EQ(sender, &owner.view);
      EXPECT_EQ(&e, &engine);
      // Only the final frame at step 1024 comes from the target shot, and that frame is logged as
      // "target".
      const bool target = &bitmap == &engine.TargetShot();
      owner.log.push_back((target ? "target " : "paint ") + std::to_string(step));
    };
    engine.OnTransitionStop = [this](QObject* sender) {
      EXPECT_EQ(sender, &owner.view);
      owner.log.push_back("stop");
    };
  }
  // What the view's driver does before a run: size and capture.
  void Capture(int w = 40, int h = 10) {
    engine.SetSizes(w, h);
    engine.SourceImage().Fill(0);
    engine.TargetImage().Fill(0xFFFFFF);
  }
  // The clock moves before the timer event, so the event reads the new time.
  void Tick(uint32_t ms) {
    clock.Advance(ms);
    engine.TimerEvent();
  }
};

// Linear maps elapsed E of duration D to E * 1024 / D, truncated and capped at 1024: 20 of 1000 is
// 20.48, so 20, and 999 gives 1022. The logarithmic curve gives 0 until its value turns positive,
// at 7 ms of 1000.
TEST(TimingCurveTest, StepsForElapsedTime) {
  struct Case {
    Timing timing;
    uint32_t E;
    int D;
    int step;
  };
  const Case cases[] = {
      {Timing::iettLinear, 0, 1000, 0},
      {Timing::iettLinear, 20, 1000, 20},  // 20.48
      {Timing::iettLinear, 500, 1000, 512},
      {Timing::iettLinear, 999, 1000, 1022},
      {Timing::iettLinear, 5000, 1000, 1024},
      {Timing::iettExponential, 0, 1000, 6},
      {Timing::iettExponential, 500, 1000, 82},
      {Timing::iettExponential, 1000, 1000, 1003},
      {Timing::iettExponential, 4000000000u, 1000, 1024},  // Exp overflows to infinity
      {Timing::iettLogarithmic, 0, 1000, 0},
      {Timing::iettLogarithmic, 6, 1000, 0},  // below 0.0066 the formula is negative
      {Timing::iettLogarithmic, 7, 1000, 12},
      {Timing::iettLogarithmic, 500, 1000, 886},
      {Timing::iettLogarithmic, 979, 1000, 1023},
      {Timing::iettLogarithmic, 980, 1000, 1024},
      // A duration below 1 ms never divides: the transition is over.
      {Timing::iettLinear, 0, 0, 1024},
      {Timing::iettLogarithmic, 0, -5, 1024},
      {Timing::iettExponential, 7, 0, 1024},
  };
  for (const Case& c : cases) {
    TIETransitionParams params;
    params.Timing = c.timing;
    EXPECT_EQ(TIETransitionEffects::StepForElapsed(c.E, c.D, T::iettCrossDissolve, params), c.step)
        << "timing " << int(c.timing) << " E " << c.E << " D " << c.D;
  }
}

// With the alternative style, some types take the exponential curve (82 at half time) and others
// the logarithmic one (886), whatever the parameters' timing says; the rest stay linear at 512.
// Without the style, types 2 and 40 follow the linear setting.
TEST(TimingCurveTest, AlternativeStyleOverridesTheCurveOfSomeTypes) {
  TIETransitionParams params;
  params.Timing = Timing::iettLinear;
  params.AlternativeStyle = true;
  struct Case {
    int type;
    int step_at_half;
  };
  const Case cases[] = {
      {1, 82},   {2, 82},   {3, 82},   {4, 512},  {161, 82},  {164, 82}, {165, 512},  // exponential
      {38, 512}, {39, 886}, {40, 886}, {44, 886}, {45, 512},  {57, 886}, {60, 886},
      {61, 512}, {69, 886}, {73, 886}, {74, 512}, {100, 512},  // logarithmic
  };
  for (const Case& c : cases)
    EXPECT_EQ(TIETransitionEffects::StepForElapsed(500, 1000, T(c.type), params), c.step_at_half) << c.type;
  params.AlternativeStyle = false;
  EXPECT_EQ(TIETransitionEffects::StepForElapsed(500, 1000, T(2), params), 512);
  EXPECT_EQ(TIETransitionEffects::StepForElapsed(500, 1000, T(40), params), 512);
}

// Each tick draws the step worked out at the tick before, then measures again: 40 of 100 ms gives
// 409.6, so 409, and 65 gives 665. At 105 ms the run draws the target, unlocks, updates and
// reports the stop, in that order.
TEST(TransitionEngineTest, WholeRunInOrder) {
  EngineRig rig;
  rig.engine.SetDuration(100);
  rig.Capture();
  rig.engine.Run(true);
  ASSERT_TRUE(rig.engine.Running());
  EXPECT_TRUE(rig.engine.TimerEnabled());
  EXPECT_EQ(rig.owner.log, (std::vector<std::string>{"lock"}));
  // Until the first tick the screen keeps the captured picture.
  EXPECT_EQ(rig.owner.shown, &rig.engine.SourceShot());

  rig.Tick(20);  // draws step 0, then E = 20 of 100
  rig.Tick(20);  // step 204
  rig.Tick(25);  // step 409
  rig.Tick(40);  // step 665, then E = 105: the end
  EXPECT_EQ(rig.owner.log, (std::vector<std::string>{"lock", "step 0", "paint 0", "step 204", "paint 204",
                                                     "step 409", "paint 409", "step 665", "paint 665",
                                                     "target 1024", "unlock", "update", "stop"}));
  EXPECT_FALSE(rig.engine.Running());
  EXPECT_FALSE(rig.engine.TimerEnabled());
  EXPECT_EQ(rig.owner.locks, 0);
  // The bitmaps give their memory back between transitions.
  EXPECT_EQ(rig.engine.SourceShot().width(), 1);
  EXPECT_EQ(rig.engine.CurrentView().height(), 1);

  // The rig calls TimerEvent directly, so this checks that the engine itself ignores ticks once
  // idle.
  rig.Tick(20);  // no more ticks after the end
  EXPECT_EQ(rig.owner.log.back(), "stop");
}

// A 20 ms tick of 1000 is step 20, so 480 ms more lands on 500 of 1000, which is step 512.
// Blending black to white at 512 gives (255 * 512) >> 10 = 127, that is 0x7F.
TEST(TransitionEngineTest, FramesShowTheStepsOnTheOwner) {
  EngineRig rig;
  rig.engine.SetDuration(1000);
  rig.Capture();
  rig.engine.Run(true);
  rig.Tick(20);
  EXPECT_EQ(rig.owner.shown, &rig.engine.CurrentView());
  EXPECT_EQ(rig.owner.shown_first_pixel, 0xFF000000u);  // step 0: the black source
  rig.Tick(480);                                        // step 20 drawn, next 512
  rig.Tick(20);                                         // step 512: (255 * 512) >> 10
  EXPECT_EQ(rig.owner.shown_first_pixel, 0xFF7F7F7Fu);
}

// At 20 ms per tick over 1000 ms, the first tick draws step 0 and the 50th draws step 979 (980 ms)
// before the end. That makes 50 frames below 1024. Every pixel white in one frame must stay white
// in the next.
TEST(TransitionEngineTest, TicksOfASecondGroupEffectBuildOnTheFrameBefore) {
  // Random Big Boxes draws onto the last frame, its boxes in one random
  // order for the run; a tick that started again from the old picture
  // would draw another order and take new pixels back.
  EngineRig rig(T::iettRandomBigBoxes);
  rig.engine.SetDuration(1000);
  rig.Capture();
  std::vector<Bitmap> frames;
  rig.engine.OnTransitionPaint = [&](QObject*, const Bitmap& bitmap, TIETransitionEffects&, int step) {
    // Copied, because the engine draws every step into the same bitmap.
    if (step < 1024) frames.push_back(bitmap);
  };
  rig.engine.Run(true);
  while (rig.engine.Running()) rig.Tick(20);
  ASSERT_EQ(frames.size(), 50u);
  const uint32_t white = 0xFFFFFFFFu;
  int revealed = 0;
  for (size_t i = 1; i < frames.size(); ++i) {
    for (int y = 0; y < 10; ++y) {
      for (int x = 0; x < 40; ++x) {
        if (frames[i - 1].Pixel(x, y) == white) {
          ASSERT_EQ(frames[i].Pixel(x, y), white) << "frame " << i << " pixel " << x << "," << y;
        }
      }
    }
  }
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 40; ++x) revealed += frames.back().Pixel(x, y) == white;
  EXPECT_GT(revealed, 300);  // nearly all of the new picture by the last drawn frame
}

// 20 ms after 0xFFFFFFF0 the counter reads 4, and the unsigned 32-bit difference is still 20, so
// the steps match an unwrapped run.
TEST(TransitionEngineTest, TickCountWrapDoesNoHarm) {
  EngineRig rig;
  rig.clock.Set(0xFFFFFFF0u);
  rig.engine.SetDuration(100);
  rig.Capture();
  rig.engine.Run(true);
  rig.Tick(20);  // the counter wraps to 4: E is still 20
  rig.Tick(20);
  EXPECT_EQ(rig.owner.log, (std::vector<std::string>{"lock", "step 0", "paint 0", "step 204", "paint 204"}));
  EXPECT_TRUE(rig.engine.Running());
}

// Any duration below 1 counts as already over: step 0 is drawn, and then the same tick draws the
// target.
TEST(TransitionEngineTest, DurationBelowOneEndsAtTheFirstTick) {
  for (int duration : {0, -1, -2000000000}) {
    EngineRig rig;
    rig.engine.SetDuration(duration);
    rig.Capture();
    rig.engine.Run(true);
    rig.Tick(20);
    EXPECT_EQ(rig.owner.log, (std::vector<std::string>{"lock", "step 0", "paint 0", "target 1024", "unlock",
                                                       "update", "stop"}))
        << duration;
  }
}

// Without the repaint flag the stop skips the update, so the view keeps the frame last drawn.
TEST(TransitionEngineTest, RunWithoutUpdateOnStopLeavesTheLastFrame) {
  EngineRig rig;
  rig.engine.SetDuration(10);
  rig.Capture();
  rig.engine.Run(false);
  rig.Tick(20);
  EXPECT_EQ(rig.owner.log, (std::vector<std::string>{"lock", "step 0", "paint 0", "unlock", "stop"}));
}

// Each refused Run takes no lock and fires no event, and the Stop afterwards finds nothing to end,
// so the log stays empty.
TEST(TransitionEngineTest, GuardsLeaveTheEngineIdleWithoutEvents) {
  struct Case {
    const char* what;
    T transition;
    int w, h;
    bool capture;
  };
  const Case cases[] = {
      {"no transition", T::iettNone, 40, 10, true},
      {"no capture since the last stop", T::iettCrossDissolve, 40, 10, false},
      {"one pixel", T::iettCrossDissolve, 1, 1, true},
      {"zero width", T::iettCrossDissolve, 0, 10, true},
      {"zero size", T::iettCrossDissolve, 0, 0, true},
  };
  for (const Case& c : cases) {
    EngineRig rig(c.transition);
    if (c.capture) rig.Capture(c.w, c.h);
    rig.engine.Run(true);
    rig.Tick(20);
    rig.engine.Stop();
    EXPECT_FALSE(rig.engine.Running()) << c.what;
    EXPECT_FALSE(rig.engine.TimerEnabled()) << c.what;
    EXPECT_TRUE(rig.owner.log.empty()) << c.what;
  }
  // A new engine has a frame of 0 x 0.
  ManualTickClock clock;
  RecordingOwner owner;
  TIETransitionEffects fresh(&owner, clock);
  fresh.SetTransition(T::iettCrossDissolve);
  fresh.Run(true);
  EXPECT_FALSE(fresh.Running());
  EXPECT_EQ(owner.locks, 0);
  // Without an owner there is nothing to run on.
  TIETransitionEffects alone;
  alone.SetTransition(T::iettCrossDissolve);
  alone.SetSizes(40, 10);
  alone.Run(true);
  EXPECT_FALSE(alone.Running());
}

// The stop shrank the source to 1 by 1, so without a new capture Run refuses just as it does for a
// one-pixel picture.
TEST(TransitionEngineTest, RunAfterStopWithoutCaptureDoesNothing) {
  EngineRig rig;
  rig.Capture();
  rig.engine.Run(true);
  rig.engine.Stop();
  rig.owner.log.clear();
  rig.engine.Run(true);  // the source was shrunk to 1 x 1
  EXPECT_FALSE(rig.engine.Running());
  EXPECT_TRUE(rig.owner.log.empty());
}

// Stopping mid-run skips the target frame but still unlocks, updates and reports; a second Stop on
// the idle engine adds nothing.
TEST(TransitionEngineTest, StopDuringARunUnlocksRepaintsAndReportsWithoutTheFinalFrame) {
  EngineRig rig;
  rig.Capture();
  rig.engine.Run(true);
  rig.Tick(20);
  rig.engine.Stop();
  EXPECT_EQ(rig.owner.log,
            (std::vector<std::string>{"lock", "step 0", "paint 0", "unlock", "update", "stop"}));
  rig.engine.Stop();  // idle: nothing more
  EXPECT_EQ(rig.owner.log.size(), 6u);
}

// Stop ends a running run even when the type has since been set to none.
TEST(TransitionEngineTest, StopEndsARunWhoseTypeWasClearedMeanwhile) {
  EngineRig rig;
  rig.Capture();
  rig.engine.Run(true);
  rig.engine.SetTransition(T::iettNone);
  rig.engine.Stop();
  EXPECT_FALSE(rig.engine.Running());
  EXPECT_EQ(rig.owner.locks, 0);
  EXPECT_EQ(rig.owner.log.back(), "stop");
}

// Capturing stops the running run first, with its unlock, update and stop. The source is then full
// size again, and the new run holds exactly one lock.
TEST(TransitionEngineTest, NewCaptureDuringARunStopsItFirst) {
  EngineRig rig;
  rig.Capture();
  rig.engine.Run(true);
  rig.Tick(20);
  rig.Tick(20);
  rig.owner.log.clear();
  rig.Capture();  // what PrepareTransition does
  EXPECT_EQ(rig.owner.log, (std::vector<std::string>{"unlock", "update", "stop"}));
  EXPECT_EQ(rig.engine.SourceShot().width(), 40);
  rig.engine.Run(true);
  ASSERT_TRUE(rig.engine.Running());
  rig.Tick(20);
  EXPECT_EQ(rig.owner.log.back(), "paint 0");
  EXPECT_EQ(rig.owner.locks, 1);
}

// Restarting releases the old lock before taking a new one and resets the step to 0.
TEST(TransitionEngineTest, RunDuringARunRestartsWithBalancedLocks) {
  EngineRig rig;
  rig.Capture();
  rig.engine.Run(true);
  rig.Tick(20);
  rig.Tick(20);
  rig.engine.Run(true);
  EXPECT_EQ(rig.owner.locks, 1);
  EXPECT_EQ(rig.engine.Step(), 0);
  rig.Tick(20);
  EXPECT_EQ(rig.owner.log.back(), "paint 0");
}

// Shrinking the source makes the second Run refuse, and that refusal still ends the first run:
// timer off, lock released.
TEST(TransitionEngineTest, RefusedRestartStopsTheTicksOfTheOldRun) {
  EngineRig rig;
  rig.Capture();
  rig.engine.Run(true);
  rig.engine.SourceImage().SetSize(1, 1);  // as if the capture were lost
  rig.engine.Run(true);
  EXPECT_FALSE(rig.engine.Running());
  EXPECT_FALSE(rig.engine.TimerEnabled());
  EXPECT_EQ(rig.owner.locks, 0);
}

// The exception stays inside the engine: it reports step -1, unlocks, updates and stops, and Tick
// returns normally.
TEST(TransitionEngineTest, ExceptionInsideAnEffectEndsTheRunQuietly) {
  EngineRig rig(T(251));  // outside the enumeration
  rig.Capture();
  rig.engine.Run(true);
  rig.Tick(20);  // step 0 shows the source: nothing is dispatched yet
  EXPECT_TRUE(rig.engine.Running());
  rig.Tick(20);  // step 20 meets "Unknown Transition!"
  EXPECT_EQ(rig.owner.log, (std::vector<std::string>{"lock", "step 0", "paint 0", "step 20", "step -1",
                                                     "unlock", "update", "stop"}));
  EXPECT_FALSE(rig.engine.Running());
}

// A throwing paint handler ends the run the same way, with step -1 reported and no paint logged.
TEST(TransitionEngineTest, ExceptionFromThePaintHandlerEndsTheRun) {
  EngineRig rig;
  rig.Capture();
  rig.engine.OnTransitionPaint = [](QObject*, const Bitmap&, TIETransitionEffects&, int) {
    throw std::runtime_error("handler");
  };
  rig.engine.Run(true);
  rig.Tick(20);
  EXPECT_EQ(rig.owner.log,
            (std::vector<std::string>{"lock", "step 0", "step -1", "unlock", "update", "stop"}));
}

// A throw from the step handler leaves Tick and the run keeps going without having advanced, so
// the next tick reports step 0 again and then paints it.
TEST(TransitionEngineTest, ExceptionFromTheStepHandlerEndsOnlyThatTick) {
  EngineRig rig;
  rig.Capture();
  bool fail = true;
  rig.engine.OnTransitionStep = [&](QObject*, int step) {
    rig.owner.log.push_back("step " + std::to_string(step));
    if (fail) throw std::runtime_error("handler");
  };
  rig.engine.Run(true);
  EXPECT_THROW(rig.Tick(20), std::runtime_error);
  EXPECT_TRUE(rig.engine.Running());
  fail = false;
  rig.Tick(20);
  EXPECT_EQ(rig.owner.log, (std::vector<std::string>{"lock", "step 0", "step 0", "paint 0"}));
}

// The failure report throws out of Tick, yet the run is already stopped and its lock released.
TEST(TransitionEngineTest, FailingReportOfAFailedTickStillStopsTheRun) {
  EngineRig rig(T(251));
  rig.Capture();
  rig.engine.OnTransitionStep = [](QObject*, int step) {
    if (step < 0) throw std::runtime_error("report");
  };
  rig.engine.Run(true);
  rig.Tick(20);
  EXPECT_THROW(rig.Tick(20), std::runtime_error);
  EXPECT_FALSE(rig.engine.Running());
  EXPECT_EQ(rig.owner.locks, 0);
}

// The stop handler starts a new run from inside the ending tick, and that tick returns at once:
// the new run stays at step 0 with a single lock, and its first tick paints step 0.
TEST(TransitionEngineTest, TickReturnsRightAfterTheStopThatStartsANewRun) {
  EngineRig rig;
  rig.engine.SetDuration(100);
  rig.Capture();
  int stops = 0;
  rig.engine.OnTransitionStop = [&](QObject*) {
    if (++stops == 1) {  // the next slide starts from the stop handler
      rig.Capture();
      rig.engine.Run(true);
    }
  };
  rig.engine.Run(true);
  rig.Tick(20);
  rig.Tick(200);  // ends the first run
  ASSERT_EQ(stops, 1);
  EXPECT_TRUE(rig.engine.Running());
  EXPECT_EQ(rig.engine.Step(), 0);
  rig.owner.log.clear();
  rig.Tick(20);
  EXPECT_EQ(rig.owner.log, (std::vector<std::string>{"step 0", "paint 0"}));
  EXPECT_EQ(rig.owner.locks, 1);
}

// Stopping inside the step handler ends the tick before any frame is drawn, so no paint is logged.
TEST(TransitionEngineTest, StepHandlerThatStopsTheRunEndsTheTick) {
  EngineRig rig;
  rig.Capture();
  rig.engine.OnTransitionStep = [&](QObject*, int) { rig.engine.Stop(); };
  rig.engine.Run(true);
  rig.Tick(20);
  EXPECT_FALSE(rig.engine.Running());
  EXPECT_EQ(rig.owner.log, (std::vector<std::string>{"lock", "unlock", "update", "stop"}));
}

// The handler's new run must not take the 500 ms of the outer tick: it stays at step 0 and paints
// step 0 on its next tick.
TEST(TransitionEngineTest, PaintHandlerThatStartsANewRunLeavesItAlone) {
  EngineRig rig;
  rig.Capture();
  bool restarted = false;
  rig.engine.OnTransitionPaint = [&](QObject*, const Bitmap&, TIETransitionEffects&, int step) {
    rig.owner.log.push_back("paint " + std::to_string(step));
    if (restarted) return;
    restarted = true;
    rig.Capture();  // stops this run
    rig.engine.Run(true);
  };
  rig.engine.Run(true);
  rig.Tick(500);  // draws step 0; the handler's new run must still start at step 0
  EXPECT_TRUE(rig.engine.Running());
  EXPECT_EQ(rig.engine.Step(), 0);
  rig.Tick(20);
  EXPECT_EQ(rig.owner.log.back(), "paint 0");
  EXPECT_EQ(rig.owner.locks, 1);
}

// A null picture is refused with an exception; a real one is stored and returned as the same
// pointer.
TEST(TransitionEngineTest, FullImageMustBeAPicture) {
  TIETransitionEffects engine;
  try {
    engine.SetFullImage(nullptr);
    FAIL();
  } catch (const EIEException& e) {
    EXPECT_EQ(e.message(), QStringLiteral("Unexpected Error (#11028)"));
  }
  const QImage picture(4, 4, QImage::Format_RGB32);
  engine.SetFullImage(&picture);
  EXPECT_EQ(engine.FullImage(), &picture);
}

// Percent becomes a step of percent * 1024 / 100, kept within 0 to 1024: 25.1 gives 257.02, so
// 257, and 150 gives 1024. The source is white and the target black, so a pixel's level is 255 *
// (1024 - step) >> 10.
TEST(SingleFrameTest, CreateBitmapTakesPercentOfProgress) {
  struct Case {
    float percent;
    int step;
  };
  const Case cases[] = {{50, 512}, {150, 1024}, {-5, 0}, {0, 0}, {100, 1024}, {25.1f, 257}};
  for (const Case& c : cases) {
    TIETransitionEffects engine;
    engine.SetTransition(T::iettCrossDissolve);
    engine.PrepareBitmap(Plain(3, 2, 0xFFFFFF).ToQImage(), Plain(3, 2, 0).ToQImage());
    Bitmap dest;
    engine.CreateBitmap(c.percent, dest);
    EXPECT_EQ(engine.Step(), c.step) << c.percent;
    ASSERT_EQ(dest.width(), 3);
    ASSERT_EQ(dest.height(), 2);
    const uint32_t v = uint32_t(255 * (1024 - c.step)) >> 10;
    EXPECT_EQ(dest.Pixel(2, 1), Bitmap::kOpaque | v << 16 | v << 8 | v) << c.percent;
  }
}

// The engine takes its size from the original and scales the target to it; both pictures are read
// back as opaque 32-bit pixels, so the RGB888 colour (10, 20, 30) becomes 0xFF0A141E and grey 200
// becomes 0xFFC8C8C8. At 100 percent the frame is the target.
TEST(SingleFrameTest, PrepareBitmapBringsTheTargetToTheOriginalsSize) {
  TIETransitionEffects engine;
  engine.SetTransition(T::iettCrossDissolve);
  QImage original(8, 6, QImage::Format_RGB888);
  original.fill(QColor(10, 20, 30));
  QImage target(3, 3, QImage::Format_Grayscale8);
  target.fill(200);
  engine.PrepareBitmap(original, target);
  EXPECT_EQ(engine.Width(), 8);
  EXPECT_EQ(engine.Height(), 6);
  EXPECT_EQ(engine.TargetShot().width(), 8);
  EXPECT_EQ(engine.TargetShot().height(), 6);
  EXPECT_EQ(engine.SourceShot().Pixel(7, 5), 0xFF0A141Eu);
  EXPECT_EQ(engine.TargetShot().Pixel(7, 5), 0xFFC8C8C8u);
  EXPECT_FALSE(engine.Running());
  Bitmap dest;
  engine.CreateBitmap(100, dest);
  EXPECT_EQ(dest.Pixel(4, 3), 0xFFC8C8C8u);
}

// On an idle engine, preparing frames stops nothing, so no stop is reported and no lock is taken.
TEST(SingleFrameTest, PrepareBitmapOnAnIdleEngineReportsNoStop) {
  RecordingOwner owner;
  ManualTickClock clock;
  TIETransitionEffects engine(&owner, clock);
  engine.SetTransition(T::iettCrossDissolve);
  bool stopped = false;
  engine.OnTransitionStop = [&](QObject*) { stopped = true; };
  engine.PrepareBitmap(Plain(4, 4, 0).ToQImage(), Plain(4, 4, 0).ToQImage());
  EXPECT_FALSE(stopped);
  EXPECT_TRUE(owner.log.empty());
}

}  // namespace
}  // namespace lumivane::transitions
