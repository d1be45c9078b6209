#include "platform/imageio/picture_helper.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/imageio/decoders.h"
#include "platform/imageio/helper_protocol.h"

extern char** environ;

namespace lumivane::platform {
namespace {

namespace protocol = helper_protocol;

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

QString SignalName(int signal) {
  const char* name = sigabbrev_np(signal);
  return name != nullptr ? QStringLiteral("SIG%1").arg(QLatin1String(name))
                         : QStringLiteral("signal %1").arg(signal);
}

// Waits for the child, killing it once `milliseconds` have passed.
// Returns its wait status; `timedOut` tells whether we killed it.
int WaitWithDeadline(pid_t pid, int milliseconds, bool& timedOut) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  auto left = [&] {
    return int(std::max<qint64>(
        0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count()));
  };
  int status = 0;
  const int pidfd = int(syscall(SYS_pidfd_open, pid, 0));
  if (pidfd >= 0) {
    pollfd p{pidfd, POLLIN, 0};
    int ready;
    while ((ready = poll(&p, 1, left())) < 0 && errno == EINTR) {
    }
    close(pidfd);
    timedOut = ready == 0;
  } else {
    // Kernels without pidfd: look every couple of milliseconds.
    pid_t done;
    while ((done = waitpid(pid, &status, WNOHANG)) == 0 && left() > 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (done == pid) return status;
    timedOut = done == 0;
  }
  if (timedOut) kill(pid, SIGKILL);
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

bool WriteInput(int fd, QByteArrayView data) {
  return protocol::WriteAll(fd, data.data(), size_t(data.size())) && lseek(fd, 0, SEEK_SET) == 0;
}

// Reads the reply the helper left in `fd`; false when it is not one.
bool ReadReply(int fd, LoadedPicture& out) {
  // Sealed first, so the file cannot shrink under the mapping below,
  // whatever else may still hold it.
  const bool sealed = fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK) == 0;
  struct stat info {};
  if (fstat(fd, &info) != 0 || size_t(info.st_size) < sizeof(protocol::ReplyHeader)) return false;
  const size_t size = size_t(info.st_size);
  // Private and writable: the picture can live in the mapping itself. Mapped
  // whole at once, as it is read whole, not page by page on first touch;
  // read-only while it is populated, or every page would be copied.
  void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
  if (mapped == MAP_FAILED) return false;
  if (mprotect(mapped, size, PROT_READ | PROT_WRITE) != 0) {
    munmap(mapped, size);
    return false;
  }
  bool kept = false;  // the picture owns the mapping
  auto* bytes = static_cast<unsigned char*>(mapped);
  protocol::ReplyHeader header;
  std::memcpy(&header, bytes, sizeof header);
  bool valid = std::memcmp(header.magic, protocol::kMagic, 4) == 0 && header.version == protocol::kVersion &&
               header.textBytes <= protocol::kMaxTextBytes;
  const size_t pixelsAt = sizeof header + (valid ? header.textBytes : 0);
  if (valid) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(bytes) + sizeof header, qsizetype(header.textBytes));
    if (header.ok == 0) {
      valid = size == pixelsAt && !text.isEmpty();
      out.error = text;
    } else {
      valid = decoders::CheckSize(header.width, header.height, out) &&
              size == pixelsAt + size_t(header.width) * header.height * 4;
      if (valid) {
        QImage image;
        // No copy of a large picture: it is unmapped with the last image
        // sharing it.
        if (pixelsAt % 4 == 0 && sealed) {
          struct Mapping {
            void* at;
            size_t size;
          };
          auto* mapping = new Mapping{mapped, size};
          image = QImage(
              bytes + pixelsAt, int(header.width), int(header.height), qsizetype(header.width) * 4,
              QImage::Format_ARGB32,
              [](void* info) {
                auto* m = static_cast<Mapping*>(info);
                munmap(m->at, m->size);
                delete m;
              },
              mapping);
          kept = !image.isNull();
          if (!kept) delete mapping;
        } else {
          image = QImage(int(header.width), int(header.height), QImage::Format_ARGB32);
          for (int y = 0; !image.isNull() && y < image.height(); ++y)
            std::memcpy(image.scanLine(y), bytes + pixelsAt + size_t(y) * header.width * 4,
                        size_t(header.width) * 4);
        }
        if (image.isNull()) {
          out.error = QStringLiteral("out of memory");
        } else {
          out.image = image;
          out.warning = text;
        }
      }
    }
  }
  if (!kept) munmap(mapped, size);
  return valid;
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

QString PictureHelperPath() {
  static const QString path = [] {
    const QString beside = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QString candidate =
        QFileInfo(beside).absolutePath() + QLatin1Char('/') + QLatin1String(protocol::kExecutableName);
    if (!beside.isEmpty() && QFileInfo(candidate).isExecutable()) return candidate;
#ifdef LUMIVANE_PICTURE_HELPER_BUILT
    if (QFileInfo(QStringLiteral(LUMIVANE_PICTURE_HELPER_BUILT)).isExecutable())
      return QStringLiteral(LUMIVANE_PICTURE_HELPER_BUILT);
#endif
    return QString();
  }();
  return path;
}

void RunPictureHelper(const QString& executable, const HelperLimits& limits, QByteArrayView data,
                      PictureFormat format, LoadedPicture& out) {
  const char* formatArgument = protocol::FormatArgument(format);
  const QString name = FormatName(format);
  if (formatArgument == nullptr) {
    out.error = QStringLiteral("the picture helper does not decode %1").arg(name);
    return;
  }
  if (executable.isEmpty()) {
    out.error = QStringLiteral("the picture helper %1 is missing, so %2 files cannot be shown")
                    .arg(QLatin1String(protocol::kExecutableName), name);
    return;
  }
  const Descriptor input(memfd_create("lumivane-picture", MFD_CLOEXEC));
  const Descriptor output(memfd_create("lumivane-picture-reply", MFD_CLOEXEC | MFD_ALLOW_SEALING));
  if (input.get() < 0 || output.get() < 0 || !WriteInput(input.get(), data)) {
    out.error = QStringLiteral("cannot hand the picture to its helper: %1")
                    .arg(QString::fromLocal8Bit(strerror(errno)));
    return;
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
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (int s : {SIGPIPE, SIGXCPU, SIGXFSZ, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) sigaddset(&defaults, s);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, path.constData(), &actions, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    out.error = QStringLiteral("cannot start the picture helper %1: %2")
                    .arg(executable, QString::fromLocal8Bit(strerror(spawned)));
    return;
  }
  bool timedOut = false;
  const int status = WaitWithDeadline(pid, limits.wallMilliseconds, timedOut);
  if (!timedOut && WIFEXITED(status) && WEXITSTATUS(status) == 0 && ReadReply(output.get(), out)) return;
  out.image = QImage();
  out.warning.clear();
  out.error = Failure(status, timedOut, limits, name);
}

}  // namespace lumivane::platform
