// The rotation and zoom commands of the toolbar, the view's menu and the keypad.
#include "platform/imageview/image_view.h"
#include "player/main_window.h"
#include "show/slide_line.h"

namespace lumivane::player {
namespace {

constexpr double kZoomIn = 1.4142135623730951;   // the square root of 2
constexpr double kZoomOut = 0.7071067811865476;  // its inverse

}  // namespace

void TFormMain::RotateShownSlide(const QString& marker) {
  // Nothing to turn when the slide on screen has no line (deleted), or
  // CurrentIndex names none.
  if (shownSlideDeleted_ || state_.CurrentIndex < 0 || state_.CurrentIndex >= SlideCount()) return;
  state_.RotateInPlace = true;
  state_.RotationMarker = marker;
  // The marker stays with the slide, and with a list saved from it.
  state_.SlideList[state_.CurrentIndex] =
      show::SetSlideField(state_.SlideList.at(state_.CurrentIndex), show::kFieldRotation, marker);
  ShowSlide();
}

void TFormMain::Rotate90cwClick() { RotateShownSlide(QStringLiteral("m90")); }
void TFormMain::Rotate90ccwClick() { RotateShownSlide(QStringLiteral("p90")); }
void TFormMain::Rotate180Click() { RotateShownSlide(QStringLiteral("p180")); }
void TFormMain::Rotate0Click() { RotateShownSlide(QString()); }

void TFormMain::ZoomTo(std::optional<double> percent) {
  // The next display sets them again from the Enlarge and Reduce settings.
  ImageView1->SetAutoStretch(false);
  ImageView1->SetAutoShrink(false);
  if (percent)
    ImageView1->SetZoom(*percent);
  else
    ImageView1->Fit();
  ZoomChange();
}

void TFormMain::ZoomIn1Click() { ZoomTo(ImageView1->Zoom() * kZoomIn); }
void TFormMain::ZoomOut1Click() { ZoomTo(ImageView1->Zoom() * kZoomOut); }
void TFormMain::Zoom1001Click() { ZoomTo(100.0); }
void TFormMain::FitImage1Click() { ZoomTo(std::nullopt); }

}  // namespace lumivane::player
