/*
 * Routes each change of the switch or the interval through Rearm, which starts or stops the QTimer
 * from both values.
 */
#include "platform/core/vcl_timer.h"

namespace lumivane::platform {

VclTimer::VclTimer(QObject* parent, int interval, bool enabled)
    : QObject(parent), interval_(interval), enabled_(enabled) {
  connect(&timer_, &QTimer::timeout, this, &VclTimer::OnTimer);
  Rearm();
}

void VclTimer::SetEnabled(bool on) {
  // Returning early on an unchanged value keeps a running timer from being restarted.
  if (on == enabled_) return;
  enabled_ = on;
  Rearm();
}

void VclTimer::SetInterval(int ms) {
  if (ms == interval_) return;
  interval_ = ms;
  Rearm();
}

void VclTimer::Rearm() {
  if (enabled_ && interval_ > 0)
    timer_.start(interval_);
  else
    timer_.stop();
}

}  // namespace lumivane::platform
