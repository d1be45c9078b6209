#pragma once

// lumivane-probe run as a user runs it, for the probe's tests.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

namespace lumivane::platform {

struct ProbeRun {
  int status = -1;
  QByteArray out, err;
};

// Runs the probe through the shell, which hands every argument over as
// bytes: `\351` in an argument stands for the byte 0xE9, which is not UTF-8.
inline ProbeRun Probe(const QStringList& args) {
  QString script = QStringLiteral("exec \"$0\"");
  for (int i = 0; i < args.size(); ++i) script += QStringLiteral(" \"$(printf '%b' \"$%1\")\"").arg(i + 1);
  QProcess p;
  p.start(QStringLiteral("/bin/sh"), QStringList{"-c", script, QStringLiteral(LUMIVANE_PROBE)} << args);
  EXPECT_TRUE(p.waitForFinished(60000));
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
          p.readAllStandardError()};
}

}  // namespace lumivane::platform
