#pragma once

#include <QImage>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>

#include "platform/core/tick_clock.h"
#include "platform/raster/bitmap.h"
#include "platform/raster/canvas.h"
#include "transitions/effect_catalogue.h"
#include "transitions/letter_region.h"
#include "transitions/toolkit.h"
#include "transitions/transition_params.h"
#include "transitions/transition_type.h"

namespace lumivane::transitions {

class TIETransitionEffects;

// What the engine needs of the view that owns it. The view's transition
// driver implements it; tests use a recording fake.
class TransitionOwner {
 public:
  virtual ~TransitionOwner() = default;
  // The Sender every event handler receives.
  virtual QObject* Sender() = 0;
  // Keeps the view from painting its own picture over the frames; nests.
  virtual void LockPaint() = 0;
  // Releases one lock without repainting: whatever frame was shown last stays.
  virtual void NPUnlockPaint() = 0;
  // Repaints the view's own picture, dropping any frame.
  virtual void Update() = 0;
  // Shows `frame` at the view's origin. The owner may show the bitmap's
  // memory as it is, without a copy, until ReleaseFrame.
  virtual void PaintFrame(const Bitmap& frame) = 0;
  // The bitmap last given to PaintFrame is about to change size or go away:
  // an owner that shows its memory keeps a copy of it on screen instead.
  virtual void ReleaseFrame() = 0;
};

using TNotifyEvent = std::function<void(QObject* Sender)>;
using TIETransitionStepEvent = std::function<void(QObject* Sender, int Step)>;
using TIEOnTransitionPaint =
    std::function<void(QObject* Sender, const Bitmap& Bitmap, TIETransitionEffects& Transition, int Step)>;

// The transition engine: turns the picture a view showed (source) into the
// one it shows now (target) over Duration milliseconds. It keeps three
// working bitmaps of the view's size (source, target, frame) and a precise
// 20 ms frame timer. Each tick works out the step (0 = source, 1024 = target)
// from the elapsed ticks by the timing curve, has the effect draw the frame
// for that step, and shows it on the owner.
//
// Events (the owner's Sender() as Sender):
// - OnTransitionStep(step) before each frame is drawn; -1 when a tick failed.
// - OnTransitionPaint(frame, engine, step) after each frame is shown, and
//   once more with the target and step 1024 when the run ends by itself.
// - OnTransitionStop() from Stop, after the owner is unlocked (and repainted
//   when the run was started with UpdateOnStop).
class TIETransitionEffects : public QObject {
  Q_OBJECT

 public:
  static constexpr int kFrameInterval = 20;

  // Without an owner the engine draws single frames only (PrepareBitmap,
  // CreateBitmap); Run then does nothing. `clock` must outlive the engine.
  explicit TIETransitionEffects(TransitionOwner* Owner = nullptr,
                                const platform::TickClock& clock = platform::DefaultTickClock());
  ~TIETransitionEffects() override;

  TIETransitionType Transition() const { return fTransition; }
  void SetTransition(TIETransitionType t) { fTransition = t; }
  // Milliseconds; 1000 after construction. Below 1 ends a run at its first tick.
  int Duration() const { return fDuration; }
  void SetDuration(int ms) { fDuration = ms; }
  // The colour of the fade effects.
  TColor Background() const { return fBackground; }
  void SetBackground(TColor c) { fBackground = c; }
  bool Running() const { return fRunning; }
  TIETransitionParams& Params() { return fParams; }
  const TIETransitionParams& Params() const { return fParams; }
  const Bitmap& SourceShot() const { return fSourceImage; }
  const Bitmap& TargetShot() const { return fTargetImage; }
  // The frame bitmap each effect draws into.
  const Bitmap& CurrentView() const { return fCurrentView; }
  // For the driver: the bitmaps it paints the view into before a run.
  Bitmap& SourceImage() { return fSourceImage; }
  Bitmap& TargetImage() { return fTargetImage; }
  int Width() const { return fWidth; }
  int Height() const { return fHeight; }
  // The step of the frame drawn next, 0 to 1024.
  int Step() const { return fStep; }
  bool TimerEnabled() const { return fTimer.isActive(); }

  // The view's own picture, handed over by the driver; no effect reads it.
  // nullptr throws EIEException "Unexpected Error (#11028)".
  const QImage* FullImage() const { return fFullImage; }
  void SetFullImage(const QImage* Value);

  TNotifyEvent OnTransitionStop;
  TIETransitionStepEvent OnTransitionStep;
  TIEOnTransitionPaint OnTransitionPaint;
  void SetOnTransitionPaint(TIEOnTransitionPaint Value) { OnTransitionPaint = std::move(Value); }

  // Stops a run, then makes the three bitmaps Width x Height (black).
  void SetSizes(int Width, int Height);
  // Starts the transition: the owner is locked, the timer runs and the first
  // tick draws step 0. Nothing happens for iettNone. A run already going is
  // restarted (its lock released first). The engine stays idle, with no lock
  // and no event, without an owner, when the frame is smaller than 2 x 1 or
  // 1 x 2, or when a bitmap does not have the frame's size (no capture since
  // the last Stop).
  void Run(bool UpdateOnStop);
  // Ends a run: timer off, bitmaps shrunk to 1 x 1, owner unlocked (and
  // repainted with UpdateOnStop), then OnTransitionStop. Nothing when idle.
  void Stop();
  // One frame timer tick (public for tests that drive the ticks by hand).
  void TimerEvent();

  // Single frames without the timer: PrepareBitmap takes both pictures (the
  // target scaled to the original's size, both converted to the working
  // format); CreateBitmap then draws the frame at TransitionProgress percent
  // (step Round(1024 * p / 100), kept within 0..1024) into DestBitmap.
  void PrepareBitmap(const QImage& OriginalBitmap, const QImage& TargetBitmap);
  void CreateBitmap(float TransitionProgress, Bitmap& DestBitmap);
  // Draws the frame for `step` (kept within 0..1024) into the frame bitmap,
  // as a tick would after PrepareBitmap; for tools and benchmarks that walk a
  // fixed list of steps.
  const Bitmap& DrawStep(int step);
  // Starts the walk of steps over, as a new run would: the next frame is a
  // first frame and the running totals are 0.
  void Rewind();

  // Draws the frame for Step() into the frame bitmap and copies it to
  // `canvas` at (0, 0).
  void MakeTransition(Canvas& canvas, bool IsBitmapTarget);

  // The step for E elapsed milliseconds of D by the timing curve in force
  // for this transition and these parameters, 0 to 1024. Every input is safe:
  // D below 1 gives 1024.
  static int StepForElapsed(uint32_t E, int D, TIETransitionType transition,
                            const TIETransitionParams& params);

  // The effects' shared state: their random generator and once-per-run flags.
  EffectState& State() { return fState; }

  // The word effects' text as a region filling `Rect` (see the free
  // CreateRegionFromLetter in letter_region.h); repairs this engine's
  // parameters. Null when the text has no pixel.
  std::optional<Region> CreateRegionFromLetter(const Rect& Rect, int Step, int FirstStep, int LastStep,
                                               bool WholeWord, bool CellHeight);

 private:
  void DrawFrame();
  void DispatchEffect(const EffectCall& call);
  void ResizeBitmaps(int w, int h);
  // All three bitmaps have the frame size, which is not empty.
  bool BitmapsReady() const;
  void OnTimer();

  // The routines (step first, then their arguments).
  void CrossDissolve(int P);
  void FadeOut(int P, TColor Color);
  void FadeIn(int P, TColor Color);
  void FadeOutIn(int P);
  void LeftRight(int P);
  void RightLeft(int P);
  void UpDown(int P);
  void DownUp(int P);
  void SlideEx(int P, int Direction);
  void MoveLeftRight1(int P);
  void MoveLeftRight2(int P);
  void MoveRightLeft1(int P);
  void MoveRightLeft2(int P);
  void MoveUpDown1(int P);
  void MoveUpDown2(int P);
  void MoveDownUp1(int P);
  void MoveDownUp2(int P);
  void RandomPoints(int P);
  void RandomBoxes(int P);
  void Center1(int P);
  void Center2(int P);
  void CenterZoom1(int P);
  void CenterZoom2(int P);
  void ExpandOutEx(int P, int Direction);
  void ExpandInEx(int P, int Direction);
  void ExpandOutFromHorizon(int P);
  void ExpandOutFromVerticalCenter(int P);
  void BuildUpEx(int P, int Direction);
  void UnrollFromLeft(int P);
  void UnrollFromRight(int P);
  void UnrollFromTop(int P);
  void UnrollFromBottom(int P);
  void SlideInEx(int P, int Direction);
  void ExpandShapeEx(int Step, int Shape, int AltShape, int Divisor, int AltDivisor, float Scale,
                     float AltScale, int Angle, int AltAngle);
  void PushAndSlideOutEx(int Step, int Direction);
  void PushAndSqueezeEx(int Step, int Direction);
  void ShapeWipeInAndOutEx(int Step, int Shape, int AltShape, float Scale, float AltScale, int Angle,
                           int AltAngle, bool Darken);
  void CurvedWipeEx(int Step, int Direction);
  void ShapeWipeEx(int Step, bool WipeIn, int Shape, int AltShape, float Scale, float AltScale, int Angle,
                   int AltAngle, bool Darken);
  void SoftWipeHorizontalEx(int Step, bool FromLeft);
  void SoftWipeFromLeft(int Step);
  void SoftWipeFromRight(int Step);
  void SoftWipeVerticalEx(int Step, bool FromTop);
  void SoftWipeFromTop(int Step);
  void SoftWipeFromBottom(int Step);
  void BarsEx(int Step, int RowMode, int ColumnMode);
  void ShredEx(int Step, int RowMode, int ColumnMode);
  void ExpandingTriangles(int Step);
  void CrisscrossWipeFromBottomLeftTopRight(int Step);
  void WipeDiagonalEx(int Step, int Direction);
  void DiagonalSweepEx(int Step, bool Clockwise);
  void SpeckledWipeEx(int Step, int RowMode, int ColumnMode);
  void ZigzagLeftRightEx(int Step, bool Reverse, bool FromEdge);
  void ZigzagUpDownEx(int Step, bool Reverse, bool FromEdge);
  void ExpandingDiamonds(int Step);
  void StarburstFromCenterEx(int Step, bool Clockwise);
  void RotationalRectangleEx(int Step, bool Clockwise);
  void RotationalStarEx(int Step, bool Clockwise);
  void WideBarsEx(int Step, int Direction);
  void SpirallingRectangleEx(int Step, bool Clockwise);
  void ArrowWipeEx(int Step, int Direction);
  void BowTieWipeEx(int Step, int Direction);
  void DiagonalCrossFromCenter(int Step);
  void DiagonalCrossToCenter(int Step);
  void DiamondCenterWipeEx(int Step, bool ToCenter);
  void RotationalTriangularWipe(int Step);
  void PageFlipEx(int Step, bool Forward);
  void PageFlipEffect3DEx(int Step, bool Forward);
  void CubeRotateFromLeft(int Step);
  void CubeRotateFromRight(int Step);
  void CubeRotateFromTop(int Step);
  void CubeRotateFromBottom(int Step);
  void HorizontalBlinds(int Step);
  void VerticalBlinds(int Step);
  void UnevenBlindsFromLeft(int Step);
  void UnevenBlindsFromRight(int Step);
  void UnevenBlindsFromTop(int Step);
  void UnevenBlindsFromBottom(int Step);
  void ExpandingRectangles(int Step);
  void HalfClockSweepEx(int Step, bool Clockwise);
  void FullClockSweepEx(int Step, bool Clockwise);
  void FullExpandingClockSweepEx(int Step, bool Clockwise);
  void WordHalfClockSweepEx(int Step, bool Clockwise);
  void WordFullClockSweepEx(int Step, bool Clockwise);
  void WordFullExpandingClockSweepEx(int Step, bool Clockwise);
  void RandomBigBoxes(int Step);
  void RandomBoxesWithWord(int Step);
  void RandomShapesEx(int Step, int Divisor, int Shape, int AltShape, float Spacing, float AltSpacing, int Angle,
                      int AltAngle);
  void CubeRotateFromLeft3D(int Step);
  void CubeRotateFromRight3D(int Step);
  void CubeRotateFromTop3D(int Step);
  void CubeRotateFromBottom3D(int Step);
  void WipeFromEx(int Step, int Direction);
  void WipeInFromTopAndBottom(int Step);
  void WipeFromHorizon(int Step);
  void WipeInFromSides(int Step);
  void WipeOutFromVerticalCenter(int Step);
  void QuartersWipeInToCenter(int Step);
  void QuartersExpandToCenter(int Step);
  void QuartersSlideInToCenter(int Step);
  void ShrinkToEx(int Step, int Direction);
  void AngledTwistEx(int Step, bool TwistIn);
  void MultipleAngledTwistEx(int Step, bool TwistIn);
  // Rows of pac-man figures eating the source, one after another or all at
  // once; odd rows run the other way.
  void PacmanEx(int Step, int RowCount, bool Simultaneous, bool FromRight);
  void RandomPuzzlePieces(int Step);
  // What a row whose routine is not built yet draws: the target, at once.
  void CutToTarget();

  // Helpers of the routines.
  bool FirstFrame(int P) const { return P == 0 || fFirstStep; }
  void DrawSource() { fCanvas.Draw(0, 0, fSourceImage); }
  void DrawTarget() { fCanvas.Draw(0, 0, fTargetImage); }
  void DividingLine(int X1, int Y1, int X2, int Y2);
  void MoveRows(const Bitmap& top, int topFrom, const Bitmap& bottom, int bottomFrom, int B);
  void MoveColumns(const Bitmap& left, int leftFrom, const Bitmap& right, int rightFrom, int B);
  struct CenterRect {
    int left, top, width, height;
  };
  CenterRect CenterRectFor(int f) const;
  int CenterDarkening(int P) const;
  // One frame of an unroll: the target's `strip` mirrored into `curl`
  // (left to right, or top to bottom), darkened unless in the alternative
  // style, then the flat part copied in place.
  void DrawUnroll(const Rect& curl, const Rect& strip, bool mirrorLeftRight, const Rect& flat);
  void PushTargetIn(const StepSize& s, int Direction);
  // Paints the target through `region` onto the frame; no region paints nothing.
  void PaintThrough(const Region& region);
  void PaintThrough(const std::optional<Region>& region);
  // With the alternative style: the source drawn anew and darkened by Alpha
  // out of 255, so that only this frame's region shows the target.
  void DarkenForAlternative(int Alpha);
  // The zigzag wipes, up and down or (Across) left and right: the target
  // through the zigzag region, or in reverse the source through it over the
  // target.
  void ZigzagEx(int Step, bool Reverse, bool FromEdge, bool Across);
  void BlindsEx(int Step, bool Vertical);
  void UnevenBlindsEx(int Step, int Direction);
  // The clock sweeps: Half (one blade, a full turn), Full (two opposite
  // blades, half a turn each) or neither (two blades opening both ways);
  // TwoPhase sweeps to black in the first half and from black in the second.
  void RotationalSweepEx(int Step, bool Clockwise, bool Half, bool Full, bool TwoPhase, bool WithWord);
  std::optional<Region> SweepWordRegion(int Width, int Height, int Step);
  // The word effects' letter in `box` (the word cut into letters unless
  // WholeWord; see CreateRegionFromLetter); none when it has no pixels or
  // cannot be drawn.
  std::optional<Region> LetterRegion(const Rect& box, int Step, int FirstStep, int LastStep,
                                     bool WholeWord = false, bool CellHeight = true);
  // The shape region of `Shape` in `box` turned by Angle degrees; none for a
  // shape value the regions cannot make (an effect never fails a frame for it).
  static std::optional<Region> ShapeRegion(int Shape, const Rect& box, int Angle);
  // The cubes, flat or 3D, turning about a vertical or (AboutHorizontal) a
  // horizontal axis; the new face left or top with TargetFirst.
  void CubeRotateEx(int Step, bool AboutHorizontal, bool TargetFirst, bool ThreeD);

  TIETransitionParams fParams;
  Bitmap fSourceImage{1, 1};
  Bitmap fTargetImage{1, 1};
  Bitmap fCurrentView{1, 1};
  Canvas fCanvas{fCurrentView};
  const QImage* fFullImage = nullptr;
  int fWidth = 0;
  int fHeight = 0;
  bool fRunning = false;
  // Counts the runs started, so a tick knows whether a handler began another.
  uint32_t fRunId = 0;
  TransitionOwner* fOwner;
  QTimer fTimer;
  int fStep = 0;
  bool fFirstStep = false;
  int fAccum1 = 0;
  TIETransitionType fTransition = TIETransitionType::iettNone;
  int fDuration = 1000;
  uint32_t fStartTick = 0;
  bool fUpdateOnStop = false;
  TColor fBackground = platform::raster::kColorBlack;
  // Kept for the Pacman effects: the tick of the last mouth change and the
  // mouth state 0 to 3.
  uint32_t fPacmanLastUpdate = 0;
  uint8_t fPacmanState = 0;
  const platform::TickClock& fClock;
  EffectState fState;
  LetterBitmapCache fLetterCache;
};

}  // namespace lumivane::transitions
