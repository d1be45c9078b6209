/*
 * Dialog that edits the show settings it is given in place. FormShow runs on every show and loads
 * the filter index, the three check boxes and the last folder into the controls; BitBtnOkClick
 * writes them back and accepts. The sub-folder and open-at-start boxes also write their setting on
 * each click, so Cancel does not undo those two. The monitoring box only enables or disables the
 * sub-folder box, and the Desktop button moves the directory list to the desktop folder.
 */
#include "dialogs/browse_folder.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/form_util.h"
#include "dialogs/picture_filter.h"
#include "platform/core/paths.h"
#include "platform/widgets/computer_info.h"
#include "platform/widgets/directory_list_box.h"
#include "platform/widgets/drive_combo.h"
#include "platform/widgets/filter_combo_box.h"

namespace lumivane::dialogs {

TFormBrowseFolder::TFormBrowseFolder(QWidget* owner, show::Settings& settings)
    : QDialog(owner), settings_(settings) {
  setObjectName(QStringLiteral("FormBrowseFolder"));
  setWindowTitle(QStringLiteral("Browse for Folder"));

  GroupBox1 = Named(new QGroupBox(QStringLiteral("Choose the folder "), this), "GroupBox1");
  JvDriveCombo1 = Named(new platform::DriveCombo(GroupBox1), "JvDriveCombo1");
  JvDirectoryListBox1 = Named(new platform::DirectoryListBox(GroupBox1), "JvDirectoryListBox1");
  JvDirectoryListBox1->setMinimumSize(360, 260);
  JvDirectoryListBox1->SetDriveCombo(JvDriveCombo1);
  ButtonDesktop = Named(new QPushButton(QStringLiteral("Desktop"), GroupBox1), "ButtonDesktop");
  FilterComboBox2 = Named(new platform::FilterComboBox(this), "FilterComboBox2");
  // FormShow checks the stored index against kPictureFilterCount, which has to match the number of
  // entries in this filter string.
  FilterComboBox2->SetFilter(QString::fromLatin1(kPictureFilter));
  CheckBoxInclude = Named(new QCheckBox(QStringLiteral("Include sub-folders"), this), "CheckBoxInclude");
  CheckFolderMonitor1 =
      Named(new QCheckBox(QStringLiteral("Folder monitoring"), this), "CheckFolderMonitor1");
  chkbxAutoOpen = Named(
      new QCheckBox(QStringLiteral("Automatically open the previously selected folder at program starting."),
                    this),
      "chkbxAutoOpen");
  BitBtnOk = Named(new QPushButton(QStringLiteral("OK"), this), "BitBtnOk");
  BitBtnOk->setDefault(true);
  BitBtnCancel = Named(new QPushButton(QStringLiteral("Cancel"), this), "BitBtnCancel");
  // Used only to look up the desktop folder for ButtonDesktopClick.
  JvComputerInfoEx1 = Named(new platform::ComputerInfo(this), "JvComputerInfoEx1");

  auto* group = new QGridLayout(GroupBox1);
  group->addWidget(JvDriveCombo1, 0, 0);
  group->addWidget(ButtonDesktop, 0, 1);
  // The directory list spans both columns of row 1, under the drive combo and the Desktop button.
  group->addWidget(JvDirectoryListBox1, 1, 0, 1, 2);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(GroupBox1);
  layout->addWidget(FilterComboBox2);
  layout->addWidget(CheckBoxInclude);
  layout->addWidget(CheckFolderMonitor1);
  layout->addWidget(chkbxAutoOpen);
  layout->addLayout(ButtonRow({BitBtnOk, BitBtnCancel}));
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(BitBtnOk, &QPushButton::clicked, this, &TFormBrowseFolder::BitBtnOkClick);
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // This box is wired to toggled, so a change made by setChecked in FormShow also updates the
  // enabled state; the other two boxes use clicked, so FormShow's setChecked calls do not write
  // back into the settings.
  connect(CheckFolderMonitor1, &QCheckBox::toggled, this, &TFormBrowseFolder::CheckFolderMonitor1Click);
  connect(CheckBoxInclude, &QCheckBox::clicked, this, &TFormBrowseFolder::CheckBoxIncludeClick);
  connect(chkbxAutoOpen, &QCheckBox::clicked, this, &TFormBrowseFolder::chkbxAutoOpenClick);
  connect(ButtonDesktop, &QPushButton::clicked, this, &TFormBrowseFolder::ButtonDesktopClick);
}

void TFormBrowseFolder::showEvent(QShowEvent* event) {
  // FormShow runs before the base handler, so the controls already hold the current settings when
  // the dialog appears, and reopening it reads them again.
  FormShow();
  QDialog::showEvent(event);
  CenterOnScreen(this);
}

void TFormBrowseFolder::FormShow() {
  // An index past the list is put right in the setting itself, so Cancel
  // keeps the correction; a negative one selects no filter (every picture).
  if (settings_.FileFilter >= kPictureFilterCount) settings_.FileFilter = 0;
  // For example, a stored index equal to kPictureFilterCount becomes 0 and selects the first
  // filter.
  FilterComboBox2->SetItemIndex(settings_.FileFilter);

  CheckBoxInclude->setChecked(settings_.IncludeSubfolders);
  CheckFolderMonitor1->setChecked(settings_.FolderMonitor);
  // Set directly as well, because setChecked emits toggled only when the state actually changes.
  CheckBoxInclude->setEnabled(!CheckFolderMonitor1->isChecked());
  chkbxAutoOpen->setChecked(settings_.AutoOpenFolder);

  // An empty LastFolder leaves the list where it is; a folder that SetDirectory rejects falls back
  // to the current folder.
  if (!settings_.LastFolder.isEmpty() && !JvDirectoryListBox1->SetDirectory(settings_.LastFolder))
    JvDirectoryListBox1->SetDirectory(platform::CurrentFolder());
}

void TFormBrowseFolder::BitBtnOkClick() {
  settings_.IncludeSubfolders = CheckBoxInclude->isChecked();
  // With no filter selected the stored negative index stays as it was.
  if (FilterComboBox2->ItemIndex() >= 0) settings_.FileFilter = FilterComboBox2->ItemIndex();
  settings_.FolderMonitor = CheckFolderMonitor1->isChecked();
  // Stores whatever folder the list shows, even when the user did not change it.
  settings_.LastFolder = JvDirectoryListBox1->Directory();
  settings_.AutoOpenFolder = chkbxAutoOpen->isChecked();
  accept();
}

void TFormBrowseFolder::CheckFolderMonitor1Click() {
  // With monitoring on, the sub-folder box is greyed out but keeps its checked state and setting.
  CheckBoxInclude->setEnabled(!CheckFolderMonitor1->isChecked());
}

// Written at click time, so Cancel leaves this change in place.
void TFormBrowseFolder::CheckBoxIncludeClick() { settings_.IncludeSubfolders = CheckBoxInclude->isChecked(); }

void TFormBrowseFolder::chkbxAutoOpenClick() { settings_.AutoOpenFolder = chkbxAutoOpen->isChecked(); }

void TFormBrowseFolder::ButtonDesktopClick() {
  // A folder that SetDirectory cannot open leaves the list unchanged here, with no fallback.
  JvDirectoryListBox1->SetDirectory(JvComputerInfoEx1->DesktopFolder());
}

}  // namespace lumivane::dialogs
