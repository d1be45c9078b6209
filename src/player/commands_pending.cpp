// Commands whose behaviour is still to come; each is wired to its item.
#include "player/main_window.h"

namespace lumivane::player {

void TFormMain::Rotate90ccwClick() {}
void TFormMain::Rotate180Click() {}
void TFormMain::Rotate90cwClick() {}
void TFormMain::Rotate0Click() {}
void TFormMain::ButtonFullscrClick() {}
void TFormMain::FullNormalScreenClick() {}
void TFormMain::ZoomIn1Click() {}
void TFormMain::ZoomOut1Click() {}
void TFormMain::Zoom1001Click() {}
void TFormMain::FitImage1Click() {}
void TFormMain::PopupMenu2Popup() {}
void TFormMain::TimerKeyTimer() {}
void TFormMain::TimerHideCursorTimer() {}
void TFormMain::ApplyBackground() {}
void TFormMain::ShowMultipleSlide() {}

}  // namespace lumivane::player
