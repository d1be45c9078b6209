#pragma once

#include <signal.h>

#include <QObject>
#include <initializer_list>
#include <utility>
#include <vector>

class QSocketNotifier;

namespace lumivane::platform {

// Carries termination signals (SIGINT, SIGTERM) into the event loop. The
// handler only writes the signal's number to a pipe; Received is emitted by
// the loop of the thread that made the object.
//
// The first signal asks for an orderly end. Any later one of the watched
// signals ends the process at once, killed by that signal as its default
// action would: the way out when the orderly end is held up.
//
// A signal ignored when the object is made stays ignored, as a shell wants
// for the jobs it starts in the background. One object at a time; the
// destructor gives the signals back their earlier handlers.
class TerminationSignals final : public QObject {
  Q_OBJECT

 public:
  explicit TerminationSignals(std::initializer_list<int> signalNumbers, QObject* parent = nullptr);
  ~TerminationSignals() override;
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

 signals:
  // Once, for the first watched signal, on the next turn of the event loop.
  void Received(int signalNumber);

 private:
  void ReadPipe();

  int readFd_ = -1;
  int writeFd_ = -1;
  QSocketNotifier* notifier_ = nullptr;
  std::vector<std::pair<int, struct sigaction>> previous_;
};

}  // namespace lumivane::platform
