#include "dialogs/seconds_spin_edit.h"

#include <QLineEdit>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>

namespace lumivane::dialogs {
namespace {

QLocale PlainNumbers(QLocale locale) {
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale;
}

}  // namespace

int SecondsToMilliseconds(double seconds) {
  if (!std::isfinite(seconds)) return 0;
  constexpr double kMin = std::numeric_limits<int>::min();
  constexpr double kMax = std::numeric_limits<int>::max();
  return static_cast<int>(std::clamp(std::round(seconds * 1000.0), kMin, kMax));
}

SecondsSpinEdit::SecondsSpinEdit(QWidget* parent) : QDoubleSpinBox(parent) {
  setDecimals(3);
  setRange(0, 1000);
  setSingleStep(0.1);
  connect(this, &QDoubleSpinBox::valueChanged, this, [this] { set_.reset(); });
  connect(lineEdit(), &QLineEdit::textChanged, this, [this] { set_.reset(); });
}

void SecondsSpinEdit::SetMilliseconds(int ms) {
  setValue(MillisecondsToSeconds(ms));
  set_ = ms;
}

int SecondsSpinEdit::Milliseconds() const {
  if (set_) return *set_;
  bool ok = false;
  const double typed = PlainNumbers(locale()).toDouble(cleanText(), &ok);
  return SecondsToMilliseconds(ok && std::isfinite(typed) ? std::clamp(typed, minimum(), maximum())
                                                          : value());
}

QString SecondsSpinEdit::textFromValue(double value) const {
  const QLocale numbers = PlainNumbers(locale());
  QString text = numbers.toString(value, 'g', 15);
  if (!text.contains(numbers.decimalPoint())) text += numbers.decimalPoint() + u'0';
  return text;
}

double SecondsSpinEdit::valueFromText(const QString& text) const {
  bool ok = false;
  const double v = PlainNumbers(locale()).toDouble(text, &ok);
  return ok && std::isfinite(v) ? v : 0.0;
}

}  // namespace lumivane::dialogs
