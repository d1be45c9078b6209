/*
 * A double spin box of seconds that reports its value in milliseconds. textFromValue and
 * valueFromText both use the locale without group separators, so text the box shows reads back as
 * the same number.
 */
#include "dialogs/seconds_spin_edit.h"

#include <QLineEdit>
#include <QLocale>
#include <algorithm>
#include <cmath>

#include "show/slide_rules.h"

namespace lumivane::dialogs {
namespace {

QLocale PlainNumbers(QLocale locale) {
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale;
}

}  // namespace

SecondsSpinEdit::SecondsSpinEdit(QWidget* parent) : QDoubleSpinBox(parent) {
  // Three decimals hold the value to the millisecond.
  setDecimals(3);
  setRange(0, 1000);
  setSingleStep(0.1);
}

void SecondsSpinEdit::SetMilliseconds(int ms) { setValue(ms * 0.001); }

int SecondsSpinEdit::Milliseconds() const {
  bool ok = false;
  // cleanText is read so that a number typed but not yet confirmed counts; 2000 typed is clamped
  // to 1000.
  const double typed = PlainNumbers(locale()).toDouble(cleanText(), &ok);
  return show::SecondsToMilliseconds(ok && std::isfinite(typed) ? std::clamp(typed, minimum(), maximum())
                                                                : value());
}

QString SecondsSpinEdit::textFromValue(double value) const {
  const QLocale numbers = PlainNumbers(locale());
  // The 'g' format gives the shortest text, so 3 becomes "3", and the line below turns it into
  // "3.0".
  QString text = numbers.toString(value, 'g', 15);
  if (!text.contains(numbers.decimalPoint())) text += numbers.decimalPoint() + u'0';
  return text;
}

double SecondsSpinEdit::valueFromText(const QString& text) const {
  bool ok = false;
  const double v = PlainNumbers(locale()).toDouble(text, &ok);
  // Unreadable or infinite text reads as 0.
  return ok && std::isfinite(v) ? v : 0.0;
}

}  // namespace lumivane::dialogs
