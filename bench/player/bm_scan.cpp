// Scanning a large folder tree into the slide list, against a plain walk of
// the same tree.
#include <benchmark/benchmark.h>
#include <dirent.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "player/main_window.h"

namespace {

// 1,000 folders of 100 files, a third of them pictures (the smoke run uses
// a tenth of that). Files are empty: the scan reads names, not contents.
struct Tree {
  // Kept for the life of the static tree below, so the folders stay on disk while every benchmark
  // runs.
  QTemporaryDir dir;
  int files = 0;
  Tree() {
    const bool smoke = qEnvironmentVariableIsSet("LUMIVANE_BENCH_SMOKE");
    const int folders = smoke ? 20 : 1000;
    const int perFolder = smoke ? 50 : 100;
    for (int f = 0; f < folders; ++f) {
      // Fifty folders share each parent: f = 120 goes under d2/e120, and the smoke run's 20
      // folders all go under d0.
      const QString folder = dir.path() + QStringLiteral("/d%1/e%2").arg(f / 50).arg(f);
      QDir().mkpath(folder);
      for (int i = 0; i < perFolder; ++i) {
        // Extensions cycle jpg, txt, dat, so with 100 files a folder i = 0, 3, …, 99 gives 34
        // pictures.
        const char* ext = i % 3 == 0 ? "jpg" : (i % 3 == 1 ? "txt" : "dat");
        QFile file(folder + QStringLiteral("/file%1.%2").arg(i).arg(QLatin1String(ext)));
        // Opening write-only creates the empty file, which is closed when `file` goes out of
        // scope.
        file.open(QIODevice::WriteOnly);
        ++files;
      }
    }
  }
};

// Built once, on first call.
Tree& TheTree() {
  static Tree tree;
  return tree;
}

// Counts every entry that is not a folder, recursing into subfolders; a folder that cannot be
// opened counts as zero.
int Walk(const QByteArray& folder) {
  int n = 0;
  DIR* d = opendir(folder.constData());
  if (!d) return 0;
  while (const dirent* e = readdir(d)) {
    if (e->d_name[0] == '.' && (e->d_name[1] == 0 || (e->d_name[1] == '.' && e->d_name[2] == 0))) continue;
    // Relies on d_type, so an entry reported as DT_UNKNOWN counts as a file.
    if (e->d_type == DT_DIR)
      n += Walk(folder + '/' + e->d_name);
    else
      ++n;
  }
  closedir(d);
  return n;
}

void BM_WalkBaseline(benchmark::State& state) {
  const QByteArray root = QFile::encodeName(TheTree().dir.path());
  for (auto _ : state) benchmark::DoNotOptimize(Walk(root));
  state.counters["files"] = TheTree().files;
}
BENCHMARK(BM_WalkBaseline)->Unit(benchmark::kMillisecond);

void BM_ScanFolder(benchmark::State& state) {
  using namespace lumivane::player;
  const QString root = TheTree().dir.path();
  QTemporaryDir config;
  TFormMain window(StartContext{{}, config.filePath("Lumivane.conf")});
  window.settings().IncludeSubfolders = true;
  window.show();
  for (auto _ : state) {
    // Each iteration scans into an empty slide list.
    window.state().SlideList.clear();
    window.ScanFolder(root);
    benchmark::DoNotOptimize(window.state().SlideList.size());
  }
  state.counters["slides"] = static_cast<double>(window.state().SlideList.size());
}
BENCHMARK(BM_ScanFolder)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  // Builds the tree before any timing starts.
  TheTree();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
