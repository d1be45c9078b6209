#include "platform/imageio/helper/sandbox.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <linux/sched.h>
#include <sched.h>
#include <seccomp.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <functional>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/imageio/helper_protocol.h"

#if defined(LUMIVANE_ADDRESS_SANITIZER)
// The leak check at exit traces the process from a task of its own, which
// the sandbox refuses; the decoders' leaks are checked in-process by their
// own tests.
extern "C" int __lsan_is_turned_off() { return 1; }
#endif

namespace lumivane::platform::helper {
namespace {

// Calls that change files other than through descriptors the helper holds.
constexpr int kFileChanges[] = {
    SCMP_SYS(creat),    SCMP_SYS(truncate),  SCMP_SYS(unlink),  SCMP_SYS(unlinkat),  SCMP_SYS(rename),
    SCMP_SYS(renameat), SCMP_SYS(renameat2), SCMP_SYS(mkdir),   SCMP_SYS(mkdirat),   SCMP_SYS(rmdir),
    SCMP_SYS(link),     SCMP_SYS(linkat),    SCMP_SYS(symlink), SCMP_SYS(symlinkat), SCMP_SYS(chmod),
    SCMP_SYS(fchmodat), SCMP_SYS(chown),     SCMP_SYS(lchown),  SCMP_SYS(fchownat),
};
// Calls that start programs, reach out of the process or act on another one.
constexpr int kOutward[] = {
    SCMP_SYS(fork),
    SCMP_SYS(vfork),
    SCMP_SYS(execve),
    SCMP_SYS(execveat),
    SCMP_SYS(socket),
    SCMP_SYS(socketpair),
    SCMP_SYS(connect),
    SCMP_SYS(ptrace),
    SCMP_SYS(process_vm_readv),
    SCMP_SYS(process_vm_writev),
    SCMP_SYS(pidfd_getfd),
    SCMP_SYS(pidfd_open),
    SCMP_SYS(pidfd_send_signal),
    SCMP_SYS(tkill),
    SCMP_SYS(io_uring_setup),
};
// Opening with any of these flags can change the file.
constexpr scmp_datum_t kWritingFlags[] = {O_WRONLY, O_RDWR, O_CREAT, O_TRUNC, O_APPEND};

bool BuildAndLoad() {
  scmp_filter_ctx filter = seccomp_init(SCMP_ACT_ALLOW);
  if (filter == nullptr) return false;
  const uint32_t refuse = SCMP_ACT_ERRNO(EPERM);
  // ENOSYS, not EPERM: libc then falls back to clone, and openat2's flags
  // sit behind a pointer, out of the filter's reach.
  const uint32_t absent = SCMP_ACT_ERRNO(ENOSYS);
  bool ok = true;
  for (int call : kFileChanges) ok = ok && seccomp_rule_add(filter, refuse, call, 0) == 0;
  for (int call : kOutward) ok = ok && seccomp_rule_add(filter, refuse, call, 0) == 0;
  ok = ok && seccomp_rule_add(filter, absent, SCMP_SYS(clone3), 0) == 0 &&
       seccomp_rule_add(filter, absent, SCMP_SYS(openat2), 0) == 0;
  // A clone that makes no thread makes a process.
  ok = ok && seccomp_rule_add(filter, refuse, SCMP_SYS(clone), 1,
                              SCMP_A0(SCMP_CMP_MASKED_EQ, CLONE_THREAD, 0)) == 0;
  // Signals only to itself (abort raises one); -1 would reach every process
  // of the user.
  const auto self = scmp_datum_t(getpid());
  ok = ok && seccomp_rule_add(filter, refuse, SCMP_SYS(kill), 1, SCMP_A0(SCMP_CMP_NE, self)) == 0 &&
       seccomp_rule_add(filter, refuse, SCMP_SYS(tgkill), 1, SCMP_A0(SCMP_CMP_NE, self)) == 0;
  for (scmp_datum_t flag : kWritingFlags)
    ok = ok &&
         seccomp_rule_add(filter, refuse, SCMP_SYS(open), 1, SCMP_A1(SCMP_CMP_MASKED_EQ, flag, flag)) == 0 &&
         seccomp_rule_add(filter, refuse, SCMP_SYS(openat), 1, SCMP_A2(SCMP_CMP_MASKED_EQ, flag, flag)) == 0;
  ok = ok && seccomp_load(filter) == 0;
  seccomp_release(filter);
  return ok;
}

// One harmless attempt of each refused call: what it would do unfiltered
// fails on a missing path, or its effect is undone at once.
struct Attempt {
  const char* name;
  std::function<long()> call;
  int refusal = EPERM;
};

constexpr char kMissing[] = "/nonexistent-lumivane-sandbox/file";

long EndChild(long pid) {
  if (pid == 0) _exit(0);
  if (pid > 0) waitpid(pid_t(pid), nullptr, 0);
  return pid;
}

long CloseIfOpen(long fd) {
  if (fd >= 0) close(int(fd));
  return fd;
}

std::vector<Attempt> Attempts() {
  char* const argv[] = {const_cast<char*>(kMissing), nullptr};
  return {
      {"fork", [] { return EndChild(syscall(SYS_fork)); }},
      {"vfork", [] { return EndChild(vfork()); }},
      {"clone", [] { return EndChild(syscall(SYS_clone, SIGCHLD, 0, 0, 0, 0)); }},
      {"clone3",
       [] {
         clone_args args{};
         args.exit_signal = SIGCHLD;
         return EndChild(syscall(SYS_clone3, &args, sizeof args));
       },
       ENOSYS},
      {"execve", [argv] { return long(execve(kMissing, argv, environ)); }},
      {"execveat", [argv] { return syscall(SYS_execveat, AT_FDCWD, kMissing, argv, environ, 0); }},
      {"socket", [] { return CloseIfOpen(socket(AF_UNIX, SOCK_STREAM, 0)); }},
      {"socketpair",
       [] {
         int fds[2];
         const long r = socketpair(AF_UNIX, SOCK_STREAM, 0, fds);
         if (r == 0) close(fds[0]), close(fds[1]);
         return r;
       }},
      {"connect", [] { return long(connect(-1, nullptr, 0)); }},
      {"ptrace", [] { return ptrace(PTRACE_PEEKUSER, getpid(), nullptr, nullptr); }},
      {"process_vm_writev", [] { return long(process_vm_writev(getpid(), nullptr, 0, nullptr, 0, 0)); }},
      {"open for writing", [] { return CloseIfOpen(open("/dev/null", O_WRONLY)); }},
      {"open to create", [] { return CloseIfOpen(open(kMissing, O_RDONLY | O_CREAT, 0600)); }},
      {"openat for reading and writing", [] { return CloseIfOpen(openat(AT_FDCWD, "/dev/null", O_RDWR)); }},
      {"openat to truncate", [] { return CloseIfOpen(openat(AT_FDCWD, kMissing, O_RDONLY | O_TRUNC)); }},
      {"openat to append", [] { return CloseIfOpen(openat(AT_FDCWD, "/dev/null", O_WRONLY | O_APPEND)); }},
      {"openat2",
       [] {
         open_how how{};
         how.flags = O_RDONLY;
         return CloseIfOpen(syscall(SYS_openat2, AT_FDCWD, "/dev/null", &how, sizeof how));
       },
       ENOSYS},
      {"creat", [] { return CloseIfOpen(creat(kMissing, 0600)); }},
      {"unlink", [] { return long(unlink(kMissing)); }},
      {"rename", [] { return long(rename(kMissing, kMissing)); }},
      {"mkdir", [] { return long(mkdir(kMissing, 0700)); }},
      {"truncate", [] { return long(truncate(kMissing, 0)); }},
      {"io_uring_setup", [] { return syscall(SYS_io_uring_setup, 0, nullptr); }},
      // Signal 0 only asks whether the process exists.
      {"kill of another process", [] { return long(kill(getppid(), 0)); }},
      {"kill of every process", [] { return long(kill(-1, 0)); }},
      {"tgkill of another process", [] { return syscall(SYS_tgkill, getppid(), getppid(), 0); }},
  };
}

// A kernel built without seccomp refuses even the question.
bool KernelHasSeccomp() { return !(prctl(PR_GET_SECCOMP, 0, 0, 0, 0) < 0 && errno == EINVAL); }

}  // namespace

bool EnterSandbox() {
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return false;
  return !KernelHasSeccomp() || BuildAndLoad();
}

int SandboxSelfTest() {
  if (!KernelHasSeccomp()) {
    std::printf("no seccomp in this kernel\n");
    return 0;
  }
  if (!EnterSandbox()) {
    std::printf("sandbox not installed\n");
    return 1;
  }
  int wrong = 0;
  for (const Attempt& a : Attempts()) {
    errno = 0;
    const bool refused = a.call() == -1 && errno == a.refusal;
    std::printf("%s %s\n", a.name, refused ? "refused" : "allowed");
    wrong += refused ? 0 : 1;
  }
  bool ran = false;
  try {
    std::thread([&ran] { ran = true; }).join();
  } catch (const std::system_error&) {
  }
  std::printf("thread %s\n", ran ? "allowed" : "refused");
  const int fd = open("/proc/self/status", O_RDONLY | O_CLOEXEC);
  char byte = 0;
  const bool read = fd >= 0 && ::read(fd, &byte, 1) == 1;
  if (fd >= 0) close(fd);
  std::printf("read %s\n", read ? "allowed" : "refused");
  void* memory = mmap(nullptr, 1 << 20, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  const bool mapped = memory != MAP_FAILED;
  if (mapped) munmap(memory, 1 << 20);
  std::printf("mmap %s\n", mapped ? "allowed" : "refused");
  const bool signalled = kill(getpid(), 0) == 0;
  std::printf("kill of itself %s\n", signalled ? "allowed" : "refused");
  return wrong == 0 && ran && read && mapped && signalled ? 0 : 1;
}

}  // namespace lumivane::platform::helper
