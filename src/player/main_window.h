#pragma once

#include <QMainWindow>
#include <QPointer>

#include "player/core/player_random.h"
#include "player/core/run_state.h"
#include "player/core/settings.h"

class QAction;
class QLabel;
class QMenu;
class QStatusBar;
class QToolBar;

namespace lumivane::platform {
class VclTimer;
}

namespace lumivane::player {

// Values the main window takes from the process at start.
struct StartContext {
  QStringList arguments;     // after the program's own path
  QString settingsPath;      // the settings file
};

// The main window: the slide show's view with its toolbar, caption bar and
// status bar, the run state and the settings.
class TFormMain : public QMainWindow {
  Q_OBJECT

 public:
  explicit TFormMain(StartContext context, QWidget* parent = nullptr);
  ~TFormMain() override;

  Settings& settings() { return settings_; }
  RunState& state() { return state_; }
  const QString& Title() const { return title_; }
  PlayerRandom& random() { return *random_; }
  // Tests hand in their own random source; the window keeps a pointer.
  void SetRandomSource(PlayerRandom* source) { random_ = source; }

  // Toolbar items and controls, by their component names.
  QToolBar* TBToolbar1 = nullptr;
  QToolBar* TBToolWindow1 = nullptr;
  QLabel* LabelCaption = nullptr;
  QStatusBar* PromptBar1 = nullptr;
  QLabel* PromptPanel0 = nullptr;
  QLabel* PromptPanel1 = nullptr;
  QWidget* ImageView1 = nullptr;
  QMenu* PopupMenu2 = nullptr;
  platform::VclTimer* Timer1 = nullptr;
  platform::VclTimer* TimerKey = nullptr;
  platform::VclTimer* TimerHideCursor = nullptr;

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

  // Messages of the main window pass through here before they are shown.
  QString TranslateMessage(const QString& message) const;
  // Points the translation at the language file of the Language setting and
  // translates a window; every window passes through here before it shows.
  void TranslateForm(QWidget* form);

  void FormCloseQuery(bool& canClose);
  void FormClose();
  void SaveSettings();
  // Stores the window's bounds and state in the settings.
  void StoreGeometry();
  // The dock of the toolbar as ToolbarPos; a floating toolbar keeps `current`.
  int ToolbarPosFromDock(int current) const;

  // Runs on the first show, then FormActivate.
  void FormShow();
  void FormActivate();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildToolbar();
  void BuildCaptionBar();
  void BuildStatusBar();
  void BuildPopupMenu();
  void ApplyGeometry();
  void Resetposition1Click();
  void ApplyCaptionFont();
  void PlaceToolbar(int pos);

  StartContext context_;
  Settings settings_;
  RunState state_;
  QString title_;
  bool shown_ = false;
  PlayerRandom ownRandom_;
  PlayerRandom* random_ = &ownRandom_;
};

}  // namespace lumivane::player
