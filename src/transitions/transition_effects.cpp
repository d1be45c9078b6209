// The engine's life: sizes, runs, ticks, stops, single frames, the timing
// curves and the dispatch of a frame to its effect routine.
#include "transitions/transition_effects.h"

#include <QDebug>
#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/raster/arith.h"
#include "platform/raster/ie_exception.h"

namespace lumivane::transitions {

using platform::raster::EIEException;
using platform::raster::RoundInt;
using platform::raster::StretchMode;
using platform::raster::Trunc;

namespace {

// Steps run from 0 to 1024, and 1024 means finished. The final paint of a run reports this value.
constexpr int kMaxStep = 1024;

// Both ends are included.
bool InRange(int t, int from, int to) { return t >= from && t <= to; }

// With the alternative style, the transitions numbered 1 to 3 and 161 to 164 take the exponential
// curve, and 39 to 44, 57 to 60 and 69 to 73 the logarithmic one, whatever Timing says. All other
// transitions, and every transition without the alternative style, follow params.Timing.
TIETransitionTiming CurveFor(TIETransitionType transition, const TIETransitionParams& params) {
  if (params.AlternativeStyle) {
    const int t = int(transition);
    if (InRange(t, 1, 3) || InRange(t, 161, 164)) return TIETransitionTiming::iettExponential;
    if (InRange(t, 39, 44) || InRange(t, 57, 60) || InRange(t, 69, 73))
      return TIETransitionTiming::iettLogarithmic;
  }
  return params.Timing;
}

// A curve's value as a step: NaN and anything below 0 give 0, anything from
// 1024 on (infinity included) gives 1024, so no conversion sees a bad value.
int ClampStep(long double v) {
  // `!(v > 0)` holds for NaN as well as for zero and negative values.
  if (!(v > 0)) return 0;
  if (v >= kMaxStep) return kMaxStep;
  // Trunc drops the fraction: 511.9 gives step 511.
  return int(Trunc(v));
}

}  // namespace

// Each timeout goes through OnTimer, which guards TimerEvent against exceptions. The precise timer
// type asks Qt to keep the kFrameInterval spacing tight.
TIETransitionEffects::TIETransitionEffects(TransitionOwner* Owner, const platform::TickClock& clock)
    : fOwner(Owner), fClock(clock) {
  fTimer.setTimerType(Qt::PreciseTimer);
  fTimer.setInterval(kFrameInterval);
  connect(&fTimer, &QTimer::timeout, this, &TIETransitionEffects::OnTimer);
}

// Destruction neither stops a run nor touches the view: the view destroys
// its driver (and engine) only when it goes itself, so there is no view
// left to hand back to.
TIETransitionEffects::~TIETransitionEffects() = default;

void TIETransitionEffects::SetFullImage(const QImage* Value) {
  // A null image throws and leaves the stored pointer as it was. Only the pointer is kept, so the
  // image must outlive its use.
  if (!Value) throw EIEException(QStringLiteral("Unexpected Error (#%1)").arg(11028));
  fFullImage = Value;
}

void TIETransitionEffects::ResizeBitmaps(int w, int h) {
  // The owner may be showing the frame's memory itself.
  if (fOwner) fOwner->ReleaseFrame();
  // All three bitmaps must share the frame's size, which BitmapsReady checks.
  fCurrentView.SetSize(w, h);
  fSourceImage.SetSize(w, h);
  fTargetImage.SetSize(w, h);
}

void TIETransitionEffects::SetSizes(int Width, int Height) {
  // A run in progress ends, with its unlock and stop events, before its bitmaps are resized under
  // it.
  Stop();
  // Negative sizes become 0, which BitmapsReady then refuses.
  fWidth = std::max(Width, 0);
  fHeight = std::max(Height, 0);
  ResizeBitmaps(fWidth, fHeight);
}

bool TIETransitionEffects::BitmapsReady() const {
  // Stop shrinks the bitmaps to 1x1 but keeps fWidth and fHeight. This check therefore fails after
  // a Stop until SetSizes or PrepareBitmap resizes them, unless the frame itself is 1x1.
  if (fWidth < 1 || fHeight < 1) return false;
  for (const Bitmap* b : {&fSourceImage, &fTargetImage, &fCurrentView})
    if (b->width() != fWidth || b->height() != fHeight) return false;
  return true;
}

void TIETransitionEffects::Run(bool UpdateOnStop) {
  // A run of iettNone is refused before any state changes, so a run already going carries on.
  if (fTransition == TIETransitionType::iettNone) return;
  // Starting again while running skips Stop, so the previous run's paint lock is released here.
  // That keeps the LockPaint below paired with a single unlock.
  if (fRunning && fOwner) fOwner->NPUnlockPaint();
  fUpdateOnStop = UpdateOnStop;
  fRunning = true;
  // A new id makes a tick of the previous run that is still unwinding see a different run
  // (same_run in TimerEvent) and leave the engine alone.
  ++fRunId;
  Rewind();
  // A run needs an owner, at least two pixels along one side, and bitmaps that match the frame
  // size.
  if (!fOwner || (fWidth < 2 && fHeight < 2) || !BitmapsReady()) {
    // A run that was going when this one was refused must not tick on.
    fTimer.stop();
    fRunning = false;
    return;
  }
  fOwner->LockPaint();
  // Until the first tick draws step 0 the screen keeps the old picture, so
  // the newly loaded one does not flash in between.
  fOwner->PaintFrame(fSourceImage);
  // Elapsed time is measured from here, in the clock's ticks, and compared against fDuration.
  fStartTick = fClock.Ticks();
  fTimer.start();
}

void TIETransitionEffects::Stop() {
  // On an idle engine Stop does nothing and reports nothing.
  if (!fRunning) return;
  fTimer.stop();
  // fRunning is cleared before any handler runs. A handler that calls Stop again returns at once,
  // and one that calls Run starts a fresh run.
  fRunning = false;
  // The bitmaps give their memory back between transitions.
  ResizeBitmaps(1, 1);
  if (!fOwner) return;
  fOwner->NPUnlockPaint();
  if (fUpdateOnStop) fOwner->Update();
  // The stop handler comes last, because it may start another run or close the window.
  if (OnTransitionStop) OnTransitionStop(fOwner->Sender());
}

void TIETransitionEffects::OnTimer() {
  // An exception from the step handler ends only this tick, as the engine
  // promises; it must not unwind through Qt's event loop.
  try {
    TimerEvent();
  } catch (const std::exception& e) {
    qWarning("Transition step handler failed: %s", e.what());
  } catch (...) {
    qWarning("Transition step handler failed");
  }
}

void TIETransitionEffects::TimerEvent() {
  // A timeout still queued after Stop does nothing.
  if (!fRunning) return;
  // A handler may stop this run, or stop it and start another: the tick
  // then leaves the engine alone.
  const uint32_t run = fRunId;
  const auto same_run = [this, run] { return fRunning && fRunId == run; };
  QObject* sender = fOwner ? fOwner->Sender() : nullptr;
  // The step handler sees the step about to be drawn. After Rewind the first tick draws step 0.
  if (OnTransitionStep) OnTransitionStep(sender, fStep);
  // If the step handler stopped or restarted the run, nothing is drawn.
  if (!same_run()) return;
  try {
    DrawFrame();
    if (fOwner) fOwner->PaintFrame(fCurrentView);
    if (OnTransitionPaint) OnTransitionPaint(sender, fCurrentView, *this, fStep);
    if (!same_run()) return;
    // E is measured from the run's start, not from the previous tick, so a slow frame makes the
    // next step jump ahead instead of stretching the transition.
    const uint32_t E = fClock.Ticks() - fStartTick;
    // A negative duration counts as 0, so the first tick draws step 0 and then ends the run. With
    // fUpdateOnStop, the target picture is painted last and reported as step 1024.
    if (E >= uint32_t(std::max(fDuration, 0))) {
      if (fUpdateOnStop) {
        if (fOwner) fOwner->PaintFrame(fTargetImage);
        if (OnTransitionPaint) OnTransitionPaint(sender, fTargetImage, *this, kMaxStep);
      }
      // The stop handler may start a new run or close the window: nothing
      // of this one may be touched afterwards.
      Stop();
      return;
    }
    // This step is drawn on the next tick. A curve never has to reach 1024 by itself, because the
    // run ends once E reaches the duration.
    fStep = StepForElapsed(E, fDuration, fTransition, fParams);
    fFirstStep = false;
  } catch (...) {
    // The run ends even when the handler fails on the report.
    std::exception_ptr failure;
    try {
      if (OnTransitionStep) OnTransitionStep(sender, -1);
    } catch (...) {
      failure = std::current_exception();
    }
    // The run stops only if it is still this one, since the -1 handler may have started another.
    if (same_run()) Stop();
    if (failure) std::rethrow_exception(failure);
  }
}

int TIETransitionEffects::StepForElapsed(uint32_t E, int D, TIETransitionType transition,
                                         const TIETransitionParams& params) {
  // A duration below 1 counts as finished, which also avoids dividing by zero.
  if (D < 1) return kMaxStep;
  const long double t = (long double)E / (long double)D;
  switch (CurveFor(transition, params)) {
    case TIETransitionTiming::iettExponential:
      // At t = 0 this gives exp(-2.718)/10*1024, about 6.8, so step 6. At t = 1 it gives
      // exp(2.282)/10*1024, about 1003, so the last curve step falls just short of 1024.
      return ClampStep(std::exp(t * 5 - 2.718L) / 10 * kMaxStep);
    case TIETransitionTiming::iettLogarithmic:
      // log(0) would be minus infinity. ClampStep would map it to 0 anyway, but the early return
      // avoids the call.
      if (E == 0) return 0;
      // At t = 0.1, log(1) = 0 and the step is 2.718/5*1024, about 556. At t = 1 the value is
      // about 1028, which clamps to 1024. Very small t gives a negative value, which clamps to 0.
      return ClampStep((std::log(t * 10) + 2.718L) / 5 * kMaxStep);
    case TIETransitionTiming::iettLinear:
    default:
      // Half the duration gives 0.5*1024 = 512.
      return ClampStep(t * kMaxStep);
  }
}

void TIETransitionEffects::PrepareBitmap(const QImage& OriginalBitmap, const QImage& TargetBitmap) {
  // For iettNone nothing is prepared, and a run already going is left running.
  if (fTransition == TIETransitionType::iettNone) return;
  // A run going now ends with its events; an idle engine has no lock to
  // release and no stop to report.
  SetSizes(OriginalBitmap.width(), OriginalBitmap.height());
  // Rewind sets fFirstStep, so the first frame drawn from these pictures starts from the old
  // picture and re-prepares any once-per-run state.
  Rewind();
  fSourceImage.Assign(OriginalBitmap);
  // The effects read both pictures at the frame's size.
  const QSize size(fWidth, fHeight);
  // A null target, or an empty frame, leaves the target as a bitmap of the frame's size only. A
  // target of another size is stretched to the frame, ignoring aspect, with smooth filtering.
  if (TargetBitmap.isNull() || size.isEmpty())
    fTargetImage.SetSize(fWidth, fHeight);
  else if (TargetBitmap.size() == size)
    fTargetImage.Assign(TargetBitmap);
  else
    fTargetImage.Assign(TargetBitmap.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  // Frames start as a copy of the old picture, which effects that draw only the changing part rely
  // on.
  fCurrentView = fSourceImage;
}

const Bitmap& TIETransitionEffects::DrawStep(int step) {
  // Out-of-range steps are clamped, so -5 draws step 0 and 2000 draws step 1024.
  fStep = std::clamp(step, 0, kMaxStep);
  if (BitmapsReady()) DrawFrame();
  // The flag is cleared even when nothing was drawn. Later DrawStep calls then build on the
  // current frame rather than restarting from the old picture.
  fFirstStep = false;
  return fCurrentView;
}

void TIETransitionEffects::Rewind() {
  fStep = 0;
  fFirstStep = true;
  fAccum1 = 0;
}

void TIETransitionEffects::CreateBitmap(float TransitionProgress, Bitmap& DestBitmap) {
  DestBitmap.SetSize(fWidth, fHeight);
  // The progress is a percentage: 50.0 gives step 512, 100 gives 1024, and anything outside 0 to
  // 100 is clamped.
  const long double step = 1024.0L * (long double)TransitionProgress / 100;
  fStep = std::clamp(RoundInt(step), 0, kMaxStep);
  Canvas dest(DestBitmap);
  // Without ready bitmaps, DestBitmap is only resized.
  if (BitmapsReady()) MakeTransition(dest, true);
  fFirstStep = false;
}

void TIETransitionEffects::MakeTransition(Canvas& canvas, bool /*IsBitmapTarget*/) {
  // Rows are always addressed through the bitmaps themselves, so the frame
  // needs no copying back before it reaches a bitmap target.
  DrawFrame();
  canvas.BitBlt(0, 0, fWidth, fHeight, fCurrentView, 0, 0);
}

void TIETransitionEffects::DrawFrame() {
  // Group 0 draws nothing. Group 2 first gets the reset and the range check below; every other
  // group goes straight to dispatch.
  const int group = EffectGroup(fTransition);
  if (group == 0) return;
  if (group == 2) {
    // Step 0, or the first frame of a run, starts again from the old picture and marks
    // once-per-run state as unprepared, so RunSeed takes a new seed.
    if (fStep == 0 || fFirstStep) {
      fCurrentView = fSourceImage;
      fState.EffectStateReady = false;
    }
    // Step 0 shows the old picture only.
    if (fStep < 1) return;
    fCanvas.SetStretchBltMode(StretchMode::kHalftone);
    // A transition numbered beyond iettPanZoom throws. During a run, TimerEvent catches this and
    // ends the run.
    if (int(fTransition) > int(TIETransitionType::iettPanZoom))
      throw EIEException(QStringLiteral("Unknown Transition!"));
    // Pan and zoom is no effect of this program's catalogue: its frames keep
    // the old picture until the end copies the new one.
    if (fTransition == TIETransitionType::iettPanZoom) return;
  }
  DispatchEffect(ResolveEffectCall(fTransition, fStep, fParams, fBackground));
}

void TIETransitionEffects::DispatchEffect(const EffectCall& call) {
  const auto arg = [&call](size_t i) { return call.args.at(i).i; };
  const auto single = [&call](size_t i) { return call.args.at(i).f; };
  const int P = fStep;
  // Each case passes the effect's stored arguments in the order its routine declares them. The
  // integer flags become bools by comparing with zero.
  switch (call.routine) {
    case EffectRoutine::CrossDissolve:
      return CrossDissolve(P);
    case EffectRoutine::FadeOut:
      return FadeOut(P, arg(0));
    case EffectRoutine::FadeIn:
      return FadeIn(P, arg(0));
    case EffectRoutine::FadeOutIn:
      return FadeOutIn(P);
    case EffectRoutine::LeftRight:
      return LeftRight(P);
    case EffectRoutine::ZigzagLeftRightEx:
      return ZigzagLeftRightEx(P, arg(0) != 0, arg(1) != 0);
    case EffectRoutine::RightLeft:
      return RightLeft(P);
    case EffectRoutine::UpDown:
      return UpDown(P);
    case EffectRoutine::ZigzagUpDownEx:
      return ZigzagUpDownEx(P, arg(0) != 0, arg(1) != 0);
    case EffectRoutine::DownUp:
      return DownUp(P);
    case EffectRoutine::SlideEx:
      return SlideEx(P, arg(0));
    case EffectRoutine::MoveLeftRight1:
      return MoveLeftRight1(P);
    case EffectRoutine::MoveLeftRight2:
      return MoveLeftRight2(P);
    case EffectRoutine::MoveRightLeft1:
      return MoveRightLeft1(P);
    case EffectRoutine::MoveRightLeft2:
      return MoveRightLeft2(P);
    case EffectRoutine::MoveUpDown1:
      return MoveUpDown1(P);
    case EffectRoutine::MoveUpDown2:
      return MoveUpDown2(P);
    case EffectRoutine::MoveDownUp1:
      return MoveDownUp1(P);
    case EffectRoutine::MoveDownUp2:
      return MoveDownUp2(P);
    case EffectRoutine::RandomPoints:
      return RandomPoints(P);
    case EffectRoutine::RandomBoxes:
      return RandomBoxes(P);
    case EffectRoutine::Center1:
      return Center1(P);
    case EffectRoutine::Center2:
      return Center2(P);
    case EffectRoutine::CenterZoom1:
      return CenterZoom1(P);
    case EffectRoutine::CenterZoom2:
      return CenterZoom2(P);
    case EffectRoutine::ExpandOutEx:
      return ExpandOutEx(P, arg(0));
    case EffectRoutine::ExpandInEx:
      return ExpandInEx(P, arg(0));
    case EffectRoutine::ExpandOutFromHorizon:
      return ExpandOutFromHorizon(P);
    case EffectRoutine::ExpandOutFromVerticalCenter:
      return ExpandOutFromVerticalCenter(P);
    case EffectRoutine::WipeFromEx:
      return WipeFromEx(P, arg(0));
    case EffectRoutine::WipeInFromTopAndBottom:
      return WipeInFromTopAndBottom(P);
    case EffectRoutine::WipeFromHorizon:
      return WipeFromHorizon(P);
    case EffectRoutine::WipeInFromSides:
      return WipeInFromSides(P);
    case EffectRoutine::WipeOutFromVerticalCenter:
      return WipeOutFromVerticalCenter(P);
    case EffectRoutine::BuildUpEx:
      return BuildUpEx(P, arg(0));
    case EffectRoutine::UnrollFromLeft:
      return UnrollFromLeft(P);
    case EffectRoutine::UnrollFromRight:
      return UnrollFromRight(P);
    case EffectRoutine::UnrollFromTop:
      return UnrollFromTop(P);
    case EffectRoutine::UnrollFromBottom:
      return UnrollFromBottom(P);
    case EffectRoutine::SlideInEx:
      return SlideInEx(P, arg(0));
    case EffectRoutine::ShrinkToEx:
      return ShrinkToEx(P, arg(0));
    case EffectRoutine::QuartersWipeInToCenter:
      return QuartersWipeInToCenter(P);
    case EffectRoutine::QuartersExpandToCenter:
      return QuartersExpandToCenter(P);
    case EffectRoutine::QuartersSlideInToCenter:
      return QuartersSlideInToCenter(P);
    case EffectRoutine::BarsEx:
      return BarsEx(P, arg(0), arg(1));
    case EffectRoutine::ShredEx:
      return ShredEx(P, arg(0), arg(1));
    case EffectRoutine::ExpandingRectangles:
      return ExpandingRectangles(P);
    case EffectRoutine::ExpandingTriangles:
      return ExpandingTriangles(P);
    case EffectRoutine::ExpandShapeEx:
      return ExpandShapeEx(P, arg(0), arg(1), arg(2), arg(3), single(4), single(5), arg(6), arg(7));
    case EffectRoutine::ExpandingDiamonds:
      return ExpandingDiamonds(P);
    case EffectRoutine::CrisscrossWipeFromBottomLeftTopRight:
      return CrisscrossWipeFromBottomLeftTopRight(P);
    case EffectRoutine::WipeDiagonalEx:
      return WipeDiagonalEx(P, arg(0));
    case EffectRoutine::DiagonalSweepEx:
      return DiagonalSweepEx(P, arg(0) != 0);
    case EffectRoutine::HalfClockSweepEx:
      return HalfClockSweepEx(P, arg(0) != 0);
    case EffectRoutine::StarburstFromCenterEx:
      return StarburstFromCenterEx(P, arg(0) != 0);
    case EffectRoutine::RotationalRectangleEx:
      return RotationalRectangleEx(P, arg(0) != 0);
    case EffectRoutine::RotationalStarEx:
      return RotationalStarEx(P, arg(0) != 0);
    case EffectRoutine::SpeckledWipeEx:
      return SpeckledWipeEx(P, arg(0), arg(1));
    case EffectRoutine::PushAndSlideOutEx:
      return PushAndSlideOutEx(P, arg(0));
    case EffectRoutine::PushAndSqueezeEx:
      return PushAndSqueezeEx(P, arg(0));
    case EffectRoutine::HorizontalBlinds:
      return HorizontalBlinds(P);
    case EffectRoutine::VerticalBlinds:
      return VerticalBlinds(P);
    case EffectRoutine::UnevenBlindsFromLeft:
      return UnevenBlindsFromLeft(P);
    case EffectRoutine::UnevenBlindsFromRight:
      return UnevenBlindsFromRight(P);
    case EffectRoutine::UnevenBlindsFromTop:
      return UnevenBlindsFromTop(P);
    case EffectRoutine::UnevenBlindsFromBottom:
      return UnevenBlindsFromBottom(P);
    case EffectRoutine::WideBarsEx:
      return WideBarsEx(P, arg(0));
    case EffectRoutine::SpirallingRectangleEx:
      return SpirallingRectangleEx(P, arg(0) != 0);
    case EffectRoutine::ArrowWipeEx:
      return ArrowWipeEx(P, arg(0));
    case EffectRoutine::BowTieWipeEx:
      return BowTieWipeEx(P, arg(0));
    case EffectRoutine::DiagonalCrossFromCenter:
      return DiagonalCrossFromCenter(P);
    case EffectRoutine::DiagonalCrossToCenter:
      return DiagonalCrossToCenter(P);
    case EffectRoutine::DiamondCenterWipeEx:
      return DiamondCenterWipeEx(P, arg(0) != 0);
    case EffectRoutine::CurvedWipeEx:
      return CurvedWipeEx(P, arg(0));
    case EffectRoutine::ShapeWipeEx:
      return ShapeWipeEx(P, arg(0) != 0, arg(1), arg(2), single(3), single(4), arg(5), arg(6), arg(7) != 0);
    case EffectRoutine::ShapeWipeInAndOutEx:
      return ShapeWipeInAndOutEx(P, arg(0), arg(1), single(2), single(3), arg(4), arg(5), arg(6) != 0);
    case EffectRoutine::RotationalTriangularWipe:
      return RotationalTriangularWipe(P);
    case EffectRoutine::PageFlipEx:
      return PageFlipEx(P, arg(0) != 0);
    case EffectRoutine::PageFlipEffect3DEx:
      return PageFlipEffect3DEx(P, arg(0) != 0);
    case EffectRoutine::CubeRotateFromLeft:
      return CubeRotateFromLeft(P);
    case EffectRoutine::CubeRotateFromRight:
      return CubeRotateFromRight(P);
    case EffectRoutine::CubeRotateFromTop:
      return CubeRotateFromTop(P);
    case EffectRoutine::CubeRotateFromBottom:
      return CubeRotateFromBottom(P);
    case EffectRoutine::SoftWipeFromLeft:
      return SoftWipeFromLeft(P);
    case EffectRoutine::SoftWipeFromRight:
      return SoftWipeFromRight(P);
    case EffectRoutine::SoftWipeFromTop:
      return SoftWipeFromTop(P);
    case EffectRoutine::SoftWipeFromBottom:
      return SoftWipeFromBottom(P);
    case EffectRoutine::FullClockSweepEx:
      return FullClockSweepEx(P, arg(0) != 0);
    case EffectRoutine::FullExpandingClockSweepEx:
      return FullExpandingClockSweepEx(P, arg(0) != 0);
    case EffectRoutine::WordHalfClockSweepEx:
      return WordHalfClockSweepEx(P, arg(0) != 0);
    case EffectRoutine::WordFullClockSweepEx:
      return WordFullClockSweepEx(P, arg(0) != 0);
    case EffectRoutine::WordFullExpandingClockSweepEx:
      return WordFullExpandingClockSweepEx(P, arg(0) != 0);
    case EffectRoutine::RandomBigBoxes:
      return RandomBigBoxes(P);
    case EffectRoutine::RandomBoxesWithWord:
      return RandomBoxesWithWord(P);
    case EffectRoutine::RandomShapesEx:
      return RandomShapesEx(P, arg(0), arg(1), arg(2), single(3), single(4), arg(5), arg(6));
    case EffectRoutine::CubeRotateFromLeft3D:
      return CubeRotateFromLeft3D(P);
    case EffectRoutine::CubeRotateFromRight3D:
      return CubeRotateFromRight3D(P);
    case EffectRoutine::CubeRotateFromTop3D:
      return CubeRotateFromTop3D(P);
    case EffectRoutine::CubeRotateFromBottom3D:
      return CubeRotateFromBottom3D(P);
    case EffectRoutine::AngledTwistEx:
      return AngledTwistEx(P, arg(0) != 0);
    case EffectRoutine::MultipleAngledTwistEx:
      return MultipleAngledTwistEx(P, arg(0) != 0);
    case EffectRoutine::PacmanEx:
      return PacmanEx(P, arg(0), arg(1) != 0, arg(2) != 0);
    case EffectRoutine::RandomPuzzlePieces:
      return RandomPuzzlePieces(P);
    default:
      // A routine not listed here shows the target at once.
      return CutToTarget();
  }
}

void TIETransitionEffects::CutToTarget() { DrawTarget(); }

std::optional<Region> TIETransitionEffects::CreateRegionFromLetter(const Rect& Rect, int Step, int FirstStep,
                                                                   int LastStep, bool WholeWord,
                                                                   bool CellHeight) {
  // This forwards to the free function with this engine's parameters and its own fLetterCache, so
  // every call from one engine uses the same cache.
  return transitions::CreateRegionFromLetter(fParams, Rect, Step, FirstStep, LastStep, WholeWord, CellHeight,
                                             &fLetterCache);
}

}  // namespace lumivane::transitions
