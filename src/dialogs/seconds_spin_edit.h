#pragma once

#include <QDoubleSpinBox>

namespace lumivane::dialogs {

// A spin edit of seconds from 0 to 1000 in steps of 0.1, holding them to
// the millisecond. It shows the shortest decimal text with at least one
// decimal place ("3.0", "0.5", "1.25"), in the user's number format.
class SecondsSpinEdit : public QDoubleSpinBox {
  Q_OBJECT
 public:
  explicit SecondsSpinEdit(QWidget* parent = nullptr);

  // What the box shows, in milliseconds truncated toward zero. A number
  // typed but not yet confirmed counts (kept within the range); other text
  // gives the last value.
  int Milliseconds() const;
  // Shows `ms` as seconds, or the nearest the range holds (a delay below 0
  // shows 0.0).
  void SetMilliseconds(int ms);

  // The text field, for typing into it.
  using QDoubleSpinBox::lineEdit;

  QString textFromValue(double value) const override;
  double valueFromText(const QString& text) const override;
};

}  // namespace lumivane::dialogs
