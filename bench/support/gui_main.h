#pragma once

// The main of a benchmark program whose code draws text: Qt's fonts need a
// GUI application, offscreen unless a platform was chosen.

#include <benchmark/benchmark.h>

#include <QGuiApplication>

namespace lumivane::bench {

inline int GuiBenchmarkMain(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace lumivane::bench
