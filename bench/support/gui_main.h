#pragma once

// The main of a benchmark program whose code draws text or shows widgets:
// Qt needs an application object (QGuiApplication, or QApplication for
// widgets), offscreen unless a platform was chosen. LUMIVANE_RASTER_THREADS
// in the environment sets the raster layer's threads (1 measures one).

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdlib>

#include "platform/raster/parallel_rows.h"

namespace lumivane::bench {

template <class Application = QGuiApplication>
int GuiBenchmarkMain(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (const char* threads = std::getenv("LUMIVANE_RASTER_THREADS"))
    platform::raster::SetRasterThreads(std::atoi(threads));
  Application app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace lumivane::bench
