// Commands whose behaviour is still to come; each is wired to its item.
#include "player/main_window.h"

namespace lumivane::player {

// Of the activation's steps only the retranslation is here yet: a language
// chosen meanwhile reaches the window, and so do texts set after the first
// translation (the status bar's).
void TFormMain::FormActivate() { TranslateForm(this); }
void TFormMain::ButtonLeftClick() {}
void TFormMain::ButtonStartClick() {}
void TFormMain::ButtonRightClick() {}
void TFormMain::Rotate90ccwClick() {}
void TFormMain::Rotate180Click() {}
void TFormMain::Rotate90cwClick() {}
void TFormMain::Rotate0Click() {}
void TFormMain::ButtonFullscrClick() {}
void TFormMain::FullNormalScreenClick() {}
void TFormMain::StartStopSlideShowClick() {}
void TFormMain::ZoomIn1Click() {}
void TFormMain::ZoomOut1Click() {}
void TFormMain::Zoom1001Click() {}
void TFormMain::FitImage1Click() {}
void TFormMain::PopupMenu2Popup() {}
void TFormMain::Timer1Timer() {}
void TFormMain::TimerKeyTimer() {}
void TFormMain::TimerHideCursorTimer() {}
void TFormMain::ApplyBackground() {}
void TFormMain::UpdateShowState() {}
void TFormMain::OpenChosenFolder() {}
// EnableNavigation, SetCaptionText with the first slide's path and ShowSlide.
void TFormMain::StartShowFromEditor() {}

}  // namespace lumivane::player
