/*
 * Lists mounted volumes for a combo box and keeps its selection on the volume holding a given
 * path. MountedVolumes filters Qt's storage list through IsBrowsableVolume, drops repeated mount
 * points, adds "/" when it is missing and sorts the rest. VolumeRootOf picks the longest mount
 * point that contains a path. The combo keeps volumes_ parallel to its items, and it blocks its
 * own signals while it changes the selection, so only a user's choice emits DriveChanged.
 */
#include "platform/widgets/drive_combo.h"

#include <QSignalBlocker>
#include <QStorageInfo>
#include <algorithm>

#include "platform/core/file_name.h"

namespace lumivane::platform {
namespace {

// This is a prefix test on whole path components: /media/usb holds /media/usb/pics but not
// /media/usb2, and the root holds every absolute path.
bool Under(const QString& path, const QString& root) {
  if (root == QLatin1String("/")) return path.startsWith(u'/');
  return path == root || path.startsWith(root + u'/');
}

QString EntryText(const Volume& v) {
  // A volume whose name is empty or equal to its mount point shows the mount point alone;
  // otherwise it shows as, for example, "/mnt/data  [Backup]".
  if (v.name.isEmpty() || v.name == v.root) return v.root;
  return v.root + QStringLiteral("  [") + v.name + u']';
}

}  // namespace

bool IsBrowsableVolume(const Volume& v) {
  static const QStringList kPseudoTypes = {
      "proc",     "sysfs",   "devtmpfs",    "devpts",   "cgroup",     "cgroup2", "securityfs",
      "pstore",   "debugfs", "tracefs",     "mqueue",   "hugetlbfs",  "autofs",  "bpf",
      "configfs", "fusectl", "binfmt_misc", "efivarfs", "rpc_pipefs", "nsfs",    "squashfs"};
  if (v.root.isEmpty() || !v.root.startsWith(u'/')) return false;
  if (kPseudoTypes.contains(v.fsType, Qt::CaseInsensitive)) return false;
  // Mount points at or under these system folders are left out, for example /boot/efi.
  for (const char* system : {"/proc", "/sys", "/dev", "/snap", "/boot"})
    if (Under(v.root, QLatin1String(system))) return false;
  // Desktops mount removable media under /run/media; the rest of /run is the system's.
  if (Under(v.root, QStringLiteral("/run")) && !Under(v.root, QStringLiteral("/run/media"))) return false;
  return true;
}

QList<Volume> MountedVolumes() {
  QList<Volume> out;
  for (const QStorageInfo& s : QStorageInfo::mountedVolumes()) {
    if (!s.isValid() || !s.isReady()) continue;
    Volume v{s.rootPath(), s.displayName(), QString::fromLatin1(s.fileSystemType())};
    if (!IsBrowsableVolume(v) || !IsDirectory(v.root)) continue;
    // The first volume seen for a mount point is kept, and later mounts on the same point are
    // dropped.
    if (std::any_of(out.begin(), out.end(), [&](const Volume& o) { return o.root == v.root; })) continue;
    out.append(v);
  }
  // The root is added when it is missing, so VolumeRootOf on this list finds at least "/" for any
  // absolute path.
  if (std::none_of(out.begin(), out.end(), [](const Volume& v) { return v.root == QLatin1String("/"); }))
    out.append(Volume{QStringLiteral("/"), QString(), QString()});
  // Plain string order puts "/" first, because it is a prefix of every other mount point.
  std::sort(out.begin(), out.end(), [](const Volume& a, const Volume& b) { return a.root < b.root; });
  return out;
}

QString VolumeRootOf(const QList<Volume>& volumes, const QString& path) {
  QString best;
  for (const Volume& v : volumes)
    if (Under(path, v.root) && v.root.size() > best.size()) best = v.root;
  return best;
}

DriveCombo::DriveCombo(QWidget* parent) : QComboBox(parent) {
  connect(this, &QComboBox::activated, this, [this](int index) {
    // The index is bounds-checked against volumes_, which has one entry per item.
    if (index >= 0 && index < volumes_.size()) emit DriveChanged(volumes_[index].root);
  });
  SetVolumes(MountedVolumes());
}

void DriveCombo::SetVolumes(const QList<Volume>& volumes) {
  const QString current = Drive();
  // Signals are blocked while the items are rebuilt, so clearing and reselecting emit nothing.
  const QSignalBlocker block(this);
  volumes_ = volumes;
  clear();
  for (const Volume& v : volumes_) addItem(EntryText(v), v.root);
  // The previous selection is kept only if its mount point is still listed; otherwise nothing is
  // selected.
  setCurrentIndex(-1);
  for (int i = 0; i < volumes_.size(); ++i)
    if (volumes_[i].root == current) setCurrentIndex(i);
}

QString DriveCombo::Drive() const {
  const int i = currentIndex();
  return i >= 0 && i < volumes_.size() ? volumes_[i].root : QString();
}

void DriveCombo::FollowPath(const QString& path) {
  const QString root = VolumeRootOf(volumes_, path);
  const QSignalBlocker block(this);
  // The selection is reset first, so a path on no listed volume leaves nothing selected.
  setCurrentIndex(-1);
  for (int i = 0; i < volumes_.size(); ++i)
    if (volumes_[i].root == root) setCurrentIndex(i);
}

}  // namespace lumivane::platform
