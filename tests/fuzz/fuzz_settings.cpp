// libFuzzer entry for the settings file: any bytes as the stored file, read
// with every rule and bound; the bounded numbers must come out within their
// bounds, and a save of what was read must read back the same (Duration
// below 0 by its x100 rule once more).
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <algorithm>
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
  const bool bounded = s.ThumbWidth >= 1 && s.ThumbHeight >= 1 &&
                       Within(s.CaptionFontSize, 1, kMaxCaptionFontSize) && Within(s.WindowWidth, 0, 32767) &&
                       Within(s.WindowHeight, 0, 32767) && Within(s.WindowLeft, -32768, 32767) &&
                       Within(s.WindowTop, -32768, 32767) &&
                       Within(s.ZoomFilter, 0, kResampleFilterCount - 1);
  if (!bounded) __builtin_trap();

  QFile::remove(out);
  {
    SettingsStore store(out);
    if (!WriteSettings(store, s)) __builtin_trap();
  }
  Settings back;
  ReadSettings(SettingsStore(out), back, QStringLiteral("/back4.jpg"));
  const int64_t duration =
      s.Duration >= 0 ? s.Duration : std::max<int64_t>(int64_t{s.Duration} * 100, INT32_MIN);
  if (back.Duration != duration || back.Effect != s.Effect || back.ShowDelay != s.ShowDelay ||
      back.ThumbWidth != s.ThumbWidth || back.ThumbHeight != s.ThumbHeight ||
      back.CaptionSelection != s.CaptionSelection || back.FileFilter != s.FileFilter ||
      back.BackgroundImageMode != s.BackgroundImageMode || back.ToolbarPos != s.ToolbarPos ||
      back.WindowState != s.WindowState || back.WindowWidth != s.WindowWidth ||
      back.CaptionFontSize != s.CaptionFontSize || back.ZoomFilter != s.ZoomFilter ||
      back.CaptionFontStyles != s.CaptionFontStyles)
    __builtin_trap();
  return 0;
}
