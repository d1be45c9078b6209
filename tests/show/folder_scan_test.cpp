/*
 * Tests ScanFolder, which appends picture paths found under a folder to a list. ScanHooks
 * callbacks decide which names count as pictures, whether to recurse, the file mask, duplicate
 * skipping, progress captions, event handling and cancellation. Each test builds a temporary tree,
 * sets Options, runs one or more scans into the same list and checks its contents and order.
 */
#include "show/folder_scan.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/core/file_name.h"
#include "show/slide_line.h"
#include "support/qt_printers.h"
#include "support/temp_env.h"

namespace lumivane::show {
namespace {

// Matches the extension case-insensitively, so "z.GIF" counts as a picture and "c.txt" does not.
bool KnownPicture(const QString& name) {
  const QString n = name.toLower();
  return n.endsWith(".jpg") || n.endsWith(".png") || n.endsWith(".gif");
}

// env is declared before root, so it is constructed first and root can be built from env.path().
struct Tree {
  test::TempEnv env;
  QString root;
  explicit Tree(const QStringList& files) : root(env.path() + "/pics") {
    QDir().mkpath(root);
    // Relative names may hold subfolders, as "m/n/y.gif" does; every file holds "x".
    for (const QString& f : files) env.write("pics/" + f, "x");
  }
  QString path(const QString& rel) const { return root + "/" + rel; }
};

struct Options {
  bool sub = false;
  QString mask = "*.*";
  bool avoid = false;
};

// The lambdas capture o by reference, so the Options must outlive the returned hooks, and later
// edits to o are seen by them. progress stays unset when no captions list is given.
ScanHooks Hooks(const Options& o, QStringList* captions = nullptr) {
  ScanHooks h;
  h.isKnownFormat = KnownPicture;
  h.includeSubfolders = [&o] { return o.sub; };
  h.fileMask = [&o] { return o.mask; };
  h.avoidDuplicates = [&o] { return o.avoid; };
  if (captions)
    h.progress = [captions](int n, const QString& folder) {
      captions->append(QString::number(n) + " " + folder);
    };
  return h;
}

TEST(FolderScan, OrderAndSubfolderPlace) {
  Tree t({"b.jpg", "A.png", "c.txt", "m/x.jpg", "m/n/y.gif", "z.GIF", ".hidden.jpg"});
  Options o;
  QStringList list;
  ScanFolder(t.root, list, Hooks(o));
  // Hidden names are listed and names are sorted case-insensitively. With subfolders, entries fall
  // in path order, so "m/n/y.gif" comes before "m/x.jpg".
  EXPECT_EQ(list, QStringList({t.path(".hidden.jpg"), t.path("A.png"), t.path("b.jpg"), t.path("z.GIF")}));

  o.sub = true;
  list.clear();
  ScanFolder(t.root + "/", list, Hooks(o));  // a trailing separator changes nothing
  EXPECT_EQ(list, QStringList({t.path(".hidden.jpg"), t.path("A.png"), t.path("b.jpg"), t.path("m/n/y.gif"),
                               t.path("m/x.jpg"), t.path("z.GIF")}));
}

// Names a bare line would misread are listed in field form, names that are
// not UTF-8 keep their bytes: every listed line leads back to its file.
TEST(FolderScan, EveryNameReadsBackToItsFile) {
  test::TempEnv env;
  QDir().mkpath(env.path() + "/pics");
  const QByteArray names[] = {"plain.jpg",       "say \"hi\".jpg", "a,b.jpg",     " lead.jpg",
                              "line\nbreak.jpg", "cr\rname.jpg",   "caf\xE9.jpg", "\xFF\xFE.png"};
  QStringList paths;
  for (const QByteArray& name : names) paths << platform::DecodeFileName(env.writeRaw("pics/" + name, "x"));

  QStringList list;
  Options o;
  ScanFolder(env.path() + "/pics", list, Hooks(o));
  // Exactly one line per file, including the names with quotes, line breaks or bytes that are not
  // UTF-8.
  ASSERT_EQ(list.size(), std::size(names));
  QStringList read;
  for (const QString& line : list) {
    read << GetSlideField(line, kFieldPath);
    EXPECT_TRUE(platform::IsFile(read.last())) << line.toStdString();
  }
  paths.sort(Qt::CaseInsensitive);
  read.sort(Qt::CaseInsensitive);
  EXPECT_EQ(read, paths);
  EXPECT_TRUE(list.contains(SlideLineForPath(env.path() + "/pics/say \"hi\".jpg")));
  // A name holding a comma is listed in quotes.
  EXPECT_TRUE(list.contains('"' + env.path() + "/pics/a,b.jpg\""));
}

TEST(FolderScan, MasksAndDuplicates) {
  Tree t({"a.jpg", "b.png", "c.gif"});
  Options o;
  // Patterns are separated by ';' and match case-insensitively, so "*.JPG" takes a.jpg.
  o.mask = "*.JPG;*.gif";
  QStringList list;
  ScanFolder(t.root, list, Hooks(o));
  EXPECT_EQ(list, QStringList({t.path("a.jpg"), t.path("c.gif")}));
  ScanFolder(t.root, list, Hooks(o));  // without the duplicate test the list doubles
  EXPECT_EQ(list.size(), 4);
  o.avoid = true;
  ScanFolder(t.root, list, Hooks(o));
  EXPECT_EQ(list.size(), 4);
}

TEST(FolderScan, DuplicateTestSeesChangesMadeDuringTheScan) {
  Tree t({"a.jpg", "b.jpg", "c.jpg"});
  Options o;
  o.avoid = true;
  QStringList list;
  ScanHooks h = Hooks(o);
  int calls = 0;
  // An event handled mid-scan empties the list and scans again, as the
  // folder monitor's handler does; the outer scan must not add twice.
  h.processEvents = [&] {
    if (++calls == 1) {
      list.clear();
      // The inner scan refills the list while the outer scan is still running.
      ScanFolder(t.root, list, Hooks(o));
    }
  };
  ScanFolder(t.root, list, h);
  // The outer scan finds all three paths already present and adds none of them.
  EXPECT_EQ(list, QStringList({t.path("a.jpg"), t.path("b.jpg"), t.path("c.jpg")}));
}

TEST(FolderScan, MissingEmptyAndCancelled) {
  Tree t({"a.jpg", "b.jpg"});
  Options o;
  QStringList list, captions;
  ScanFolder(t.root + "/nothing", list, Hooks(o, &captions));
  ScanFolder("", list, Hooks(o, &captions));
  EXPECT_TRUE(list.isEmpty());
  EXPECT_TRUE(captions.isEmpty());  // no progress for a folder that cannot be read

  ScanHooks h = Hooks(o);
  // The scan stops once cancelled returns true, which happens right after the first path is added.
  h.cancelled = [&list] { return !list.isEmpty(); };
  ScanFolder(t.root, list, h);
  EXPECT_EQ(list.size(), 1);
}

TEST(FolderScan, LastCaptionShowsTheParentFolderAndTheCount) {
  Tree t({"a.jpg", "sub/b.jpg", "zz.txt"});
  Options o;
  o.sub = true;
  QStringList list, captions;
  ScanFolder(t.root, list, Hooks(o, &captions));
  ASSERT_FALSE(captions.isEmpty());
  // zz.txt is not counted, so the count is 2. The folder is the root with a trailing '/'.
  EXPECT_EQ(captions.last(), "2 " + t.root + "/");
}

TEST(FolderScan, FolderLinksAreNotFollowed) {
  Tree t({"a.jpg", "sub/b.jpg"});
  ASSERT_TRUE(QFile::link(t.root, t.root + "/sub/loop"));
  ASSERT_TRUE(QFile::link(t.path("a.jpg"), t.path("sub/link.jpg")));
  Options o;
  o.sub = true;
  QStringList list;
  ScanFolder(t.root, list, Hooks(o));
  // The "loop" link back to root is not entered. The file link is listed under its own path.
  EXPECT_EQ(list, QStringList({t.path("a.jpg"), t.path("sub/b.jpg"), t.path("sub/link.jpg")}));
}

}  // namespace
}  // namespace lumivane::show
