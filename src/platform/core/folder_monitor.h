#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>

class QSocketNotifier;

namespace lumivane::platform {

// Watches a folder (and, when asked, its sub-folders) for files created,
// deleted, renamed or written, and reports a burst of such changes as one
// Change signal on the GUI thread. Reading files does not count as a change.
class FolderMonitor : public QObject {
  Q_OBJECT

 public:
  explicit FolderMonitor(QObject* parent = nullptr);
  ~FolderMonitor() override;

  void SetFolder(const QString& folder);
  QString Folder() const { return folder_; }
  void SetWatchSubtree(bool on);
  void SetActive(bool on);
  bool Active() const { return active_; }

  // Quiet time that ends a burst, and the longest a change waits.
  static constexpr int kSettleMs = 150;
  static constexpr int kMaxDelayMs = 600;

 signals:
  void Change();

 private:
  void Rewatch();
  void Unwatch();
  void AddWatch(const QString& folder, int depth);
  void ReadEvents();
  void Notice();

  QString folder_;
  bool subtree_ = false;
  bool active_ = false;
  int fd_ = -1;
  QSocketNotifier* notifier_ = nullptr;
  QHash<int, QString> watches_;
  QTimer settle_;
  QTimer deadline_;
};

}  // namespace lumivane::platform
