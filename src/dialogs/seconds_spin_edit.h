#pragma once

#include <QDoubleSpinBox>
#include <optional>

namespace lumivane::dialogs {

// Milliseconds from seconds as the user typed them, rounded to the nearest
// (32.3 s is 32300 ms, although 32.3 × 1000 is 32299.99... in binary);
// kept within 32 bits.
int SecondsToMilliseconds(double seconds);
inline double MillisecondsToSeconds(int ms) { return ms * 0.001; }

// A spin edit of seconds from 0 to 1000 in steps of 0.1, holding them to
// the millisecond. It shows the shortest decimal text with at least one
// decimal place ("3.0", "0.5", "1.25"), in the user's number format.
class SecondsSpinEdit : public QDoubleSpinBox {
  Q_OBJECT
 public:
  explicit SecondsSpinEdit(QWidget* parent = nullptr);

  // The value in whole milliseconds. Until the user changes the value, the
  // milliseconds last set, also when the range could not show them (a
  // delay below 0 shows 0.0 and stays as it was). A number typed but not
  // yet confirmed counts (kept within the range); other text gives the
  // last value.
  int Milliseconds() const;
  void SetMilliseconds(int ms);

  // The text field, for typing into it.
  using QDoubleSpinBox::lineEdit;

  QString textFromValue(double value) const override;
  double valueFromText(const QString& text) const override;

 private:
  std::optional<int> set_;  // the milliseconds set, until the value changes
};

}  // namespace lumivane::dialogs
