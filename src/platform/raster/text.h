#pragma once

#include <QFont>
#include <QSize>
#include <QString>
#include <cstdint>
#include <vector>

namespace lumivane::platform::raster {

// TFontStyles.
struct FontStyles {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike_out = false;
  friend bool operator==(const FontStyles&, const FontStyles&) = default;
};

// A font as a LOGFONT names it. `height` > 0 is the cell height in pixels
// (internal leading included: ascent + descent), < 0 the character height
// (the em size), 0 a default of 11 pixels of character height. The name goes
// through fontconfig, so "Arial" finds its metric twin, Liberation Sans.
struct FontSpec {
  QString name = QStringLiteral("Arial");
  int height = 0;
  FontStyles style;
};

// Text drawn without anti-aliasing: one byte per pixel, 1 for text, 0 for
// background. Row 0 is the top.
class TextMask {
 public:
  TextMask() = default;
  TextMask(int width, int height) : width_(width), height_(height), bits_(size_t(width) * size_t(height)) {}
  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ <= 0 || height_ <= 0; }
  const uint8_t* Row(int y) const { return bits_.data() + size_t(y) * size_t(width_); }
  uint8_t* Row(int y) { return bits_.data() + size_t(y) * size_t(width_); }
  bool At(int x, int y) const { return Row(y)[x] != 0; }
  long long Count() const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> bits_;
};

// The Qt font for a spec: the pixel size chosen as the height asks, no
// anti-aliasing. Needs a QGuiApplication (throws EIEException otherwise).
QFont MakeFont(const FontSpec& spec);

// TextExtent: the width of the text's advance and the font's cell height.
QSize TextExtent(const FontSpec& spec, const QString& text);

// The text drawn by its top-left corner (the cell's top at row 0) into a mask
// of exactly TextExtent's size. Empty text gives an empty mask.
TextMask DrawTextMask(const FontSpec& spec, const QString& text);

}  // namespace lumivane::platform::raster
