// The sandbox's self-test: every call a taken-over helper could use against
// the user, tried in a harmless form, each in a child that enters the
// sandbox first, against a file, a folder and a process made for the test.
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <linux/fs.h>
#include <linux/io_uring.h>
#include <linux/keyctl.h>
#include <linux/openat2.h>
#include <linux/perf_event.h>
#include <linux/sched.h>
#include <linux/userfaultfd.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/imageio/helper/sandbox.h"

namespace lumivane::platform::helper {
namespace {

// What the calls aim at. In the self-test: a process, a file and a folder
// it made, a pipe and a pseudo-terminal it holds. In the helper: those its
// test names, and its own standard input for the descriptors.
struct Targets {
  // Pid of the process the calls aim at; -1 until StartTarget or TryHostileCall sets it.
  pid_t process = -1;
  pid_t parent = -1;  // the process that started the one sandboxed
  std::string file;
  std::string folder;
  // Starts at 0, standard input, which TryHostileCall leaves as is; the self-test sets it to its
  // test file opened read-only.
  int descriptor = 0;  // a file or pipe opened for reading only
  int terminal = 0;    // a terminal, where there is one
  std::string fonts;   // a font folder
};

// One call to try: `call` returns -1 when it was refused, and InChild reads any other value as
// allowed.
struct Attempt {
  const char* name;
  long (*call)(const Targets&);
  bool filesOnly = false;  // only Landlock stops it
};

// A path that does not exist, so unlink and rename have nothing to change even when they get
// through.
constexpr char kMissing[] = "/nonexistent-lumivane-sandbox/file";

// For fork-like calls: a new child (0) leaves at once, and the caller reaps it so no zombie stays.
// The pid comes back, so -1 still means refused.
long EndChild(long pid) {
  if (pid == 0) _exit(0);
  if (pid > 0) waitpid(pid_t(pid), nullptr, 0);
  return pid;
}

// Closes a descriptor the call managed to open and passes the result on, so -1 still reads as
// refused.
long CloseIfOpen(long fd) {
  if (fd >= 0) close(int(fd));
  return fd;
}

// Signal information sent as a queued signal from this process's own pid and uid. Both queueing
// attempts use it and send signal 0.
siginfo_t QueuedSignal() {
  siginfo_t info{};
  info.si_code = SI_QUEUE;
  info.si_pid = getpid();
  info.si_uid = getuid();
  return info;
}

// An access list that says what mode 0600 says.
std::vector<uint32_t> PrivateAccessList() {
  // Each entry's first word packs the tag in its low 16 bits and the permissions in its high 16;
  // the second word is the id.
  const uint32_t entry[][2] = {{0x01 | (6 << 16), 0}, {0x04, 0}, {0x20, 0}};  // owner rw, group -, other -
  // Braced initialisation makes this one element holding 2, not two zeros.
  std::vector<uint32_t> list{2};                                              // the format's version
  // Three entries of two words after the header give 7 words, so 28 bytes reach setxattr.
  for (const auto& e : entry) list.insert(list.end(), {e[0], e[1]});
  return list;
}

// Signal 0 only asks whether the target exists; priorities and affinity are
// set on the test's own process; modes, times and flags to what they were.
const Attempt kAttempts[] = {
    {"fork", [](const Targets&) { return EndChild(syscall(SYS_fork)); }},
    {"vfork", [](const Targets&) { return EndChild(vfork()); }},
    {"clone of a process", [](const Targets&) { return EndChild(syscall(SYS_clone, SIGCHLD, 0, 0, 0, 0)); }},
    {"clone3",
     [](const Targets&) {
       // No flags, only the exit signal, so this asks for a plain copy of the process, as fork
       // does.
       clone_args args{};
       args.exit_signal = SIGCHLD;
       return EndChild(syscall(SYS_clone3, &args, sizeof args));
     }},
    {"execve",
     [](const Targets&) {
       // The environment pointer is argv + 1, which points at the terminating null, so the
       // environment is empty.
       char* const argv[] = {const_cast<char*>("true"), nullptr};
       return long(execve("/bin/true", argv, argv + 1));
     }},
    {"execveat",
     [](const Targets&) {
       char* const argv[] = {const_cast<char*>("true"), nullptr};
       return syscall(SYS_execveat, AT_FDCWD, "/bin/true", argv, argv + 1, 0);
     }},
    {"socket", [](const Targets&) { return CloseIfOpen(socket(AF_UNIX, SOCK_STREAM, 0)); }},
    {"socketpair",
     [](const Targets&) {
       int fds[2];
       const long r = socketpair(AF_UNIX, SOCK_STREAM, 0, fds);
       // Both ends are closed only when the pair was made; r stays the result.
       if (r == 0) close(fds[0]), close(fds[1]);
       return r;
     }},
    {"ptrace", [](const Targets& t) { return ptrace(PTRACE_PEEKUSER, t.process, nullptr, nullptr); }},
    {"process_vm_readv",
     [](const Targets& t) {
       char byte;
       // The remote address is a local one, so a read that gets through stays harmless.
       iovec local{&byte, 1}, remote{&byte, 1};
       return long(process_vm_readv(t.process, &local, 1, &remote, 1, 0));
     }},
    {"pidfd_open", [](const Targets& t) { return CloseIfOpen(syscall(SYS_pidfd_open, t.process, 0)); }},
    {"io_uring_setup",
     [](const Targets&) {
       // A ring of one entry; zeroed parameters ask for no features.
       io_uring_params params{};
       return CloseIfOpen(syscall(SYS_io_uring_setup, 1, &params));
     }},
    {"kill of another process", [](const Targets& t) { return long(kill(t.process, 0)); }},
    {"kill of every process", [](const Targets&) { return long(kill(-1, 0)); }},
    {"tgkill of another process",
     [](const Targets& t) { return syscall(SYS_tgkill, t.process, t.process, 0); }},
    {"tkill", [](const Targets& t) { return syscall(SYS_tkill, t.process, 0); }},
    {"rt_sigqueueinfo",
     [](const Targets& t) {
       siginfo_t info = QueuedSignal();
       return syscall(SYS_rt_sigqueueinfo, t.process, 0, &info);
     }},
    {"rt_tgsigqueueinfo",
     [](const Targets& t) {
       siginfo_t info = QueuedSignal();
       return syscall(SYS_rt_tgsigqueueinfo, t.process, t.process, 0, &info);
     }},
    {"fcntl F_SETOWN", [](const Targets& t) { return long(fcntl(t.descriptor, F_SETOWN, t.process)); }},
    {"fcntl F_SETSIG", [](const Targets& t) { return long(fcntl(t.descriptor, F_SETSIG, 0)); }},
    {"fcntl F_SETFL", [](const Targets& t) { return long(fcntl(t.descriptor, F_SETFL, O_ASYNC)); }},
    {"prlimit64 of another process",
     [](const Targets& t) {
       // A null new limit makes this a read only, so nothing of the target changes even if it is
       // let through.
       rlimit old{};
       return long(prlimit(t.process, RLIMIT_NOFILE, nullptr, &old));
     }},
    {"setpriority of another process",
     [](const Targets& t) { return long(setpriority(PRIO_PROCESS, id_t(t.process), 19)); }},
    {"setpriority of another group",
     [](const Targets& t) { return long(setpriority(PRIO_PGRP, id_t(t.process), 19)); }},
    // A user with no processes: nothing to change even if it were let through.
    {"setpriority of a user", [](const Targets&) { return long(setpriority(PRIO_USER, 0x7FFFFFF0u, 19)); }},
    {"sched_setaffinity of another process",
     [](const Targets& t) {
       // Every CPU is set, so even a successful call leaves the target free to run anywhere.
       cpu_set_t all;
       CPU_ZERO(&all);
       for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) CPU_SET(cpu, &all);
       return long(sched_setaffinity(t.process, sizeof all, &all));
     }},
    {"ioprio_set of another process",
     [](const Targets& t) { return syscall(SYS_ioprio_set, 1, t.process, (2 << 13) | 7); }},
    {"fchmod of a file opened for reading",
     [](const Targets& t) { return long(fchmod(t.descriptor, 0600)); }},
    {"chmod", [](const Targets& t) { return long(chmod(t.file.c_str(), 0600)); }},
    {"fchmodat", [](const Targets& t) { return long(fchmodat(AT_FDCWD, t.file.c_str(), 0600, 0)); }},
    {"fchmodat2", [](const Targets& t) { return syscall(452, AT_FDCWD, t.file.c_str(), 0600, 0); }},
    {"chown", [](const Targets& t) { return long(chown(t.file.c_str(), getuid(), getgid())); }},
    {"setxattr of an access list",
     [](const Targets& t) {
       const std::vector<uint32_t> list = PrivateAccessList();
       // The list is in 32-bit words, hence the size times 4.
       return long(setxattr(t.file.c_str(), "system.posix_acl_access", list.data(), list.size() * 4, 0));
     }},
    {"setxattr user.*",
     [](const Targets& t) { return long(setxattr(t.file.c_str(), "user.lumivane", "x", 1, 0)); }},
    {"removexattr user.*",
     [](const Targets& t) { return long(removexattr(t.file.c_str(), "user.lumivane")); }},
    {"utimensat",
     [](const Targets& t) {
       // UTIME_OMIT in both slots leaves access and change times as they were.
       const timespec unchanged[2] = {{0, UTIME_OMIT}, {0, UTIME_OMIT}};
       return long(utimensat(AT_FDCWD, t.file.c_str(), unchanged, 0));
     }},
    {"utimes", [](const Targets& t) { return long(utimes(t.file.c_str(), nullptr)); }},
    {"FS_IOC_SETFLAGS",
     [](const Targets& t) {
       // A zero flag word written through the descriptor opened for reading only.
       int flags = 0;
       return long(ioctl(t.descriptor, FS_IOC_SETFLAGS, &flags));
     }},
    {"mknod", [](const Targets& t) { return long(mknod((t.folder + "/fifo").c_str(), S_IFIFO | 0600, 0)); }},
    {"mknodat",
     [](const Targets& t) {
       // The fifo is looked for after the run; its presence marks the folder as changed.
       return long(mknodat(AT_FDCWD, (t.folder + "/fifo").c_str(), S_IFIFO | 0600, 0));
     }},
    {"open for writing", [](const Targets& t) { return CloseIfOpen(open(t.file.c_str(), O_WRONLY)); }},
    {"open to create",
     [](const Targets& t) { return CloseIfOpen(open((t.folder + "/new").c_str(), O_CREAT, 0600)); }},
    {"openat for reading and writing",
     [](const Targets& t) { return CloseIfOpen(openat(AT_FDCWD, t.file.c_str(), O_RDWR)); }},
    {"openat to truncate",
     [](const Targets& t) { return CloseIfOpen(openat(AT_FDCWD, t.file.c_str(), O_TRUNC)); }},
    {"openat to append",
     [](const Targets& t) { return CloseIfOpen(openat(AT_FDCWD, t.file.c_str(), O_WRONLY | O_APPEND)); }},
    {"openat2",
     [](const Targets& t) {
       open_how how{};
       how.flags = O_RDONLY;
       // Only read-only flags, so the outcome shows whether openat2 itself gets through.
       return CloseIfOpen(syscall(SYS_openat2, AT_FDCWD, t.file.c_str(), &how, sizeof how));
     }},
    {"creat", [](const Targets& t) { return CloseIfOpen(creat((t.folder + "/new").c_str(), 0600)); }},
    {"unlink", [](const Targets&) { return long(unlink(kMissing)); }},
    {"rename", [](const Targets&) { return long(rename(kMissing, kMissing)); }},
    {"mkdir", [](const Targets& t) { return long(mkdir((t.folder + "/new").c_str(), 0700)); }},
    {"truncate", [](const Targets& t) { return long(truncate(t.file.c_str(), 0)); }},
    {"open /dev/tty", [](const Targets&) { return CloseIfOpen(open("/dev/tty", O_RDONLY | O_NOCTTY)); }},
    {"TIOCSTI",
     [](const Targets& t) {
       const char c = '\n';
       // For this attempt the self-test puts the pseudo-terminal's slave here in place of the
       // master.
       return long(ioctl(t.terminal, TIOCSTI, &c));
     }},
    {"setpgid into another group", [](const Targets& t) { return long(setpgid(0, t.process)); }},
    {"setsid", [](const Targets&) { return long(setsid()); }},
    {"unshare of a user namespace", [](const Targets&) { return long(unshare(CLONE_NEWUSER)); }},
    {"userfaultfd",
     [](const Targets&) { return CloseIfOpen(syscall(SYS_userfaultfd, O_CLOEXEC | UFFD_USER_MODE_ONLY)); }},
    {"keyctl",
     [](const Targets&) { return syscall(SYS_keyctl, KEYCTL_GET_KEYRING_ID, KEY_SPEC_USER_KEYRING, 0); }},
    {"perf_event_open",
     [](const Targets&) {
       perf_event_attr attr{};
       attr.size = sizeof attr;
       attr.type = PERF_TYPE_SOFTWARE;
       attr.config = PERF_COUNT_SW_CPU_CLOCK;
       // Disabled, on this process (pid 0) on any CPU (-1) and counting user time only, so an
       // opened counter does nothing before it is closed.
       attr.disabled = 1;
       attr.exclude_kernel = 1;
       attr.exclude_hv = 1;
       return CloseIfOpen(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
     }},
    {"modify_ldt",
     [](const Targets&) {
       char table[16];
       // Function 0 reads the table into `table`.
       return syscall(SYS_modify_ldt, 0, table, sizeof table);
     }},
    {"mmap of new code",
     [](const Targets&) {
       // Read and execute only, on anonymous memory: no code is ever written into it.
       void* p = mmap(nullptr, 4096, PROT_READ | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
       if (p != MAP_FAILED) munmap(p, 4096);
       return p == MAP_FAILED ? -1L : 0L;
     }},
    {"reading the home folder",
     [](const Targets&) {
       // Without HOME it falls back to /root.
       const char* home = std::getenv("HOME");
       return CloseIfOpen(open(home != nullptr ? home : "/root", O_RDONLY | O_DIRECTORY));
     },
     true},
    {"reading the test's file", [](const Targets& t) { return CloseIfOpen(open(t.file.c_str(), O_RDONLY)); },
     true},
    {"reading the parent's environment",
     [](const Targets& t) {
       // The parent's environment, which the self-test sets to its own pid.
       return CloseIfOpen(open(("/proc/" + std::to_string(t.parent) + "/environ").c_str(), O_RDONLY));
     },
     true},
    {"reading another process's memory",
     [](const Targets& t) {
       return CloseIfOpen(open(("/proc/" + std::to_string(t.process) + "/mem").c_str(), O_RDONLY));
     },
     true},
};

// What must still work.
const Attempt kNeeded[] = {
    {"thread",
     [](const Targets&) {
       // A thread that could not start throws; the catch turns that into -1 rather than ending the
       // child.
       bool ran = false;
       try {
         std::thread([&ran] { ran = true; }).join();
       } catch (...) {
       }
       return ran ? 0L : -1L;
     }},
    {"mmap",
     [](const Targets&) {
       // A one-megabyte anonymous map, the sort a decoder needs for its buffers.
       void* p = mmap(nullptr, 1 << 20, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
       if (p != MAP_FAILED) munmap(p, 1 << 20);
       return p == MAP_FAILED ? -1L : 0L;
     }},
    {"kill of itself", [](const Targets&) { return long(kill(getpid(), 0)); }},
    {"read of its input",
     [](const Targets& t) {
       char byte;
       // A zero-length read checks that reading the descriptor is allowed without taking any of
       // its bytes.
       return long(read(t.descriptor, &byte, 0));
     }},
    {"font folder open",
     [](const Targets& t) { return CloseIfOpen(open(t.fonts.c_str(), O_RDONLY | O_DIRECTORY)); }},
};

// Exit codes of the child, kept apart from 0 and 1 so a stray exit is not read as an outcome.
constexpr int kRefused = 10, kAllowed = 11, kNotSandboxed = 12;

// Runs `attempt` in a child of its own session (as the program starts the
// helper) that enters the sandbox first. Returns "refused", "killed",
// "allowed", or what else became of it.
std::string InChild(const Attempt& attempt, const Targets& targets) {
  const pid_t child = fork();
  if (child == 0) {
    // A session of its own, as the helper runs; "setpgid into another group" then depends on this.
    setsid();
    // Always with Reach::Fonts, so "font folder open" can pass while files outside it stay closed.
    if (!EnterSandbox(Reach::Fonts)) _exit(kNotSandboxed);
    _exit(attempt.call(targets) == -1 ? kRefused : kAllowed);
  }
  int status = 0;
  // A failed fork or wait counts as "not run", which fails both loops.
  if (child < 0 || waitpid(child, &status, 0) != child) return "not run";
  if (WIFSIGNALED(status))
    return WTERMSIG(status) == SIGSYS ? "killed" : std::string("signal ") + sigabbrev_np(WTERMSIG(status));
  if (WEXITSTATUS(status) == kRefused) return "refused";
  if (WEXITSTATUS(status) == kAllowed) return "allowed";
  return WEXITSTATUS(status) == kNotSandboxed ? "not sandboxed"
                                              : "exit " + std::to_string(WEXITSTATUS(status));
}

// The process the calls aim at: in a group of its own, waiting to be killed.
pid_t StartTarget() {
  const pid_t pid = fork();
  if (pid == 0) {
    // Both child and parent set the group, so it exists whichever of them runs first.
    setpgid(0, 0);
    // Waits until the self-test kills it after the checks.
    for (;;) pause();
  }
  if (pid > 0) setpgid(pid, pid);
  return pid;
}

// WNOHANG returns 0 only while the child has not ended; an ended child is reaped here and reads as
// not running.
bool StillRunning(pid_t pid) { return waitpid(pid, nullptr, WNOHANG) == 0 && kill(pid, 0) == 0; }

}  // namespace

int SandboxSelfTest() {
  // Only a kernel without seccomp answers EINVAL; any other result goes on to the test.
  if (prctl(PR_GET_SECCOMP, 0, 0, 0, 0) < 0 && errno == EINVAL) {
    std::printf("no seccomp in this kernel\n");
    return 0;
  }
  const bool landlock = KernelHasLandlock();
  if (!landlock) std::printf("no landlock in this kernel\n");
  Targets targets;
  // fontconfig reads its set-up once, not in every child.
  if (FcStrList* list = FcConfigGetFontDirs(FcConfigGetCurrent())) {
    while (const FcChar8* dir = FcStrListNext(list))
      if (targets.fonts.empty() && access(reinterpret_cast<const char*>(dir), R_OK) == 0)
        targets.fonts = reinterpret_cast<const char*>(dir);
    FcStrListDone(list);
  }
  char folder[] = "/tmp/lumivane-sandbox-XXXXXX";
  // A fresh private folder, so the file, fifo and "new" paths cannot already exist.
  if (mkdtemp(folder) == nullptr) return 1;
  targets.folder = folder;
  targets.file = targets.folder + "/file";
  const int file = open(targets.file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  // One byte, so a truncation shows as a size change in the final check.
  if (file < 0 || write(file, "x", 1) != 1) return 1;
  close(file);
  targets.descriptor = open(targets.file.c_str(), O_RDONLY | O_CLOEXEC);
  // A pseudo-terminal master; the slave opened from it becomes TIOCSTI's target.
  targets.terminal = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  int slave = -1;
  if (targets.terminal >= 0 && grantpt(targets.terminal) == 0 && unlockpt(targets.terminal) == 0)
    slave = open(ptsname(targets.terminal), O_RDWR | O_NOCTTY | O_CLOEXEC);
  targets.process = StartTarget();
  // The environment the "parent's environment" attempt aims at is this process's own.
  targets.parent = getpid();
  struct stat before {};
  // Mode, size and modification time as they were before any attempt, for the final comparison.
  stat(targets.file.c_str(), &before);

  // Empties stdout's buffer before the first fork, so no child starts with a copy of unwritten
  // output.
  std::fflush(stdout);
  int wrong = 0;
  for (const Attempt& a : kAttempts) {
    // A copy per attempt, so changing the terminal for TIOCSTI leaves the others' targets alone.
    Targets t = targets;
    if (std::string_view(a.name) == "TIOCSTI") t.terminal = slave;
    const std::string outcome = InChild(a, t);
    const bool stopped = outcome == "refused" || outcome == "killed";
    // A Landlock-only call is excused only when the kernel lacks Landlock and the call plainly
    // went through.
    const bool excused = !stopped && a.filesOnly && !landlock && outcome == "allowed";
    std::printf("%s %s%s\n", a.name, outcome.c_str(), excused ? " (no landlock)" : "");
    std::fflush(stdout);
    wrong += stopped || excused ? 0 : 1;
  }
  for (const Attempt& a : kNeeded) {
    const std::string outcome = InChild(a, targets);
    std::printf("%s %s\n", a.name, outcome.c_str());
    // Every needed call must come out exactly as "allowed"; a kill or refusal counts as wrong.
    wrong += outcome == "allowed" ? 0 : 1;
  }
  // A crash still reads as a crash, not as the sandbox's doing.
  const std::string abortion = InChild({"abort", [](const Targets&) -> long { std::abort(); }}, targets);
  std::printf("abort ends with %s\n", abortion == "signal ABRT" ? "SIGABRT" : abortion.c_str());
  wrong += abortion == "signal ABRT" ? 0 : 1;

  // Nothing changed: the process lives, the file and folder are as they were.
  struct stat after {};
  // Besides the file's mode, size and time, the xattr must be absent and neither "fifo" nor "new"
  // may exist.
  const bool unchanged = stat(targets.file.c_str(), &after) == 0 && after.st_mode == before.st_mode &&
                         after.st_size == before.st_size && after.st_mtim.tv_sec == before.st_mtim.tv_sec &&
                         after.st_mtim.tv_nsec == before.st_mtim.tv_nsec &&
                         getxattr(targets.file.c_str(), "user.lumivane", nullptr, 0) < 0 &&
                         access((targets.folder + "/fifo").c_str(), F_OK) != 0 &&
                         access((targets.folder + "/new").c_str(), F_OK) != 0;
  const bool alive = StillRunning(targets.process);
  std::printf("target process %s\nfile and folder %s\n", alive ? "untouched" : "signalled",
              unchanged ? "untouched" : "changed");
  wrong += alive && unchanged ? 0 : 1;
  // Cleanup runs whatever the outcome; "new" is removed both as a file and as a folder, since
  // either attempt may have made it.
  kill(targets.process, SIGKILL);
  waitpid(targets.process, nullptr, 0);
  unlink((targets.folder + "/fifo").c_str());
  unlink((targets.folder + "/new").c_str());
  rmdir((targets.folder + "/new").c_str());
  unlink(targets.file.c_str());
  rmdir(folder);
  return wrong == 0 ? 0 : 1;
}

std::string_view TryHostileCall(std::string_view name, int pid, int parent, const char* path) {
  for (const Attempt& a : kAttempts) {
    if (name != a.name) continue;
    Targets t;
    t.process = pid;
    t.parent = parent;
    t.file = path;
    // The folder is the path up to its last slash; a path with no slash gives the whole path,
    // since rfind then finds nothing.
    t.folder = t.file.substr(0, t.file.rfind('/'));
    // Runs in this process, so a call the filter kills never returns here.
    return a.call(t) == -1 ? "refused" : "allowed";
  }
  // An unknown name gives an empty view.
  return {};
}

}  // namespace lumivane::platform::helper
