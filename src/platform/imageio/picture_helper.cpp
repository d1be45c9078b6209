#include "platform/imageio/picture_helper.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>  // memfd_create
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/imageio/decoders.h"
#include "platform/imageio/helper_protocol.h"

extern char** environ;

// Defined only in programs that run from inside the build tree.
extern "C" __attribute__((weak)) const char* lumivane_build_tree_picture_helper();
// The names of variables such programs also hand to the helper (a stand-in's
// log), ending with a null.
extern "C" __attribute__((weak)) const char* const* lumivane_build_tree_helper_environment();

namespace lumivane::platform {
namespace {

namespace protocol = helper_protocol;
using Clock = std::chrono::steady_clock;

class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { reset(); }
  int get() const { return fd_; }
  void reset(int fd = -1) {
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
  }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

int MillisecondsLeft(Clock::time_point deadline) {
  return int(std::max<qint64>(
      0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count()));
}

QString SignalName(int signal) {
  const char* name = sigabbrev_np(signal);
  return name != nullptr ? QStringLiteral("SIG%1").arg(QLatin1String(name))
                         : QStringLiteral("signal %1").arg(signal);
}

// Waits for `pidfd` (or, without one, for `pid`) to become ready to be
// reaped, at most `milliseconds`. True when it did.
bool WaitForEnd(pid_t pid, int pidfd, int milliseconds) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  auto left = [&] { return MillisecondsLeft(deadline); };
  if (pidfd >= 0) {
    pollfd p{pidfd, POLLIN, 0};
    int ready;
    while ((ready = poll(&p, 1, left())) < 0 && errno == EINTR) {
    }
    return ready > 0;
  }
  // Kernels without pidfd: look every couple of milliseconds.
  for (;;) {
    siginfo_t info{};
    if (waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != 0) return true;
    if (left() == 0) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// How long a killed helper may take to die before it is left to a reaper
// of its own: SIGKILL takes effect once the process leaves the kernel.
constexpr int kDyingMilliseconds = 500;

// Waits until the helper ends or `milliseconds` have passed, then kills it
// by its pid and its whole process group (whatever it started and left
// there goes with it), and reaps it. Nothing the helper does makes this
// wait longer than the limit and a moment: a helper that cannot be reaped
// at once is reaped later, by a thread of its own. Returns its wait status
// (0 when it had to be left); `timedOut` tells whether it was still running.
int EndHelper(pid_t pid, int milliseconds, bool& timedOut) {
  // The helper is reaped only at the end, so until then its pid (and the
  // group's id) cannot have passed to another process.
  const int pidfd = int(syscall(SYS_pidfd_open, pid, 0));
  timedOut = !WaitForEnd(pid, pidfd, milliseconds);
  if (pidfd < 0 || syscall(SYS_pidfd_send_signal, pidfd, SIGKILL, nullptr, 0) != 0) kill(pid, SIGKILL);
  kill(-pid, SIGKILL);
  const bool dead = WaitForEnd(pid, pidfd, kDyingMilliseconds);
  if (pidfd >= 0) close(pidfd);
  int status = 0;
  if (dead) {
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
  }
  std::thread([pid] {
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  timedOut = true;
  return status;
}

// The helper's standard input: a memory file that `fill` writes, then
// sealed, so that what the helper reads is fixed, and rewound. -1 on failure.
template <typename Fill>
int SealedInput(Fill fill) {
  Descriptor input(memfd_create("lumivane-picture", MFD_CLOEXEC | MFD_ALLOW_SEALING));
  if (input.get() < 0 || !fill(input.get()) ||
      fcntl(input.get(), F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0 ||
      lseek(input.get(), 0, SEEK_SET) != 0)
    return -1;
  return input.release();
}

// Copies `file` from its start up to the size it has now into `to`, in the
// kernel. A file cut short meanwhile gives the bytes it still had.
bool CopyFile(int file, int to) {
  struct stat info {};
  if (fstat(file, &info) != 0) return false;
  off_t at = 0;
  while (at < info.st_size) {
    const ssize_t n = sendfile(to, file, &at, size_t(info.st_size - at));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
  }
  return true;
}

// Waits for the helper's one question, the scale to draw its picture at for
// its own size, and answers it, until the helper asks, ends or `deadline`
// passes. False when the question is malformed.
bool AnswerScaleQuestion(pid_t pid, int channel, const std::function<double(QSize)>& minimumScale,
                         Clock::time_point deadline, HelperRun& run) {
  const Descriptor ended(int(syscall(SYS_pidfd_open, pid, 0)));
  pollfd watched[2] = {{channel, POLLIN, 0}, {ended.get(), POLLIN, 0}};
  const nfds_t count = ended.get() >= 0 ? 2 : 1;
  for (;;) {
    const int ready = poll(watched, count, MillisecondsLeft(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || (count == 2 && watched[1].revents != 0)) return true;
    protocol::ScaleQuestion question{};
    const ssize_t got = recv(channel, &question, sizeof question, MSG_DONTWAIT | MSG_TRUNC);
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (got == 0) return true;  // it closed its end: no question
    LoadedPicture sizeCheck;
    if (got != ssize_t(sizeof question) ||
        !decoders::CheckSize(question.fullWidth, question.fullHeight, sizeCheck))
      return false;
    const QSize full(int(question.fullWidth), int(question.fullHeight));
    const double scale = HelperScale(full, minimumScale);
    run.askedFullSize = full;
    run.scale = scale;
    return send(channel, &scale, sizeof scale, MSG_DONTWAIT | MSG_NOSIGNAL) == ssize_t(sizeof scale);
  }
}

// The helper's environment: what Qt and fontconfig need to find fonts and
// to speak the user's language, nothing else (no display, session bus,
// agent sockets or tokens).
bool PassedToHelper(std::string_view entry) {
  static constexpr std::string_view kNames[] = {
    "HOME",
    // The locale, by the names the C library reads.
    "LANG",
    "LANGUAGE",
    "LC_ALL",
    "LC_CTYPE",
    "LC_NUMERIC",
    "LC_TIME",
    "LC_COLLATE",
    "LC_MONETARY",
    "LC_MESSAGES",
    "LC_PAPER",
    "LC_NAME",
    "LC_ADDRESS",
    "LC_TELEPHONE",
    "LC_MEASUREMENT",
    "LC_IDENTIFICATION",
    // Where fontconfig's set-up is.
    "FONTCONFIG_FILE",
    "FONTCONFIG_PATH",
    "XDG_DATA_HOME",
    "XDG_DATA_DIRS",
    "XDG_CONFIG_HOME",
    "XDG_CONFIG_DIRS",
    "XDG_CACHE_HOME",
    // Qt looks there at start (for a sandbox's marker file), and makes a
    // folder in /tmp without it.
    "XDG_RUNTIME_DIR",
#if defined(LUMIVANE_ADDRESS_SANITIZER)
    "ASAN_OPTIONS",
    "UBSAN_OPTIONS",
    "LSAN_OPTIONS",
#endif
  };
  const std::string_view name = entry.substr(0, entry.find('='));
  if (name.size() == entry.size()) return false;
  for (std::string_view n : kNames)
    if (name == n) return true;
  const char* const* extra =
      lumivane_build_tree_helper_environment != nullptr ? lumivane_build_tree_helper_environment() : nullptr;
  for (; extra != nullptr && *extra != nullptr; ++extra)
    if (name == *extra) return true;
  return false;
}

std::vector<char*> HelperEnvironment() {
  static char platform[] = "QT_QPA_PLATFORM=offscreen";
  std::vector<char*> env{platform};
  for (char** e = environ; *e != nullptr; ++e)
    if (PassedToHelper(*e)) env.push_back(*e);
  env.push_back(nullptr);
  return env;
}

// The most pixels a drawing may have at the scale the helper was answered:
// its own size at that scale, with a pixel for rounding either way. Without
// a question, the most of any picture.
QSize LargestDrawing(const HelperRun& run) {
  if (run.askedFullSize.isEmpty()) return {};
  return {int(run.askedFullSize.width() * run.scale) + 1, int(run.askedFullSize.height() * run.scale) + 1};
}

// The reply the helper left in `fd`, copied into our own memory, so that
// nothing still holding the file (a child of the helper that left its
// group) can change it while it is parsed. Empty when larger than any reply
// with a picture of at most `largest` (unset: of any picture).
QByteArray ReadReply(int fd, QSize largest) {
  const qint64 pixels = largest.isEmpty()
                            ? kMaxPicturePixels
                            : std::min(kMaxPicturePixels, qint64(largest.width()) * largest.height());
  const qint64 limit = qint64(sizeof(protocol::ReplyHeader)) + protocol::kMaxTextBytes + pixels * 4;
  QString error;
  QByteArray reply = decoders::ReadWholeFile(fd, limit, error);
  return error.isEmpty() ? reply : QByteArray();
}

// The error for a helper that did not end with a reply.
QString Failure(int status, bool timedOut, const HelperLimits& limits, const QString& format) {
  if (timedOut)
    return QStringLiteral("decoding the %1 file took longer than %2 s; it was stopped")
        .arg(format)
        .arg(limits.wallMilliseconds / 1000.0);
  if (WIFSIGNALED(status)) {
    const int signal = WTERMSIG(status);
    if (signal == SIGXCPU)
      return QStringLiteral("decoding the %1 file took more than %2 s of processor time; it was stopped")
          .arg(format)
          .arg(limits.cpuSeconds);
    if (signal == SIGSYS) return QStringLiteral("the %1 decoder was stopped by its sandbox").arg(format);
    return QStringLiteral("the %1 decoder crashed on this file (%2)").arg(format, SignalName(signal));
  }
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (code == protocol::kExitOutOfMemory)
    return QStringLiteral("decoding the %1 file needs more than %2 MB of memory; it was stopped")
        .arg(format)
        .arg(limits.memoryBytes >> 20);
  if (code == 0) return QStringLiteral("the %1 decoder gave no usable answer").arg(format);
  return QStringLiteral("the %1 decoder failed on this file (exit status %2)").arg(format).arg(code);
}

}  // namespace

bool ParseHelperReply(QByteArray reply, LoadedPicture& out) {
  protocol::ReplyHeader header;
  const auto size = quint64(reply.size());
  if (size < sizeof header) return false;
  std::memcpy(&header, reply.constData(), sizeof header);
  if (std::memcmp(header.magic, protocol::kMagic, 4) != 0 || header.version != protocol::kVersion ||
      header.textBytes > protocol::kMaxTextBytes || size - sizeof header < header.textBytes)
    return false;
  const QString text = QString::fromUtf8(reply.constData() + sizeof header, qsizetype(header.textBytes));
  const quint64 pixelsAt = sizeof header + header.textBytes;
  if (header.ok == 0) {
    if (size != pixelsAt || text.isEmpty()) return false;
    out.error = text;
    return true;
  }
  // CheckSize bounds both sides to 65535, so the product cannot overflow.
  // A picture is drawn at most at its own size.
  LoadedPicture sizeCheck;
  if (!decoders::CheckSize(header.width, header.height, sizeCheck) ||
      !decoders::CheckSize(header.fullWidth, header.fullHeight, sizeCheck) ||
      header.width > header.fullWidth || header.height > header.fullHeight ||
      size - pixelsAt != quint64(header.width) * header.height * 4)
    return false;
  const int width = int(header.width), height = int(header.height);
  if (reinterpret_cast<quintptr>(reply.constData() + pixelsAt) % alignof(QRgb) == 0) {
    // The picture's rows are the reply's own bytes, kept while it lives;
    // writable, or the first scanLine() would copy them all.
    auto* held = new QByteArray(std::move(reply));
    out.image = QImage(
        reinterpret_cast<uchar*>(held->data()) + pixelsAt, width, height, width * 4, QImage::Format_ARGB32,
        [](void* bytes) { delete static_cast<QByteArray*>(bytes); }, held);
    if (out.image.isNull()) delete held;
  } else {
    const auto* pixels = reinterpret_cast<const uchar*>(reply.constData() + pixelsAt);
    out.image = QImage(pixels, width, height, width * 4, QImage::Format_ARGB32).copy();
  }
  if (out.image.isNull()) {
    out.error = QStringLiteral("out of memory");
  } else {
    out.fullSize = QSize(int(header.fullWidth), int(header.fullHeight));
    out.warning = text;
  }
  return true;
}

double HelperScale(QSize full, const std::function<double(QSize)>& minimumScale) {
  const double scale = minimumScale ? minimumScale(full) : 1.0;
  return scale > 0 && scale < 1 ? scale : 1.0;
}

QString PictureHelperPath() {
  static const QString beside = [] {
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QString candidate =
        QFileInfo(self).absolutePath() + QLatin1Char('/') + QLatin1String(protocol::kExecutableName);
    return !self.isEmpty() && QFileInfo(candidate).isExecutable() ? candidate : QString();
  }();
  if (beside.isEmpty() && lumivane_build_tree_picture_helper != nullptr) {
    const QString built = QFile::decodeName(lumivane_build_tree_picture_helper());
    if (QFileInfo(built).isExecutable()) return built;
  }
  return beside;
}

namespace {

HelperRun Run(const QString& executable, const HelperLimits& limits, int inputFd, PictureFormat format,
              const std::function<double(QSize)>& minimumScale, LoadedPicture& out) {
  HelperRun run;
  const Descriptor input(inputFd);
  const char* formatArgument = protocol::FormatArgument(format);
  const QString name = FormatName(format);
  if (formatArgument == nullptr) {
    out.error = QStringLiteral("the picture helper does not decode %1").arg(name);
    return run;
  }
  if (executable.isEmpty()) {
    out.error = QStringLiteral("the picture helper %1 is missing, so %2 files cannot be shown")
                    .arg(QLatin1String(protocol::kExecutableName), name);
    return run;
  }
  const Descriptor output(memfd_create("lumivane-picture-reply", MFD_CLOEXEC));
  int channels[2] = {-1, -1};
  const bool paired = socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, channels) == 0;
  const Descriptor channel(channels[0]);
  Descriptor helpersChannel(channels[1]);
  if (input.get() < 0 || output.get() < 0 || !paired) {
    out.error = QStringLiteral("cannot hand the picture to its helper: %1")
                    .arg(QString::fromLocal8Bit(strerror(errno)));
    return run;
  }
  const QByteArray path = QFile::encodeName(executable);
  const QByteArray cpu = QByteArray::number(limits.cpuSeconds);
  const QByteArray memory = QByteArray::number(limits.memoryBytes);
  char* argv[] = {const_cast<char*>(path.constData()), const_cast<char*>(formatArgument),
                  const_cast<char*>(cpu.constData()), const_cast<char*>(memory.constData()), nullptr};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input.get(), 0);
  posix_spawn_file_actions_adddup2(&actions, output.get(), 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, helpersChannel.get(), protocol::kScaleChannel);
  posix_spawn_file_actions_addclosefrom_np(&actions, protocol::kScaleChannel + 1);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (int s : {SIGPIPE, SIGXCPU, SIGXFSZ, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) sigaddset(&defaults, s);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  // A session of its own: no controlling terminal to type into or read
  // from, and a process group of its own, which it cannot leave (a session
  // leader cannot change its group), so whatever it starts ends with it.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
  std::vector<char*> env = HelperEnvironment();
  const auto deadline = Clock::now() + std::chrono::milliseconds(limits.wallMilliseconds);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, path.constData(), &actions, &attributes, argv, env.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  // Only the helper holds its end now, so its end shows as closed when it does.
  helpersChannel.reset();
  if (spawned != 0) {
    out.error = QStringLiteral("cannot start the picture helper %1: %2")
                    .arg(executable, QString::fromLocal8Bit(strerror(spawned)));
    return run;
  }
  run.outcome = HelperRun::Outcome::kFailed;
  const bool soundQuestion = AnswerScaleQuestion(pid, channel.get(), minimumScale, deadline, run);
  bool timedOut = false;
  const int status = EndHelper(pid, soundQuestion ? MillisecondsLeft(deadline) : 0, timedOut);
  // A drawing larger than it was asked for is no answer: a helper a file
  // took over could otherwise make the loader hold the largest picture.
  const QSize largest = LargestDrawing(run);
  if (soundQuestion && !timedOut && WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
      ParseHelperReply(ReadReply(output.get(), largest), out) &&
      (largest.isEmpty() || out.image.isNull() ||
       (out.image.width() <= largest.width() && out.image.height() <= largest.height()))) {
    if (out.ok()) run.outcome = HelperRun::Outcome::kPicture;
    return run;
  }
  out.image = QImage();
  out.fullSize = QSize();
  out.warning.clear();
  out.error = soundQuestion ? Failure(status, timedOut, limits, name)
                            : QStringLiteral("the %1 decoder gave no usable answer").arg(name);
  return run;
}

}  // namespace

HelperRun RunPictureHelper(const QString& executable, const HelperLimits& limits, QByteArrayView data,
                           PictureFormat format, const std::function<double(QSize)>& minimumScale,
                           LoadedPicture& out) {
  const int input =
      SealedInput([data](int fd) { return protocol::WriteAll(fd, data.data(), size_t(data.size())); });
  return Run(executable, limits, input, format, minimumScale, out);
}

HelperRun RunPictureHelperOnFile(const QString& executable, const HelperLimits& limits, int file,
                                 PictureFormat format, const std::function<double(QSize)>& minimumScale,
                                 LoadedPicture& out) {
  const int input = SealedInput([file](int fd) { return CopyFile(file, fd); });
  return Run(executable, limits, input, format, minimumScale, out);
}

}  // namespace lumivane::platform
