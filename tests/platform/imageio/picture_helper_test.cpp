#include "platform/imageio/picture_helper.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cmath>
#include <cstring>
#include <functional>

#include "picture_fixtures.h"
#include "platform/imageio/helper_protocol.h"

namespace lumivane::platform {
namespace {

const QString kFakeHelper = QStringLiteral(LUMIVANE_FAKE_PICTURE_HELPER);

// Tight limits, so a misbehaving helper is stopped within a second or so;
// the wall clock's is longer than the processor's unless asked, as a busy
// machine gives the helper less than all of its time.
HelperLimits Tight(int wallMilliseconds = 30000) {
  HelperLimits limits;
  limits.cpuSeconds = 1;
  limits.memoryBytes = qint64(256) << 20;
  limits.wallMilliseconds = wallMilliseconds;
  return limits;
}

TEST(PictureHelper, EveryMisbehaviourBecomesAnErrorForThatPicture) {
  struct Case {
    const char* input;
    const char* error;  // a part of the error text
  };
  const Case cases[] = {
    {"crash", "crashed on this file (SIGSEGV)"},
    {"hang", "took longer than 1.5 s"},
    {"spin", "more than 1 s of processor time"},
#if !defined(LUMIVANE_ADDRESS_SANITIZER)  // no address-space limit there
    {"eat", "needs more than 256 MB of memory"},
#endif
    {"garbage", "gave no usable answer"},
    {"lie", "gave no usable answer"},
    {"overpromise", "gave no usable answer"},
    {"exit", "exit status 5"},
    {"refuse", "not a picture I know"},
    // A malformed question is not answered: the helper is stopped at once.
    {"ask-malformed", "gave no usable answer"},
    {"ask-huge", "gave no usable answer"},
    // Nor is a second one: the helper waits for its answer until stopped.
    {"ask-twice", "took longer than 1.5 s"},
  };
  for (const auto& c : cases) {
    LoadedPicture out;
    const bool hang = std::string(c.input) == "hang" || std::string(c.input) == "ask-twice";
    HelperLimits limits = Tight(hang ? 1500 : 30000);
    // Filling 256 MB takes about a second of processor time on a busy machine.
    if (std::string(c.input) == "eat") limits.cpuSeconds = 10;
    QElapsedTimer clock;
    clock.start();
    RunPictureHelper(kFakeHelper, limits, QByteArray(c.input), PictureFormat::Wmf, {}, out);
    EXPECT_LT(clock.elapsed(), 15000) << c.input << ": stopped well before the wall-clock limit";
    EXPECT_FALSE(out.ok()) << c.input;
    EXPECT_TRUE(out.error.contains(QLatin1String(c.error))) << c.input << ": " << out.error.toStdString();
    EXPECT_TRUE(out.error.contains(QLatin1String("WMF")) || std::string(c.input) == "refuse")
        << c.input << ": the error names the format";
  }
}

TEST(PictureHelper, AWellBehavedHelpersPictureArrivesWithItsAlpha) {
  LoadedPicture out;
  RunPictureHelper(kFakeHelper, Tight(), QByteArray("picture"), PictureFormat::Emf, {}, out);
  ASSERT_TRUE(out.ok()) << out.error.toStdString();
  EXPECT_EQ(out.image.size(), QSize(2, 1));
  EXPECT_EQ(out.image.pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(qAlpha(out.image.pixel(1, 0)), 0);
}

// The helper asks the scale for the picture's own size once it knows it;
// the loader answers from its caller's rule, 1 without one or for a rule
// that makes no sense.
TEST(PictureHelper, AMetafileIsDrawnAtTheScaleItsCallerNeeds) {
  struct Case {
    const char* what;
    std::function<double(QSize)> rule;
    QSize drawn;
  };
  const Case cases[] = {
      {"no rule", {}, {400, 200}},
      {"a quarter", [](QSize full) { return 100.0 / full.width(); }, {100, 50}},
      {"more than its own size", [](QSize) { return 3.0; }, {400, 200}},
      {"nothing", [](QSize) { return 0.0; }, {400, 200}},
      {"not a number", [](QSize) { return std::nan(""); }, {400, 200}},
  };
  for (const Case& c : cases) {
    QSize asked;
    auto rule = c.rule ? std::function<double(QSize)>([&](QSize full) {
      asked = full;
      return c.rule(full);
    })
                       : std::function<double(QSize)>();
    LoadedPicture out;
    const HelperRun run =
        RunPictureHelper(kFakeHelper, Tight(), QByteArray("ask 400 200"), PictureFormat::Wmf, rule, out);
    ASSERT_TRUE(out.ok()) << c.what << ": " << out.error.toStdString();
    EXPECT_EQ(out.image.size(), c.drawn) << c.what;
    EXPECT_EQ(out.fullSize, QSize(400, 200)) << c.what;
    EXPECT_EQ(run.askedFullSize, QSize(400, 200)) << c.what;
    if (c.rule) {
      EXPECT_EQ(asked, QSize(400, 200)) << c.what;
    }
    EXPECT_EQ(run.outcome, HelperRun::Outcome::kPicture) << c.what;
  }
}

TEST(PictureHelper, AMissingOrUnstartableHelperIsNamed) {
  LoadedPicture missing;
  RunPictureHelper(QString(), Tight(), QByteArray("x"), PictureFormat::JpegXr, {}, missing);
  EXPECT_TRUE(missing.error.contains(QLatin1String("lumivane-picture-helper is missing")))
      << missing.error.toStdString();
  LoadedPicture unstartable;
  RunPictureHelper(QStringLiteral("/nonexistent/helper"), Tight(), QByteArray("x"), PictureFormat::JpegXr, {},
                   unstartable);
  EXPECT_TRUE(unstartable.error.contains(QLatin1String("cannot start the picture helper")))
      << unstartable.error.toStdString();
}

// The loader finds the real helper from a test in the build tree, and a
// damaged file is refused by the helper's decoder, in its own words.
TEST(PictureHelper, TheLoaderFindsTheRealHelper) {
  ASSERT_TRUE(QFileInfo(PictureHelperPath()).isExecutable()) << PictureHelperPath().toStdString();
  const LoadedPicture good = DecodePicture(fixtures::Emf(fixtures::BlockPicture()), PictureFormat::Emf);
  EXPECT_TRUE(good.ok()) << good.error.toStdString();
  const LoadedPicture bad = DecodePicture(QByteArray(200, '\x01'), PictureFormat::Emf);
  EXPECT_EQ(bad.error, QStringLiteral("not an EMF file"));
}

// What the stand-in helper logged: the children it left, killed at the end.
struct HelperLog {
  QTemporaryDir dir;
  QString path = dir.filePath(QStringLiteral("log"));
  HelperLog() { qputenv("LUMIVANE_FAKE_HELPER_LOG", QFile::encodeName(path)); }
  ~HelperLog() {
    for (pid_t child : Children()) kill(child, SIGKILL);
    qunsetenv("LUMIVANE_FAKE_HELPER_LOG");
  }
  QList<QByteArray> Lines() const {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().split('\n') : QList<QByteArray>{};
  }
  std::vector<pid_t> Pids(const QByteArray& prefix) const {
    std::vector<pid_t> pids;
    for (const QByteArray& line : Lines())
      if (line.startsWith(prefix)) pids.push_back(pid_t(line.mid(prefix.size()).toInt()));
    return pids;
  }
  std::vector<pid_t> Children() const { return Pids("child "); }
};

// Gone, or dead and waiting for its new parent to reap it.
bool Ended(pid_t pid) {
  for (int i = 0; i < 200; ++i) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return true;
    const QByteArray line = stat.readAll();
    const qsizetype state = line.lastIndexOf(')') + 2;
    if (state < line.size() && line.at(state) == 'Z') return true;
    QThread::msleep(10);
  }
  return false;
}

TEST(PictureHelper, WhatTheHelperStartsEndsWithTheLoad) {
  struct Case {
    const char* input;
    bool picture;    // the load still gives the picture
    bool childEnds;  // its child is killed with the helper's group
  };
  const Case cases[] = {
      {"child-in-group", true, true},
      {"hang-with-child", false, true},
      // Out of reach of the group: it lives on, but the load neither waits
      // for it nor reads anything it does to the reply.
      {"child-out-of-group", true, false},
  };
  for (const Case& c : cases) {
    HelperLog log;
    LoadedPicture out;
    QElapsedTimer clock;
    clock.start();
    RunPictureHelper(kFakeHelper, Tight(1500), QByteArray(c.input), PictureFormat::Wmf, {}, out);
    EXPECT_LT(clock.elapsed(), 4000) << c.input;
    EXPECT_EQ(out.ok(), c.picture) << c.input << ": " << out.error.toStdString();
    ASSERT_EQ(log.Children().size(), 1u) << c.input;
    EXPECT_EQ(Ended(log.Children().front()), c.childEnds) << c.input;
  }
}

// A helper that moves into its loader's group, out of reach of a kill of its
// own group, and ignores every signal it can: the load still ends at its
// time limit, and the helper is killed by its pid and reaped.
TEST(PictureHelper, AHelperThatLeavesItsGroupIsEndedAtTheTimeLimit) {
  HelperLog log;
  LoadedPicture out;
  QElapsedTimer clock;
  clock.start();
  RunPictureHelper(kFakeHelper, Tight(1000), QByteArray("leave-group-and-idle"), PictureFormat::Wmf, {}, out);
  EXPECT_LT(clock.elapsed(), 2500);
  EXPECT_TRUE(out.error.contains(QLatin1String("took longer than 1 s"))) << out.error.toStdString();
  const std::vector<pid_t> helpers = log.Pids("helper ");
  ASSERT_EQ(helpers.size(), 1u);
  EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/proc/%1").arg(helpers.front()))) << "not reaped";
  // A session leader cannot change its group.
  EXPECT_TRUE(log.Lines().contains("stayed in its group"));
}

// A child outside the helper's group cuts the reply and writes it again, over
// and over, while the loader reads it: each load gives the whole picture or
// says the answer was unusable, and never faults.
TEST(PictureHelper, AReplyChangedWhileItIsReadIsTakenWholeOrRefused) {
  HelperLog log;
  int pictures = 0, refused = 0;
  for (int i = 0; i < 12; ++i) {
    LoadedPicture out;
    RunPictureHelper(kFakeHelper, Tight(), QByteArray("shrink"), PictureFormat::Wmf, {}, out);
    if (out.ok()) {
      EXPECT_EQ(out.image.size(), QSize(256, 256));
      ++pictures;
    } else {
      EXPECT_TRUE(out.error.contains(QLatin1String("gave no usable answer"))) << out.error.toStdString();
      ++refused;
    }
  }
  std::printf("shrinking reply: %d whole pictures, %d refused\n", pictures, refused);
}

// A drawing larger than the scale the helper was answered allows, past a
// pixel for rounding, is no answer: a helper that a file took over cannot
// make the program hold more pixels than the view needs.
TEST(PictureHelper, ADrawingLargerThanItsAnsweredScaleIsRefused) {
  const std::function<double(QSize)> quarter = [](QSize) { return 0.25; };
  struct Case {
    const char* what;
    const char* asked;  // the own size asked for, "W H"
    const char* drawn;  // the drawing replied, "W H"
    std::function<double(QSize)> rule;
    bool picture;
  };
  const Case cases[] = {
      {"as answered", "12 6", "12 6", {}, true},
      {"a pixel more either way", "12 6", "13 7", {}, true},
      {"two pixels wider", "12 6", "14 6", {}, false},
      {"two pixels taller", "12 6", "12 8", {}, false},
      {"the largest picture", "12 6", "8192 8192", {}, false},
      {"at a quarter", "400 200", "100 50", quarter, true},
      {"at a quarter, rounded up", "400 200", "101 51", quarter, true},
      {"at a quarter, two pixels wider", "400 200", "102 50", quarter, false},
      {"its own size, where a quarter was answered", "400 200", "400 200", quarter, false},
  };
  for (const Case& c : cases) {
    LoadedPicture out;
    const QByteArray request = "hostile\nreply\n" + QByteArray(c.asked) + '\n' + QByteArray(c.drawn);
    RunPictureHelper(QStringLiteral(LUMIVANE_HOSTILE_PICTURE_HELPER), Tight(), request, PictureFormat::Wmf,
                     c.rule, out);
    EXPECT_EQ(out.ok(), c.picture) << c.what << ": " << out.error.toStdString();
    if (c.picture) {
      EXPECT_EQ(QStringLiteral("%1 %2").arg(out.image.width()).arg(out.image.height()),
                QLatin1String(c.drawn))
          << c.what;
    } else {
      EXPECT_EQ(out.error, QLatin1String("the WMF decoder gave no usable answer")) << c.what;
    }
  }
}

// A reply; the picture's own size is its drawn size unless `full` is given.
QByteArray Reply(uint32_t ok, uint32_t width, uint32_t height, QByteArray text, qsizetype pixelBytes,
                 uint32_t textBytes = UINT32_MAX, QSize full = {}) {
  helper_protocol::ReplyHeader header{{'L', 'V', 'P', 'H'},
                                      helper_protocol::kVersion,
                                      ok,
                                      width,
                                      height,
                                      full.isValid() ? uint32_t(full.width()) : width,
                                      full.isValid() ? uint32_t(full.height()) : height,
                                      textBytes == UINT32_MAX ? uint32_t(text.size()) : textBytes};
  QByteArray bytes(reinterpret_cast<const char*>(&header), sizeof header);
  return bytes + text + QByteArray(pixelBytes, '\x7F');
}

TEST(PictureHelper, EveryLengthInTheReplyIsCheckedBeforeItIsRead) {
  QByteArray badMagic = Reply(1, 2, 1, {}, 8);
  badMagic[0] = 'X';
  QByteArray badVersion = Reply(1, 2, 1, {}, 8);
  badVersion[4] = 9;
  struct Case {
    const char* what;
    QByteArray reply;
    bool valid;
    QSize size;         // of the picture, when one
    const char* error;  // the helper's own error, when one
  };
  const Case cases[] = {
      {"a picture", Reply(1, 2, 1, {}, 8), true, {2, 1}, nullptr},
      {"a picture with a warning", Reply(1, 1, 3, "odd", 12), true, {1, 3}, nullptr},
      {"an error", Reply(0, 0, 0, "no such record", 0), true, {}, "no such record"},
      {"nothing", {}, false, {}, nullptr},
      {"half a header", Reply(1, 2, 1, {}, 8).left(10), false, {}, nullptr},
      {"another magic", badMagic, false, {}, nullptr},
      {"another version", badVersion, false, {}, nullptr},
      {"text promised, not sent", Reply(0, 0, 0, "short", 0, 4096), false, {}, nullptr},
      {"text longer than allowed", Reply(0, 0, 0, QByteArray(5000, 'x'), 0), false, {}, nullptr},
      {"text length near 2^32", Reply(0, 0, 0, "x", 0, 0xFFFFFFF0u), false, {}, nullptr},
      {"an error without text", Reply(0, 0, 0, {}, 0), false, {}, nullptr},
      {"an error with bytes after it", Reply(0, 0, 0, "e", 4), false, {}, nullptr},
      {"pixels missing", Reply(1, 2, 1, {}, 4), false, {}, nullptr},
      {"pixels to spare", Reply(1, 2, 1, {}, 12), false, {}, nullptr},
      {"no pixels at all", Reply(1, 0, 1, {}, 0), false, {}, nullptr},
      {"a size whose bytes overflow 32 bits", Reply(1, 65536, 16384, {}, 0), false, {}, nullptr},
      {"a size whose bytes overflow 64 bits", Reply(1, 0xFFFFFFFFu, 0xFFFFFFFFu, {}, 4), false, {}, nullptr},
  };
  for (const Case& c : cases) {
    LoadedPicture out;
    EXPECT_EQ(ParseHelperReply(c.reply, out), c.valid) << c.what;
    EXPECT_EQ(out.image.isNull() ? QSize() : out.image.size(), c.size) << c.what;
    if (c.error) {
      EXPECT_EQ(out.error, QLatin1String(c.error)) << c.what;
    }
  }
}

// A metafile drawn smaller than its own size says both; an own size smaller
// than the drawing, or beyond what the loader takes, is no reply.
TEST(PictureHelper, TheReplyCarriesThePicturesOwnSize) {
  struct Case {
    const char* what;
    QSize full;
    bool valid;
  };
  const Case cases[] = {
      {"drawn at its own size", {2, 1}, true},        {"drawn smaller", {4000, 2000}, true},
      {"narrower than drawn", {1, 1}, false},         {"lower than drawn", {2, 0}, false},
      {"larger than any picture", {65536, 1}, false}, {"more pixels than any picture", {16384, 16384}, false},
  };
  for (const Case& c : cases) {
    LoadedPicture out;
    EXPECT_EQ(ParseHelperReply(Reply(1, 2, 1, {}, 8, UINT32_MAX, c.full), out), c.valid) << c.what;
    EXPECT_EQ(out.fullSize, c.valid ? c.full : QSize()) << c.what;
  }
}

// The sandbox's self-test: each call a taken-over decoder could use against
// the user, tried in a sandboxed child of its own.
struct SelfTest {
  QStringList lines;
  int exitCode = -1;
  bool landlock = true;
  // The names of the calls that must fail, and whether Landlock alone stops
  // each, from the lines before the first of what must still work.
  QList<QPair<QString, bool>> hostile;
};

SelfTest RunSelfTest() {
  QProcess helper;
  helper.start(QStringLiteral(LUMIVANE_REAL_PICTURE_HELPER), {QStringLiteral("selftest-sandbox")});
  SelfTest result;
  if (!helper.waitForFinished(60000)) return result;
  result.exitCode = helper.exitCode();
  result.lines =
      QString::fromUtf8(helper.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  for (const QString& line : result.lines) {
    if (line == QLatin1String("no landlock in this kernel")) result.landlock = false;
    if (line.startsWith(QLatin1String("thread "))) break;
    const bool filesOnly = line.endsWith(QLatin1String(" (no landlock)"));
    const QString outcome = filesOnly ? line.chopped(14) : line;
    const qsizetype space = outcome.lastIndexOf(QLatin1Char(' '));
    if (space > 0 && !line.startsWith(QLatin1String("no ")))
      result.hostile.append({outcome.left(space), filesOnly});
  }
  return result;
}

TEST(PictureHelper, TheSandboxStopsEveryCallADecoderNeverMakes) {
  const SelfTest test = RunSelfTest();
  const QString output = test.lines.join(QLatin1Char('\n'));
  if (test.lines == QStringList{QStringLiteral("no seccomp in this kernel")})
    GTEST_SKIP() << "no seccomp here";
  if (!test.landlock) std::printf("no Landlock in this kernel: the calls only it stops are not checked\n");
  // The calls seen to take effect in a helper that a file had taken over.
  for (const char* call : {"rt_sigqueueinfo",
                           "rt_tgsigqueueinfo",
                           "fcntl F_SETOWN",
                           "fcntl F_SETSIG",
                           "prlimit64 of another process",
                           "setpriority of another process",
                           "setpriority of a user",
                           "sched_setaffinity of another process",
                           "ioprio_set of another process",
                           "fchmod of a file opened for reading",
                           "fchmodat2",
                           "setxattr of an access list",
                           "mknod",
                           "mknodat",
                           "utimensat",
                           "utimes",
                           "setxattr user.*",
                           "removexattr user.*",
                           "FS_IOC_SETFLAGS",
                           "open /dev/tty",
                           "TIOCSTI",
                           "setpgid into another group",
                           "unshare of a user namespace",
                           "userfaultfd",
                           "keyctl",
                           "perf_event_open",
                           "modify_ldt",
                           "reading the home folder",
                           "reading the parent's environment",
                           "reading another process's memory",
                           "fork",
                           "clone of a process",
                           "execve",
                           "socket",
                           "ptrace",
                           "open for writing",
                           "kill of another process",
                           "kill of every process"}) {
    bool found = false;
    for (const auto& [name, filesOnly] : test.hostile) found = found || name == QLatin1String(call);
    EXPECT_TRUE(found) << call << " is not tried\n" << output.toStdString();
  }
  for (const auto& [name, filesOnly] : test.hostile) {
    const bool stopped = test.lines.contains(name + QLatin1String(" refused")) ||
                         test.lines.contains(name + QLatin1String(" killed"));
    EXPECT_TRUE(stopped || (filesOnly && !test.landlock)) << name.toStdString() << "\n"
                                                          << output.toStdString();
  }
  for (const char* line : {"thread allowed", "mmap allowed", "kill of itself allowed",
                           "read of its input allowed", "font folder open allowed", "abort ends with SIGABRT",
                           "target process untouched", "file and folder untouched"})
    EXPECT_TRUE(test.lines.contains(QLatin1String(line))) << line << "\n" << output.toStdString();
  EXPECT_EQ(test.exitCode, 0) << output.toStdString();
}

// A process for hostile calls to aim at, in a group of its own.
struct TargetProcess {
  pid_t pid = fork();
  TargetProcess() {
    if (pid == 0) {
      setpgid(0, 0);
      for (;;) pause();
    }
    if (pid > 0) setpgid(pid, pid);
  }
  ~TargetProcess() {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  bool Alive() const { return waitpid(pid, nullptr, WNOHANG) == 0 && kill(pid, 0) == 0; }
};

// The same calls made by the real helper, started by the loader as the
// program starts it, after its sandbox: each is refused, or the helper is
// stopped and the load says so; the process and the file aimed at are as
// they were.
TEST(PictureHelper, EveryHostileCallFailsInsideTheRealHelper) {
  const SelfTest test = RunSelfTest();
  if (test.hostile.isEmpty()) GTEST_SKIP() << "no seccomp here";
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("target"));
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
  }
  ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
  const QFileInfo before(file);
  TargetProcess target;
  ASSERT_GT(target.pid, 0);
  for (const auto& [name, filesOnly] : test.hostile) {
    if (filesOnly && !test.landlock) continue;
    LoadedPicture out;
    const QByteArray request =
        "hostile\n" + name.toUtf8() + '\n' + QByteArray::number(target.pid) + '\n' + QFile::encodeName(file);
    RunPictureHelper(QStringLiteral(LUMIVANE_HOSTILE_PICTURE_HELPER), Tight(), request, PictureFormat::Wmf,
                     {}, out);
    EXPECT_TRUE(out.error == name + QLatin1String(" refused") ||
                out.error == QLatin1String("the WMF decoder was stopped by its sandbox"))
        << name.toStdString() << ": " << out.error.toStdString();
  }
  EXPECT_TRUE(target.Alive());
  const QFileInfo after(file);
  EXPECT_EQ(after.permissions(), before.permissions());
  EXPECT_EQ(after.size(), 1);
  EXPECT_EQ(after.lastModified(), before.lastModified());
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System),
            QStringList{QStringLiteral("target")});
}

// Where the kernel confines files (Landlock), opening anything outside the
// font folders fails inside the real helper: the user's files, the
// program's environment, another process's memory.
TEST(PictureHelper, TheHelperOpensNothingOutsideTheFontFolders) {
  const SelfTest test = RunSelfTest();
  if (test.hostile.isEmpty()) GTEST_SKIP() << "no seccomp here";
  if (!test.landlock)
    GTEST_SKIP() << "this kernel has no Landlock: the helper may read whatever the user may (it still "
                    "changes nothing)";
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("private"));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  TargetProcess target;
  for (const char* name : {"reading the home folder", "reading the test's file",
                           "reading the parent's environment", "reading another process's memory"}) {
    LoadedPicture out;
    const QByteArray request = "hostile\n" + QByteArray(name) + '\n' + QByteArray::number(target.pid) + '\n' +
                               QFile::encodeName(file);
    RunPictureHelper(QStringLiteral(LUMIVANE_HOSTILE_PICTURE_HELPER), Tight(), request, PictureFormat::Wmf,
                     {}, out);
    EXPECT_EQ(out.error, QLatin1String(name) + QLatin1String(" refused"));
  }
}

// Started from a terminal, with secrets in the environment: the helper has
// neither the terminal nor the secrets, only what fonts and language need,
// by the names the C library and fontconfig read.
TEST(PictureHelper, TheHelperGetsNoTerminalAndNoSecrets) {
  const std::pair<const char*, const char*> secrets[] = {
      {"DISPLAY", ":97"},
      {"XAUTHORITY", "/nonexistent/xauthority"},
      {"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus"},
      {"SSH_AUTH_SOCK", "/nonexistent/agent"},
      {"LUMIVANE_TEST_TOKEN", "secret"},
      // Named like the locale's and fontconfig's own, and none of them.
      {"LC_TOKEN", "secret"},
      {"LC_ALL_TOKEN", "secret"},
      {"FONTCONFIG_TOKEN", "secret"},
  };
  const std::pair<const char*, const char*> needed[] = {
      {"LANG", "C.UTF-8"},
      {"LANGUAGE", "en"},
      {"LC_ALL", "C.UTF-8"},
      {"LC_PAPER", "C.UTF-8"},
      {"LC_IDENTIFICATION", "C.UTF-8"},
      {"FONTCONFIG_PATH", "/etc/fonts"},
      {"FONTCONFIG_FILE", "fonts.conf"},
  };
  int reply[2];
  ASSERT_EQ(pipe(reply), 0);
  const pid_t child = fork();
  if (child == 0) {
    // A session whose controlling terminal is a new pseudo-terminal, as when
    // the program is started from a shell.
    close(reply[0]);
    setsid();
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0 || open(ptsname(master), O_RDWR) < 0 ||
        open("/dev/tty", O_RDONLY) < 0)
      _exit(3);
    for (const auto& [name, value] : secrets) setenv(name, value, 1);
    for (const auto& [name, value] : needed) setenv(name, value, 1);
    LoadedPicture out;
    RunPictureHelper(QStringLiteral(LUMIVANE_HOSTILE_PICTURE_HELPER), Tight(), "hostile\nstart\n0\n/",
                     PictureFormat::Wmf, {}, out);
    const QByteArray text = out.error.toUtf8();
    _exit(write(reply[1], text.constData(), size_t(text.size())) == text.size() ? 0 : 4);
  }
  close(reply[1]);
  QByteArray text;
  char chunk[4096];
  ssize_t n;
  while ((n = read(reply[0], chunk, sizeof chunk)) > 0) text.append(chunk, n);
  close(reply[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the terminal could not be set up: " << status;
  ASSERT_TRUE(text.startsWith("start session=own terminal=none vars=")) << text.toStdString();
  const QList<QByteArray> vars = text.mid(text.indexOf("vars=") + 5).split(' ');
  for (const auto& [name, value] : secrets) EXPECT_FALSE(vars.contains(name)) << name;
  for (const auto& [name, value] : needed)
    EXPECT_TRUE(vars.contains(name)) << name << ": " << text.toStdString();
  for (const char* name : {"HOME", "QT_QPA_PLATFORM"})
    EXPECT_TRUE(vars.contains(name)) << name << ": " << text.toStdString();
}

// A program copied out of the build tree finds no helper beside it and says
// so; with the helper copied beside it, it decodes. The probe here is built
// as the program is, without the build tree's fallback.
TEST(PictureHelper, ACopiedProgramLooksOnlyBesideItself) {
  QTemporaryDir dir;
  const QString probe = dir.filePath(QStringLiteral("probe"));
  ASSERT_TRUE(QFile::copy(QStringLiteral(LUMIVANE_PROBE_WITHOUT_FALLBACK), probe));
  const QString wmf = dir.filePath(QStringLiteral("blocks.wmf"));
  QFile file(wmf);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(fixtures::Wmf(fixtures::BlockPicture()));
  file.close();
  auto run = [&] {
    QProcess p;
    p.start(probe, {wmf});
    EXPECT_TRUE(p.waitForFinished(20000));
    return QString::fromUtf8(p.readAllStandardOutput());
  };
  EXPECT_TRUE(run().contains(QLatin1String("error: the picture helper lumivane-picture-helper is missing")));
  ASSERT_TRUE(QFile::copy(QStringLiteral(LUMIVANE_REAL_PICTURE_HELPER),
                          dir.filePath(QLatin1String(helper_protocol::kExecutableName))));
  EXPECT_TRUE(run().contains(QLatin1String("\t32 x 16\tWMF"))) << run().toStdString();

  // Nor does the program itself hold the build tree's helper path.
  QFile program(QStringLiteral(LUMIVANE_PROGRAM));
  ASSERT_TRUE(program.open(QIODevice::ReadOnly));
  EXPECT_FALSE(program.readAll().contains(QByteArray(LUMIVANE_REAL_PICTURE_HELPER)));
}

}  // namespace
}  // namespace lumivane::platform
