// The list editor's window and the collecting side: the folder and file
// lists, Add, Add all, Remove, drag and drop, Show, Help and Sound.
#include "editor/form_project_new.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QUrl>
#include <QVBoxLayout>

#include "dialogs/form_util.h"
#include "dialogs/links.h"
#include "dialogs/picture_filter.h"
#include "editor/core/project_file.h"
#include "editor/preview_view.h"
#include "editor/row_list.h"
#include "platform/core/file_name.h"
#include "platform/imageio/picture_formats.h"
#include "platform/imageio/picture_loader.h"
#include "platform/widgets/directory_list_box.h"
#include "platform/widgets/drive_combo.h"
#include "platform/widgets/file_dialog.h"
#include "platform/widgets/file_list_box.h"
#include "platform/widgets/filter_combo_box.h"
#include "platform/widgets/plain_text.h"
#include "platform/widgets/shell_open.h"
#include "show/folder_scan.h"
#include "transitions/effect_catalogue.h"

namespace lumivane::editor {

using dialogs::Named;

namespace {

// Builds a named push button with its caption.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption) {
  auto* button = Named(new QPushButton(caption, parent), name);
  // No button answers Enter: the interval editor takes it.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

// Keeps references to settings and state, which must outlive the window. It builds the widgets,
// then wires their signals. ShowError starts out as a critical message box with plain text.
TFormProjectNew::TFormProjectNew(show::Settings& settings, show::RunState& state, QWidget* owner)
    : QDialog(owner), settings_(settings), state_(state) {
  setObjectName(QStringLiteral("FormProjectNew"));
  setWindowTitle(QStringLiteral("Files for SlideShow"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowCloseButtonHint);
  setWindowState(Qt::WindowMaximized);
  ShowError = [this](const QString& text) {
    platform::PlainMessageBox(this, QMessageBox::Critical, QApplication::applicationName(), text,
                              QMessageBox::Ok);
  };
  BuildLayout();
  Connect();
  // Run once so the file list's caption shows the count of what it already holds.
  JvFileListBox1Change();
}

// The application-wide key filter is also removed here, for a window destroyed without being
// hidden first.
TFormProjectNew::~TFormProjectNew() { qApp->removeEventFilter(this); }

void TFormProjectNew::BuildLayout() {
  // Left column: where the pictures come from.
  auto* left = new QVBoxLayout;
  JvDriveCombo1 = Named(new platform::DriveCombo(this), "JvDriveCombo1");
  JvDirectoryListBox1 = Named(new platform::DirectoryListBox(this), "JvDirectoryListBox1");
  // Both group captions are filesText_ followed by a count, "0" until lists are filled;
  // SetFilesText rebuilds them.
  DirFiles = Named(new QGroupBox(filesText_ + u'0', this), "DirFiles");
  JvFileListBox1 = Named(new platform::FileListBox(DirFiles), "JvFileListBox1");
  FilterComboBox2 = Named(new platform::FilterComboBox(this), "FilterComboBox2");
  // Item 0 selects the first picture filter; Connect passes its mask to the file list.
  FilterComboBox2->SetFilter(QString::fromLatin1(dialogs::kPictureFilter));
  FilterComboBox2->SetItemIndex(0);
  auto* dirFilesLayout = new QVBoxLayout(DirFiles);
  dirFilesLayout->addWidget(JvFileListBox1);
  left->addWidget(JvDriveCombo1);
  left->addWidget(JvDirectoryListBox1, 2);
  left->addWidget(DirFiles, 3);
  left->addWidget(FilterComboBox2);

  // Middle column: the commands and the preview.
  auto* middle = new QGridLayout;
  BtnHelp = MakeButton(this, "BtnHelp", QStringLiteral("&Help"));
  BitBtnSound = MakeButton(this, "BitBtnSound", QStringLiteral("So&und"));
  BitBtnRemove = MakeButton(this, "BitBtnRemove", QStringLiteral("&Remove  "));
  BitBtnRemoveAll = MakeButton(this, "BitBtnRemoveAll", QStringLiteral("Remove all  "));
  ImageView1 = Named(new PreviewView(this), "ImageView1");
  ImageView1->setToolTip(
      QStringLiteral("Preview.\nThe left click zoom-in the image, otherwise right click "
                     "zoom-out.\nYou can navigate the image with a left click and mouse "
                     "movement."));
  BitBtnAdd = MakeButton(this, "BitBtnAdd", QStringLiteral("  &Add"));
  BitBtnAddAll = MakeButton(this, "BitBtnAddAll", QStringLiteral("  Add all"));
  CheckBoxInclude = Named(new QCheckBox(QStringLiteral("Include sub-folders"), this), "CheckBoxInclude");
  BitBtnOk = MakeButton(this, "BitBtnOk", QStringLiteral("Show"));
  middle->addWidget(BtnHelp, 0, 0);
  middle->addWidget(BitBtnSound, 0, 1);
  middle->addWidget(BitBtnRemove, 1, 0);
  middle->addWidget(BitBtnRemoveAll, 1, 1);
  middle->addWidget(ImageView1, 2, 0, 1, 2);
  middle->setRowStretch(2, 1);
  middle->addWidget(BitBtnAdd, 3, 0);
  middle->addWidget(BitBtnAddAll, 3, 1);
  middle->addWidget(CheckBoxInclude, 4, 0, 1, 2);
  middle->addWidget(BitBtnOk, 5, 0, 1, 2);

  // Right column: the rows.
  GroupBox1 = Named(new QGroupBox(filesText_ + u'0', this), "GroupBox1");
  BtnUp = MakeButton(GroupBox1, "BtnUp", QStringLiteral("Up"));
  BtnDown = MakeButton(GroupBox1, "BtnDown", QStringLiteral("Down"));
  BitBtnSorting = MakeButton(GroupBox1, "BitBtnSorting", QStringLiteral("  Sort"));
  ListView1 = Named(new RowsListView(GroupBox1), "ListView1");
  // The window owns the row model as its parent; every row change goes through it so the view
  // updates.
  rowList_ = new RowListModel(this);
  ListView1->setModel(rowList_);
  ListView1->setColumnWidth(RowListModel::kColRotation, 86);
  ListView1->setColumnWidth(RowListModel::kColTransition, 74);
  ListView1->horizontalHeader()->setSectionResizeMode(RowListModel::kColFileName, QHeaderView::Stretch);
  GroupBox2 = Named(new QGroupBox(QStringLiteral("Files list"), GroupBox1), "GroupBox2");
  BitBtnOpen = MakeButton(GroupBox2, "BitBtnOpen", QStringLiteral("  &Open ..."));
  BtnSave = MakeButton(GroupBox2, "BtnSave", QStringLiteral("  &Save ..."));
  auto* filesList = new QHBoxLayout(GroupBox2);
  filesList->addWidget(BitBtnOpen);
  filesList->addWidget(BtnSave);
  auto* moves = new QHBoxLayout;
  moves->addWidget(BtnUp);
  moves->addWidget(BtnDown);
  moves->addWidget(BitBtnSorting);
  moves->addStretch(1);
  auto* right = new QVBoxLayout(GroupBox1);
  right->addLayout(moves);
  right->addWidget(ListView1, 1);
  right->addWidget(GroupBox2);

  // The row editors float over the rows list, outside the layout.
  RotComboBox1 = Named(new CellComboBox(GroupBox1), "RotComboBox1");
  const QString rotations[kRotationCodeCount] = {QStringLiteral("0"), QStringLiteral("90 cw"),
                                                 QStringLiteral("180"), QStringLiteral("90 ccw")};
  // The item index equals the RotationCode, so the combo's index is the row's code.
  for (int code = 0; code < kRotationCodeCount; ++code)
    RotComboBox1->addItem(RotationIcon(code), rotations[code]);
  TransComboBox = Named(new CellComboBox(GroupBox1), "TransComboBox");
  TransComboBox->setMaxVisibleItems(20);
  EditInterval = Named(new IntervalSpinEdit(GroupBox1), "EditInterval");
  // The interval editor covers its cell exactly: the column is wide enough
  // for it to show its largest value with its arrows (the grid line takes one pixel).
  ListView1->setColumnWidth(RowListModel::kColInterval, std::max(62, EditInterval->sizeHint().width() + 1));
  for (QWidget* e : {static_cast<QWidget*>(RotComboBox1), static_cast<QWidget*>(TransComboBox),
                     static_cast<QWidget*>(EditInterval)})
    e->hide();

  StatusBar1 = Named(new QStatusBar(this), "StatusBar1");
  StatusBar1->setSizeGripEnabled(false);
  StatusPanel0 = Named(new QLabel(StatusBar1), "StatusPanel0");
  StatusPanel0->setFixedWidth(454);
  StatusPanel1 = Named(new QLabel(StatusBar1), "StatusPanel1");
  // Plain text keeps file names with "<" from being read as markup.
  for (QLabel* panel : {StatusPanel0, StatusPanel1}) panel->setTextFormat(Qt::PlainText);
  StatusPanel1->setFixedWidth(50);
  // The progress bar covers the second panel and never advances.
  StatusPanel1->hide();
  ProgressBar1 = Named(new QProgressBar(StatusBar1), "ProgressBar1");
  ProgressBar1->setTextVisible(false);
  StatusBar1->addWidget(StatusPanel0);
  StatusBar1->addWidget(StatusPanel1);
  StatusBar1->addWidget(ProgressBar1, 1);

  SaveDialog1 = Named(new platform::TFileDialog(platform::TFileDialog::Kind::Save, this), "SaveDialog1");
  SaveDialog1->Title = QStringLiteral("Save Lumivane project to file ...");
  OpenDialog1 = Named(new platform::TFileDialog(platform::TFileDialog::Kind::Open, this), "OpenDialog1");
  OpenDialog1->Title = QStringLiteral("Open Lumivane project from file ...");
  // Open and save share the project extension and filter.
  for (platform::TFileDialog* d : {SaveDialog1, OpenDialog1}) {
    d->DefaultExt = QString::fromLatin1(kProjectDefaultExt);
    d->Filter = QString::fromLatin1(kProjectFilter);
  }

  auto* columns = new QHBoxLayout;
  columns->addLayout(left, 3);
  columns->addLayout(middle, 2);
  columns->addWidget(GroupBox1, 6);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns, 1);
  layout->addWidget(StatusBar1);
  resize(1100, 700);
}

void TFormProjectNew::Connect() {
  // The drive combo drives the directory list, which drives the file list. The filter combo also
  // feeds the file list, and its first mask is applied here, since no change signal sets it.
  JvDirectoryListBox1->SetDriveCombo(JvDriveCombo1);
  JvDirectoryListBox1->SetFileList(JvFileListBox1);
  FilterComboBox2->SetFileList(JvFileListBox1);
  JvFileListBox1->SetMask(FilterComboBox2->Mask());
  JvFileListBox1->SetMultiSelect(true);
  JvFileListBox1->SetDragSource(true);
  // Rows dropped on the file list are removed; files dropped on the rows are added.
  JvFileListBox1->SetDropFilter(
      [](const QObject* source) { return qobject_cast<const RowsListView*>(source); });
  ListView1->SetDropFilter(
      [](const QObject* source) { return qobject_cast<const platform::FileListBox*>(source) != nullptr; });
  connect(JvFileListBox1, &platform::FileListBox::Dropped, this, [this] { BitBtnRemoveClick(); });
  connect(ListView1, &RowsListView::Dropped, this, [this] { BitBtnAddClick(); });

  connect(JvFileListBox1, &QListWidget::itemClicked, this, [this] { JvFileListBox1Click(); });
  connect(JvFileListBox1, &QListWidget::itemDoubleClicked, this, [this] { JvFileListBox1DblClick(); });
  connect(JvFileListBox1, &platform::FileListBox::KeyReleased, this, [this] { JvFileListBox1KeyUp(); });
  connect(JvFileListBox1, &platform::FileListBox::Changed, this, [this] { JvFileListBox1Change(); });

  connect(BitBtnAdd, &QPushButton::clicked, this, [this] { BitBtnAddClick(); });
  connect(BitBtnAddAll, &QPushButton::clicked, this, [this] { BitBtnAddAllClick(); });
  connect(CheckBoxInclude, &QCheckBox::clicked, this, [this] { CheckBoxIncludeClick(); });
  connect(BitBtnRemove, &QPushButton::clicked, this, [this] { BitBtnRemoveClick(); });
  connect(BitBtnRemoveAll, &QPushButton::clicked, this, [this] { BitBtnRemoveAllClick(); });
  connect(BitBtnOk, &QPushButton::clicked, this, [this] { BitBtnOkClick(); });
  connect(BtnHelp, &QPushButton::clicked, this, [this] { BtnHelpClick(); });
  connect(BitBtnSound, &QPushButton::clicked, this, [this] { BitBtnSoundClick(); });
  connect(BtnSave, &QPushButton::clicked, this, [this] { BtnSaveClick(); });
  connect(BitBtnOpen, &QPushButton::clicked, this, [this] { BitBtnOpenClick(); });
  connect(BtnUp, &QPushButton::clicked, this, [this] { BtnUpClick(); });
  connect(BtnDown, &QPushButton::clicked, this, [this] { BtnDownClick(); });
  connect(BitBtnSorting, &QPushButton::clicked, this, [this] { BitBtnSortingClick(); });

  connect(ListView1, &RowsListView::MouseMoved, this, [this](int x) { ListView1MouseMove(x); });
  connect(ListView1, &QAbstractItemView::clicked, this, [this] { ListView1Click(); });
  connect(ListView1, &RowsListView::KeyReleased, this, [this] { ListView1KeyUp(); });
  connect(ListView1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this](const QItemSelection& selected) {
            // selectingByCode_ is set while SelectRowsByCode restores flags after a move or sort,
            // so that restore opens no editor. The focused row wins when it is newly selected;
            // otherwise the highest new row does: shift-selecting rows 2 to 5 with focus on 9
            // places the editor on row 5.
            if (selectingByCode_ || selected.isEmpty()) return;
            // Only a row that gains the selection places an editor: the
            // clicked one when it is among them.
            const int focused = ListView1->FocusedRow();
            int row = -1;
            for (const QModelIndex& i : selected.indexes()) {
              if (i.row() == focused) {
                row = focused;
                break;
              }
              row = std::max(row, i.row());
            }
            ListView1SelectItem(row);
          });
  connect(RotComboBox1, &CellComboBox::Chosen, this, [this] { RotComboBox1Change(); });
  connect(TransComboBox, &CellComboBox::Chosen, this, [this] { TransComboBoxChange(); });
  // Esc leaves a list without choosing: the row keeps its value.
  connect(RotComboBox1, &CellComboBox::Cancelled, this, [this] { HideRowEditor(RotComboBox1); });
  connect(TransComboBox, &CellComboBox::Cancelled, this, [this] { HideRowEditor(TransComboBox); });
  // Pressing a row that is already selected changes no selection, so this signal places its editor
  // instead.
  connect(ListView1, &RowsListView::SelectedRowPressed, this, [this](int row) { ListView1SelectItem(row); });
  connect(EditInterval, &QDoubleSpinBox::valueChanged, this, [this] { EditIntervalChange(); });
  connect(EditInterval, &IntervalSpinEdit::KeyDown, this, [this](int key) { EditIntervalKeyDown(key); });
}

const RowModel& TFormProjectNew::Rows() const { return rowList_->rows(); }

void TFormProjectNew::showEvent(QShowEvent* event) {
  // The transition list is refilled on every show, and the subfolder box is reloaded from the
  // settings. The key filter is installed only after the dialog is shown.
  FormShow();
  QDialog::showEvent(event);
  qApp->installEventFilter(this);
  FormActivate();
}

void TFormProjectNew::hideEvent(QHideEvent* event) {
  qApp->removeEventFilter(this);
  QDialog::hideEvent(event);
}

bool TFormProjectNew::event(QEvent* event) {
  // Each activation resets the progress bar to empty.
  if (event->type() == QEvent::WindowActivate) FormActivate();
  return QDialog::event(event);
}

void TFormProjectNew::FormActivate() { ProgressBar1->setValue(0); }

void TFormProjectNew::FormShow() {
  StatusPanel0->clear();
  TransComboBox->clear();
  TransComboBox->addItems(transitions::EffectMenuItems());
  // The arrows change the interval by a tenth of a second.
  EditInterval->setSingleStep(0.1);
  CheckBoxInclude->setChecked(settings_.IncludeSubfolders);
}

// As an application filter this sees every key press. Only presses on widgets of this window are
// handled, and returning true swallows a key FormKeyDown used.
bool TFormProjectNew::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || widget->window() != this) return false;
  // Letters typed into a text field or a row's editor stay there.
  QWidget* focus = QApplication::focusWidget();
  if (qobject_cast<QLineEdit*>(focus) || qobject_cast<QAbstractSpinBox*>(focus) ||
      qobject_cast<CellComboBox*>(focus))
    return false;
  // Only the key code is checked; modifiers are not looked at.
  return FormKeyDown(static_cast<QKeyEvent*>(event)->key());
}

// These single letters match the captions' mnemonics: A Add, R Remove, O Open, S Save, H Help and
// U Sound.
bool TFormProjectNew::FormKeyDown(int key) {
  switch (key) {
    case Qt::Key_A:
      BitBtnAddClick();
      return true;
    case Qt::Key_R:
      BitBtnRemoveClick();
      return true;
    case Qt::Key_O:
      BitBtnOpenClick();
      return true;
    case Qt::Key_S:
      BtnSaveClick();
      return true;
    case Qt::Key_H:
      BtnHelpClick();
      return true;
    case Qt::Key_U:
      BitBtnSoundClick();
      return true;
    default:
      return false;
  }
}

void TFormProjectNew::keyPressEvent(QKeyEvent* event) {
  // Esc does not close the window.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

// walkCancelled_ is read by the running walk's loops and scan hooks, and clearing afterWalk_ keeps
// a queued Remove or Show from acting on a closed window.
void TFormProjectNew::done(int result) {
  // A walk still running ends with the window; what waited for it is dropped.
  if (walking_) {
    walkCancelled_ = true;
    afterWalk_.clear();
  }
  QDialog::done(result);
}

// Painting of both lists is off while body runs. The body calls processEvents, so clicks arrive
// inside it. A second walk started meanwhile is refused and returns false. Actions queued during
// the walk run afterwards, once each, in the order queued; they run with walking_ false, so they
// do not queue again.
bool TFormProjectNew::Walk(const std::function<void()>& body) {
  if (walking_) return false;
  walking_ = true;
  walkCancelled_ = false;
  ListView1->setUpdatesEnabled(false);
  JvFileListBox1->setUpdatesEnabled(false);
  body();
  ListView1->setUpdatesEnabled(true);
  JvFileListBox1->setUpdatesEnabled(true);
  walking_ = false;
  // The queue is taken before the actions run, so it is empty for the next walk.
  const auto waiting = std::exchange(afterWalk_, {});
  for (auto action : waiting) (this->*action)();
  return true;
}

// During a walk the action is queued at most once and true tells the caller to return. For
// example, Remove clicked twice during Add all removes once, after the walk.
bool TFormProjectNew::DeferWhileWalking(void (TFormProjectNew::*action)()) {
  if (!walking_) return false;
  if (std::find(afterWalk_.begin(), afterWalk_.end(), action) == afterWalk_.end())
    afterWalk_.push_back(action);
  return true;
}

void TFormProjectNew::AppendNewRow(const QString& path) {
  // New rows take the current Effect and ShowDelay settings; NewRow reads ShowDelay as
  // milliseconds.
  rowList_->Append(NewRow(path, settings_.Effect, settings_.ShowDelay));
}

void TFormProjectNew::SetFilesText(const QString& text) {
  filesText_ = text;
  SetRowsCaption();
  SetDirFilesCaption();
}

void TFormProjectNew::SetRowsCaption() {
  // The caption shows the number of rows.
  GroupBox1->setTitle(filesText_ + QString::number(rowList_->rowCount()));
}

void TFormProjectNew::SetDirFilesCaption() {
  DirFiles->setTitle(filesText_ + QString::number(JvFileListBox1->count()));
}

void TFormProjectNew::BitBtnAddClick() {
  // The paths are taken before the walk, so selection changes made during processEvents do not
  // change what is added. If a walk is already running, Walk refuses and nothing is added.
  const QStringList paths = JvFileListBox1->SelectedPaths();
  Walk([&] {
    for (const QString& path : paths) {
      if (walkCancelled_) break;
      AppendNewRow(path);
      SetRowsCaption();
      // Each added row lets events run, so the caption grows, the window answers, and closing
      // stops the loop.
      QCoreApplication::processEvents();
    }
  });
  SetRowsCaption();
}

void TFormProjectNew::BitBtnAddAllClick() {
  // The file list's own folder: the current file always lies in it.
  const QString folder = JvFileListBox1->Directory();
  if (folder.isEmpty()) return;
  const QString mask = FilterComboBox2->Mask();
  Walk([&] { AddFolderImages(folder, mask); });
  SetRowsCaption();
}

void TFormProjectNew::AddFolderImages(const QString& folder, const QString& mask) {
  show::ScanHooks hooks;
  // The scan takes the filter's current mask, reads the subfolder setting at call time, keeps
  // duplicates, lets events run while scanning, and stops when walkCancelled_ is set.
  hooks.isKnownFormat = [](const QString& name) { return platform::IsKnownFormat(name); };
  hooks.includeSubfolders = [this] { return settings_.IncludeSubfolders; };
  hooks.fileMask = [&mask] { return mask; };
  hooks.avoidDuplicates = [] { return false; };
  hooks.processEvents = [] { QCoreApplication::processEvents(); };
  hooks.cancelled = [this] { return walkCancelled_; };
  QStringList found;
  show::ScanFolder(folder, found, hooks);
  QList<EditorRow> rows;
  rows.reserve(found.size());
  for (const QString& path : found) rows.append(NewRow(path, settings_.Effect, settings_.ShowDelay));
  // The rows found are appended in one call.
  rowList_->Append(rows);
}

// The setting changes at once; AddFolderImages reads it on the next scan.
void TFormProjectNew::CheckBoxIncludeClick() { settings_.IncludeSubfolders = CheckBoxInclude->isChecked(); }

void TFormProjectNew::BitBtnRemoveClick() {
  if (DeferWhileWalking(&TFormProjectNew::BitBtnRemoveClick)) return;
  // The flags are read when the removal runs, after any walk, so they match the rows at that
  // moment.
  const std::vector<bool> selected = ListView1->SelectionFlags();
  rowList_->ChangeAll([&](RowModel& rows) { rows.RemoveSelected(selected); });
  // An editor may sit over a row that no longer exists.
  HideRowEditors();
  SetRowsCaption();
}

void TFormProjectNew::BitBtnRemoveAllClick() {
  // Unlike Remove, this is not deferred during a walk.
  rowList_->ChangeAll([](RowModel& rows) { rows.Clear(); });
  SetRowsCaption();
}

void TFormProjectNew::BitBtnOkClick() {
  if (DeferWhileWalking(&TFormProjectNew::BitBtnOkClick)) return;
  // Showing a hand-made list turns folder monitoring off.
  settings_.FolderMonitor = false;
  // With no rows, the previous slide list and position stay as they were.
  if (!Rows().isEmpty()) {
    state_.SlideList = Rows().SlideLines();
    state_.CurrentIndex = 0;
  }
  HideRowEditors();
  accept();
}

void TFormProjectNew::BtnHelpClick() {
  // The help file opens at its start: desktop viewers take no topic.
  platform::ShellOpen(QUrl::fromLocalFile(dialogs::HelpFilePath()));
}

void TFormProjectNew::BitBtnSoundClick() {
  // Each hook may be unset and is then skipped; music pauses while the music window is shown.
  if (hooks_.pauseMusic) hooks_.pauseMusic();
  if (hooks_.showMusicWindow) hooks_.showMusicWindow();
  if (hooks_.resumeMusic) hooks_.resumeMusic();
}

void TFormProjectNew::JvFileListBox1Click() {
  SetDirFilesCaption();
  // A click updates the file count and previews the current file.
  PreviewFile(JvFileListBox1->FileName());
}

void TFormProjectNew::JvFileListBox1KeyUp() { PreviewFile(JvFileListBox1->FileName()); }

void TFormProjectNew::JvFileListBox1Change() { SetDirFilesCaption(); }

void TFormProjectNew::JvFileListBox1DblClick() {
  const QString path = JvFileListBox1->FileName();
  // Only an existing file is added; a folder or a name that is gone is not.
  if (platform::PathExists(path) && !platform::IsDirectory(path)) AppendNewRow(path);
  SetRowsCaption();
}

void TFormProjectNew::PreviewFile(const QString& path) {
  // A missing path or a folder clears the preview.
  if (!platform::PathExists(path) || platform::IsDirectory(path)) {
    ImageView1->Clear();
    return;
  }
  platform::LoadOptions options;
  // JPEG pictures are previewed turned upright by their stored orientation.
  options.adjustJpegOrientation = true;
  ImageView1->SetPicture(platform::LoadPicture(path, options).image);
}

void TFormProjectNew::HideRowEditors() {
  for (QWidget* editor : {static_cast<QWidget*>(RotComboBox1), static_cast<QWidget*>(TransComboBox),
                          static_cast<QWidget*>(EditInterval)})
    HideRowEditor(editor);
}

void TFormProjectNew::HideRowEditor(QWidget* editor) {
  // Focus returns to the rows list only when the hidden editor had it, so keys do not go to a
  // hidden widget.
  const bool hadKeys = editor->hasFocus();
  editor->hide();
  if (hadKeys) ListView1->setFocus();
}

void TFormProjectNew::ShowRowEditor(QWidget* editor) {
  editor->show();
  // The editor sits on top of the rows list, so it is raised above it.
  editor->raise();
  // What the user types next is for the editor, not the window's keys.
  editor->setFocus(Qt::MouseFocusReason);
}

void TFormProjectNew::SelectRowsByCode(const std::vector<bool>& selected) {
  // The flag keeps the selection handler from placing an editor for a selection set by code.
  selectingByCode_ = true;
  ListView1->SetSelectionFlags(selected);
  selectingByCode_ = false;
}

}  // namespace lumivane::editor
