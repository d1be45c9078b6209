#pragma once

#include <QImage>
#include <QWidget>

#include "platform/imageview/image_view.h"

namespace lumivane::dialogs {

// What the options preview needs of its picture view and of the view's
// transition driver. The view fills the preview group box.
class PreviewSurface {
 public:
  virtual ~PreviewSurface() = default;

  // The view's widget, owned by the dialog's widget tree.
  virtual QWidget* Widget() = 0;
  // Captures what the view shows as the start of the next transition.
  virtual void PrepareTransition() = 0;
  // Takes `picture` as the view's picture, resampled to the view's width
  // (the height following the picture's proportions).
  virtual void LoadPicture(const QImage& picture) = 0;
  // Runs `effect` from the captured picture to the loaded one over
  // `durationMs` (0: the driver's default duration); effect 0 changes the
  // picture at once.
  virtual void RunTransition(int effect, int durationMs) = 0;
  virtual bool TransitionRunning() const = 0;
  virtual void AbortTransition() = 0;
};

// The preview's two built-in pictures, "PHOTO_1" (n = 1) and "PHOTO_2"
// (n = 2), from the program's resources.
QImage PreviewPhoto(int n);

// The preview's view: a picture view without scroll bars that resamples
// with the fast linear filter. Until the view has its transition driver it
// shows every picture at once, whatever the effect.
class PreviewImageView : public platform::TImageView, public PreviewSurface {
  Q_OBJECT
 public:
  explicit PreviewImageView(QWidget* parent = nullptr);

  QWidget* Widget() override { return this; }
  void PrepareTransition() override {}
  void LoadPicture(const QImage& picture) override;
  void RunTransition(int, int) override { Update(); }
  bool TransitionRunning() const override { return false; }
  void AbortTransition() override {}
};

}  // namespace lumivane::dialogs
