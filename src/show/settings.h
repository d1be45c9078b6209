#pragma once

#include <QString>
#include <cstdint>

namespace lumivane::show {

// Caption font style flags, kept in the store as four "0"/"1" characters.
enum FontStyle : unsigned {
  kBold = 1u << 0,
  kItalic = 1u << 1,
  kUnderline = 1u << 2,
  kStrikeOut = 1u << 3,
};
using FontStyles = unsigned;

FontStyles StyleFromText(const QString& text);
QString StyleToText(FontStyles styles);

// Resample filters of the image view, by stored value.
enum class ResampleFilter : int8_t {
  rfNone = 0,
  rfTriangle,
  rfHermite,
  rfBell,
  rfBSpline,
  rfLanczos3,
  rfMitchell,
  rfNearest,
  rfLinear,
  rfFastLinear,
  rfBilinear,
  rfBicubic,
  rfProjectBW,
  rfProjectWB,
  rfWICNearestNeighbor,
  rfWICLinear,
  rfWICCubic,
  rfWICFant,
  rfWICCubicHQ,
};
constexpr int kResampleFilterCount = 19;

// The largest caption font size kept, in points (bounds: settings.cpp).
constexpr int kMaxCaptionFontSize = 128;

// Every user preference, named after its value in the store's "Options"
// group (blanks removed). Colours are 0x00BBGGRR.
struct Settings {
  bool Repeat = true;
  bool Forward = true;
  bool Revers = false;
  bool Random = false;
  int Effect = 0;
  int Duration = 1000;
  bool Timed = false;
  int ShowDelay = 3000;
  bool Reduce = true;
  bool Enlarge = false;
  int BackgroundColor = 16768959;
  int BackgroundColor2 = 16744448;
  int ThumbWidth = 5;
  int ThumbHeight = 3;
  bool ImagesPerSlide = false;
  bool ShowCaption = false;
  int CaptionSelection = 0;
  QString GlobalCaption = QStringLiteral("MyGlobalCaption");
  int CaptionColor = 0;
  QString CaptionFontName = QStringLiteral("Arial");
  int CaptionFontSize = 10;
  QString CaptionFontStyle = QStringLiteral("0000");
  bool SoundEnable = false;
  bool BackgroundImage = false;
  int BackgroundImageMode = 0;
  QString BackgroundImageFile;
  QString Language = QStringLiteral("English.lng");
  bool InfoIniError = false;
  bool EnableTransition = true;
  bool IncludeSubfolders = false;
  int FileFilter = 0;
  bool FolderMonitor = false;
  QString LastFolder;
  QString file_mask = QStringLiteral("*.*");
  bool AutoOpenFolder = false;
  QString AutoFolder;
  bool ShowThePromptBar = true;
  bool OneCopy = false;
  int ToolbarPos = 0;
  int WindowState = 0;
  int WindowWidth = 0;
  int WindowHeight = 0;
  int WindowLeft = 0;
  int WindowTop = 0;
  int8_t ZoomFilter = 5;

  // In memory only: the caption font style as flags, converted on load and save.
  FontStyles CaptionFontStyles = 0;
};

// The settings file: an INI file with one group, "Options".
// Texts are stored as text, integers as decimal text, Booleans as "0"/"1".
// A text holding a file name's bytes that are not UTF-8 (DecodeFileName's
// surrogates) is stored as those bytes, @ByteArray(...) with \x escapes,
// so the name comes back to its file; other texts stay plain text.
class SettingsStore {
 public:
  // $XDG_CONFIG_HOME/Korvath/Lumivane.conf
  static QString DefaultPath();

  explicit SettingsStore(const QString& path = DefaultPath());
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // A missing value, or text that is not a decimal integer, gives the default.
  int ReadInteger(const QString& name, int def) const;
  // Any integer other than 0 is true; text that is not an integer gives the default.
  bool ReadBool(const QString& name, bool def) const;
  QString ReadString(const QString& name, const QString& def) const;

  void WriteInteger(const QString& name, int value);
  void WriteBool(const QString& name, bool value);
  void WriteString(const QString& name, const QString& value);

  // Writes the file (atomically: a failure keeps the old file); false only
  // when the write failed (a malformed line met when the file was read does
  // not count: the file is rewritten without it).
  bool Flush();

  QString Path() const;

 private:
  struct Impl;
  Impl* impl_;
};

// Reads every value, in table order, with the special rules and the bounds
// written down in settings.cpp (a number outside reads as its default);
// DefaultBackgroundFile is the default of "Background Image File".
void ReadSettings(const SettingsStore& store, Settings& s, const QString& defaultBackgroundFile);

// Writes every value but "Info Ini Error"; false when the file could not be written.
bool WriteSettings(SettingsStore& store, Settings& s);

// The start-up test reads OneCopy alone with the default true.
bool ReadOneCopyAtStart(const QString& path = SettingsStore::DefaultPath());

// Writes OneCopy alone (after the options dialog); false on failure.
bool WriteOneCopy(bool oneCopy, const QString& path = SettingsStore::DefaultPath());

}  // namespace lumivane::show
