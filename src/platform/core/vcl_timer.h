#pragma once

#include <QObject>
#include <QTimer>

namespace lumivane::platform {

// A timer with an Enabled switch and an Interval, as the program's handlers
// expect of one: setting the interval of an enabled timer restarts it, and
// an interval of 0 or below keeps an enabled timer from firing.
class VclTimer : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
  Q_PROPERTY(int Interval READ Interval WRITE SetInterval)

 public:
  explicit VclTimer(QObject* parent = nullptr, int interval = 1000, bool enabled = false);

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);
  int Interval() const { return interval_; }
  void SetInterval(int ms);
  // True while the underlying timer is counting.
  bool Active() const { return timer_.isActive(); }

 signals:
  void OnTimer();

 private:
  void Rearm();

  QTimer timer_;
  int interval_;
  bool enabled_;
};

}  // namespace lumivane::platform
