#pragma once

#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QStringList>
#include <functional>
#include <vector>

#include "editor/core/row_model.h"
#include "show/run_state.h"
#include "show/settings.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;

namespace lumivane::platform {
class DirectoryListBox;
class DriveCombo;
class FileListBox;
class FilterComboBox;
class TFileDialog;
}  // namespace lumivane::platform

namespace lumivane::editor {

class PreviewView;
class RowListModel;
class RowsListView;

// What the list editor needs of the music window, filled in by the main
// window. Each may be left empty: see the notes for what happens then.
struct EditorHooks {
  // The play list's paths, in play order. Without it: no music is saved.
  std::function<QStringList()> musicTracks;
  // Appends entries to the play list, measuring each into TotalMusicLength;
  // returns the error texts of entries that could not be opened.
  // Without it: a project's music is not taken.
  std::function<QStringList(const QStringList& paths)> appendMusic;
  // The Sound button: pause the music, show the music window modally, resume.
  std::function<void()> pauseMusic;
  std::function<void()> showMusicWindow;
  std::function<void()> resumeMusic;
};

// The interval editor: seconds from 0 to 1000 in steps of 0.1, shown as the
// shortest decimal with at least one decimal place, typed to the millisecond.
// Typed text is read as the rows read their intervals, with no thousands
// separator ("1,000" in English is no number and gives 0), where the options
// dialog's dialogs::SecondsSpinEdit takes "1,000" as 1000: hence a class of
// its own.
class IntervalSpinEdit : public QDoubleSpinBox {
  Q_OBJECT
 public:
  explicit IntervalSpinEdit(QWidget* parent = nullptr);
  QString textFromValue(double value) const override;
  double valueFromText(const QString& text) const override;

 signals:
  // Enter or Esc was pressed in the editor.
  void KeyDown(int key);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// A drop-down list placed over a cell of the rows list. The arrow keys and
// typing only move through the items; a click in the open list or Enter
// chooses, Esc leaves without choosing.
class CellComboBox : public QComboBox {
  Q_OBJECT
 public:
  explicit CellComboBox(QWidget* parent = nullptr);

 signals:
  void Chosen();
  void Cancelled();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool browsing_ = false;
};

// The list editor "Files for SlideShow": pictures picked from drives and
// folders become rows with their rotation, transition and interval; the rows
// are reordered, sorted, previewed, saved to and opened from project files,
// and "Show" hands them to the player as its slide list.
//
// Made once at start-up with the main window's settings and run state, it
// lives for the whole run and keeps its rows between visits. It edits
// SlideList, CurrentIndex (Show), the FolderMonitor setting (Show) and the
// IncludeSubfolders setting (the check box) directly.
class TFormProjectNew : public QDialog {
  Q_OBJECT
  // The words before the counts of DirFiles and GroupBox1 ("Files: "). The
  // code writes the counts, so translation reaches them only through this
  // text; setting it shows both counts again with it.
  Q_PROPERTY(QString FilesText READ FilesText WRITE SetFilesText)

 public:
  TFormProjectNew(show::Settings& settings, show::RunState& state, QWidget* owner = nullptr);
  ~TFormProjectNew() override;

  void SetHooks(EditorHooks hooks) { hooks_ = std::move(hooks); }

  QString FilesText() const { return filesText_; }
  void SetFilesText(const QString& text);

  // Left column.
  platform::DriveCombo* JvDriveCombo1 = nullptr;
  platform::DirectoryListBox* JvDirectoryListBox1 = nullptr;
  QGroupBox* DirFiles = nullptr;
  platform::FileListBox* JvFileListBox1 = nullptr;
  platform::FilterComboBox* FilterComboBox2 = nullptr;
  // Middle column.
  QPushButton* BtnHelp = nullptr;
  QPushButton* BitBtnSound = nullptr;
  QPushButton* BitBtnRemove = nullptr;
  QPushButton* BitBtnRemoveAll = nullptr;
  PreviewView* ImageView1 = nullptr;
  QPushButton* BitBtnAdd = nullptr;
  QPushButton* BitBtnAddAll = nullptr;
  QCheckBox* CheckBoxInclude = nullptr;
  QPushButton* BitBtnOk = nullptr;
  // Right column.
  QGroupBox* GroupBox1 = nullptr;
  QPushButton* BtnUp = nullptr;
  QPushButton* BtnDown = nullptr;
  QPushButton* BitBtnSorting = nullptr;
  RowsListView* ListView1 = nullptr;
  CellComboBox* RotComboBox1 = nullptr;
  CellComboBox* TransComboBox = nullptr;
  IntervalSpinEdit* EditInterval = nullptr;
  QGroupBox* GroupBox2 = nullptr;
  QPushButton* BitBtnOpen = nullptr;
  QPushButton* BtnSave = nullptr;
  // Status bar.
  QStatusBar* StatusBar1 = nullptr;
  QLabel* StatusPanel0 = nullptr;
  QLabel* StatusPanel1 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  platform::TFileDialog* SaveDialog1 = nullptr;
  platform::TFileDialog* OpenDialog1 = nullptr;

  // The rows.
  const RowModel& Rows() const;
  RowListModel* RowList() const { return rowList_; }

  // Replaces the rows by those of the slide lines (the main window's Open
  // Files): an empty effect field takes the Effect setting, an empty
  // interval the ShowDelay setting; the row editors are hidden. An interval
  // that is no whole number of milliseconds stops there: the rows of the
  // lines before it stay, and the error text is returned (empty when none).
  QString LoadRowsFromSlideList(const QStringList& lines);

  // The window.
  void FormActivate();
  void FormShow();
  // Key preview: A Add, R Remove, O Open, S Save, H Help, U Sound, with any
  // modifiers, unless a text field or the interval editor has the focus.
  // True when the key was taken.
  bool FormKeyDown(int key);

  // Collecting files.
  void BitBtnAddClick();
  void BitBtnAddAllClick();
  void CheckBoxIncludeClick();
  void BitBtnRemoveClick();
  void BitBtnRemoveAllClick();
  void BitBtnOkClick();
  void BtnHelpClick();
  void BitBtnSoundClick();
  void JvFileListBox1Click();
  void JvFileListBox1DblClick();
  void JvFileListBox1KeyUp();
  void JvFileListBox1Change();
  // Appends a row for every picture under `folder` that the loader reads
  // and the mask lets through; sub-folders at the place of their entry when
  // the IncludeSubfolders setting is on.
  void AddFolderImages(const QString& folder, const QString& mask);

  // Project files.
  void BtnSaveClick();
  void BitBtnOpenClick();

  // Editing rows.
  void ListView1MouseMove(int x);
  // Places the editor of the column under the last mouse position over `row`.
  void ListView1SelectItem(int row);
  void RotComboBox1Change();
  void TransComboBoxChange();
  void EditIntervalChange();
  void EditIntervalKeyDown(int key);
  void BtnUpClick();
  void BtnDownClick();
  void BitBtnSortingClick();
  void ListView1Click();
  void ListView1KeyUp();
  int ListMouseX() const { return listMouseX_; }

  // Whether Add or Add all is walking; Show, Open and Remove wait for it.
  bool Walking() const { return walking_; }

  // Shows the window's error messages (tests replace it).
  std::function<void(const QString&)> ShowError;

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildLayout();
  void Connect();
  void AppendNewRow(const QString& path);
  void SetRowsCaption();
  void SetDirFilesCaption();
  void HideRowEditors();
  // Hides one editor; the keyboard goes back to the rows list.
  void HideRowEditor(QWidget* editor);
  // Shows a placed editor, above the list and with the keyboard.
  void ShowRowEditor(QWidget* editor);
  void PreviewFile(const QString& path);
  // Runs a walk that lets events through; false when one already runs.
  bool Walk(const std::function<void()>& body);
  // While a walk runs, remembers `action` to run after it; true then.
  bool DeferWhileWalking(void (TFormProjectNew::*action)());
  void SelectRowsByCode(const std::vector<bool>& selected);
  void MoveSelectedRows(void (RowModel::*move)(std::vector<bool>&));

  show::Settings& settings_;
  show::RunState& state_;
  EditorHooks hooks_;
  RowListModel* rowList_ = nullptr;
  QString filesText_ = QStringLiteral("Files: ");
  int listMouseX_ = 0;
  bool walking_ = false;
  bool walkCancelled_ = false;
  bool selectingByCode_ = false;
  std::vector<void (TFormProjectNew::*)()> afterWalk_;
};

}  // namespace lumivane::editor
