// The main window's commands around other windows, and closing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>

#include "dialogs/about.h"
#include "dialogs/browse_folder.h"
#include "dialogs/links.h"
#include "dialogs/modal_helper.h"
#include "dialogs/option_widgets.h"
#include "dialogs/options.h"
#include "dialogs/radio_group.h"
#include "dialogs/seconds_spin_edit.h"
#include "platform/core/paths.h"
#include "platform/core/vcl_timer.h"
#include "platform/imageview/image_view.h"
#include "platform/widgets/directory_list_box.h"
#include "platform/widgets/filter_combo_box.h"
#include "platform/widgets/shell_open.h"
#include "player/main_window.h"
#include "support/temp_env.h"

namespace lumivane::player {
namespace {

class WindowCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    // The window closes during several tests, so quitting on the last closed window is switched
    // off to keep the event loop alive for later waits.
    QApplication::setQuitOnLastWindowClosed(false);
    window_ = std::make_unique<TFormMain>(StartContext{{}, env_.settingsPath()});
  }
  TFormMain& w() { return *window_; }
  // A fresh store on the same path reads what is in the file now, not the window's settings record
  // in memory.
  show::SettingsStore Stored() const { return show::SettingsStore(env_.settingsPath()); }
  // Lets queued calls run until `done` holds (or a second has passed).
  static bool SpinUntil(const std::function<bool()>& done) {
    // At most 100 waits of 10 ms, about a second. qWait runs events, so queued calls such as a
    // held close get to run. The final check of done() lets a condition met on the last wait still
    // count.
    for (int i = 0; i < 100 && !done(); ++i) QTest::qWait(10);
    return done();
  }

  test::TempEnv env_;
  std::unique_ptr<TFormMain> window_;
};

// A transition that runs until it is aborted; the abort reports the end at
// once, from inside the close request, as the view's driver does.
struct FakeTransition {
  // Starts as true, so the window sees a transition in progress from the moment the driver is
  // attached.
  bool running = true;
  int aborts = 0;
  void Attach(TFormMain& w) {
    w.SetTransitionDriver({[this] { return running; },
                           [this, &w] {
                             ++aborts;
                             running = false;
                             // Stopping the view inside the abort reports the end before the abort
                             // call returns, so the window must handle the end arriving in the
                             // middle of its own close request.
                             w.ImageView1Stop();
                           }});
  }
};

// The first exit request is refused while the fake transition runs. The abort then reports the end
// from inside that request, and the close is carried out once the event loop turns. The test
// checks that this happens exactly once.
TEST_F(WindowCommands, ExitDuringATransitionAbortsItAndClosesOnceAtItsEnd) {
  FakeTransition t;
  t.Attach(w());
  w().show();
  w().Timer1->SetEnabled(true);
  w().settings().ShowDelay = 4321;

  w().ButtonExitClick();
  // Refused for now: the transition is cut short and the slide timer stopped.
  EXPECT_TRUE(w().isVisible());
  EXPECT_EQ(t.aborts, 1);
  EXPECT_TRUE(w().state().ClosePending);
  EXPECT_FALSE(w().Timer1->Enabled());
  // No settings file yet: the save waits for the close that follows the transition's end.
  EXPECT_FALSE(QFile::exists(env_.settingsPath()));

  // The driver reports the end a second time (its own stop after the abort).
  // Between the two closes the test removes the saved file: a second save
  // would write it again.
  QMetaObject::invokeMethod(
      qApp, [this] { QFile::remove(env_.settingsPath()); }, Qt::QueuedConnection);
  // A second end report. Any close or save it caused would recreate the file that the queued call
  // removes.
  w().ImageView1Stop();
  ASSERT_TRUE(SpinUntil([&] { return !w().isVisible(); }));
  // A little more event time, so a further queued close would have its chance to run before the
  // checks.
  QTest::qWait(20);
  EXPECT_FALSE(QFile::exists(env_.settingsPath())) << "settings were saved twice";
  // The extra end report does not lead to another abort.
  EXPECT_EQ(t.aborts, 1);
}

// The settings reach the file only after the deferred close finishes, so the check follows the
// spin.
TEST_F(WindowCommands, ExitDuringATransitionSavesTheSettings) {
  FakeTransition t;
  t.Attach(w());
  w().show();
  w().settings().ShowDelay = 4321;
  w().ButtonExitClick();
  ASSERT_TRUE(SpinUntil([&] { return !w().isVisible(); }));
  EXPECT_EQ(Stored().ReadInteger("ShowDelay", 0), 4321);

  // Once closed, a late request saves nothing more.
  w().settings().ShowDelay = 1;
  // The record now says 1, but the file keeps 4321: a close request on an already closed window
  // writes nothing.
  w().close();
  EXPECT_EQ(Stored().ReadInteger("ShowDelay", 0), 4321);
}

// The transition counts as running until "abort" is the last call. The recorded order therefore
// proves the music is stopped before the transition is aborted.
TEST_F(WindowCommands, CloseStopsPlayingMusicFirst) {
  QStringList calls;
  bool playing = true;
  TFormMain::MusicWindow music;
  music.playing = [&] { return playing; };
  music.stop = [&] {
    calls << "stop";
    playing = false;
  };
  w().SetMusicWindow(music);
  w().SetTransitionDriver({[&] { return calls.isEmpty() || calls.last() != "abort"; },
                           [&] {
                             calls << "abort";
                             w().ImageView1Stop();
                           }});
  w().show();
  w().close();
  EXPECT_EQ(calls, (QStringList{"stop", "abort"}));
  ASSERT_TRUE(SpinUntil([&] { return !w().isVisible(); }));
  // After the window has gone, neither the music nor the transition was asked again.
  EXPECT_EQ(calls, (QStringList{"stop", "abort"}));
}

// A close requested inside the About dialog's modal loop is held. The window stays visible,
// CloseDeferred reports it, and nothing is saved. Once the dialog is accepted and About1Click
// returns, the close runs and the settings file appears.
TEST_F(WindowCommands, ACloseWhileAHandlerWaitsInAModalWindowHappensWhenItIsDone) {
  w().show();
  bool visibleAfterRequest = false;
  test::WhenModal([&](QWidget* about) {
    w().close();  // such as the end of a show with /exit
    visibleAfterRequest = w().isVisible();
    EXPECT_TRUE(w().CloseDeferred());
    EXPECT_FALSE(QFile::exists(env_.settingsPath()));
    static_cast<QDialog*>(about)->accept();
  });
  w().About1Click();
  EXPECT_TRUE(visibleAfterRequest);
  ASSERT_TRUE(SpinUntil([&] { return !w().isVisible(); }));
  EXPECT_TRUE(QFile::exists(env_.settingsPath()));

  // A scan letting events run holds the close the same way.
  TFormMain other(StartContext{{}, env_.file("other.conf")});
  other.show();
  {
    // The guard lives to the end of this block. While it exists, the close stays held; once it is
    // released, the held close goes ahead.
    const auto busy = other.Busy();
    other.close();
    // Letting events run shows the close is held and not merely queued behind other events.
    QTest::qWait(20);
    EXPECT_TRUE(other.isVisible());
  }
  ASSERT_TRUE(SpinUntil([&] { return !other.isVisible(); }));
}

// At close, the toolbar's dock area is mapped to Top 0, Bottom 1, Left 2 and Right 3. The starting
// value 3 - pos always differs from the expected one, so a stale value cannot pass.
TEST_F(WindowCommands, ToolbarPosFollowsTheToolbarsDock) {
  const struct {
    Qt::ToolBarArea area;
    int pos;
  } cases[] = {{Qt::TopToolBarArea, 0},
               {Qt::BottomToolBarArea, 1},
               {Qt::LeftToolBarArea, 2},
               {Qt::RightToolBarArea, 3}};
  for (const auto& c : cases) {
    // Each case uses a new window on the same file, which FormClose rewrites every time.
    TFormMain m(StartContext{{}, env_.file("t.conf")});
    m.settings().ToolbarPos = 3 - c.pos;
    m.addToolBar(c.area, m.TBToolbar1);
    // FormClose writes the position into both the record and the store, and both are checked.
    m.FormClose();
    EXPECT_EQ(m.settings().ToolbarPos, c.pos);
    EXPECT_EQ(show::SettingsStore(env_.file("t.conf")).ReadInteger("ToolbarPos", -1), c.pos);
  }
  // A floating toolbar keeps the value of the previous run.
  TFormMain m(StartContext{{}, env_.file("f.conf")});
  m.settings().ToolbarPos = 2;
  // With the Tool flag the toolbar floats, so it has no dock area to map from.
  m.TBToolbar1->setWindowFlags(Qt::Tool);
  ASSERT_TRUE(m.TBToolbar1->isFloating());
  m.FormClose();
  EXPECT_EQ(m.settings().ToolbarPos, 2);
}

TEST_F(WindowCommands, HelpLinksCarryTheRunningVersion) {
  QList<QUrl> opened;
  // Opened URLs are collected instead of being opened. The handler is cleared before any
  // assertion, so a failing ASSERT cannot leave it bound to this local list.
  platform::SetShellOpenHandler([&](const QUrl& url) { opened << url; });
  const QString version = w().state().VersionText;
  ASSERT_FALSE(version.isEmpty());
  w().Content1Click();
  w().TBEmailusClick();
  w().TBWebpageClick();
  platform::SetShellOpenHandler(nullptr);

  // Three commands, in order: the help file, the mail link and the web page.
  ASSERT_EQ(opened.size(), 3);
  EXPECT_TRUE(opened[0].isLocalFile());
  EXPECT_EQ(opened[0].toLocalFile(), dialogs::HelpFilePath());
  EXPECT_EQ(opened[1].scheme(), "mailto");
  EXPECT_EQ(opened[1].path(), QLatin1String(dialogs::kSupportAddress));
  // The subject, fully decoded, reads "Feedback (Lumivane " followed by the running version and
  // ")".
  EXPECT_EQ(opened[1].query(QUrl::FullyDecoded), "subject=Feedback (Lumivane " + version + ")");
  EXPECT_EQ(opened[2].toString(),
            QLatin1String(dialogs::kMakerWebSite) + "/lumivane.htm?clickfrom=lumivane_" + version);
}

// The dialog is parented to the main window and shows VersionText in Label4. No QDialog child is
// left after it closes.
TEST_F(WindowCommands, AboutShowsTheProgramsVersion) {
  QString shown;
  test::WhenModal([&](QWidget* modal) {
    auto* about = qobject_cast<dialogs::TFormAbout*>(modal);
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->parentWidget(), &w());
    shown = about->Label4->text();
    about->accept();
  });
  w().About1Click();
  EXPECT_EQ(shown, w().state().VersionText);
  EXPECT_EQ(w().findChildren<QDialog*>().size(), 0);  // freed after it closed
}

// Answers the options dialog the next Options command opens.
void WhenOptions(std::function<void(dialogs::TFormOptions&)> act) {
  // The callback is moved into the handler, so it outlives the caller's argument until the dialog
  // opens.
  test::WhenModalIs<dialogs::TFormOptions>(
      [act = std::move(act)](dialogs::TFormOptions* options) { act(*options); });
}

// OK with OneCopy unchecked writes that one value to the store at once. The 2.5 s delay becomes
// ShowDelay 2500 in the record only, so the stored ShowDelay still reads its default of 0.
TEST_F(WindowCommands, OptionsWritesOneCopyAtOnceAndResumesTheMusic) {
  QList<bool> notify;
  TFormMain::MusicWindow music;
  music.setNotify = [&](bool on) { notify << on; };
  w().SetMusicWindow(music);
  w().state().MusicTrackIndex = 3;
  w().state().MusicAutoAdvance = true;
  w().settings().OneCopy = true;
  w().settings().ShowDelay = 7777;
  w().settings().ShowCaption = false;
  w().settings().ShowThePromptBar = false;
  w().Timer1->SetEnabled(true);
  w().show();

  bool owned = false, paused = false;
  WhenOptions([&](dialogs::TFormOptions& options) {
    owned = options.parentWidget() == &w();
    // Measured while the dialog is open: the slide timer and music auto-advance are both off.
    paused = !w().Timer1->Enabled() && !w().state().MusicAutoAdvance;
    EXPECT_TRUE(options.CheckBoxOneCopy->isChecked());
    options.CheckBoxOneCopy->setChecked(false);
    options.Edit1->setValue(2.5);
    options.BtnOk->click();
  });
  w().ButtonOptionsClick();
  EXPECT_TRUE(owned);
  EXPECT_TRUE(paused);
  EXPECT_TRUE(w().findChildren<dialogs::TFormOptions*>().isEmpty());  // freed
  // OneCopy alone reached the store; everything else waits for the close.
  EXPECT_FALSE(Stored().ReadBool("OneCopy", true));
  EXPECT_EQ(w().settings().ShowDelay, 2500);
  EXPECT_EQ(Stored().ReadInteger("ShowDelay", 0), 0);
  EXPECT_FALSE(w().TBToolWindow1->isVisible());
  EXPECT_FALSE(w().PromptBar1->isVisible());
  // Notification is switched off before the dialog and back on after it. The track index is reset
  // to -1 and auto-advance comes back.
  EXPECT_EQ(notify, (QList<bool>{false, true}));
  EXPECT_EQ(w().state().MusicTrackIndex, -1);
  EXPECT_TRUE(w().state().MusicAutoAdvance);

  // Cancel: the bars and OneCopy follow the record as it stands.
  w().settings().OneCopy = true;
  w().settings().ShowCaption = true;
  w().settings().ShowThePromptBar = true;
  WhenOptions([](dialogs::TFormOptions& options) {
    options.CheckBoxOneCopy->setChecked(false);
    options.BtnCancel->click();
  });
  w().ButtonOptionsClick();
  // The default is false here, so true can only come from the file, written from the record
  // despite the unchecked box.
  EXPECT_TRUE(Stored().ReadBool("OneCopy", false));
  EXPECT_TRUE(w().TBToolWindow1->isVisible());
  EXPECT_TRUE(w().PromptBar1->isVisible());
  EXPECT_EQ(w().settings().ShowDelay, 2500);
}

// OK sets colours, a 16-point caption font, the maximised state and a 2.5 s delay on the window at
// once. The caption label becomes 16 * 2 + 8 = 40 high and the tool window 16 * 2 + 10 = 42. A
// duration of 0 is stored as 1.
TEST_F(WindowCommands, OptionsOkAppliesToTheWindowAtOnceAndIsSavedAtClose) {
  w().show();
  w().settings().BackgroundImage = false;
  w().settings().Timed = false;
  w().state().SlideList = QStringList{"/pics/a.jpg"};
  WhenOptions([](dialogs::TFormOptions& options) {
    options.GroupChange->SetItemIndex(1);  // the show runs
    options.Edit1->setValue(2.5);
    options.PanelColor->SetColor(0x0000FF);   // red
    options.PanelColor2->SetColor(0x00FF00);  // green
    QFont f = options.Sample->font();
    f.setPointSize(16);
    options.Sample->setFont(f);
    options.ComboWindowState->setCurrentIndex(2);
    options.EditDuration->setValue(0);
    options.BtnOk->click();
  });
  w().ButtonOptionsClick();
  // The panel value 0x0000FF holds red in its lowest byte, which becomes QColor(255, 0, 0). The
  // store keeps the raw 0x0000FF.
  EXPECT_EQ(w().ImageView1->Background(), QColor(255, 0, 0));
  EXPECT_EQ(w().ImageView1->GradientEndColor(), QColor(0, 255, 0));
  EXPECT_EQ(w().LabelCaption->font().pointSize(), 16);
  EXPECT_EQ(w().LabelCaption->height(), 16 * 2 + 8);
  EXPECT_EQ(w().TBToolWindow1->height(), 16 * 2 + 10);
  EXPECT_TRUE(w().windowState() & Qt::WindowMaximized);
  // The slide timer runs with the new delay at once.
  EXPECT_TRUE(w().Timer1->Enabled());
  // Choosing the running item in GroupChange starts the timer, with the interval in milliseconds.
  EXPECT_EQ(w().Timer1->Interval(), 2500);

  w().close();
  EXPECT_EQ(Stored().ReadInteger("BackgroundColor", 0), 0x0000FF);
  EXPECT_EQ(Stored().ReadInteger("Caption Font size", 0), 16);
  EXPECT_EQ(Stored().ReadInteger("Duration", 0), 1);
  EXPECT_EQ(Stored().ReadInteger("WindowState", 0), 2);
}

TEST_F(WindowCommands, OptionsShowsInTheChosenLanguage) {
  // The language file is copied into the program folder, where the options dialog looks it up. The
  // folder setting is reset after the dialog closes.
  QFile::copy(test::SourceDir() + "/resources/lang/German.lng", env_.file("German.lng"));
  platform::SetProgramFolder(env_.path());
  w().settings().Language = "German.lng";
  w().show();
  QString title, language;
  WhenOptions([&](dialogs::TFormOptions& options) {
    title = options.windowTitle();
    language = options.BoxLang->currentText();
    options.BtnCancel->click();
  });
  w().ButtonOptionsClick();
  platform::SetProgramFolder(QString());
  EXPECT_EQ(title, "Optionen");
  EXPECT_EQ(language, "German.lng");
}

// "blocked" is an ordinary file, so "blocked/Lumivane.conf" can never be created, whatever the
// permissions.
TEST_F(WindowCommands, AFailedOneCopyWriteIsReportedAndTheCommandGoesOn) {
  // The store's folder is a file, so nothing can be written (also as root).
  QFile blocker(env_.file("blocked"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  TFormMain m(StartContext{{}, env_.file("blocked/Lumivane.conf")});
  m.settings().ShowCaption = true;
  m.show();
  m.Timer1->SetEnabled(true);
  QString text;
  bool paused = false;
  WhenOptions([&](dialogs::TFormOptions& options) {
    // The error box is answered from inside the options handler. It appears while OK is processed,
    // before the dialog returns.
    test::WhenModalIs<QMessageBox>([&](QMessageBox* box) {
      text = box->text();
      // The show is still paused while the error is reported.
      paused = !m.state().MusicAutoAdvance && !m.Timer1->Enabled();
      box->accept();
    });
    options.BtnOk->click();
  });
  m.ButtonOptionsClick();
  EXPECT_EQ(text, "An error occurred saving the registry keys (2)");
  EXPECT_TRUE(paused);
  EXPECT_TRUE(m.TBToolWindow1->isVisible());  // the later steps still ran
  EXPECT_TRUE(m.state().MusicAutoAdvance);
}

TEST_F(WindowCommands, MusicShowsTheMusicWindowWithTheShowAndMusicPaused) {
  // Runs with the music both playing and stopped; stop is only called when it plays.
  for (const bool playing : {true, false}) {
    QDialog sound(&w());
    sound.setObjectName("FormSound");
    QStringList calls;
    TFormMain::MusicWindow music;
    music.form = &sound;
    music.playing = [&] { return playing; };
    music.stop = [&] { calls << "stop"; };
    music.setNotify = [&](bool on) { calls << (on ? "notify on" : "notify off"); };
    w().SetMusicWindow(music);
    w().Timer1->SetEnabled(true);
    w().state().MusicTrackIndex = 2;
    bool shown = false;
    test::WhenModal([&](QWidget* modal) {
      shown = modal == &sound;
      EXPECT_FALSE(w().Timer1->Enabled());
      EXPECT_FALSE(w().state().MusicAutoAdvance);
      sound.accept();
    });
    w().ButtonSoundClick();
    EXPECT_TRUE(shown);
    // Notify goes off before anything else and back on at the end.
    const QStringList expected =
        playing ? QStringList{"notify off", "stop", "notify on"} : QStringList{"notify off", "notify on"};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(w().state().MusicTrackIndex, -1);
    EXPECT_TRUE(w().state().MusicAutoAdvance);
    // The dialog above is destroyed at the end of each pass, so the window is detached from it
    // first.
    w().SetMusicWindow({});
  }
}

// The template writer is called once per window, starting with the main window and the music
// window. The dialogs that follow are parented to the main window and hidden. QPointer detects
// whether the previous dialog was deleted before the next one was written.
TEST_F(WindowCommands, GetLanguageWritesEveryWindowInOrderEachFreedBeforeTheNext) {
  QDialog sound(&w());
  sound.setObjectName("FormSound");
  // Only the form is given; the music callbacks stay empty.
  w().SetMusicWindow({&sound, {}, {}, {}});
  QStringList names;
  QPointer<QWidget> previous;
  bool previousFreed = true;
  w().SetTemplateWriter([&](QWidget* form) {
    names << form->objectName() + ": " + form->windowTitle();
    // The name is appended first, so this runs from the fourth window on, when previous already
    // holds the third.
    if (previous && names.size() > 3) previousFreed = false;
    EXPECT_FALSE(form->isVisible()) << form->objectName().toStdString();
    if (names.size() > 2) {
      EXPECT_EQ(form->parentWidget(), &w());
      previous = form;
    }
  });
  w().ButtonGetLanguageClick();
  EXPECT_EQ(names, (QStringList{"FormMain: " + w().windowTitle(), "FormSound: ", "FormAbout: About",
                                "FormOptions: Options", "FormBrowseFolder: Browse for Folder",
                                "FormInfo: Information", "FormProjectNew: Files for SlideShow",
                                "FormMultipleImages: Multiple images per Slide. "}));
  EXPECT_TRUE(previousFreed);
  // Every written dialog was freed; only the test's music dialog remains.
  EXPECT_EQ(w().findChildren<QDialog*>(), (QList<QDialog*>{&sound}));
}

// Starts from an old folder, slide list and track index, so any change made by the command shows.
class OpenFolder : public WindowCommands {
 protected:
  void SetUp() override {
    WindowCommands::SetUp();
    ASSERT_TRUE(pics_.isValid());
    w().state().SlideList = QStringList{"/old/a.jpg"};
    w().state().OpenedPath = "/old";
    w().state().MusicTrackIndex = 4;
  }
  // The temporary path is compared in cleaned form.
  QString pics() const { return QDir::cleanPath(pics_.path()); }
  QTemporaryDir pics_;
};

// Filter index 2 gives the mask "*.jpg;*.jpeg;*.jpe". LastFolder, OpenedPath and FileFilter follow
// the choice, and the track index is reset to -1.
TEST_F(OpenFolder, OkTakesTheFolderAndTheFiltersMask) {
  FakeTransition t;
  t.Attach(w());
  test::WhenModal([&](QWidget* modal) {
    auto* d = qobject_cast<dialogs::TFormBrowseFolder*>(modal);
    ASSERT_NE(d, nullptr);
    // The abort has already happened by the time the dialog is open.
    EXPECT_EQ(t.aborts, 1);  // a running transition is cut short first
    EXPECT_FALSE(w().Timer1->Enabled());
    d->JvDirectoryListBox1->SetDirectory(pics());
    d->FilterComboBox2->setCurrentIndex(2);
    d->BitBtnOk->click();
  });
  w().ButtonOpenClick();
  EXPECT_EQ(w().state().OpenedPath, pics());
  EXPECT_EQ(w().settings().file_mask, "*.jpg;*.jpeg;*.jpe");
  EXPECT_EQ(w().settings().LastFolder, pics());
  EXPECT_EQ(w().settings().FileFilter, 2);
  EXPECT_EQ(w().state().MusicTrackIndex, -1);
  EXPECT_TRUE(w().findChildren<QDialog*>().isEmpty());
}

// Cancel restores the timer's earlier state and leaves the folder, list and track as they were.
// The rotation marker is cleared either way.
TEST_F(OpenFolder, CancelGivesTheSlideTimerBackAndChangesNothing) {
  for (const bool timerOn : {true, false}) {
    w().Timer1->SetEnabled(timerOn);
    w().state().RotationMarker = "p90";
    test::WhenModal([&](QWidget* modal) {
      EXPECT_FALSE(w().Timer1->Enabled());
      static_cast<QDialog*>(modal)->reject();
    });
    w().ButtonOpenClick();
    EXPECT_EQ(w().Timer1->Enabled(), timerOn);
    EXPECT_EQ(w().state().OpenedPath, "/old");
    EXPECT_EQ(w().state().SlideList, QStringList{"/old/a.jpg"});
    EXPECT_EQ(w().state().MusicTrackIndex, 4);
    EXPECT_EQ(w().settings().file_mask, "*.*");
    EXPECT_TRUE(w().state().RotationMarker.isEmpty());
  }
}

}  // namespace
}  // namespace lumivane::player
