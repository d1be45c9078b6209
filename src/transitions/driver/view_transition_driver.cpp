/*
 * Connects one image view to a transition engine. The driver serves as the engine's
 * TransitionOwner by forwarding paint locking, updates and frame display to the view, and it fills
 * the engine's source and target bitmaps by painting the view into them. PrepareTransition sizes
 * the engine and captures the old picture, so it must come before the new picture is loaded.
 * RunTransition comes after and starts the engine only when those sizes still match the view. The
 * engine is made on first need.
 */
#include "transitions/driver/view_transition_driver.h"

#include <QPainter>

#include "platform/core/vcl_color.h"
#include "platform/imageview/image_view.h"

namespace lumivane::transitions {

// With the view as QObject parent, the driver is deleted together with the view; a resize or a
// blank of the view stops a running transition.
ViewTransitionDriver::ViewTransitionDriver(platform::TImageView* view, const platform::TickClock& clock)
    : QObject(view), view_(view), clock_(clock) {
  setObjectName(QStringLiteral("TransitionDriver"));
  connect(view, &platform::TImageView::Resized, this, &ViewTransitionDriver::AbortTransition);
  connect(view, &platform::TImageView::Blanked, this, &ViewTransitionDriver::AbortTransition);
}

// The view is going (the driver is its child): nothing of it may be touched,
// so a running engine is dropped without its stop steps.
ViewTransitionDriver::~ViewTransitionDriver() = default;

ViewTransitionDriver& ViewTransitionDriver::Of(platform::TImageView* view) {
  // Only direct children are searched. A new driver parents itself to the view, so the next call
  // finds it instead of making another.
  if (auto* driver = view->findChild<ViewTransitionDriver*>(QString(), Qt::FindDirectChildrenOnly))
    return *driver;
  return *new ViewTransitionDriver(view);
}

bool ViewTransitionDriver::TransitionRunning() const { return engine_ && engine_->Running(); }

void ViewTransitionDriver::SetupTransition() {
  if (!engine_) engine_ = std::make_unique<TIETransitionEffects>(static_cast<TransitionOwner*>(this), clock_);
}

void ViewTransitionDriver::PaintViewInto(Bitmap& bitmap) const {
  // The QImage wraps the bitmap's memory, so the view's painting lands in the bitmap. The painter
  // is destroyed before the wrapper.
  QImage wrapper = bitmap.AsQImage();
  QPainter painter(&wrapper);
  view_->PaintView(painter);
}

void ViewTransitionDriver::PrepareTransition() {
  const int w = view_->width(), h = view_->height();
  // A view without area: nothing is captured and no engine is made.
  if (w == 0 || h == 0) return;
  SetupTransition();
  engine_->SetSizes(w, h);
  PaintViewInto(engine_->SourceImage());
}

void ViewTransitionDriver::RunTransition(TIETransitionType Effect, int Duration) {
  const int w = view_->width(), h = view_->height();
  if (w == 0 || h == 0) return;
  SetupTransition();
  engine_->SetTransition(Effect);
  // The settings are copied, so later changes to params_ reach only the next run. A Duration below
  // 1 falls back to duration_.
  engine_->Params().Assign(&params_);
  engine_->SetDuration(Duration >= 1 ? Duration : duration_);
  engine_->SetBackground(platform::FromQColor(view_->Background()));
  // A capture of another size (the view was resized since) would put the
  // frames out of place: the engine then refuses to run, as without capture.
  if (engine_->Width() != w || engine_->Height() != h) return;
  Bitmap& target = engine_->TargetImage();
  // The target is painted only when it already has the view's size.
  if (target.width() == w && target.height() == h) PaintViewInto(target);
  engine_->SetFullImage(&view_->Bitmap());
  engine_->Run(true);
}

void ViewTransitionDriver::AbortTransition() {
  if (engine_) engine_->Stop();
}

TNotifyEvent ViewTransitionDriver::OnTransitionStop() const {
  return engine_ ? engine_->OnTransitionStop : TNotifyEvent();
}
void ViewTransitionDriver::SetOnTransitionStop(TNotifyEvent handler) {
  SetupTransition();
  engine_->OnTransitionStop = std::move(handler);
}
TIETransitionStepEvent ViewTransitionDriver::OnTransitionStep() const {
  return engine_ ? engine_->OnTransitionStep : TIETransitionStepEvent();
}
void ViewTransitionDriver::SetOnTransitionStep(TIETransitionStepEvent handler) {
  SetupTransition();
  engine_->OnTransitionStep = std::move(handler);
}
TIEOnTransitionPaint ViewTransitionDriver::OnTransitionPaint() const {
  return engine_ ? engine_->OnTransitionPaint : TIEOnTransitionPaint();
}
void ViewTransitionDriver::SetOnTransitionPaint(TIEOnTransitionPaint handler) {
  SetupTransition();
  engine_->SetOnTransitionPaint(std::move(handler));
}

QObject* ViewTransitionDriver::Sender() { return view_; }
void ViewTransitionDriver::LockPaint() { view_->LockPaint(); }
void ViewTransitionDriver::NPUnlockPaint() { view_->NPUnlockPaint(); }
void ViewTransitionDriver::Update() { view_->Update(); }

void ViewTransitionDriver::PaintFrame(const Bitmap& frame) {
  // The view paints the engine's memory as it is, without a copy.
  view_->PaintFrame(frame.AsQImage());
  shown_ = &frame;
}

void ViewTransitionDriver::ReleaseFrame() {
  // No frame is shown, so there is nothing to hand over.
  if (!shown_) return;
  // Hands the view the frame through ToQImage instead of the memory wrapper, then forgets it.
  view_->PaintFrame(shown_->ToQImage());
  shown_ = nullptr;
}

}  // namespace lumivane::transitions
