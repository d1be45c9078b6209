// Open Files: the list editor filled from the current show, the list it
// hands back, and the music window reached from it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "dialogs/modal_helper.h"
#include "editor/form_project_new.h"
#include "editor/row_list.h"
#include "platform/core/folder_monitor.h"
#include "platform/core/vcl_timer.h"
#include "platform/widgets/directory_list_box.h"
#include "platform/widgets/file_dialog.h"
#include "platform/widgets/file_list_box.h"
#include "platform/widgets/filter_combo_box.h"
#include "player/main_window.h"
#include "show_fixture.h"
#include "support/qt_printers.h"
#include "support/temp_env.h"

namespace lumivane::player {
namespace {

using editor::EditorRow;

// Builds a main window that reads its own settings file, then hands it a list editor that works on
// the window's settings and state. Effect 42 and a 4000 ms delay are the defaults the editor shows
// for lines without their own fields.
class OpenFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // Keeps the application running when a test closes or hides its last window.
    QApplication::setQuitOnLastWindowClosed(false);
    // Fixes the decimal point so a 2500 ms delay reads as "2.5" in the rows; TearDown restores the
    // system locale.
    QLocale::setDefault(QLocale::c());
    w_ = std::make_unique<TFormMain>(StartContext{{}, env_.settingsPath()});
    editor_ = new editor::TFormProjectNew(w_->settings(), w_->state(), w_.get());
    w_->SetListEditor(editor_);
    w_->settings().Effect = 42;
    w_->settings().ShowDelay = 4000;
  }
  void TearDown() override { QLocale::setDefault(QLocale::system()); }
  TFormMain& w() { return *w_; }
  // File names of the editor's rows, in row order.
  QStringList RowNames() const {
    QStringList out;
    for (const EditorRow& r : editor_->Rows().rows()) out << r.fileName;
    return out;
  }

  test::TempEnv env_;
  std::unique_ptr<TFormMain> w_;
  editor::TFormProjectNew* editor_ = nullptr;
};

TEST_F(OpenFiles, TheEditorShowsTheCurrentShowAndShowReplacesIt) {
  // Cleaned so the path compares equal to the directory the editor's folder box reports.
  const QString folder = QDir::cleanPath(env_.path());
  w().state().OpenedPath = folder;
  // A bare path, then two field-form lines: an empty effect field and 3000 ms, and rotation m90,
  // effect 3, 2500 ms.
  w().state().SlideList = {"/p/bare.jpg", "\"/p/a.jpg\",P90,,3000", "\"/p/b.jpg\",m90,3,2500"};
  w().state().CurrentIndex = 2;
  w().settings().FolderMonitor = true;
  w().Timer1->SetEnabled(true);
  // A non-zero filter index, so the check inside the dialog shows that opening the editor puts it
  // back to 0.
  editor_->FilterComboBox2->SetItemIndex(5);
  test::WhenModal([&](QWidget* modal) {
    ASSERT_EQ(modal, editor_);
    // The slide timer is paused while the editor is open.
    EXPECT_FALSE(w().Timer1->Enabled());
    EXPECT_EQ(editor_->JvDirectoryListBox1->Directory(), folder);
    EXPECT_EQ(editor_->FilterComboBox2->ItemIndex(), 0);
    EXPECT_EQ(editor_->JvFileListBox1->Mask(), editor_->FilterComboBox2->Mask());
    ASSERT_EQ(editor_->Rows().size(), 3);
    // The bare line takes the defaults: effect 42 and 4000 ms shown as "4" seconds.
    EXPECT_EQ(editor_->Rows().at(0), (EditorRow{editor::kRotNone, "/p/bare.jpg", "42", "4"}));
    EXPECT_EQ(editor_->Rows().at(1), (EditorRow{editor::kRotNone, "/p/a.jpg", "42", "3"}));
    EXPECT_EQ(editor_->Rows().at(2), (EditorRow{editor::kRot90cw, "/p/b.jpg", "3", "2.5"}));
    // Removing the first row and pressing OK makes the remaining two rows the new show.
    editor_->ListView1->SetSelectionFlags({true, false, false});
    editor_->BitBtnRemoveClick();
    editor_->BitBtnOk->click();
  });
  w().ButtonManagerClick();
  // The kept rows are written back with their effect filled in (42) and their delay in
  // milliseconds (3 s gives 3000).
  EXPECT_EQ(w().state().SlideList, QStringList({"\"/p/a.jpg\",,42,3000", "\"/p/b.jpg\",m90,3,2500"}));
  EXPECT_EQ(w().state().CurrentIndex, 0);
  EXPECT_FALSE(w().settings().FolderMonitor);
  // The show starts at the first line; its picture does not exist.
  EXPECT_EQ(w().state().CurrentFile, "/p/a.jpg");
  EXPECT_EQ(w().windowTitle(), " File /p/a.jpg is NOT FOUND");
  EXPECT_TRUE(w().ButtonLeft->isEnabled());
}

TEST_F(OpenFiles, AnEmptyShowKeepsTheRowsOfTheLastVisit) {
  // A row left from an earlier visit; with an empty show the editor keeps it instead of clearing
  // it.
  editor_->RowList()->Append({editor::kRotNone, "/p/kept.jpg", "1", "1"});
  test::WhenModal([&](QWidget*) {
    EXPECT_EQ(RowNames(), QStringList({"/p/kept.jpg"}));
    editor_->reject();
  });
  const QString title = w().windowTitle();
  w().ButtonManagerClick();
  EXPECT_TRUE(w().state().SlideList.isEmpty());
  // Cancelling changes neither the list nor the caption.
  EXPECT_EQ(w().windowTitle(), title);
}

TEST_F(OpenFiles, CancelLeavesTheShowAsItWas) {
  w().state().SlideList = {"/p/a.jpg"};
  w().state().CurrentIndex = 0;
  test::WhenModal([&](QWidget*) {
    // The rows are cleared, but a cancelled dialog leaves the show's list untouched.
    editor_->BitBtnRemoveAllClick();
    editor_->reject();
  });
  w().ButtonManagerClick();
  EXPECT_EQ(w().state().SlideList, QStringList({"/p/a.jpg"}));
}

TEST_F(OpenFiles, TheShowGoesOnUnlessANewListIsShown) {
  enum class End { Cancel, BadInterval, ShowWithNothing };
  // Each way of leaving the editor without a new list is tried with the show running and with it
  // stopped.
  for (const End end : {End::Cancel, End::BadInterval, End::ShowWithNothing}) {
    for (const bool running : {true, false}) {
      SCOPED_TRACE(testing::Message() << "end " << int(end) << " running " << running);
      // "soon" is not a number, so that case ends at a message box and not in the editor.
      w().state().SlideList = end == End::BadInterval ? QStringList{"\"/p/b.jpg\",,,soon"}
                              : end == End::Cancel    ? QStringList{"/p/a.jpg"}
                                                      : QStringList{};
      // One window serves every pass, so rows from the pass before are cleared first.
      editor_->BitBtnRemoveAllClick();
      w().settings().Timed = running;
      // Sets the Start/Stop item to match the running state before the timer is set by hand.
      w().UpdateShowState();
      w().Timer1->SetEnabled(running);
      const QString item = w().ButtonStart->text();
      test::WhenModal([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
          box->accept();
        } else if (end == End::ShowWithNothing) {
          editor_->BitBtnOk->click();
        } else {
          editor_->reject();
        }
      });
      w().ButtonManagerClick();
      EXPECT_EQ(w().Timer1->Enabled(), running);
      // Timer state and item text come back exactly as they were before the dialog.
      EXPECT_EQ(w().ButtonStart->text(), item);
    }
  }
}

TEST_F(OpenFiles, ShowStopsTheFolderMonitorSoTheListStays) {
  const QString folder = env_.path() + "/watched";
  for (const char* n : {"a.png", "b.png"}) test_support::WritePicture(folder + "/" + n, Qt::gray);
  w().state().OpenedPath = folder;
  w().settings().FolderMonitor = true;
  w().OpenChosenFolder();
  ASSERT_TRUE(w().FolderMonitor1->Active());
  test::WhenModal([&](QWidget*) {
    editor_->ListView1->SetSelectionFlags({true, false});
    editor_->BitBtnRemoveClick();
    editor_->BitBtnOk->click();
  });
  // Showing the edited list turns the folder monitor off.
  w().ButtonManagerClick();
  EXPECT_FALSE(w().FolderMonitor1->Active());
  const QStringList chosen = w().state().SlideList;
  ASSERT_EQ(chosen.size(), 1);
  // A change in the folder leaves the user's list alone.
  test_support::WritePicture(folder + "/c.png", Qt::red);
  // Waits past the monitor's longest delay, so any rescan it would make has had time to run.
  QTest::qWait(platform::FolderMonitor::kMaxDelayMs + 300);
  EXPECT_EQ(w().state().SlideList, chosen);
}

TEST_F(OpenFiles, AnIntervalThatIsNoNumberIsReportedAndTheEditorStaysClosed) {
  w().state().SlideList = {"/p/a.jpg", "\"/p/b.jpg\",,,soon"};
  bool editorShown = false;
  QString message;
  test::WhenModal([&](QWidget* modal) {
    if (modal == editor_) {
      editorShown = true;
      editor_->reject();
      return;
    }
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      message = box->text();
      box->accept();
    }
  });
  w().ButtonManagerClick();
  // The bad interval is reported before the editor opens, and the editor is never shown.
  EXPECT_FALSE(editorShown);
  EXPECT_EQ(message, "'soon' is not a valid integer value");
  // The timer stays paused after the error.
  EXPECT_FALSE(w().Timer1->Enabled());
}

TEST_F(OpenFiles, SoundInTheEditorPausesTheMusicAroundTheMusicWindow) {
  QDialog sound(&w());
  QStringList calls;
  // The callbacks record their calls, so the test can check their order.
  w().SetMusicWindow({&sound, [&] { return true; }, [&] { calls << "stop"; },
                      [&](bool on) { calls << (on ? "notify on" : "notify off"); }});
  w().state().MusicTrackIndex = 3;
  test::WhenModal([&](QWidget* modal) {
    ASSERT_EQ(modal, &sound);
    EXPECT_FALSE(w().state().MusicAutoAdvance);
    calls << "shown";
    sound.reject();
  });
  editor_->BitBtnSoundClick();
  // The music is told to stop before the sound window opens and is told to resume once it closes.
  EXPECT_EQ(calls, QStringList({"notify off", "stop", "shown", "notify on"}));
  EXPECT_TRUE(w().state().MusicAutoAdvance);
  // Afterwards no track is selected and auto-advance is on again.
  EXPECT_EQ(w().state().MusicTrackIndex, -1);
}

TEST_F(OpenFiles, TheEditorReachesThePlayListThroughTheMainWindow) {
  QStringList playList = {"/m/a.mp3"};
  TFormMain::MusicWindow music;
  music.tracks = [&] { return playList; };
  music.appendTracks = [&](const QStringList& paths) {
    playList << paths;
    return QStringList();
  };
  // Set after the editor was given to the window, so the editor must reach the music through the
  // window.
  w().SetMusicWindow(music);  // after the editor was handed over

  const QString path = env_.file("show.lmvp");
  editor_->RowList()->Append({editor::kRotNone, "/p/a.jpg", "1", "2"});
  editor_->SaveDialog1->Runner = [&](platform::TFileDialog& d) {
    d.Files = {path};
    return true;
  };
  editor_->BtnSaveClick();
  QFile saved(path);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  // The slide line keeps its effect "1" and turns 2 seconds into 2000 ms. The play list's tracks
  // follow, and each line ends in CRLF.
  EXPECT_EQ(saved.readAll(), QByteArray("\"/p/a.jpg\",,1,2000\r\n/m/a.mp3\r\n"));

  editor_->OpenDialog1->Runner = [&](platform::TFileDialog& d) {
    d.Files = {path};
    return true;
  };
  editor_->BitBtnOpenClick();
  // Opening the saved file adds its music line to the play list again, so the track now appears
  // twice.
  EXPECT_EQ(playList, QStringList({"/m/a.mp3", "/m/a.mp3"}));
}

}  // namespace
}  // namespace lumivane::player
