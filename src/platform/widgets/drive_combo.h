#pragma once

#include <QComboBox>
#include <QList>
#include <QString>

namespace lumivane::platform {

// A mounted volume as the drive list shows it.
struct Volume {
  QString root;    // mount point, "/" for the root file system
  QString name;    // label or device name; may be empty
  QString fsType;  // "ext4", "vfat", "nfs", ...
};

// Whether a volume is one a user browses for pictures: every kind of disk,
// removable, remote or optical, but not the kernel's pseudo file systems
// and system mounts.
bool IsBrowsableVolume(const Volume& volume);

// The browsable mounted volumes whose mount point is a folder, "/" first,
// then by mount point.
QList<Volume> MountedVolumes();

// The root of the volume that holds `path`: the longest mount point that is
// the path or one of its parent folders; empty when none does.
QString VolumeRootOf(const QList<Volume>& volumes, const QString& path);

// The drive list: one entry per mounted volume. Choosing an entry emits
// DriveChanged; a folder list tied to it then opens the volume's root and
// the list follows the folder list's drive in return.
class DriveCombo : public QComboBox {
  Q_OBJECT
 public:
  explicit DriveCombo(QWidget* parent = nullptr);

  // Replaces the listed volumes (the constructor lists MountedVolumes()).
  void SetVolumes(const QList<Volume>& volumes);
  const QList<Volume>& Volumes() const { return volumes_; }
  // Lists the mounted volumes again.
  void Refresh() { SetVolumes(MountedVolumes()); }

  // The mount point of the selected volume; empty when none is selected.
  QString Drive() const;
  // Selects the volume that holds `path`, without emitting DriveChanged.
  void FollowPath(const QString& path);

 signals:
  // The user chose a volume; `root` is its mount point.
  void DriveChanged(const QString& root);

 private:
  QList<Volume> volumes_;
};

}  // namespace lumivane::platform
