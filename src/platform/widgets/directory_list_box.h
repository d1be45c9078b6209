#pragma once

#include <QListWidget>
#include <QPointer>
#include <QString>

namespace lumivane::platform {

class DriveCombo;
class FileListBox;

// The folder list: the open folder's path from the root down, one entry per
// folder, indented by depth, followed by the open folder's sub-folders
// (hidden ones left out), sorted by name without regard to case. Activating
// an entry (double click or Enter) opens it. A file list and a drive list
// can be tied to it: the file list shows the open folder's files, and the
// drive list and the folder list follow each other.
class DirectoryListBox : public QListWidget {
  Q_OBJECT
 public:
  // Opens the process's current folder.
  explicit DirectoryListBox(QWidget* parent = nullptr);

  // The open folder: an absolute, clean path without a trailing "/" ("/" for the root).
  QString Directory() const { return directory_; }
  // Opens `path` when it names an existing folder (relative paths are taken
  // from the current folder) and returns true; otherwise changes nothing and
  // returns false.
  bool SetDirectory(const QString& path);
  // Lists the open folder again (sub-folders made or removed meanwhile).
  void Update();

  void SetFileList(FileListBox* list);
  void SetDriveCombo(DriveCombo* combo);

  // The folder an entry stands for.
  static QString EntryPath(const QListWidgetItem* item);
  // The depth of an entry: 0 for the root.
  static int EntryLevel(const QListWidgetItem* item);

 signals:
  void DirectoryChanged(const QString& directory);

 private:
  void Fill();

  QString directory_;
  QPointer<FileListBox> fileList_;
  QPointer<DriveCombo> driveCombo_;
};

}  // namespace lumivane::platform
