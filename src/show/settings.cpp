#include "show/settings.h"

#include <QSettings>
#include <QStandardPaths>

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

// Values that would stop the program or make no sense later read as defaults.
void ClampToDefaults(Settings& s) {
  const Settings d;
  if (s.ZoomFilter < 0 || s.ZoomFilter >= kResampleFilterCount) s.ZoomFilter = d.ZoomFilter;
  if (s.ThumbWidth < 1) s.ThumbWidth = d.ThumbWidth;
  if (s.ThumbHeight < 1) s.ThumbHeight = d.ThumbHeight;
  if (s.ShowDelay < 1) s.ShowDelay = d.ShowDelay;
  if (s.Duration < 1) s.Duration = d.Duration;
  if (s.WindowState < 0 || s.WindowState > 2) s.WindowState = d.WindowState;
  if (s.ToolbarPos < 0 || s.ToolbarPos > 3) s.ToolbarPos = d.ToolbarPos;
  if (s.CaptionSelection < 0 || s.CaptionSelection > 3) s.CaptionSelection = d.CaptionSelection;
  if (s.BackgroundImageMode < 0 || s.BackgroundImageMode > 2) s.BackgroundImageMode = d.BackgroundImageMode;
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
  explicit Impl(const QString& path) : settings(path, QSettings::IniFormat) {}
  QSettings settings;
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
  return v.toString();
}

void SettingsStore::WriteInteger(const QString& name, int value) {
  impl_->settings.setValue(kGroup + name, QString::number(value));
}

void SettingsStore::WriteBool(const QString& name, bool value) {
  impl_->settings.setValue(kGroup + name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void SettingsStore::WriteString(const QString& name, const QString& value) {
  impl_->settings.setValue(kGroup + name, value);
}

bool SettingsStore::Flush() {
  impl_->settings.sync();
  return impl_->settings.status() == QSettings::NoError;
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
  // A stored 5 means 500 ms: old versions kept tenths of a second.
  if (s.Duration < 100) s.Duration *= 100;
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
