#pragma once

#include <QDialog>

#include "show/settings.h"

class QCheckBox;
class QGroupBox;
class QPushButton;

namespace lumivane::platform {
class ComputerInfo;
class DirectoryListBox;
class DriveCombo;
class FilterComboBox;
}  // namespace lumivane::platform

namespace lumivane::dialogs {

// The folder dialog: the folder whose pictures the show plays, the picture
// filter, and the sub-folder, monitoring and open-at-start choices. It edits
// the settings it is given: "Include Subfolders" and "AutoOpenFolder" the
// moment their boxes are clicked (Cancel keeps them), the rest on OK.
// It ends with Accepted only through BitBtnOk; then JvDirectoryListBox1's
// Directory() and FilterComboBox2's Mask() hold the user's choice.
class TFormBrowseFolder : public QDialog {
  Q_OBJECT
 public:
  TFormBrowseFolder(QWidget* owner, show::Settings& settings);

  QGroupBox* GroupBox1 = nullptr;
  platform::DriveCombo* JvDriveCombo1 = nullptr;
  platform::DirectoryListBox* JvDirectoryListBox1 = nullptr;
  QPushButton* ButtonDesktop = nullptr;
  platform::FilterComboBox* FilterComboBox2 = nullptr;
  QCheckBox* CheckBoxInclude = nullptr;
  QCheckBox* CheckFolderMonitor1 = nullptr;
  QCheckBox* chkbxAutoOpen = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;
  platform::ComputerInfo* JvComputerInfoEx1 = nullptr;

  // Loads the controls from the settings; runs whenever the dialog shows.
  void FormShow();
  // Stores the five settings and ends the dialog with Accepted.
  void BitBtnOkClick();
  void CheckFolderMonitor1Click();
  void CheckBoxIncludeClick();
  void chkbxAutoOpenClick();
  void ButtonDesktopClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  show::Settings& settings_;
};

}  // namespace lumivane::dialogs
