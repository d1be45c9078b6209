// The list editor window: collecting files, the row editors, moving rows,
// keys, Show, Sound, and project files through its dialogs.
#include "editor/form_project_new.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "editor/preview_view.h"
#include "editor/row_list.h"
#include "platform/widgets/directory_list_box.h"
#include "platform/widgets/file_dialog.h"
#include "platform/widgets/file_list_box.h"
#include "platform/widgets/filter_combo_box.h"
#include "platform/widgets/shell_open.h"
#include "support/qt_printers.h"
#include "support/temp_env.h"

namespace lumivane::editor {
namespace {

// Each test gets a fresh list editor over its own Settings and RunState, with error messages and
// music-player calls captured in lists instead of dialogs and a player.
class Editor : public ::testing::Test {
 protected:
  void SetUp() override {
    // Under the C locale, intervals are read and written with a point, for example "2.5"; TearDown
    // returns to the system locale so that later tests are not affected.
    QLocale::setDefault(QLocale::c());
    // With Effect 0 and ShowDelay 2500, a newly added row reads transition "0" and interval "2.5",
    // as the Add test expects.
    settings_.Effect = 0;
    settings_.ShowDelay = 2500;
    form_ = std::make_unique<TFormProjectNew>(settings_, state_);
    form_->ShowError = [this](const QString& text) { errors_ << text; };
    EditorHooks hooks;
    hooks.musicTracks = [this] { return playList_; };
    // Appended paths join the fake play list, and badMusic_ is returned as the list of errors,
    // which lets a test make music loading fail.
    hooks.appendMusic = [this](const QStringList& paths) {
      playList_ << paths;
      return badMusic_;
    };
    // The order of these entries lets a test check that Sound pauses, shows and resumes in that
    // order.
    hooks.pauseMusic = [this] { calls_ << "pause"; };
    hooks.showMusicWindow = [this] { calls_ << "show"; };
    hooks.resumeMusic = [this] { calls_ << "resume"; };
    form_->SetHooks(hooks);
    // A normal state and a fixed size give every test the same window geometry for the cell
    // rectangles that clicks aim at.
    form_->setWindowState(Qt::WindowNoState);
    form_->resize(1200, 700);
  }
  void TearDown() override { QLocale::setDefault(QLocale::system()); }

  TFormProjectNew& f() { return *form_; }
  const RowModel& rows() { return f().Rows(); }
  QStringList Names() {
    QStringList out;
    for (const EditorRow& r : rows().rows()) out << r.fileName;
    return out;
  }
  // A folder of files; the names are all a test needs.
  QString Tree(const QStringList& files) {
    // Returns the folder even for an empty list; tests then save their own pictures into it.
    const QString root = env_.path() + "/pics";
    QDir().mkpath(root);
    for (const QString& file : files) env_.write("pics/" + file, "x");
    return root;
  }
  void AddRows(const QStringList& names) {
    // Rows point to "/p/" names that do not exist on disk, with transition 5 and 3000 ms.
    for (const QString& n : names) f().RowList()->Append(NewRow("/p/" + n, 5, 3000));
  }
  void Select(const std::vector<bool>& flags) { f().ListView1->SetSelectionFlags(flags); }
  // Clicks a row's cell as the user would.
  void ClickCell(int row, int column) {
    // visualRect is given in viewport coordinates, so the click goes to the viewport rather than
    // to the list widget itself.
    const QRect cell = f().ListView1->visualRect(f().RowList()->index(row, column));
    QTest::mouseClick(f().ListView1->viewport(), Qt::LeftButton, {}, cell.center());
  }

  test::TempEnv env_;
  show::Settings settings_;
  show::RunState state_;
  std::unique_ptr<TFormProjectNew> form_;
  QStringList errors_;
  QStringList playList_;
  QStringList badMusic_;
  QStringList calls_;
};

// The combo lists entries 0 to 249, 250 in all.
TEST_F(Editor, ShowingFillsTheTransitionComboAndTheCheckBox) {
  settings_.IncludeSubfolders = true;
  f().show();
  ASSERT_EQ(f().TransComboBox->count(), 250);
  EXPECT_EQ(f().TransComboBox->itemText(0), "0 - RANDOM");
  EXPECT_EQ(f().TransComboBox->itemText(1), "1 - Cross Fade");
  EXPECT_EQ(f().TransComboBox->itemText(249), "249 - Expanding Sweep with Word");
  EXPECT_TRUE(f().CheckBoxInclude->isChecked());
  // Showing again rebuilds the list rather than growing it.
  f().hide();
  f().show();
  EXPECT_EQ(f().TransComboBox->count(), 250);
}

TEST_F(Editor, AddTakesTheSelectedFilesAsNewRows) {
  const QString root = Tree({"a.jpg", "b.txt", "c.png"});
  f().JvDirectoryListBox1->SetDirectory(root);
  // Index -1 turns off the file mask, so the text file is listed as well.
  f().FilterComboBox2->SetItemIndex(-1);  // every file
  ASSERT_EQ(f().JvFileListBox1->Names(), QStringList({"a.jpg", "b.txt", "c.png"}));
  f().JvFileListBox1->item(0)->setSelected(true);
  f().JvFileListBox1->item(1)->setSelected(true);
  f().BitBtnAddClick();
  f().BitBtnAddClick();  // no duplicate test
  // Add takes what is selected, with no format test.
  EXPECT_EQ(Names(), QStringList({root + "/a.jpg", root + "/b.txt", root + "/a.jpg", root + "/b.txt"}));
  // A new row takes Effect 0 and ShowDelay 2500 from settings_, which become "0" and "2.5".
  EXPECT_EQ(rows().at(0), (EditorRow{kRotNone, root + "/a.jpg", "0", "2.5"}));
  EXPECT_EQ(f().GroupBox1->title(), "Files: 4");
}

TEST_F(Editor, DoubleClickAddsTheCurrentFile) {
  const QString root = Tree({"a.jpg"});
  f().JvDirectoryListBox1->SetDirectory(root);
  f().JvFileListBox1->setCurrentRow(0);
  f().JvFileListBox1DblClick();
  EXPECT_EQ(Names(), QStringList({root + "/a.jpg"}));
  // The list still shows the removed file, so the second double-click finds it gone from disk.
  QFile::remove(root + "/a.jpg");
  f().JvFileListBox1DblClick();  // gone meanwhile: nothing added
  EXPECT_EQ(rows().size(), 1);
  EXPECT_EQ(f().GroupBox1->title(), "Files: 1");
}

TEST_F(Editor, AddAllWalksTheFolderInOrderThroughTheMask) {
  const QString root =
      Tree({"b.jpg", "A.JPG", "c.png", "notes.txt", "sub/d.jpg", "sub/deeper/e.gif", "z.jpg"});
  // A followed link would add a second copy of sub/d.jpg; every expected list has it only once.
  QFile::link(root + "/sub", root + "/link");  // a folder link is not followed
  f().JvDirectoryListBox1->SetDirectory(root);
  struct Case {
    int filter;
    bool sub;
    QStringList rows;
  };
  // "sub" sorts between c.png and z.jpg, so in the recursive cases its files appear there rather
  // than at the end.
  const Case cases[] = {
      {0, false, {"A.JPG", "b.jpg", "c.png", "z.jpg"}},
      // Sub-folders come at the place of their entry.
      {0, true, {"A.JPG", "b.jpg", "c.png", "sub/d.jpg", "sub/deeper/e.gif", "z.jpg"}},
      {2, true, {"A.JPG", "b.jpg", "sub/d.jpg", "z.jpg"}},  // JPEG only: ".JPG" taken, PNG skipped
      {7, false, {"c.png"}},
  };
  for (const Case& c : cases) {
    // Each case starts from an empty list; settings_ is shared with the form, so the new
    // IncludeSubfolders value reaches the next walk without any UI.
    f().BitBtnRemoveAllClick();
    f().FilterComboBox2->SetItemIndex(c.filter);
    settings_.IncludeSubfolders = c.sub;
    f().BitBtnAddAllClick();
    QStringList expected;
    for (const QString& r : c.rows) expected << root + "/" + r;
    EXPECT_EQ(Names(), expected) << c.filter << c.sub;
    EXPECT_EQ(f().GroupBox1->title(), "Files: " + QString::number(c.rows.size()));
  }
}

TEST_F(Editor, AWalkCannotStartTwiceAndRemoveWaitsForIt) {
  const QString root = Tree({"a.jpg", "b.jpg", "c.jpg"});
  f().JvDirectoryListBox1->SetDirectory(root);
  AddRows({"old.jpg"});
  Select({true});
  bool sawWalk = false;
  // A zero-delay timer fires only while the event loop runs, so this callback runs inside the walk
  // that AddAll starts below.
  QTimer::singleShot(0, &f(), [&] {
    sawWalk = f().Walking();
    f().BitBtnRemoveClick();  // waits
    f().BitBtnAddAllClick();  // refused
    // Inside the walk, the Remove and the second AddAll have changed nothing yet.
    EXPECT_EQ(rows().size(), 1);
  });
  f().BitBtnAddAllClick();
  EXPECT_TRUE(sawWalk);
  // Afterwards the selected old row is gone and only the first walk's three files are listed, with
  // no rows from the refused walk.
  EXPECT_EQ(Names(), QStringList({root + "/a.jpg", root + "/b.jpg", root + "/c.jpg"}));
  EXPECT_FALSE(f().Walking());
}

TEST_F(Editor, IncludeSubFoldersIsStoredAtOnce) {
  f().show();
  // Each click writes the setting at once, with no OK needed.
  f().CheckBoxInclude->click();
  EXPECT_TRUE(settings_.IncludeSubfolders);
  f().CheckBoxInclude->click();
  EXPECT_FALSE(settings_.IncludeSubfolders);
}

TEST_F(Editor, RemoveDeletesTheSelectedRowsAndHidesTheEditors) {
  f().show();
  AddRows({"1.jpg", "2.jpg", "3.jpg", "4.jpg", "5.jpg"});
  f().EditInterval->show();
  // Rows 1 and 2 (2.jpg and 3.jpg) are selected, leaving 1, 4 and 5.
  Select({false, true, true, false, false});
  f().BitBtnRemoveClick();
  EXPECT_EQ(Names(), QStringList({"/p/1.jpg", "/p/4.jpg", "/p/5.jpg"}));
  EXPECT_FALSE(f().EditInterval->isVisible());
  EXPECT_EQ(f().GroupBox1->title(), "Files: 3");
  f().BitBtnRemoveAllClick();
  EXPECT_TRUE(rows().isEmpty());
  EXPECT_EQ(f().GroupBox1->title(), "Files: 0");
}

TEST_F(Editor, DropsGoOnlyFromTheFileListToTheRowsAndBack) {
  const QString root = Tree({"a.jpg"});
  f().JvDirectoryListBox1->SetDirectory(root);
  // Drops are accepted only across the two lists, never within the same list.
  EXPECT_TRUE(f().ListView1->AcceptsDropFrom(f().JvFileListBox1));
  EXPECT_FALSE(f().ListView1->AcceptsDropFrom(f().ListView1));
  EXPECT_TRUE(f().JvFileListBox1->AcceptsDropFrom(f().ListView1));
  EXPECT_FALSE(f().JvFileListBox1->AcceptsDropFrom(f().JvFileListBox1));

  f().JvFileListBox1->item(0)->setSelected(true);
  // Emitting Dropped directly runs the drop handler without a drag.
  emit f().ListView1->Dropped(f().JvFileListBox1);  // files on the rows: Add
  EXPECT_EQ(Names(), QStringList({root + "/a.jpg"}));
  Select({true});
  emit f().JvFileListBox1->Dropped(f().ListView1);  // rows on the files: Remove
  EXPECT_TRUE(rows().isEmpty());
}

TEST_F(Editor, ShowHandsTheRowsToTheSlideList) {
  state_.SlideList = {"/old.jpg"};
  state_.CurrentIndex = 5;
  settings_.FolderMonitor = true;
  // With no rows, OK keeps the slide list and index but still turns FolderMonitor off and accepts
  // the dialog.
  f().BitBtnOkClick();  // no rows: the list stays
  EXPECT_EQ(state_.SlideList, QStringList({"/old.jpg"}));
  EXPECT_EQ(state_.CurrentIndex, 5);
  EXPECT_FALSE(settings_.FolderMonitor);
  EXPECT_EQ(f().result(), QDialog::Accepted);

  f().RowList()->Append({kRot90ccw, "/p/a.jpg", "", "2.5"});
  f().RowList()->Append({kRotNone, "/p/b.jpg", "7", "3"});
  f().BitBtnOkClick();
  // Rows become slide lines: 90 ccw writes p90 and 2.5 s writes 2500, and the index resets to 0.
  EXPECT_EQ(state_.SlideList, QStringList({"\"/p/a.jpg\",p90,,2500", "\"/p/b.jpg\",,7,3000"}));
  EXPECT_EQ(state_.CurrentIndex, 0);
}

TEST_F(Editor, SoundPausesTheMusicAroundTheMusicWindow) {
  f().BitBtnSoundClick();
  EXPECT_EQ(calls_, QStringList({"pause", "show", "resume"}));
}

TEST_F(Editor, HelpOpensTheHelpFile) {
  QList<QUrl> opened;
  platform::SetShellOpenHandler([&](const QUrl& url) { opened << url; });
  f().BtnHelpClick();
  // The handler is reset so that later tests open files normally.
  platform::SetShellOpenHandler({});
  ASSERT_EQ(opened.size(), 1);
  EXPECT_TRUE(opened.first().toLocalFile().endsWith(".chm"));
}

TEST_F(Editor, LetterKeysRunTheirCommandsButNotInsideTheIntervalEditor) {
  f().show();
  QApplication::setActiveWindow(&f());
  int saves = 0;
  // Returning false acts as a cancelled dialog, so no file is written and each key press only
  // bumps the count.
  f().SaveDialog1->Runner = [&](platform::TFileDialog&) {
    ++saves;
    return false;
  };
  f().ListView1->setFocus();
  QTest::keyClick(f().ListView1, Qt::Key_S);
  QTest::keyClick(f().ListView1, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(saves, 2);
  QTest::keyClick(f().ListView1, Qt::Key_U);
  // U runs Sound, which records the same three music calls.
  EXPECT_EQ(calls_, QStringList({"pause", "show", "resume"}));

  f().EditInterval->show();
  f().EditInterval->setFocus();
  // Inside the interval editor, S is text, so the save count stays at 2.
  QTest::keyClick(f().EditInterval, Qt::Key_S);
  EXPECT_EQ(saves, 2);

  // Esc does not close the window.
  f().ListView1->setFocus();
  QTest::keyClick(f().ListView1, Qt::Key_Escape);
  EXPECT_TRUE(f().isVisible());
}

TEST_F(Editor, ClickingACellOpensItsEditorAndTheChoiceIsWrittenBack) {
  f().show();
  f().RowList()->Append({kRot180, "/p/a.jpg", "17", "2.5"});
  f().RowList()->Append({kRotNone, "/p/b.jpg", "", "3"});
  f().RowList()->Append({kRotNone, "/p/c.jpg", "4", "1"});
  // 1500 s lies beyond the interval editor's range; the checks below show that it survives the
  // editor visiting that row.
  f().RowList()->Append({kRotNone, "/p/d.jpg", "4", "1500"});  // beyond the editor's range

  ClickCell(0, RowListModel::kColRotation);
  ASSERT_TRUE(f().RotComboBox1->isVisible());
  EXPECT_EQ(f().RotComboBox1->currentText(), "180");
  f().RotComboBox1->setCurrentIndex(kRot90ccw);
  f().RotComboBox1Change();
  EXPECT_EQ(rows().at(0).rotation, kRot90ccw);
  EXPECT_FALSE(f().RotComboBox1->isVisible());

  ClickCell(1, RowListModel::kColTransition);
  ASSERT_TRUE(f().TransComboBox->isVisible());
  // An empty transition selects entry 0, RANDOM, and confirming writes "0".
  EXPECT_EQ(f().TransComboBox->currentIndex(), 0);  // empty: RANDOM
  f().TransComboBoxChange();
  EXPECT_EQ(rows().at(1).transition, "0");
  EXPECT_FALSE(f().TransComboBox->isVisible());

  ClickCell(0, RowListModel::kColTransition);
  EXPECT_EQ(f().TransComboBox->currentText(), "17 - Push Left to Right");

  ClickCell(1, RowListModel::kColInterval);
  ASSERT_TRUE(f().EditInterval->isVisible());
  EXPECT_DOUBLE_EQ(f().EditInterval->value(), 3.0);
  ClickCell(3, RowListModel::kColInterval);
  ClickCell(0, RowListModel::kColInterval);
  EXPECT_DOUBLE_EQ(f().EditInterval->value(), 2.5);
  // Moving the editor to another row wrote nothing into either row.
  EXPECT_EQ(rows().at(0).interval, "2.5");
  EXPECT_EQ(rows().at(1).interval, "3");
  EXPECT_EQ(rows().at(3).interval, "1500");
  // One step adds 0.1 and is written into the row at once, giving "2.6" while the editor stays
  // open.
  f().EditInterval->stepUp();
  EXPECT_EQ(rows().at(0).interval, "2.6");
  EXPECT_TRUE(f().EditInterval->isVisible());
  f().EditInterval->setFocus();
  QTest::keyClick(f().EditInterval, Qt::Key_Return);
  EXPECT_FALSE(f().EditInterval->isVisible());

  ClickCell(2, RowListModel::kColInterval);
  ASSERT_TRUE(f().EditInterval->isVisible());
  // A click on the file name column opens no editor and hides whichever one was open.
  ClickCell(1, RowListModel::kColFileName);  // no editor, and the open one goes
  EXPECT_FALSE(f().EditInterval->isVisible());
  EXPECT_FALSE(f().RotComboBox1->isVisible());
  EXPECT_FALSE(f().TransComboBox->isVisible());
  EXPECT_EQ(rows().at(2), (EditorRow{kRotNone, "/p/c.jpg", "4", "1"}));
}

// Each cell editor, placed by a click, takes the keys: what is typed edits
// its value, the window's letter keys stay quiet (a selected file is ready
// for Add), and Enter or Esc leave it. The keys travel as the window system
// delivers them, to the window's focus.
TEST_F(Editor, CellEditorsTakeTheKeysTypedIntoThem) {
  struct Case {
    const char* name;
    int column;
    const char* typed;  // a list finds the next item that starts so: "9" from "180" is "90 ccw"
    // A Qt key code, so one table holds both Return and Escape.
    int leave;
    EditorRow after;  // row 0 afterwards; before: 180, "17", "2.5"
  };
  const int rotation = RowListModel::kColRotation, transition = RowListModel::kColTransition,
            interval = RowListModel::kColInterval;
  const Case cases[] = {
      {"rotation, Enter", rotation, "9", Qt::Key_Return, {kRot90ccw, "/p/a.jpg", "17", "2.5"}},
      {"rotation, Esc", rotation, "9", Qt::Key_Escape, {kRot180, "/p/a.jpg", "17", "2.5"}},
      {"transition, Enter", transition, "42", Qt::Key_Return, {kRot180, "/p/a.jpg", "42", "2.5"}},
      {"transition, Esc", transition, "42", Qt::Key_Escape, {kRot180, "/p/a.jpg", "17", "2.5"}},
      {"interval, Enter", interval, "4.5", Qt::Key_Return, {kRot180, "/p/a.jpg", "17", "4.5"}},
      // Esc keeps what was typed: every change is written as it is made.
      {"interval, Esc", interval, "4.5", Qt::Key_Escape, {kRot180, "/p/a.jpg", "17", "4.5"}},
  };
  const QString root = Tree({"x.jpg"});
  f().JvDirectoryListBox1->SetDirectory(root);
  f().show();
  QApplication::setActiveWindow(&f());
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from the same two rows, whatever the previous case wrote.
    f().RowList()->ChangeAll([](RowModel& r) { r.Clear(); });
    f().RowList()->Append({kRot180, "/p/a.jpg", "17", "2.5"});
    f().RowList()->Append({kRotNone, "/p/b.jpg", "3", "1"});
    // With a file selected, an A that reached the window's commands would Add it as a third row,
    // which the row count below would catch.
    f().JvFileListBox1->item(0)->setSelected(true);
    ClickCell(1, RowListModel::kColFileName);
    ClickCell(0, c.column);
    // The keys below go to the window's focus, so the editor must hold the focus itself.
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(editor == f().RotComboBox1 || editor == f().TransComboBox || editor == f().EditInterval);
    EXPECT_TRUE(editor->isVisible());
    // The editor lies within the rows list, its right side on its cell's.
    const QRect cell = f().ListView1->visualRect(f().RowList()->index(0, c.column));
    const QPoint cellRight = f().ListView1->viewport()->mapTo(f().GroupBox1, cell.topRight());
    // The editor's geometry is in GroupBox1 coordinates, so the cell's corner is mapped there
    // before comparing.
    EXPECT_EQ(editor->geometry().right(), cellRight.x());
    QWindow* window = f().windowHandle();
    // A drop-down list searches its items by what is typed in a short while.
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    // Sending to the QWindow rather than to a widget delivers keys as real input, through the
    // focus widget.
    for (const char ch : std::string_view(c.typed)) QTest::keyClick(window, ch);
    // Ctrl+A and A are window shortcuts; the editor must swallow both and stay open.
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_A);
    EXPECT_TRUE(editor->isVisible());
    QTest::keyClick(window, Qt::Key(c.leave));
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(rows().size(), 2);
    EXPECT_EQ(rows().at(0), c.after);
    EXPECT_EQ(rows().at(1), (EditorRow{kRotNone, "/p/b.jpg", "3", "1"}));
    // The keyboard is back on the rows list, and the editor stays closed.
    EXPECT_EQ(QApplication::focusWidget(), f().ListView1);
    EXPECT_TRUE(f().isVisible());
  }
}

// A click on another cell of the row already selected opens that cell's
// editor; the interval editor fits its column.
TEST_F(Editor, AClickInTheSelectedRowOpensTheClickedCellsEditor) {
  f().show();
  f().RowList()->Append({kRot180, "/p/a.jpg", "17", "2.5"});
  ClickCell(0, RowListModel::kColFileName);
  // The first click only selects the row; the second, in the same row, must open the editor.
  ASSERT_EQ(f().ListView1->SelectionFlags(), std::vector<bool>({true}));
  ClickCell(0, RowListModel::kColInterval);
  ASSERT_TRUE(f().EditInterval->isVisible());
  EXPECT_DOUBLE_EQ(f().EditInterval->value(), 2.5);
  const QRect cell = f().ListView1->visualRect(f().RowList()->index(0, RowListModel::kColInterval));
  // The editor takes the cell's width, and the check also requires that width to fit the editor's
  // preferred size.
  EXPECT_EQ(f().EditInterval->width(), cell.width());
  EXPECT_GE(f().EditInterval->width(), f().EditInterval->sizeHint().width());
  ClickCell(0, RowListModel::kColRotation);
  EXPECT_FALSE(f().EditInterval->isVisible());
  ASSERT_TRUE(f().RotComboBox1->isVisible());
  EXPECT_EQ(f().RotComboBox1->currentText(), "180");
}

TEST_F(Editor, UpDownAndSortMoveTheSelection) {
  f().show();
  AddRows({"d.jpg", "b.jpg", "c.jpg", "a.jpg", "e.jpg", "f.jpg"});
  // d b c a e f with c and a selected; Up makes it d c a b e f, and Down returns it.
  Select({false, false, true, true, false, false});
  f().EditInterval->show();
  f().BtnUpClick();
  EXPECT_EQ(Names(), QStringList({"/p/d.jpg", "/p/c.jpg", "/p/a.jpg", "/p/b.jpg", "/p/e.jpg", "/p/f.jpg"}));
  EXPECT_EQ(f().ListView1->SelectionFlags(), std::vector<bool>({false, true, true, false, false, false}));
  EXPECT_FALSE(f().EditInterval->isVisible());
  f().BtnDownClick();
  EXPECT_EQ(Names(), QStringList({"/p/d.jpg", "/p/b.jpg", "/p/c.jpg", "/p/a.jpg", "/p/e.jpg", "/p/f.jpg"}));
  EXPECT_EQ(f().ListView1->SelectionFlags(), std::vector<bool>({false, false, true, true, false, false}));

  f().BitBtnSortingClick();
  EXPECT_EQ(Names(), QStringList({"/p/a.jpg", "/p/b.jpg", "/p/c.jpg", "/p/d.jpg", "/p/e.jpg", "/p/f.jpg"}));
  // After sorting, a is at 0 and c at 2, so the selection follows its rows rather than keeping
  // their old places.
  EXPECT_EQ(f().ListView1->SelectionFlags(), std::vector<bool>({true, false, true, false, false, false}));
}

TEST_F(Editor, PreviewShowsAClickedFileAndKeepsItForAMissingRow) {
  f().show();
  const QString root = Tree({});
  // An 8×4 picture lets the preview size be checked exactly.
  QImage(8, 4, QImage::Format_RGB32).save(root + "/pic.png");
  f().JvDirectoryListBox1->SetDirectory(root);
  f().JvFileListBox1->setCurrentRow(0);
  f().JvFileListBox1Click();
  ASSERT_FALSE(f().ImageView1->IsEmpty());
  EXPECT_EQ(f().ImageView1->Picture().size(), QSize(8, 4));
  EXPECT_EQ(f().DirFiles->title(), "Files: 1");

  AddRows({"missing.jpg"});
  ClickCell(0, RowListModel::kColFileName);
  // The missing file leaves the previous picture in place rather than clearing it.
  f().ListView1Click();
  EXPECT_EQ(f().ImageView1->Picture().size(), QSize(8, 4));
}

// A row naming a FIFO, or a link to a device, previews nothing and does not
// block the window (opening a FIFO would wait for a writer).
TEST_F(Editor, PreviewOfAFifoOrADeviceShowsNothingAtOnce) {
  f().show();
  const QString root = Tree({});
  const QString fifo = root + "/fifo.png";
  // Opening this FIFO for reading would block until a writer appeared.
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString device = root + "/zero.jpg";
  ASSERT_EQ(symlink("/dev/zero", QFile::encodeName(device).constData()), 0);
  QImage(8, 4, QImage::Format_RGB32).save(root + "/pic.png");
  for (const QString& path : {fifo, device}) {
    // Two rows are added per path, so last indexes the newest pair; clicking the picture row first
    // fills the preview, which shows that the next click clears it.
    f().RowList()->Append(NewRow(root + "/pic.png", 0, 0));
    f().RowList()->Append(NewRow(path, 0, 0));
    const int last = f().RowList()->rowCount() - 1;
    ClickCell(last - 1, RowListModel::kColFileName);
    f().ListView1Click();
    ASSERT_FALSE(f().ImageView1->IsEmpty()) << path.toStdString();
    ClickCell(last, RowListModel::kColFileName);
    f().ListView1Click();
    EXPECT_TRUE(f().ImageView1->IsEmpty()) << path.toStdString();
  }
}

TEST_F(Editor, SaveWritesTheRowsAndThePlayList) {
  f().RowList()->Append({kRot90cw, "/p/a b.jpg", "", "2.5"});
  playList_ = {"/m/Song.MP3"};
  const QString path = env_.file("show.lmvp");
  f().SaveDialog1->Runner = [&](platform::TFileDialog& d) {
    EXPECT_EQ(d.DefaultExt, "lmvp");
    EXPECT_EQ(d.Filter, "Lumivane Project|*.lmvp|Text file|*.txt");
    d.Files = {path};
    return true;
  };
  f().BtnSaveClick();
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Rows come first and then the play list, each line ending in CRLF; the row has 90 cw, empty
  // transition and 2500 ms.
  EXPECT_EQ(file.readAll(), QByteArray("\"/p/a b.jpg\",m90,,2500\r\n/m/Song.MP3\r\n"));

  f().SaveDialog1->Runner = [&](platform::TFileDialog& d) {
    // The folder does not exist, so the file cannot be created and a single error is reported.
    d.Files = {env_.file("no/folder/x.lmvp")};
    return true;
  };
  f().BtnSaveClick();
  ASSERT_EQ(errors_.size(), 1);
  EXPECT_TRUE(errors_.first().startsWith("Cannot create file"));
}

// A row whose name holds a line break cannot stand on a line: Save leaves it
// out, keeps every other row in its place and names it.
TEST_F(Editor, SaveLeavesOutNamesWithALineBreakAndSaysWhich) {
  // The name with LF and the music path with CR are both left out, while the other rows keep their
  // order.
  f().RowList()->Append({kRotNone, "/p/a.jpg", "", "1"});
  f().RowList()->Append({kRotNone, "/p/two\nlines.jpg", "", "1"});
  f().RowList()->Append({kRotNone, "/p/b.jpg", "", "2"});
  playList_ = {"/m/cr\rname.mp3"};
  const QString path = env_.file("show.lmvp");
  f().SaveDialog1->Runner = [&](platform::TFileDialog& d) {
    d.Files = {path};
    return true;
  };
  f().BtnSaveClick();
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("\"/p/a.jpg\",,,1000\r\n\"/p/b.jpg\",,,2000\r\n"));
  ASSERT_EQ(errors_.size(), 1);
  // One message lists both left-out names, each on its own line, with the break shown as \n or \r.
  EXPECT_TRUE(errors_.first().endsWith("\n/p/two\\nlines.jpg\n/m/cr\\rname.mp3"))
      << errors_.first().toStdString();
}

TEST_F(Editor, OpenReadsTheMusicAndTheRows) {
  const QString path =
      env_.write("show.txt", "\"/p/a.jpg\",p180,,2500\r\n/m/one.WAV\r\n/p/bare.jpg\r\n/m/two.mid\r\n");
  f().OpenDialog1->Runner = [&](platform::TFileDialog& d) {
    d.Files = {path};
    return true;
  };
  AddRows({"old.jpg"});
  // The opened rows replace the old row, and WAV and MID lines, whatever their letter case, go to
  // the play list.
  f().BitBtnOpenClick();
  EXPECT_EQ(playList_, QStringList({"/m/one.WAV", "/m/two.mid"}));
  ASSERT_EQ(rows().size(), 2);
  EXPECT_EQ(rows().at(0), (EditorRow{kRot180, "/p/a.jpg", "", "2.5"}));
  // A bare line takes ShowDelay 2500 as "2.5".
  EXPECT_EQ(rows().at(1), (EditorRow{kRotNone, "/p/bare.jpg", "", "2.5"}));
  EXPECT_EQ(f().GroupBox1->title(), "Files: 2");
  // Opening it again lists the music twice.
  f().BitBtnOpenClick();
  // The rows are replaced, but the music is appended, so two more tracks make four.
  EXPECT_EQ(playList_.size(), 4);
  EXPECT_TRUE(errors_.isEmpty());
}

TEST_F(Editor, OpenReportsWhatItCouldNotTake) {
  const QString path = env_.write("bad.lmvp", "\"/p/a.jpg\",,,1000\r\n\"/p/b.jpg\",,,2555.5\r\n/m/x.mp3\r\n");
  f().OpenDialog1->Runner = [&](platform::TFileDialog& d) {
    d.Files = {path};
    return true;
  };
  badMusic_ = {"Error 263: cannot open /m/x.mp3"};
  f().BitBtnOpenClick();
  // The music error comes first, then the interval error; the rows stop before the bad line, so
  // only a.jpg remains.
  EXPECT_EQ(errors_,
            QStringList({"Error 263: cannot open /m/x.mp3", "'2555.5' is not a valid integer value"}));
  EXPECT_EQ(Names(), QStringList({"/p/a.jpg"}));

  errors_.clear();
  f().OpenDialog1->Runner = [&](platform::TFileDialog& d) {
    d.Files = {env_.file("none.lmvp")};
    return true;
  };
  f().BitBtnOpenClick();
  ASSERT_EQ(errors_.size(), 1);
  EXPECT_TRUE(errors_.first().startsWith("Cannot open file"));
  // A missing file reports an error and leaves the rows as they were.
  EXPECT_EQ(Names(), QStringList({"/p/a.jpg"}));

  f().OpenDialog1->Runner = [](platform::TFileDialog&) { return false; };  // cancelled
  f().BitBtnOpenClick();
  EXPECT_EQ(Names(), QStringList({"/p/a.jpg"}));
}

TEST_F(Editor, RowsFromTheSlideList) {
  // With Effect 42 and 4000 ms, bare paths and empty transitions take "42", while a written 3000
  // ms still reads "3".
  settings_.Effect = 42;
  settings_.ShowDelay = 4000;
  f().show();
  f().EditInterval->show();
  const QString error = f().LoadRowsFromSlideList(
      {"/p/bare.jpg", "\"/p/a.jpg\",P90,,3000", "\"/p/b.jpg\",m90,3,2500", "\"/p/c.jpg\",,,999"});
  EXPECT_TRUE(error.isEmpty());
  ASSERT_EQ(rows().size(), 4);
  EXPECT_EQ(rows().at(0), (EditorRow{kRotNone, "/p/bare.jpg", "42", "4"}));
  // Markers compare exactly, so P90 gives no rotation.
  EXPECT_EQ(rows().at(1), (EditorRow{kRotNone, "/p/a.jpg", "42", "3"}));
  EXPECT_EQ(rows().at(2), (EditorRow{kRot90cw, "/p/b.jpg", "3", "2.5"}));
  EXPECT_EQ(rows().at(3).interval, "0.999");
  EXPECT_EQ(f().GroupBox1->title(), "Files: 4");
  EXPECT_FALSE(f().EditInterval->isVisible());

  // On a bad interval the error text is returned, not shown.
  EXPECT_EQ(f().LoadRowsFromSlideList({"/p/a.jpg", "\"/p/b.jpg\",,,x"}), "'x' is not a valid integer value");
}

// Translation reaches the counts through the words before them, and the
// column captions through the model.
TEST_F(Editor, TranslatedCountsAndColumnCaptions) {
  f().JvDirectoryListBox1->SetDirectory(Tree({"a.jpg", "b.jpg"}));
  AddRows({"x.jpg"});
  // setProperty returns true only for a declared Qt property; setting it updates both group box
  // titles at once.
  ASSERT_TRUE(f().setProperty("FilesText", "Dateien: "));
  EXPECT_EQ(f().GroupBox1->title(), "Dateien: 1");
  EXPECT_EQ(f().DirFiles->title(), "Dateien: 2");
  const QString empty = env_.path() + "/empty";
  QDir().mkpath(empty);
  f().JvDirectoryListBox1->SetDirectory(empty);
  EXPECT_EQ(f().DirFiles->title(), "Dateien: 0");

  RowListModel& model = *f().RowList();
  EXPECT_TRUE(model.setHeaderData(RowListModel::kColFileName, Qt::Horizontal, "Dateiname"));
  EXPECT_EQ(model.headerData(RowListModel::kColFileName, Qt::Horizontal).toString(), "Dateiname");
  EXPECT_EQ(model.headerData(RowListModel::kColInterval, Qt::Horizontal).toString(), "Interval");
  // Captions are accepted only for existing columns and only horizontally.
  EXPECT_FALSE(model.setHeaderData(RowListModel::kColumnCount, Qt::Horizontal, "x"));
  EXPECT_FALSE(model.setHeaderData(0, Qt::Vertical, "x"));
}

}  // namespace
}  // namespace lumivane::editor
