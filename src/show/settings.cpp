#include "show/settings.h"

#include <QSettings>
#include <QStandardPaths>
#include <algorithm>
#include <limits>

#include "platform/core/file_name.h"

namespace lumivane::show {
namespace {

const QString kGroup = QStringLiteral("Options/");

// Visits every stored value in table order: the order of load and save.
template <typename S, typename F>
void ForEachValue(S& s, F&& f) {
  f("Repeat", s.Repeat);
  f("Forward", s.Forward);
  f("Revers", s.Revers);
  f("Random", s.Random);
  f("Effect", s.Effect);
  f("Duration", s.Duration);
  f("Timed", s.Timed);
  f("ShowDelay", s.ShowDelay);
  f("Reduce", s.Reduce);
  f("Enlarge", s.Enlarge);
  f("BackgroundColor", s.BackgroundColor);
  f("BackgroundColor2", s.BackgroundColor2);
  f("ThumbWidth", s.ThumbWidth);
  f("ThumbHeight", s.ThumbHeight);
  f("ImagesPerSlide", s.ImagesPerSlide);
  f("Show Caption", s.ShowCaption);
  f("Caption Selection", s.CaptionSelection);
  f("GlobalCaption", s.GlobalCaption);
  f("Caption Color", s.CaptionColor);
  f("Caption Font name", s.CaptionFontName);
  f("Caption Font size", s.CaptionFontSize);
  f("Caption Font style", s.CaptionFontStyle);
  f("Sound Enable", s.SoundEnable);
  f("Background Image", s.BackgroundImage);
  f("Background Image Mode", s.BackgroundImageMode);
  f("Background Image File", s.BackgroundImageFile);
  f("Language", s.Language);
  f("Info Ini Error", s.InfoIniError);
  f("Enable Transition", s.EnableTransition);
  f("Include Subfolders", s.IncludeSubfolders);
  f("File Filter", s.FileFilter);
  f("FolderMonitor", s.FolderMonitor);
  f("LastFolder", s.LastFolder);
  f("file_mask", s.file_mask);
  f("AutoOpenFolder", s.AutoOpenFolder);
  f("AutoFolder", s.AutoFolder);
  f("Show the Prompt Bar", s.ShowThePromptBar);
  f("OneCopy", s.OneCopy);
  f("ToolbarPos", s.ToolbarPos);
  f("WindowState", s.WindowState);
  f("WindowWidth", s.WindowWidth);
  f("WindowHeight", s.WindowHeight);
  f("WindowLeft", s.WindowLeft);
  f("WindowTop", s.WindowTop);
  f("ZoomFilter", s.ZoomFilter);
}

bool ParseDecimal(const QString& text, int& out) {
  bool ok = false;
  const int v = text.toInt(&ok, 10);
  if (ok) out = v;
  return ok;
}

// A stored number keeps its value, and is saved back as read, unless a
// use of it could overflow or exhaust memory, or it means nothing at all.
// Those few are bounded as they are read; a value outside reads as the
// default. The bounds, and what each prevents:
//   Duration             the x100 rule saturates   a stored -30000000 wrapping round to weeks
//   ThumbWidth, -Height  1..                       a grid of no column or row (a division by 0)
//   CaptionFontSize      1..128 points             a caption bar of 2 x size + 10 pixels
//                                                  taller than any screen, or overflowing
//   WindowWidth, -Height 0..32767 pixels           a window larger than X can make;
//                        (0 = no saved geometry)   the window also fits them to the desktop
//   WindowLeft, -Top     -32768..32767             edges beyond X's coordinates, and
//                                                  left + width overflowing
//   ZoomFilter           0..18, after the          a filter the view does not have (the
//                        rfBSpline rule            options dialog shows it as the default)
// Everything else is bounded where it is used, so that any stored value
// shows as it was meant: ShowDelay by the slide timer's shortest interval;
// Duration by the longest transition; Effect through its low 8 bits;
// CaptionSelection, BackgroundImageMode, ToolbarPos and WindowState by
// their "any other value" rules; FileFilter by the folder dialog; a grid
// of more cells than the view has pixels by the view's size. Colours keep
// any value: only their low 24 bits are used.
constexpr int kMaxWindowSize = 32767;
constexpr int kMinWindowPos = -32768;
constexpr int kMaxWindowPos = 32767;

void KeepWithin(int& value, int min, int max, int def) {
  if (value < min || value > max) value = def;
}

void ClampToDefaults(Settings& s) {
  const Settings d;
  constexpr int kMaxInt = std::numeric_limits<int>::max();
  KeepWithin(s.ThumbWidth, 1, kMaxInt, d.ThumbWidth);
  KeepWithin(s.ThumbHeight, 1, kMaxInt, d.ThumbHeight);
  KeepWithin(s.CaptionFontSize, 1, kMaxCaptionFontSize, d.CaptionFontSize);
  KeepWithin(s.WindowWidth, 0, kMaxWindowSize, d.WindowWidth);
  KeepWithin(s.WindowHeight, 0, kMaxWindowSize, d.WindowHeight);
  KeepWithin(s.WindowLeft, kMinWindowPos, kMaxWindowPos, d.WindowLeft);
  KeepWithin(s.WindowTop, kMinWindowPos, kMaxWindowPos, d.WindowTop);
  if (s.ZoomFilter < 0 || s.ZoomFilter >= kResampleFilterCount) s.ZoomFilter = d.ZoomFilter;
}

// A stored 5 means 500 ms: old versions kept tenths of a second. Negative
// values are multiplied too; the product saturates, so a huge negative
// value stays negative instead of wrapping round to weeks.
int DurationFromStore(int stored) {
  if (stored >= 100) return stored;
  const int64_t ms = int64_t{stored} * 100;
  return static_cast<int>(std::max<int64_t>(ms, std::numeric_limits<int>::min()));
}

}  // namespace

FontStyles StyleFromText(const QString& text) {
  FontStyles styles = 0;
  const FontStyle order[4] = {kBold, kItalic, kUnderline, kStrikeOut};
  for (int i = 0; i < 4 && i < text.size(); ++i)
    if (text.at(i) == '1') styles |= order[i];
  return styles;
}

QString StyleToText(FontStyles styles) {
  QString t = QStringLiteral("0000");
  if (styles & kBold) t[0] = '1';
  if (styles & kItalic) t[1] = '1';
  if (styles & kUnderline) t[2] = '1';
  if (styles & kStrikeOut) t[3] = '1';
  return t;
}

struct SettingsStore::Impl {
  explicit Impl(const QString& path) : settings(path, QSettings::IniFormat) {
    // QSettings reads the file at the first question, and keeps a trouble
    // it met then (a malformed line) as its status for good.
    (void)settings.contains(kGroup);
    readStatus = settings.status();
  }
  QSettings settings;
  QSettings::Status readStatus;
  QHash<QString, QVariant> written;
};

QString SettingsStore::DefaultPath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/Korvath/Lumivane.conf");
}

SettingsStore::SettingsStore(const QString& path) : impl_(new Impl(path)) {}
SettingsStore::~SettingsStore() { delete impl_; }

QString SettingsStore::Path() const { return impl_->settings.fileName(); }

int SettingsStore::ReadInteger(const QString& name, int def) const {
  const QVariant v = impl_->settings.value(kGroup + name);
  if (!v.isValid() || v.typeId() != QMetaType::QString) return def;  // missing, or a list
  int out = def;
  return ParseDecimal(v.toString(), out) ? out : def;
}

bool SettingsStore::ReadBool(const QString& name, bool def) const {
  return ReadInteger(name, def ? 1 : 0) != 0;
}

QString SettingsStore::ReadString(const QString& name, const QString& def) const {
  const QVariant v = impl_->settings.value(kGroup + name);
  if (!v.isValid()) return def;
  // An unquoted text with commas, edited by hand, comes back as a list.
  if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(QStringLiteral(", "));
  if (v.typeId() == QMetaType::QByteArray) return platform::DecodeFileName(v.toByteArray());
  return v.toString();
}

void SettingsStore::WriteInteger(const QString& name, int value) {
  WriteString(name, QString::number(value));
}

void SettingsStore::WriteBool(const QString& name, bool value) {
  WriteString(name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void SettingsStore::WriteString(const QString& name, const QString& value) {
  // QSettings would write such a name's surrogates as "?": its bytes are
  // written instead. A text that only looks like bytes is escaped by QSettings.
  const QVariant stored =
      platform::HoldsRawBytes(value) ? QVariant(platform::EncodeFileName(value)) : QVariant(value);
  impl_->settings.setValue(kGroup + name, stored);
  impl_->written.insert(kGroup + name, stored);
}

bool SettingsStore::Flush() {
  impl_->settings.sync();
  if (impl_->settings.status() == QSettings::NoError) return true;
  // A clean read leaves the status to the write alone.
  if (impl_->readStatus == QSettings::NoError) return false;
  // Otherwise the read's trouble hides how the write went: the file says.
  QSettings onDisk(impl_->settings.fileName(), QSettings::IniFormat);
  (void)onDisk.contains(kGroup);
  if (onDisk.status() != QSettings::NoError) return false;
  for (auto it = impl_->written.cbegin(); it != impl_->written.cend(); ++it)
    if (onDisk.value(it.key()) != it.value()) return false;
  return true;
}

void ReadSettings(const SettingsStore& store, Settings& s, const QString& defaultBackgroundFile) {
  Settings defaults;
  defaults.BackgroundImageFile = defaultBackgroundFile;
  s = defaults;
  ForEachValue(s, [&](const char* name, auto& field) {
    using T = std::decay_t<decltype(field)>;
    const QString key = QString::fromLatin1(name);
    if constexpr (std::is_same_v<T, bool>)
      field = store.ReadBool(key, field);
    else if constexpr (std::is_same_v<T, int>)
      field = store.ReadInteger(key, field);
    else if constexpr (std::is_same_v<T, int8_t>)
      field = static_cast<int8_t>(store.ReadInteger(key, field) & 0xFF);
    else
      field = store.ReadString(key, field);
  });
  s.Duration = DurationFromStore(s.Duration);
  if (s.ZoomFilter == static_cast<int8_t>(ResampleFilter::rfBSpline))
    s.ZoomFilter = static_cast<int8_t>(ResampleFilter::rfLanczos3);
  ClampToDefaults(s);
  s.CaptionFontStyles = StyleFromText(s.CaptionFontStyle);
}

bool WriteSettings(SettingsStore& store, Settings& s) {
  s.CaptionFontStyle = StyleToText(s.CaptionFontStyles);
  ForEachValue(s, [&](const char* name, auto& field) {
    using T = std::decay_t<decltype(field)>;
    const QString key = QString::fromLatin1(name);
    if (key == QLatin1String("Info Ini Error")) return;  // read, never written
    if constexpr (std::is_same_v<T, bool>)
      store.WriteBool(key, field);
    else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, int8_t>)
      store.WriteInteger(key, field);
    else
      store.WriteString(key, field);
  });
  return store.Flush();
}

bool ReadOneCopyAtStart(const QString& path) {
  const SettingsStore store(path);
  return store.ReadBool(QStringLiteral("OneCopy"), true);
}

bool WriteOneCopy(bool oneCopy, const QString& path) {
  SettingsStore store(path);
  store.WriteBool(QStringLiteral("OneCopy"), oneCopy);
  return store.Flush();
}

}  // namespace lumivane::show
