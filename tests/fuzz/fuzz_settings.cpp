// libFuzzer entry for the settings file: any bytes as the stored file, read
// with every rule and bound; every number must come out within its bounds,
// and a save of what was read must read back the same.
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cstddef>
#include <cstdint>

#include "show/settings.h"

using namespace lumivane::show;

namespace {

QString TempPath(const char* name) {
  return QDir::tempPath() + QStringLiteral("/lumivane-fuzz-%1-%2.conf").arg(getpid()).arg(name);
}

bool Within(int v, int min, int max) { return v >= min && v <= max; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString in = TempPath("in"), out = TempPath("out");
  {
    QFile f(in);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    f.write(reinterpret_cast<const char*>(data), qint64(size));
  }
  Settings s;
  ReadSettings(SettingsStore(in), s, QStringLiteral("/back4.jpg"));
  const bool bounded =
      Within(s.Effect, 0, 255) && Within(s.Duration, 1, 1000000) && s.ShowDelay >= 1 &&
      Within(s.ThumbWidth, 1, 100) && Within(s.ThumbHeight, 1, 100) && Within(s.CaptionSelection, 0, 3) &&
      Within(s.CaptionFontSize, 1, kMaxCaptionFontSize) && Within(s.BackgroundImageMode, 0, 2) &&
      Within(s.FileFilter, 0, 255) && Within(s.ToolbarPos, 0, 3) && Within(s.WindowState, 0, 2) &&
      Within(s.WindowWidth, 0, 32767) && Within(s.WindowHeight, 0, 32767) &&
      Within(s.WindowLeft, -32768, 32767) && Within(s.WindowTop, -32768, 32767) &&
      Within(s.ZoomFilter, 0, kResampleFilterCount - 1);
  if (!bounded) __builtin_trap();

  QFile::remove(out);
  {
    SettingsStore store(out);
    if (!WriteSettings(store, s)) __builtin_trap();
  }
  Settings back;
  ReadSettings(SettingsStore(out), back, QStringLiteral("/back4.jpg"));
  if (back.Duration != s.Duration || back.ShowDelay != s.ShowDelay || back.WindowWidth != s.WindowWidth ||
      back.CaptionFontSize != s.CaptionFontSize || back.ZoomFilter != s.ZoomFilter ||
      back.CaptionFontStyles != s.CaptionFontStyles)
    __builtin_trap();
  return 0;
}
