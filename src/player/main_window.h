#pragma once

#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <optional>

#include "show/player_random.h"
#include "show/run_state.h"
#include "show/settings.h"
#include "show/slide_rules.h"

class QAction;
class QDialog;
class QLabel;
class QMenu;
class QStatusBar;
class QTimer;
class QToolBar;

namespace lumivane::platform {
class FolderMonitor;
class TImageView;
struct TIOParams;
class VclTimer;
}  // namespace lumivane::platform
namespace lumivane::editor {
class TFormProjectNew;
}
namespace lumivane::lang {
class TLangChanger;
}
namespace lumivane::dialogs {
struct OptionsHooks;
class PreviewSurface;
}  // namespace lumivane::dialogs

namespace lumivane::player {

// Values the main window takes from the process at start.
struct StartContext {
  QStringList arguments;  // after the program's own path
  QString settingsPath;   // the settings file
};

// The main window: the slide show's view with its toolbar, caption bar and
// status bar, the run state and the settings.
class TFormMain : public QMainWindow {
  Q_OBJECT

 public:
  explicit TFormMain(StartContext context, QWidget* parent = nullptr);
  ~TFormMain() override;

  show::Settings& settings() { return settings_; }
  show::RunState& state() { return state_; }
  const QString& Title() const { return title_; }
  show::PlayerRandom& random() { return *random_; }
  // Tests hand in their own random source; the window keeps a pointer.
  void SetRandomSource(show::PlayerRandom* source) { random_ = source; }

  // Toolbar items and controls, by their component names.
  QToolBar* TBToolbar1 = nullptr;
  QToolBar* TBToolWindow1 = nullptr;
  QLabel* LabelCaption = nullptr;
  QStatusBar* PromptBar1 = nullptr;
  QLabel* PromptPanel0 = nullptr;
  QLabel* PromptPanel1 = nullptr;
  platform::TImageView* ImageView1 = nullptr;
  QMenu* PopupMenu2 = nullptr;
  platform::VclTimer* Timer1 = nullptr;
  platform::VclTimer* TimerKey = nullptr;
  platform::VclTimer* TimerHideCursor = nullptr;
  platform::FolderMonitor* FolderMonitor1 = nullptr;
  lang::TLangChanger* LangChanger1 = nullptr;

  QAction* ButtonOpen = nullptr;
  QAction* ButtonManager = nullptr;
  QAction* ButtonSound = nullptr;
  QAction* ButtonOptions = nullptr;
  QAction* ButtonLeft = nullptr;
  QAction* ButtonStart = nullptr;
  QAction* ButtonRight = nullptr;
  QAction* Rotate90ccw = nullptr;
  QAction* Rotate180 = nullptr;
  QAction* Rotate90cw = nullptr;
  QAction* ButtonFullscr = nullptr;
  QAction* ButtonHelp = nullptr;
  QAction* Content1 = nullptr;
  QAction* About1 = nullptr;
  QAction* TBEmailus = nullptr;
  QAction* TBWebpage = nullptr;
  QAction* ButtonExit = nullptr;
  QAction* ButtonGetLanguage = nullptr;

  QAction* NextImage = nullptr;
  QAction* PreviousImage = nullptr;
  QAction* StartStopSlideShow = nullptr;
  QAction* FullNormalScreen = nullptr;
  QAction* Rotate90cw1 = nullptr;
  QAction* Rotate90ccw1 = nullptr;
  QAction* Rotate1801 = nullptr;
  QAction* Rotate0 = nullptr;
  QAction* ZoomIn1 = nullptr;
  QAction* ZoomOut1 = nullptr;
  QAction* Zoom1001 = nullptr;
  QAction* FitImage1 = nullptr;

  // Sets a toolbar item's image from the toolbar's image list.
  static void SetImageIndex(QAction* item, int index);
  static int ImageIndex(const QAction* item);

  // Commands (toolbar, menu and keys).
  void ButtonOpenClick();
  void ButtonManagerClick();
  void ButtonSoundClick();
  void ButtonOptionsClick();
  void ButtonLeftClick();
  void ButtonStartClick();
  void ButtonRightClick();
  void Rotate90ccwClick();
  void Rotate180Click();
  void Rotate90cwClick();
  void Rotate0Click();
  void ButtonFullscrClick();
  void FullNormalScreenClick();
  void StartStopSlideShowClick();
  void Content1Click();
  void About1Click();
  void TBEmailusClick();
  void TBWebpageClick();
  void ButtonExitClick();
  void ButtonGetLanguageClick();
  void ZoomIn1Click();
  void ZoomOut1Click();
  void Zoom1001Click();
  void FitImage1Click();
  void PopupMenu2Popup();

  void Timer1Timer();
  void TimerKeyTimer();
  void TimerHideCursorTimer();

  // Keys. The window sees every key pressed in it first (FormMainKeyDown);
  // the view hands its keys on while the key guard (TimerKey) is off, and
  // every second special key. The guard lets a key that arrives by several
  // of these routes act once, and held keys ten times a second.
  void FormMainKeyDown(int key, Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton);
  void ImageView1KeyDown(int key, Qt::KeyboardModifiers modifiers);
  void ImageView1SpecialKey(int key, Qt::KeyboardModifiers modifiers);
  // In full screen, a horizontal move brings the hidden cursor back.
  void ImageView1MouseMove(int x, int y);
  // Full screen has no flag of its own: it is the toolbar hidden.
  bool InFullScreen() const;
  // The picture the docks draw behind the toolbars; null when none.
  QImage TBBackground1;

  // Messages of the main window pass through here before they are shown.
  QString TranslateMessage(const QString& message) const;
  // Points the translation at the language file of the Language setting and
  // translates a window; every window passes through here before it shows.
  void TranslateForm(QWidget* form);

  // Closing. A close request that meets a running transition is refused,
  // the transition aborted, and the window closes once the driver reports
  // its end through ImageView1Stop. A close requested while a handler waits
  // in a modal window or a scan is carried out when that handler is done.
  void FormCloseQuery(bool& canClose);
  void FormClose();
  void ImageView1Stop();
  void SaveSettings();
  // Stores the window's bounds and state in the settings.
  void StoreGeometry();
  // The dock of the toolbar as ToolbarPos; a floating toolbar keeps `current`.
  int ToolbarPosFromDock(int current) const;

  // What the window needs of its view's transition driver. The driver fills
  // it in and calls ImageView1Stop whenever a transition ends or is aborted,
  // also from inside `abort`. Without a driver no transition ever runs.
  struct TransitionDriver {
    std::function<bool()> running;                                  // a transition is running
    std::function<void()> abort;                                    // cut the running transition short
    std::function<void()> prepare = nullptr;                        // capture what the view shows now
    std::function<void(int effect, int durationMs)> run = nullptr;  // from the capture to the view
    // The options preview's view with a driver of its own, child of `parent`.
    std::function<dialogs::PreviewSurface*(QWidget* parent)> makePreview = nullptr;
  };
  void SetTransitionDriver(TransitionDriver driver) { transition_ = std::move(driver); }
  bool TransitionRunning() const { return transition_.running && transition_.running(); }
  void AbortTransition();

  // What the window needs of the music window and its player; filled in
  // when the music window is made. Without it, Music shows nothing and the
  // pause and resume only set the run state.
  struct MusicWindow {
    QDialog* form = nullptr;              // shown modally by the Music command
    std::function<bool()> playing;        // the player's mode is playing
    std::function<void()> stop;           // stop the player
    std::function<void(bool)> setNotify;  // end-of-track notification on or off
    // The music start of UpdateShowState.
    std::function<void()> startShowMusic = nullptr;
    // Appends a list file's music to the play list and counts its length;
    // returns the player's error texts of entries that could not be opened.
    std::function<QStringList(const QStringList&)> appendTracks = nullptr;
    // The play list's paths, in play order (project files carry them).
    std::function<QStringList()> tracks = nullptr;
    // Closes the player's device (the options dialog's OK with the music off).
    std::function<void()> close = nullptr;
  };
  void SetMusicWindow(MusicWindow music) { music_ = std::move(music); }
  // Around the options dialog and the music window: the end-of-track advance
  // is switched off and a playing track stopped; afterwards the next show
  // start plays the list again from its first track.
  void PauseMusic();
  void ResumeMusic();

  // Writes one window's texts into the template language file; the
  // translation fills it in. Get Language does nothing without it.
  using TemplateWriter = std::function<void(QWidget* form)>;
  void SetTemplateWriter(TemplateWriter writer) { templateWriter_ = std::move(writer); }

  // Held while a handler waits in a modal window or lets events run (a
  // folder scan): a close requested meanwhile waits until the last scope ends.
  class BusyScope {
   public:
    explicit BusyScope(TFormMain* window);
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

   private:
    TFormMain* window_;
  };
  [[nodiscard]] BusyScope Busy() { return BusyScope(this); }
  // A close is waiting for the busy handlers; long loops may end early.
  bool CloseDeferred() const { return closeDeferred_; }

  // Shows a window made by a command modally; the main window's activation
  // handler runs when it closes, before the command goes on. Returns the
  // window's result.
  int ShowModal(QDialog* form);
  // A plain message box over the main window.
  void ShowPlainMessage(const QString& text);

  // Runs on the first show, then FormActivate.
  void FormShow();
  void FormActivate();

  // Shared steps that other commands call.
  void ApplyBackground();

  // The slide list.
  int SlideCount() const;
  // Appends the pictures under `folder` to SlideList, showing the progress
  // in the caption; events are handled between directory entries.
  void ScanFolder(const QString& folder);
  // Points the folder monitor at `folder` and switches it on or off.
  void WatchFolder(const QString& folder, bool on);
  void FolderMonitor1Notifications0Change();
  void EnableNavigation();

  // Showing a slide.
  void ShowSlide();
  void ShowMultipleSlide();
  void SetCaptionText(const QString& fileName);
  void ZoomChange();
  int RandomEffect();
  // The title, the position and a path.
  QString PositionCaption(const QString& path) const;

  // Navigation and the running state.
  void ShowRandomSlide();
  void UpdateShowState();
  // The slide timer's interval for the slide on screen.
  int SlideTimerInterval() const;
  static constexpr int kMinSlideInterval = show::kMinSlideInterval;
  // Open Folder after the folder dialog's OK: OpenedPath and file_mask are
  // set and SlideList cleared; reads the list file or scans the folder and
  // starts the show.
  void OpenChosenFolder();

  // The list editor, made once at start-up; Open Files shows it. The
  // window hands it the music window and the pause around it.
  void SetListEditor(editor::TFormProjectNew* form);
  editor::TFormProjectNew* ListEditor() const { return listEditor_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // The window's preview of keys pressed in any of its widgets.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildToolbar();
  void BuildCaptionBar();
  void BuildStatusBar();
  void BuildPopupMenu();
  // Applies the geometry settings: bounds then state, or the normal state then bounds.
  void ApplyGeometry();
  void Resetposition1Click();
  void ApplyCaptionFont();
  void ShowSlideClosingSteps();
  // The slide at CurrentIndex could not be read: a blank view, and captions
  // that name its file and say so.
  void ShowLoadFailure();
  // Shows the slide on screen once more: a grid from its first picture
  // again, not from its last, where CurrentIndex stays.
  void ShowSlideAgain();
  // Full screen on or off: the slide on screen again, in the view's new
  // size. A grid waits for that size, which the window gets later.
  void ShowSlideInNewSize();
  // A grid drawn for another size than the view's is drawn again, once the
  // size has settled and no transition runs; without a transition unless
  // full screen asked for one.
  void RedrawGridForViewSize();
  void OpenCommandLine();
  void OpenLastFolder();
  // After an opening filled SlideList: a random slide or the one named (the
  // first when none or not listed), and the navigation items.
  void StartOpenedShow(const QString& startAt);
  // Reads a list file into SlideList, keeping the lines that name pictures;
  // with `music`, the music lines (in file order) go there. False when the
  // file cannot be read.
  bool ReadListFile(const QString& path, QStringList* music);
  // Appends music to the play list, reporting the entries that do not open.
  void AppendMusic(const QStringList& paths);
  static QString WithSlash(const QString& folder);
  // Moves CurrentIndex past a picture that cannot be read, as the slide
  // timer would; false when the show stops or waits there.
  bool StepPastUnreadable();
  void EndOfListStop();
  void SetStartItem(bool running);
  void StopMusicIfPlaying();
  // The music window opened from another modal window (Sound of the list
  // editor and the options dialog): translated, then shown over it.
  void ExecMusicWindow();
  // The play list's paths; none without a music window.
  QStringList MusicTracks() const;
  void PrepareTransition();
  void RunTransition(int effect, int durationMs);
  // What the options dialog reaches of this window.
  dialogs::OptionsHooks MakeOptionsHooks();
  void PlaceToolbar(int pos);
  void SetCaptionText(const QString& fileName, const platform::TIOParams& params);
  // Keys and mouse of the view, and the window's preview of keys.
  void WireViewInput();
  void DeleteShownFile();
  void RotateShownSlide(const QString& marker);
  // Switches the view's automatic fitting off and zooms; nothing: fit.
  void ZoomTo(std::optional<double> percent);
  // The cursor hidden over the view and the whole screen, or shown again.
  void SetCursorHidden(bool hidden);

  // Sets the cursor of the whole screen while it lives.
  class ScreenCursor {
   public:
    explicit ScreenCursor(Qt::CursorShape shape);
    ~ScreenCursor();
    ScreenCursor(const ScreenCursor&) = delete;
    ScreenCursor& operator=(const ScreenCursor&) = delete;
  };

  StartContext context_;
  show::Settings settings_;
  show::RunState state_;
  QString title_;
  bool shown_ = false;
  int busy_ = 0;
  quint64 scanEpoch_ = 0;
  bool commandLineOpened_ = false;
  bool closeDeferred_ = false;
  TransitionDriver transition_;
  MusicWindow music_;
  editor::TFormProjectNew* listEditor_ = nullptr;
  TemplateWriter templateWriter_;
  show::PlayerRandom ownRandom_;
  show::PlayerRandom* random_ = &ownRandom_;
  int gridFirst_ = -1;  // the lines of the grid on screen
  int gridLast_ = -1;
  QSize gridSize_;  // the view's size the grid on screen was made for; none: no grid
  bool gridRedrawWithTransition_ = false;
  QTimer* gridResizeTimer_ = nullptr;
  std::optional<ScreenCursor> hiddenCursor_;  // full screen's hidden cursor
  std::optional<ScreenCursor> menuCursor_;    // shown again while the view's menu is open
  // Delete removed the line of the slide on screen; CurrentIndex names the
  // line after it until the next display.
  bool shownSlideDeleted_ = false;
};

}  // namespace lumivane::player
