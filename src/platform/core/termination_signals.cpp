#include "platform/core/termination_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>

namespace lumivane::platform {
namespace {

// Read by the handler, which may run on any thread: lock-free atomics only.
std::atomic<int> g_writeFd{-1};
std::atomic_flag g_requested = ATOMIC_FLAG_INIT;

void OnSignal(int signalNumber) {
  if (g_requested.test_and_set()) {
    // Blocked while this handler runs, the signal is delivered again with
    // its default action as soon as the handler returns.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signalNumber, &action, nullptr);
    raise(signalNumber);
    return;
  }
  const int savedErrno = errno;
  const auto byte = static_cast<unsigned char>(signalNumber);
  // The one byte ever written: the pipe cannot be full.
  [[maybe_unused]] const ssize_t written = write(g_writeFd.load(), &byte, 1);
  errno = savedErrno;
}

}  // namespace

TerminationSignals::TerminationSignals(std::initializer_list<int> signalNumbers, QObject* parent)
    : QObject(parent) {
  Q_ASSERT(g_writeFd.load() < 0);
  int fds[2];
  // Without a pipe the signals keep their default action.
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  readFd_ = fds[0];
  writeFd_ = fds[1];
  g_writeFd = writeFd_;
  g_requested.clear();
  notifier_ = new QSocketNotifier(readFd_, QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::ReadPipe);

  for (const int signalNumber : signalNumbers) {
    struct sigaction before {};
    if (sigaction(signalNumber, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = &OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (sigaction(signalNumber, &action, nullptr) == 0) previous_.emplace_back(signalNumber, before);
  }
}

TerminationSignals::~TerminationSignals() {
  for (const auto& [signalNumber, before] : previous_) sigaction(signalNumber, &before, nullptr);
  if (readFd_ < 0) return;
  g_writeFd = -1;
  delete notifier_;
  close(readFd_);
  close(writeFd_);
}

void TerminationSignals::ReadPipe() {
  unsigned char bytes[16];
  ssize_t n;
  while ((n = read(readFd_, bytes, sizeof bytes)) > 0)
    for (ssize_t i = 0; i < n; ++i) emit Received(bytes[i]);
}

}  // namespace lumivane::platform
