// The drive list, folder list, file list and filter list, alone and tied together.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "platform/core/file_name.h"
#include "platform/widgets/computer_info.h"
#include "platform/widgets/directory_list_box.h"
#include "platform/widgets/drive_combo.h"
#include "platform/widgets/file_list_box.h"
#include "platform/widgets/filter_combo_box.h"
#include "platform/widgets/link_label.h"

namespace lumivane::platform {
namespace {

// A small folder tree: pictures of mixed case, a hidden file and folder,
// and sub-folders whose names sort differently with and without case.
class Tree : public ::testing::Test {
 protected:
  // The "gamma/deep" path also creates gamma itself; ".hidden" and ".secret.jpg" are the hidden
  // entries that the lists must leave out.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    for (const char* d : {"beta", "Alpha", "gamma/deep", ".hidden"}) QDir(root()).mkpath(d);
    for (const char* f : {"b.JPG", "a.png", "C.jpg", "notes.txt", "noext", ".secret.jpg", "beta/x.jpg"})
      Touch(f);
  }
  // Opening a file for writing creates it empty.
  void Touch(const QString& name) {
    QFile f(root() + "/" + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  // The path is cleaned so it compares equal to the cleaned paths the widgets report.
  QString root() const { return QDir::cleanPath(dir_.path()); }
  QTemporaryDir dir_;
};

// Collects item texts starting at row `from`, which lets a caller skip the entries for the path.
QStringList Texts(const QListWidget& list, int from = 0) {
  QStringList out;
  for (int i = from; i < list.count(); ++i) out << list.item(i)->text();
  return out;
}

TEST_F(Tree, FolderListShowsThePathDownThenTheSubFoldersByName) {
  DirectoryListBox list;
  ASSERT_TRUE(list.SetDirectory(root()));
  EXPECT_EQ(list.Directory(), root());

  const QStringList parts = root().split('/', Qt::SkipEmptyParts);
  // Layout is "/", then one entry per path component, then the three visible sub-folders; for a
  // root of /tmp/abc that gives 2 + 1 + 3 = 6 rows.
  ASSERT_EQ(list.count(), parts.size() + 1 + 3);
  EXPECT_EQ(list.item(0)->text(), "/");
  EXPECT_EQ(DirectoryListBox::EntryPath(list.item(0)), "/");
  for (int i = 0; i < parts.size(); ++i) {
    EXPECT_EQ(list.item(i + 1)->text(), parts[i]);
    EXPECT_EQ(DirectoryListBox::EntryLevel(list.item(i + 1)), i + 1);
  }
  // The current item is the last path component, the folder that is open.
  EXPECT_EQ(DirectoryListBox::EntryPath(list.currentItem()), root());
  // Sub-folders without case in their order, the hidden one left out.
  EXPECT_EQ(Texts(list, parts.size() + 1), (QStringList{"Alpha", "beta", "gamma"}));
  EXPECT_EQ(DirectoryListBox::EntryPath(list.item(list.count() - 1)), root() + "/gamma");
  // Sub-folders sit one level deeper than the last path component.
  EXPECT_EQ(DirectoryListBox::EntryLevel(list.item(list.count() - 1)), parts.size() + 1);
}

TEST_F(Tree, FolderListOpensWhatIsActivatedAndRefusesWhatIsNoFolder) {
  DirectoryListBox list;
  ASSERT_TRUE(list.SetDirectory(root()));
  QSignalSpy changed(&list, &DirectoryListBox::DirectoryChanged);

  QListWidgetItem* gamma = list.item(list.count() - 1);
  // Emitting itemActivated directly stands in for the user; the list opens the folder and emits
  // DirectoryChanged exactly once, carrying the new path.
  emit list.itemActivated(gamma);
  EXPECT_EQ(list.Directory(), root() + "/gamma");
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed[0][0].toString(), root() + "/gamma");
  // With gamma open, its only sub-folder "deep" becomes the last row.
  EXPECT_EQ(Texts(list).last(), "deep");

  // Up again through an entry of the path.
  const QStringList parts = root().split('/', Qt::SkipEmptyParts);
  // Row parts.size() is the entry for the old root's last component; gamma now sits after it in
  // the path, so activating that entry goes back up to root().
  emit list.itemActivated(list.item(parts.size()));
  EXPECT_EQ(list.Directory(), root());

  // A missing folder, a plain file and an empty string are each refused, and the open folder stays
  // as it was.
  for (const QString& bad : {root() + "/missing", root() + "/notes.txt", QString()}) {
    EXPECT_FALSE(list.SetDirectory(bad)) << bad.toStdString();
    EXPECT_EQ(list.Directory(), root());
  }
  // A trailing slash and dots come out clean; the root stays "/".
  ASSERT_TRUE(list.SetDirectory(root() + "/gamma/../beta/"));
  EXPECT_EQ(list.Directory(), root() + "/beta");
  ASSERT_TRUE(list.SetDirectory("/"));
  EXPECT_EQ(list.Directory(), "/");
  EXPECT_EQ(list.item(0)->text(), "/");
}

TEST_F(Tree, FileListFiltersByMaskWithoutCase) {
  FileListBox files;
  // The spy counts how often the list is refilled.
  QSignalSpy changed(&files, &FileListBox::Changed);
  files.SetDirectory(root());
  EXPECT_EQ(changed.count(), 1);
  // "*.*" shows every file, also one without a dot; hidden files stay out.
  EXPECT_EQ(files.Names(), (QStringList{"a.png", "b.JPG", "C.jpg", "noext", "notes.txt"}));

  // Patterns joined by ';' are alternatives, and matching ignores case, so "*.jpg" also takes
  // b.JPG.
  const struct {
    const char* mask;
    QStringList names;
  } cases[] = {
      {"*.jpg", {"b.JPG", "C.jpg"}},
      {"*.jpg;*.png", {"a.png", "b.JPG", "C.jpg"}},
      {"*.gif", {}},
      {"*", {"a.png", "b.JPG", "C.jpg", "noext", "notes.txt"}},
      {"n*", {"noext", "notes.txt"}},
  };
  for (const auto& c : cases) {
    files.SetMask(QString::fromLatin1(c.mask));
    EXPECT_EQ(files.Names(), c.names) << c.mask;
  }
  // The first SetDirectory fires once, and each of the five masks fires once more, for 6 in total.
  EXPECT_EQ(changed.count(), 1 + int(std::size(cases)));

  files.SetMask("*.jpg");
  // Under "*.jpg", row 0 is b.JPG and row 1 is C.jpg; FileName joins the name onto the directory.
  files.setCurrentRow(1);
  EXPECT_EQ(files.FileName(), root() + "/C.jpg");
  // A directory that does not exist empties both the list and the current file name.
  files.SetDirectory(root() + "/missing");
  EXPECT_TRUE(files.Names().isEmpty());
  EXPECT_TRUE(files.FileName().isEmpty());
}

// A folder and a file whose names are not UTF-8 are listed, entered and
// reached by the paths the lists give.
TEST_F(Tree, NamesThatAreNotUtf8AreListedAndReached) {
  // The name is built from raw bytes and created with POSIX calls, so the entry on disk carries
  // exactly these bytes and not a Qt conversion of them.
  const QByteArray folder = QFile::encodeName(root()) + "/caf\xE9";
  ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
  const QByteArray file = folder + "/\xE9t\xE9.jpg";
  const int fd = ::open(file.constData(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  ::close(fd);

  DirectoryListBox dirs;
  FileListBox files;
  dirs.SetFileList(&files);
  ASSERT_TRUE(dirs.SetDirectory(root()));
  ASSERT_TRUE(dirs.SetDirectory(DecodeFileName(folder)));
  ASSERT_EQ(files.Names().size(), 1);
  files.setCurrentRow(0);
  EXPECT_TRUE(IsFile(files.FileName()));
  EXPECT_EQ(EncodeFileName(files.FileName()), file);
  ::unlink(file.constData());
  ::rmdir(folder.constData());
}

TEST_F(Tree, FileListSelectsSeveralAndReportsKeysAndOnlyAcceptedDrops) {
  FileListBox files;
  files.SetMultiSelect(true);
  files.SetDirectory(root());
  files.item(0)->setSelected(true);
  files.item(2)->setSelected(true);
  // In the "*.*" listing, rows 0 and 2 are a.png and C.jpg.
  EXPECT_EQ(files.SelectedPaths(), (QStringList{root() + "/a.png", root() + "/C.jpg"}));

  QSignalSpy keys(&files, &FileListBox::KeyReleased);
  QTest::keyRelease(&files, Qt::Key_Down);
  ASSERT_EQ(keys.count(), 1);
  EXPECT_EQ(keys[0][0].toInt(), int(Qt::Key_Down));

  // Drops: refused without a filter, then only from what the filter names.
  QListWidget rows;
  QListWidget stranger;
  // Until SetDropFilter is called, no source is accepted.
  EXPECT_FALSE(files.AcceptsDropFrom(&rows));
  files.SetDropFilter([&](const QObject* source) { return source == &rows; });
  EXPECT_TRUE(files.acceptDrops());
  EXPECT_FALSE(files.AcceptsDropFrom(&stranger));
  // A null source, meaning a drag from outside the program, fails this filter because it only
  // matches &rows.
  EXPECT_FALSE(files.AcceptsDropFrom(nullptr));
  EXPECT_TRUE(files.AcceptsDropFrom(&rows));

  // A drop from outside the program (no source) is refused and reports nothing.
  QSignalSpy dropped(&files, &FileListBox::Dropped);
  QMimeData mime;
  mime.setText("x");
  QDropEvent e(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  // The event is sent to the viewport, where the list receives drops.
  QCoreApplication::sendEvent(files.viewport(), &e);
  EXPECT_FALSE(e.isAccepted());
  EXPECT_EQ(dropped.count(), 0);
}

TEST(FilterList, ParsesEntriesAndGivesTheSelectedMask) {
  // Text alternates description and mask; a trailing description with no mask still forms an
  // entry, with an empty mask, which gives three entries here.
  const auto entries = ParseFilter("Pictures|*.jpg;*.png|All|*.*|Odd");
  ASSERT_EQ(entries.size(), 3);
  EXPECT_EQ(entries[0].description, "Pictures");
  EXPECT_EQ(entries[0].mask, "*.jpg;*.png");
  EXPECT_EQ(entries[2].description, "Odd");
  EXPECT_EQ(entries[2].mask, "");
  EXPECT_TRUE(ParseFilter("").isEmpty());

  FilterComboBox combo;
  combo.SetFilter("Pictures|*.jpg;*.png|Text|*.txt");
  EXPECT_EQ(combo.count(), 2);
  EXPECT_EQ(combo.itemText(1), "Text");
  // SetFilter alone selects nothing.
  EXPECT_EQ(combo.ItemIndex(), -1);
  EXPECT_EQ(combo.Mask(), "*.*");  // nothing selected shows everything

  QSignalSpy masks(&combo, &FilterComboBox::MaskChanged);
  combo.SetItemIndex(1);
  EXPECT_EQ(combo.Mask(), "*.txt");
  ASSERT_EQ(masks.count(), 1);
  EXPECT_EQ(masks[0][0].toString(), "*.txt");
  // An index past the end clears the selection back to -1.
  combo.SetItemIndex(7);
  EXPECT_EQ(combo.ItemIndex(), -1);

  // A new filter text (a translation) keeps the selected index.
  combo.SetItemIndex(0);
  // With the same number of entries, replacing the text keeps index 0 and only renames it.
  combo.SetFilter("Bilder|*.jpg;*.png|Texte|*.txt");
  EXPECT_EQ(combo.ItemIndex(), 0);
  EXPECT_EQ(combo.itemText(0), "Bilder");
  EXPECT_EQ(combo.Filter(), "Bilder|*.jpg;*.png|Texte|*.txt");
  EXPECT_EQ(combo.property("Filter").toString(), combo.Filter());
}

TEST_F(Tree, TiedListsFollowTheFolderAndTheFilter) {
  DirectoryListBox dirs;
  FileListBox files;
  FilterComboBox filter;
  // Both ties are made before the filter is set, so index 0's "*.jpg" already applies when the
  // folder opens.
  dirs.SetFileList(&files);
  filter.SetFileList(&files);
  filter.SetFilter("JPEG|*.jpg|PNG|*.png");
  filter.SetItemIndex(0);
  ASSERT_TRUE(dirs.SetDirectory(root()));
  EXPECT_EQ(files.Directory(), root());
  EXPECT_EQ(files.Names(), (QStringList{"b.JPG", "C.jpg"}));
  filter.SetItemIndex(1);
  EXPECT_EQ(files.Names(), (QStringList{"a.png"}));
  // Setting the current index alone also changes the mask; the x.jpg result below depends on
  // "*.jpg" being in force again.
  filter.setCurrentIndex(0);  // as the user's choice does
  ASSERT_TRUE(dirs.SetDirectory(root() + "/beta"));
  EXPECT_EQ(files.Names(), (QStringList{"x.jpg"}));
}

// The answer depends on both the mount point and the type: tmpfs is kept at /tmp but dropped under
// /dev/shm and /run/user, vfat is kept under /media but dropped at /boot/efi, and an empty root is
// always dropped.
TEST(DriveList, KeepsDisksAndLeavesOutTheSystemsMounts) {
  const struct {
    Volume volume;
    bool browsable;
  } cases[] = {
      {{"/", "", "ext4"}, true},
      {{"/", "", "overlay"}, true},
      {{"/home", "home", "btrfs"}, true},
      {{"/media/ann/CAMERA", "CAMERA", "vfat"}, true},
      {{"/run/media/ann/USB", "USB", "exfat"}, true},
      {{"/mnt/nas", "nas:/photos", "nfs4"}, true},
      {{"/media/cdrom", "DISC", "iso9660"}, true},
      {{"/tmp", "tmpfs", "tmpfs"}, true},
      {{"/proc", "proc", "proc"}, false},
      {{"/sys/fs/cgroup", "cgroup", "cgroup2"}, false},
      {{"/dev/shm", "shm", "tmpfs"}, false},
      {{"/run/user/1000", "tmpfs", "tmpfs"}, false},
      {{"/snap/core/1", "", "squashfs"}, false},
      {{"/boot/efi", "", "vfat"}, false},
      {{"/mnt/x", "", "autofs"}, false},
      {{"", "", "ext4"}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsBrowsableVolume(c.volume), c.browsable)
        << c.volume.root.toStdString() << " " << c.volume.fsType.toStdString();

  // Reads the running system's mounts and expects "/" to come first.
  const QList<Volume> mounted = MountedVolumes();
  ASSERT_FALSE(mounted.isEmpty());
  EXPECT_EQ(mounted.first().root, "/");

  const QList<Volume> vols = {{"/", "", ""}, {"/media/usb", "USB", "vfat"}, {"/media/usb2", "", "vfat"}};
  // Both "/" and "/media/usb" contain the path, and the deeper root wins; matching is by whole
  // path components, so "/media/usb22" falls back to "/", and a list without a containing root
  // gives "".
  EXPECT_EQ(VolumeRootOf(vols, "/media/usb/pics"), "/media/usb");
  EXPECT_EQ(VolumeRootOf(vols, "/media/usb2"), "/media/usb2");
  EXPECT_EQ(VolumeRootOf(vols, "/media/usb22/x"), "/");  // a longer name is no sub-folder
  EXPECT_EQ(VolumeRootOf(vols, "/home/ann"), "/");
  EXPECT_EQ(VolumeRootOf({{"/media/usb", "", ""}}, "/home"), "");
}

TEST_F(Tree, DriveListAndFolderListFollowEachOther) {
  DriveCombo drives;
  const QString sub = root() + "/beta";
  drives.SetVolumes({{"/", "", "ext4"}, {root(), "PICS", "vfat"}, {root() + "/gone", "GONE", "vfat"}});
  // Each entry's text is the root followed by two spaces and the label in brackets.
  EXPECT_EQ(drives.itemText(1), root() + "  [PICS]");
  DirectoryListBox dirs;
  ASSERT_TRUE(dirs.SetDirectory(sub));
  // Tying the lists after the folder is set still moves the combo to the volume holding that
  // folder, here the temporary root rather than "/".
  dirs.SetDriveCombo(&drives);
  EXPECT_EQ(drives.Drive(), root());

  // Choosing a drive opens its root.
  emit drives.activated(0);
  EXPECT_EQ(dirs.Directory(), "/");
  EXPECT_EQ(drives.Drive(), "/");
  // A folder on another drive moves the drive list along.
  ASSERT_TRUE(dirs.SetDirectory(sub));
  EXPECT_EQ(drives.Drive(), root());
  // A drive whose root cannot be opened leaves the folder, and the list goes back.
  drives.setCurrentIndex(2);
  emit drives.activated(2);
  EXPECT_EQ(dirs.Directory(), sub);
  EXPECT_EQ(drives.Drive(), root());
}

TEST(ComputerInfo, DesktopFolderComesFromTheUsersFoldersElseHome) {
  // HOME and XDG_CONFIG_HOME are pointed at a temporary folder so the lookup reads only files this
  // test writes.
  QTemporaryDir home;
  const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
  QDir(home.path()).mkpath(".config");

  // No desktop folder at all: the home folder.
  EXPECT_EQ(DesktopFolder(), QDir::cleanPath(home.path()));

  QDir(home.path()).mkpath("Schreibtisch");
  QFile dirs(home.path() + "/.config/user-dirs.dirs");
  ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
  // $HOME in the entry must be expanded against the overridden HOME for the expected path to
  // match.
  dirs.write("XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
  dirs.close();
  EXPECT_EQ(ComputerInfo().DesktopFolder(), QDir::cleanPath(home.path() + "/Schreibtisch"));

  // The original variables are restored so later tests see the real environment.
  qputenv("HOME", oldHome);
  qputenv("XDG_CONFIG_HOME", oldConfig);
}

TEST(LinkLabel, ClicksWhenTheLeftButtonIsReleasedOverIt) {
  LinkLabel link("example");
  link.resize(100, 20);
  QSignalSpy clicked(&link, &LinkLabel::Clicked);
  QTest::mouseClick(&link, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(clicked.count(), 1);
  // A right click does not emit Clicked, so the count stays at 1.
  QTest::mouseClick(&link, Qt::RightButton, {}, QPoint(10, 10));
  EXPECT_EQ(clicked.count(), 1);
  EXPECT_TRUE(link.font().underline());
  EXPECT_EQ(link.cursor().shape(), Qt::PointingHandCursor);
}

}  // namespace
}  // namespace lumivane::platform
