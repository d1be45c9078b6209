/*
 * Shows a folder tree as a flat list. Each item stores its folder path and depth under two item
 * roles, and a delegate shifts its drawing and widens its size hint by depth. SetDirectory
 * resolves and checks a path, rebuilds the list through Fill, pushes the folder to a tied file
 * list and drive combo, then emits DirectoryChanged only when the folder differs. Activating an
 * item and choosing a drive both lead back into SetDirectory, which keeps the tied widgets in
 * step.
 */
#include "platform/widgets/directory_list_box.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>

#include "platform/core/file_name.h"
#include "platform/core/paths.h"
#include "platform/widgets/drive_combo.h"
#include "platform/widgets/file_list_box.h"

namespace lumivane::platform {
namespace {

// These item roles hold the folder an entry opens and its depth, and are read by EntryPath,
// EntryLevel and the delegate.
constexpr int kPathRole = Qt::UserRole;
constexpr int kLevelRole = Qt::UserRole + 1;
// This is the number of pixels of indent per level, so an entry at depth 3 is shifted 42 pixels.
constexpr int kIndent = 14;

// Indents each entry by its depth, as a tree of the open path.
class IndentDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem o(option);
    // Only the left edge moves, so the icon and text start depth times kIndent further right.
    o.rect.adjust(index.data(kLevelRole).toInt() * kIndent, 0, 0, 0);
    QStyledItemDelegate::paint(painter, o, index);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    // The hint is widened by the same amount so the list's horizontal extent includes the indent.
    s.rwidth() += index.data(kLevelRole).toInt() * kIndent;
    return s;
  }
};

}  // namespace

DirectoryListBox::DirectoryListBox(QWidget* parent) : QListWidget(parent) {
  setItemDelegate(new IndentDelegate(this));
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // Activating an entry goes through SetDirectory, so a folder removed since the list was filled
  // is refused and the list stays as it was.
  connect(this, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { SetDirectory(EntryPath(item)); });
  // Because directory_ starts empty, the first successful call counts as a change, but nothing can
  // be connected to DirectoryChanged yet.
  SetDirectory(CurrentFolder());
}

QString DirectoryListBox::EntryPath(const QListWidgetItem* item) {
  return item ? item->data(kPathRole).toString() : QString();
}

int DirectoryListBox::EntryLevel(const QListWidgetItem* item) {
  return item ? item->data(kLevelRole).toInt() : 0;
}

bool DirectoryListBox::SetDirectory(const QString& path) {
  if (path.isEmpty()) return false;
  // The folder is checked before any state changes, so a failed call leaves directory_ and the
  // list untouched.
  const QString dir = AbsolutePath(path);
  if (!IsDirectory(dir)) return false;
  const bool changed = dir != directory_;
  directory_ = dir;
  // The list is rebuilt even when the folder is unchanged, so setting the same folder again
  // refreshes its sub-folders.
  Fill();
  if (fileList_) fileList_->SetDirectory(directory_);
  if (driveCombo_) driveCombo_->FollowPath(directory_);
  // The tied widgets are updated before the signal, so a DirectoryChanged handler already sees
  // them following the new folder.
  if (changed) emit DirectoryChanged(directory_);
  return true;
}

void DirectoryListBox::Update() { Fill(); }

void DirectoryListBox::Fill() {
  clear();
  const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
  const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
  auto add = [&](const QString& text, const QString& path, int level, const QIcon& icon) {
    auto* item = new QListWidgetItem(icon, text, this);
    item->setData(kPathRole, path);
    item->setData(kLevelRole, level);
    return item;
  };

  // The open path from the root down.
  const QStringList parts = directory_.split(u'/', Qt::SkipEmptyParts);
  // The root always comes first at depth 0, and each path part adds one level: /usr/share gives
  // "/" (0), "usr" (1) and "share" (2).
  add(QStringLiteral("/"), QStringLiteral("/"), 0, open);
  QString path;
  for (int i = 0; i < parts.size(); ++i) {
    path += u'/' + parts[i];
    add(parts[i], path, i + 1, open);
  }
  // The last path entry is the open folder itself, or the root entry when the open folder is "/".
  QListWidgetItem* current = item(count() - 1);

  const int level = static_cast<int>(parts.size()) + 1;
  // For the root the prefix is empty, so sub-folder paths become "/name" rather than "//name".
  const QString prefix = directory_ == QLatin1String("/") ? QString() : directory_;
  const QStringList subs = EntryNames(directory_, EntryKind::kFolders);
  for (const QString& name : subs) add(name, prefix + u'/' + name, level, closed);

  // Selecting and scrolling to the open folder keeps it in view ahead of its sub-folders.
  setCurrentItem(current);
  scrollToItem(current);
}

void DirectoryListBox::SetFileList(FileListBox* list) {
  fileList_ = list;
  // The new file list is told the open folder at once instead of waiting for the next change.
  if (fileList_) fileList_->SetDirectory(directory_);
}

void DirectoryListBox::SetDriveCombo(DriveCombo* combo) {
  // Every connection from the previous combo to this list is dropped, so its DriveChanged no
  // longer opens folders here.
  if (driveCombo_) disconnect(driveCombo_, nullptr, this, nullptr);
  driveCombo_ = combo;
  if (!driveCombo_) return;
  driveCombo_->FollowPath(directory_);
  connect(driveCombo_, &DriveCombo::DriveChanged, this, [this](const QString& root) {
    // A volume that cannot be opened leaves the folder as it is; the list
    // goes back to the folder's own drive.
    if (!SetDirectory(root) && driveCombo_) driveCombo_->FollowPath(directory_);
  });
}

}  // namespace lumivane::platform
