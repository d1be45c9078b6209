#pragma once

#include <QDialog>

#include "show/settings.h"

class QLabel;
class QPushButton;
class QSpinBox;

namespace lumivane::dialogs {

// The grid-size dialog: how many pictures a grid slide holds across and
// down. The spins take any count from 1 (a grid of more cells than the
// view has pixels shows those that fit); OK stores them into ThumbWidth
// and ThumbHeight, Cancel stores nothing.
class TFormMultipleImages : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kMinCells = 1;

  TFormMultipleImages(QWidget* owner, show::Settings& settings);

  QLabel* NumberText = nullptr;
  QLabel* AcrossText = nullptr;
  QSpinBox* EditThumbWidth = nullptr;
  QLabel* DownText = nullptr;
  QSpinBox* EditThumbHeight = nullptr;
  QPushButton* BtnOk = nullptr;
  QPushButton* BtnCancel = nullptr;

  // Loads both spins from the settings; runs whenever the dialog shows.
  void FormShow();
  // Stores both spins and ends the dialog with Accepted.
  void BtnOkClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // Widens the dialog, as narrow as its controls, so that its title bar has
  // room for the whole title.
  void FitTitle();

  show::Settings& settings_;
};

}  // namespace lumivane::dialogs
