#include "platform/imageio/picture_helper.h"

#include <gtest/gtest.h>
#include <signal.h>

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
  std::vector<pid_t> Children() const {
    std::vector<pid_t> pids;
    for (const QByteArray& line : Lines())
      if (line.startsWith("child ")) pids.push_back(pid_t(line.mid(6).toInt()));
    return pids;
  }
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

// The real helper, after it installs its filter, tries each call it must not
// make: every one is refused, while threads, reading and memory still work.
TEST(PictureHelper, TheHelpersSandboxRefusesWhatADecoderNeverNeeds) {
  QProcess helper;
  helper.start(QStringLiteral(LUMIVANE_REAL_PICTURE_HELPER), {QStringLiteral("selftest-sandbox")});
  ASSERT_TRUE(helper.waitForFinished(10000));
  const QString output = QString::fromUtf8(helper.readAllStandardOutput());
  const QStringList lines = output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  if (lines == QStringList{QStringLiteral("no seccomp in this kernel")}) GTEST_SKIP() << "no seccomp here";
  for (const char* refused : {"fork",
                              "vfork",
                              "clone",
                              "clone3",
                              "execve",
                              "execveat",
                              "socket",
                              "socketpair",
                              "connect",
                              "ptrace",
                              "open for writing",
                              "open to create",
                              "openat for reading and writing",
                              "openat to truncate",
                              "openat2",
                              "creat",
                              "unlink",
                              "rename",
                              "kill of another process",
                              "kill of every process"})
    EXPECT_TRUE(lines.contains(QLatin1String(refused) + QLatin1String(" refused"))) << refused << "\n"
                                                                                    << output.toStdString();
  for (const char* allowed : {"thread", "read", "mmap", "kill of itself"})
    EXPECT_TRUE(lines.contains(QLatin1String(allowed) + QLatin1String(" allowed"))) << allowed;
  EXPECT_EQ(lines.filter(QLatin1String(" allowed")).size(), 4) << output.toStdString();
  EXPECT_EQ(helper.exitCode(), 0) << output.toStdString();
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
