#pragma once

#include <QListWidget>
#include <QString>
#include <QStringList>

#include "platform/widgets/drop_filter.h"

namespace lumivane::platform {

// The file list: the names of a folder's files that match a mask, sorted
// by name without regard to case (hidden files left out). The mask is a
// list separated by ";"; "*.*", "*" and the empty text show every file.
// The list can allow several entries to be selected, start drags of its
// entries, and accept drops from sources that a filter lets through.
class FileListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit FileListBox(QWidget* parent = nullptr);

  QString Directory() const { return directory_; }
  // Lists the files of `directory` (nothing when it is no folder).
  void SetDirectory(const QString& directory);
  QString Mask() const { return mask_; }
  void SetMask(const QString& mask);
  // Reads the folder again.
  void Update();

  // The current entry with its folder; empty when there is none.
  QString FileName() const;
  // Every entry's name, in list order.
  QStringList Names() const;
  // The full paths of the selected entries, in list order.
  QStringList SelectedPaths() const;

  void SetMultiSelect(bool on);
  // Entries can be dragged out of the list.
  void SetDragSource(bool on);
  // Drops are accepted from sources for which `accept` is true; none without it.
  void SetDropFilter(DropFilter::Accept accept);
  // Whether a drag from `source` may drop here.
  bool AcceptsDropFrom(const QObject* source) const { return drops_.Accepts(source); }

 signals:
  // The content changed: after a change of folder or mask, or Update.
  void Changed();
  // A key was released while the list had the focus.
  void KeyReleased(int key);
  // Something a filter accepted was dropped on the list.
  void Dropped(QObject* source);

 protected:
  void keyReleaseEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void Fill();

  QString directory_;
  QString mask_ = QStringLiteral("*.*");
  DropFilter drops_;
};

}  // namespace lumivane::platform
