#include "platform/imageio/helper/sandbox.h"

#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <linux/landlock.h>
#include <linux/sched.h>
#include <seccomp.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/imageio/helper_protocol.h"

#if __has_include(<valgrind/valgrind.h>)
#include <valgrind/valgrind.h>
#else
#define RUNNING_ON_VALGRIND 0
#endif

#if defined(LUMIVANE_ADDRESS_SANITIZER)
// The leak check at exit traces the process from a task of its own, which
// the sandbox refuses; the decoders' leaks are checked in-process by their
// own tests. Nor can a report start the symbolizer. Damaged JPEG XR headers
// ask for huge allocations, which jxrlib copes with being refused.
extern "C" int __lsan_is_turned_off() { return 1; }
extern "C" const char* __asan_default_options() { return "symbolize=0:allocator_may_return_null=1"; }
#endif

namespace lumivane::platform::helper {
namespace {

// One argument test of a rule: `arg` compared by `op` with `value` (after
// masking with `mask` for SCMP_CMP_MASKED_EQ).
struct ArgTest {
  unsigned arg;
  scmp_compare op;
  scmp_datum_t mask, value;
};

// What a rule does with a call that passes its tests: allow it, or fail it
// with an error (so that libc takes another way).
constexpr uint32_t kAllow = SCMP_ACT_ALLOW;
constexpr uint32_t Fail(int error) { return SCMP_ACT_ERRNO(uint32_t(error)); }

struct Rule {
  int call;
  uint32_t action;
  std::vector<ArgTest> tests;  // all must hold
  Reach needs;                 // Fonts: only when the decode reads fonts
  const char* why;
};

ArgTest Is(unsigned arg, scmp_datum_t value) { return {arg, SCMP_CMP_EQ, 0, value}; }
ArgTest AtMost(unsigned arg, scmp_datum_t value) { return {arg, SCMP_CMP_LE, 0, value}; }
ArgTest NoneOf(unsigned arg, scmp_datum_t bits) { return {arg, SCMP_CMP_MASKED_EQ, bits, 0}; }
ArgTest AllOf(unsigned arg, scmp_datum_t bits) { return {arg, SCMP_CMP_MASKED_EQ, bits, bits}; }

// Descriptors the helper reads and writes: the picture (0), the reply (1),
// errors (2), and room for two more its loader may hand it.
constexpr scmp_datum_t kLastOwnDescriptor = 4;
// Flags that make an open change or create something.
// (O_TMPFILE needs write access.)
constexpr scmp_datum_t kChangingOpen = O_ACCMODE | O_CREAT | O_TRUNC | O_APPEND;
constexpr scmp_datum_t kThread = CLONE_VM | CLONE_FS | CLONE_FILES | CLONE_SIGHAND | CLONE_THREAD;

// Everything the sandboxed helper may do, measured with strace on every
// format and test picture (with the decoders' threads, lazy font loading and,
// in sanitized builds, the sanitizer's own calls). Any other call ends the
// process.
std::vector<Rule> Rules(pid_t self) {
  std::vector<Rule> rules = {
    // The picture in, the reply out (pread64, lseek and fstat: for other ways
    // of handing the picture over, a file of its own or a sealed memory file).
    {SCMP_SYS(read), kAllow, {}, Reach::Nothing, "the picture; font files"},
    {SCMP_SYS(pread64), kAllow, {}, Reach::Nothing, "the picture, read at an offset"},
    {SCMP_SYS(write), kAllow, {AtMost(0, kLastOwnDescriptor)}, Reach::Nothing, "the reply, errors"},
    {SCMP_SYS(lseek), kAllow, {}, Reach::Nothing, "where the picture or reply stands"},
    {SCMP_SYS(ftruncate),
     kAllow,
     {Is(0, STDOUT_FILENO)},
     Reach::Nothing,
     "the reply sized at once, so rows nothing drew stay holes of it"},
    {SCMP_SYS(pwrite64),
     kAllow,
     {Is(0, STDOUT_FILENO)},
     Reach::Nothing,
     "the drawn rows of the reply, in place"},
    {SCMP_SYS(fstat), kAllow, {}, Reach::Nothing, "the picture's size"},
    {SCMP_SYS(newfstatat),
     kAllow,
     {AllOf(3, AT_EMPTY_PATH)},
     Reach::Nothing,
     "fstat as libc makes it, of a descriptor held: the picture's size, a font file's"},
    {SCMP_SYS(close), kAllow, {}, Reach::Nothing, "font files, a thread's event descriptor"},
    // Fonts, opened when text first needs them.
    {SCMP_SYS(openat),
     kAllow,
     {NoneOf(2, kChangingOpen)},
     Reach::Fonts,
     "font files, for reading only (and only in font folders, where the kernel confines files)"},
    {SCMP_SYS(fcntl),
     kAllow,
     {Is(1, F_SETFD)},
     Reach::Fonts,
     "a font file closed on exec (no other command)"},
    // Memory.
    {SCMP_SYS(mmap),
     kAllow,
     {NoneOf(2, PROT_EXEC)},
     Reach::Nothing,
     "memory, thread stacks, font files mapped for reading; no new code"},
    {SCMP_SYS(mprotect),
     kAllow,
     {NoneOf(2, PROT_EXEC)},
     Reach::Nothing,
     "thread stacks' guard pages, the allocator; no new code"},
    {SCMP_SYS(munmap), kAllow, {}, Reach::Nothing, "memory"},
    {SCMP_SYS(mremap), kAllow, {}, Reach::Nothing, "growing a large buffer (realloc)"},
    {SCMP_SYS(brk), kAllow, {}, Reach::Nothing, "the heap"},
    {SCMP_SYS(madvise), kAllow, {}, Reach::Nothing, "the allocator giving memory back"},
    {SCMP_SYS(sysinfo), kAllow, {}, Reach::Nothing, "qsort sizes its buffer by the memory there is"},
    // Threads: Qt draws and converts pictures on a pool of them.
    {SCMP_SYS(clone), kAllow, {AllOf(0, kThread)}, Reach::Nothing, "a thread, never a process"},
    {SCMP_SYS(clone3),
     Fail(ENOSYS),
     {},
     Reach::Nothing,
     "its flags sit behind a pointer, out of the filter's sight: libc falls back to clone"},
    {SCMP_SYS(set_robust_list), kAllow, {}, Reach::Nothing, "a new thread"},
    {SCMP_SYS(rseq), kAllow, {}, Reach::Nothing, "a new thread"},
    {SCMP_SYS(prctl), kAllow, {Is(0, PR_SET_NAME)}, Reach::Nothing, "a new thread's name"},
    {SCMP_SYS(eventfd2), kAllow, {}, Reach::Nothing, "a new Qt thread's wake-up descriptor"},
    {SCMP_SYS(sched_getaffinity), kAllow, {Is(0, 0)}, Reach::Nothing, "how many threads to start"},
    {SCMP_SYS(futex), kAllow, {}, Reach::Nothing, "locks, waiting for threads"},
    {SCMP_SYS(sched_yield), kAllow, {}, Reach::Nothing, "spin locks under contention"},
    {SCMP_SYS(exit), kAllow, {}, Reach::Nothing, "a thread's end"},
    // Signals, to itself only.
    {SCMP_SYS(rt_sigprocmask), kAllow, {}, Reach::Nothing, "a new thread; abort"},
    {SCMP_SYS(rt_sigaction), kAllow, {}, Reach::Nothing, "libc's own handler at the first thread; abort"},
    {SCMP_SYS(rt_sigreturn), kAllow, {}, Reach::Nothing, "the end of a signal handler"},
    {SCMP_SYS(getpid), kAllow, {}, Reach::Nothing, "Qt's locks; abort"},
    {SCMP_SYS(gettid), kAllow, {}, Reach::Nothing, "abort"},
    {SCMP_SYS(tgkill), kAllow, {Is(0, scmp_datum_t(self))}, Reach::Nothing, "abort, raise: to itself only"},
    {SCMP_SYS(kill), kAllow, {Is(0, scmp_datum_t(self))}, Reach::Nothing, "to itself only"},
    {SCMP_SYS(exit_group), kAllow, {}, Reach::Nothing, "the end"},
#if defined(LUMIVANE_ADDRESS_SANITIZER)
    // The sanitizers' own calls, in their builds only.
    {SCMP_SYS(sigaltstack), kAllow, {}, Reach::Nothing, "a stack for the sanitizers' signal handlers"},
    {SCMP_SYS(pipe2), kAllow, {}, Reach::Nothing, "the sanitizers test whether memory can be read..."},
    {SCMP_SYS(write), kAllow, {}, Reach::Nothing, "...by writing it into such a pipe"},
    {SCMP_SYS(open),
     kAllow,
     {NoneOf(1, kChangingOpen)},
     Reach::Nothing,
     "a report reads the process's own maps, read only (the kernel's file confinement decides)"},
    {SCMP_SYS(openat),
     kAllow,
     {NoneOf(2, kChangingOpen)},
     Reach::Nothing,
     "the same, and message catalogues"},
    {SCMP_SYS(readlink), kAllow, {}, Reach::Nothing, "a report names the program"},
    {SCMP_SYS(sched_getaffinity), kAllow, {}, Reach::Nothing, "a new thread asks by its own id"},
    {SCMP_SYS(ioctl),
     kAllow,
     {Is(1, TCGETS)},
     Reach::Nothing,
     "a report asks whether errors go to a terminal"},
#endif
  };
  return rules;
}

bool LoadFilter(Reach reach) {
  scmp_filter_ctx filter = seccomp_init(SCMP_ACT_KILL_PROCESS);
  if (filter == nullptr) return false;
  bool ok = seccomp_attr_set(filter, SCMP_FLTATR_CTL_TSYNC, 1) == 0 &&
            seccomp_attr_set(filter, SCMP_FLTATR_ACT_BADARCH, SCMP_ACT_KILL_PROCESS) == 0;
  for (const Rule& rule : Rules(getpid())) {
    if (rule.needs == Reach::Fonts && reach != Reach::Fonts) continue;
    std::vector<scmp_arg_cmp> tests;
    for (const ArgTest& t : rule.tests)
      tests.push_back(t.op == SCMP_CMP_MASKED_EQ ? scmp_arg_cmp{t.arg, t.op, t.mask, t.value}
                                                 : scmp_arg_cmp{t.arg, t.op, t.value, 0});
    ok = ok &&
         seccomp_rule_add_array(filter, rule.action, rule.call, unsigned(tests.size()), tests.data()) == 0;
  }
  ok = ok && seccomp_load(filter) == 0;
  seccomp_release(filter);
  return ok;
}

// A kernel built without seccomp refuses even the question.
bool KernelHasSeccomp() { return !(prctl(PR_GET_SECCOMP, 0, 0, 0, 0) < 0 && errno == EINVAL); }

// Landlock, by raw calls: the access rights of later versions of its
// interface than the headers here may know.
#ifndef SYS_landlock_create_ruleset
#define SYS_landlock_create_ruleset 444
#define SYS_landlock_add_rule 445
#define SYS_landlock_restrict_self 446
#endif
constexpr uint64_t kFsTruncate = 1ULL << 14;                                    // version 3
constexpr uint64_t kFsIoctlDev = 1ULL << 15;                                    // version 5
constexpr uint64_t kNetBindTcp = 1ULL << 0, kNetConnectTcp = 1ULL << 1;         // version 4
constexpr uint64_t kScopeAbstractSocket = 1ULL << 0, kScopeSignal = 1ULL << 1;  // version 6

struct RulesetAttr {
  uint64_t handledFs, handledNet, scoped;
};

struct PathBeneath {
  uint64_t allowed;
  int32_t parentFd;
} __attribute__((packed));

int LandlockVersion() {
  static const int version =
      int(syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION));
  return version;
}

// The folders fontconfig reads fonts from: those its set-up names, without
// the folders it found beneath them.
std::vector<std::string> FontFolders() {
  std::vector<std::string> folders;
  FcStrList* list = FcConfigGetFontDirs(FcConfigGetCurrent());
  if (list == nullptr) return folders;
  while (const FcChar8* entry = FcStrListNext(list)) {
    const std::string dir = reinterpret_cast<const char*>(entry);
    bool beneath = false;
    for (const std::string& f : folders) beneath = beneath || (dir.starts_with(f) && dir[f.size()] == '/');
    if (!beneath) folders.push_back(dir);
  }
  FcStrListDone(list);
  return folders;
}

// Every file access the kernel knows is handled, so only what a rule gives
// is allowed; TCP is handled, and signals and abstract sockets stay within
// the helper.
bool Confine(Reach reach) {
  const int version = LandlockVersion();
  if (version < 1) return true;
  RulesetAttr attr{};
  attr.handledFs = (LANDLOCK_ACCESS_FS_MAKE_SYM << 1) - 1;
  if (version >= 2) attr.handledFs |= LANDLOCK_ACCESS_FS_REFER;
  if (version >= 3) attr.handledFs |= kFsTruncate;
  if (version >= 5) attr.handledFs |= kFsIoctlDev;
  size_t size = sizeof attr.handledFs;
  if (version >= 4) attr.handledNet = kNetBindTcp | kNetConnectTcp, size = 2 * sizeof(uint64_t);
  if (version >= 6) attr.scoped = kScopeAbstractSocket | kScopeSignal, size = sizeof attr;
  const int ruleset = int(syscall(SYS_landlock_create_ruleset, &attr, size, 0));
  if (ruleset < 0) return false;
  bool ok = true;
  if (reach == Reach::Fonts) {
    for (const std::string& folder : FontFolders()) {
      const int fd = open(folder.c_str(), O_PATH | O_CLOEXEC);
      if (fd < 0) continue;  // fontconfig names folders that may not exist
      PathBeneath rule{LANDLOCK_ACCESS_FS_READ_FILE | LANDLOCK_ACCESS_FS_READ_DIR, fd};
      ok = ok && syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &rule, 0) == 0;
      close(fd);
    }
  }
  ok = ok && syscall(SYS_landlock_restrict_self, ruleset, 0) == 0;
  close(ruleset);
  return ok;
}

// Landlock confines the calling thread and those it starts later: a thread
// started before would escape it. (A task folder links its threads' folders.)
bool SingleThreaded() {
  struct stat tasks {};
  return stat("/proc/self/task", &tasks) == 0 && tasks.st_nlink == 3;
}

}  // namespace

bool KernelHasLandlock() { return LandlockVersion() >= 1; }

bool EnterSandbox(Reach reach) {
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return false;
  // Under valgrind (the memory check of the tests) every call is valgrind's
  // own, and it knows neither seccomp() nor Landlock: the decoders are
  // checked there, not confined. No file can bring this about.
  if (RUNNING_ON_VALGRIND) return true;
  if (!SingleThreaded() || !Confine(reach)) return false;
  return !KernelHasSeccomp() || LoadFilter(reach);
}

}  // namespace lumivane::platform::helper
