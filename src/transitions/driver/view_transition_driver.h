#pragma once

#include <QObject>
#include <memory>

#include "platform/core/tick_clock.h"
#include "transitions/transition_effects.h"

namespace lumivane::platform {
class TImageView;
}

namespace lumivane::transitions {

// The transition driver of one image view: what the rest of the program
// calls to change the view's picture with an effect. It captures what the
// view shows before a new picture is loaded (PrepareTransition), runs the
// effect to what the view shows after (RunTransition), and owns the view's
// engine (made on first need) and transition parameters.
//
// While a transition runs, the view's painting is locked and its paint
// event shows the engine's frames; at the end the view unlocks, repaints its
// own picture and OnTransitionStop fires. A resize or a blank of the view
// stops a running transition the same way. Every event passes the view as
// Sender. The driver is a child of the view and goes with it.
class ViewTransitionDriver : public QObject, private TransitionOwner {
  Q_OBJECT

 public:
  explicit ViewTransitionDriver(platform::TImageView* view,
                                const platform::TickClock& clock = platform::DefaultTickClock());
  ~ViewTransitionDriver() override;

  // The driver of `view`, made on first use.
  static ViewTransitionDriver& Of(platform::TImageView* view);

  platform::TImageView* View() const { return view_; }

  // True while the engine exists and runs.
  bool TransitionRunning() const;
  // Makes the engine when there is none yet.
  void SetupTransition();
  // Captures what the view shows now, at its client size, as the start of
  // the next transition; a running one is stopped first (with its stop
  // event). Nothing for a view without area.
  void PrepareTransition();
  // Runs Effect from the capture to what the view shows now over Duration
  // ms (the TransitionDuration when below 1). Nothing for a view without
  // area. Effect iettNone, a missing capture or a capture of another size
  // than the view's leave the view showing its new picture at once.
  void RunTransition(TIETransitionType Effect, int Duration);
  // Stops a running transition; nothing otherwise.
  void AbortTransition();

  // The view's transition settings, copied into the engine at every run.
  TIETransitionParams& TransitionParams() { return params_; }
  void SetTransitionParams(const TIETransitionParams& Value) { params_.Assign(&Value); }
  // Milliseconds for runs given no duration of their own; 1000 at first.
  int TransitionDuration() const { return duration_; }
  void SetTransitionDuration(int ms) { duration_ = ms; }

  // The engine's events; no handler while there is no engine. Setting one
  // makes the engine.
  TNotifyEvent OnTransitionStop() const;
  void SetOnTransitionStop(TNotifyEvent handler);
  TIETransitionStepEvent OnTransitionStep() const;
  void SetOnTransitionStep(TIETransitionStepEvent handler);
  TIEOnTransitionPaint OnTransitionPaint() const;
  void SetOnTransitionPaint(TIEOnTransitionPaint handler);

  // The engine, or null before it is needed.
  TIETransitionEffects* Engine() const { return engine_.get(); }

 private:
  // TransitionOwner.
  QObject* Sender() override;
  void LockPaint() override;
  void NPUnlockPaint() override;
  void Update() override;
  void PaintFrame(const Bitmap& frame) override;
  void ReleaseFrame() override;

  // Paints what the view shows into `bitmap`, which has the client size.
  void PaintViewInto(Bitmap& bitmap) const;

  platform::TImageView* view_;
  const platform::TickClock& clock_;
  std::unique_ptr<TIETransitionEffects> engine_;
  TIETransitionParams params_;
  int duration_ = 1000;
  // The engine bitmap whose memory the view shows, if any.
  const Bitmap* shown_ = nullptr;
};

}  // namespace lumivane::transitions
