/*
 * Lists the files of one folder whose names pass a mask, keeping the absolute folder and the mask
 * as the state that every refill reads. SetDirectory, SetMask and Update all go through Fill,
 * which clears the list, reads the folder again, makes the first row current and emits Changed.
 * Full paths are built by joining the stored folder with an entry's text. The drag-and-drop mode
 * comes from two settings together: whether dragging out is on and whether a drop filter is set.
 */
#include "platform/widgets/file_list_box.h"

#include <QDir>
#include <QDropEvent>
#include <QKeyEvent>

#include "platform/core/file_mask.h"
#include "platform/core/file_name.h"
#include "platform/core/paths.h"

namespace lumivane::platform {
namespace {
// These three masks skip the mask test entirely, so every file is listed, including names without
// a dot.
bool ShowsAll(const QString& mask) {
  return mask.isEmpty() || mask == QLatin1String("*.*") || mask == QLatin1String("*");
}
}  // namespace

FileListBox::FileListBox(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setDragDropMode(QAbstractItemView::NoDragDrop);
}

void FileListBox::SetDirectory(const QString& directory) {
  // An empty folder is kept empty, so Fill adds nothing and FileName returns an empty text.
  directory_ = directory.isEmpty() ? QString() : AbsolutePath(directory);
  Fill();
}

void FileListBox::SetMask(const QString& mask) {
  mask_ = mask;
  Fill();
}

void FileListBox::Update() { Fill(); }

void FileListBox::Fill() {
  clear();
  if (!directory_.isEmpty()) {
    const QStringList names = EntryNames(directory_, EntryKind::kFiles);
    const bool all = ShowsAll(mask_);
    for (const QString& name : names)
      if (all || MatchesMaskList(name, mask_)) addItem(name);
  }
  // NoUpdate makes the first row current without selecting it, so FileName has an entry while
  // SelectedPaths stays empty until the user picks one.
  if (count() > 0) setCurrentRow(0, QItemSelectionModel::NoUpdate);
  emit Changed();
}

QString FileListBox::FileName() const {
  const QListWidgetItem* item = currentItem();
  if (!item || directory_.isEmpty()) return QString();
  return QDir(directory_).filePath(item->text());
}

QStringList FileListBox::Names() const {
  QStringList out;
  for (int i = 0; i < count(); ++i) out << item(i)->text();
  return out;
}

QStringList FileListBox::SelectedPaths() const {
  QStringList out;
  const QDir dir(directory_);
  for (int i = 0; i < count(); ++i)
    if (item(i)->isSelected()) out << dir.filePath(item(i)->text());
  return out;
}

void FileListBox::SetMultiSelect(bool on) {
  setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void FileListBox::SetDragSource(bool on) {
  setDragEnabled(on);
  // Drops stay accepted while a filter is set, even with dragging off; for example, on with a
  // filter gives DragDrop, and off without one gives NoDragDrop.
  setAcceptDrops(on || drops_.IsSet());
  setDragDropMode(on ? (drops_.IsSet() ? QAbstractItemView::DragDrop : QAbstractItemView::DragOnly)
                     : (drops_.IsSet() ? QAbstractItemView::DropOnly : QAbstractItemView::NoDragDrop));
}

void FileListBox::SetDropFilter(DropFilter::Accept accept) {
  drops_.Set(std::move(accept));
  // The current drag setting is applied again so that the accept-drops flag and the mode take the
  // new filter into account.
  SetDragSource(dragEnabled());
}

void FileListBox::keyReleaseEvent(QKeyEvent* event) {
  QListWidget::keyReleaseEvent(event);
  emit KeyReleased(event->key());
}

void FileListBox::dragEnterEvent(QDragEnterEvent* event) { drops_.Answer(event); }

void FileListBox::dragMoveEvent(QDragMoveEvent* event) { drops_.Answer(event); }

void FileListBox::dropEvent(QDropEvent* event) {
  // Dropped is emitted only when the filter accepts the drop.
  if (drops_.Answer(event)) emit Dropped(event->source());
}

}  // namespace lumivane::platform
