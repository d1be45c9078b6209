#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace lumivane::test {

// Runs `act` on the next modal window of class T once it shows, so that a
// test can drive a window that a command opens with exec(). A modal window
// of another class (the one that opens it) is passed over.
template <class T>
void WhenModalIs(std::function<void(T*)> act) {
  auto* poll = new QTimer;
  poll->setInterval(5);
  QObject::connect(poll, &QTimer::timeout, [poll, act = std::move(act)] {
    auto* modal = qobject_cast<T*>(QApplication::activeModalWidget());
    if (!modal || !modal->isVisible()) return;
    poll->stop();
    poll->deleteLater();
    act(modal);
  });
  poll->start();
}

// Runs `act` on the next modal window, whatever its class.
inline void WhenModal(std::function<void(QWidget*)> act) { WhenModalIs<QWidget>(std::move(act)); }

}  // namespace lumivane::test
