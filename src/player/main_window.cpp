/*
 * Builds and starts the player's main window. The constructor creates the picture view as the
 * central widget, then the toolbar, the caption bar below it, the status bar and the view's
 * context menu. It also creates the timers, the folder monitor, the grid's resize debounce and the
 * language changer, then sets the run flags and reads the stored settings. The first show event
 * runs FormShow, which translates the form, applies command-line switches, geometry, caption font,
 * toolbar place and background, and seeds the random source. It then queues FormActivate. Toolbar
 * icons come from resource files chosen by an image index kept as a property on each action.
 */
#include "player/main_window.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <random>

#include "lang/lang_changer.h"
#include "platform/core/folder_monitor.h"
#include "platform/core/paths.h"
#include "platform/core/vcl_color.h"
#include "platform/core/vcl_timer.h"
#include "platform/imageview/image_io.h"
#include "platform/imageview/image_proc.h"
#include "platform/imageview/image_view.h"
#include "platform/widgets/plain_text.h"
#include "player/bar_paint.h"
#include "show/startup.h"
#include "show/version.h"

namespace lumivane::player {
namespace {

constexpr int kFormColor = 16764315;        // RGB 155, 205, 255
constexpr int kCaptionBarColor = 16765864;  // RGB 168, 211, 255
// The single-shot grid timer restarts on every Resized signal, so RedrawGridForViewSize runs only
// once no resize has come for this long.
constexpr int kGridResizeDelayMs = 150;

// The index is zero-padded to two digits, and the disabled variant takes a "_bw" suffix: index 3
// gives ":/icons/03.png" and ":/icons/03_bw.png".
QString IconPath(int index, bool disabled) {
  return QStringLiteral(":/icons/%1%2.png").arg(index, 2, 10, QChar('0')).arg(disabled ? "_bw" : "");
}

// A negative image gives an item without an icon, as the popup menu's items are. An empty hint
// makes the tooltip repeat the caption. The object name is what the language files reach an item
// by; the status bar's nameless panels stay untranslated.
QAction* MakeItem(QObject* parent, const char* name, const QString& caption, int image,
                  const QString& hint = QString()) {
  auto* item = new QAction(caption, parent);
  item->setObjectName(QString::fromLatin1(name));
  if (image >= 0) TFormMain::SetImageIndex(item, image);
  item->setToolTip(hint.isEmpty() ? caption : hint);
  return item;
}

// Settings and constants keep colours as integers; ToQColor turns them into a QColor before the
// widget is painted flat.
void Paint(QWidget* w, int vclColor) { PaintFlat(w, platform::ToQColor(vclColor)); }

}  // namespace

// The index is kept as a dynamic property so ImageIndex can read it back. Both icon files are
// registered at 32x32, the toolbar's icon size, with the "_bw" file used while the action is
// disabled.
void TFormMain::SetImageIndex(QAction* item, int index) {
  item->setProperty("ImageIndex", index);
  QIcon icon;
  icon.addFile(IconPath(index, false), QSize(32, 32), QIcon::Normal);
  icon.addFile(IconPath(index, true), QSize(32, 32), QIcon::Disabled);
  item->setIcon(icon);
}

// An action that never got an index has no such property, and the empty QVariant converts to 0.
int TFormMain::ImageIndex(const QAction* item) { return item->property("ImageIndex").toInt(); }

// The order of construction matters. BuildPopupMenu uses ImageView1, so the view comes first.
// WireViewInput connects to ImageView1 and PopupMenu2, so it follows the builders.
TFormMain::TFormMain(StartContext context, QWidget* parent)
    : QMainWindow(parent), context_(std::move(context)) {
  setObjectName(QStringLiteral("FormMain"));
  // Hints come from language files: their texts are shown as they stand.
  platform::ShowToolTipsAsPlainText(this);
  resize(1008, 525);
  QFont f(QStringLiteral("Arial"));
  f.setPixelSize(14);
  setFont(f);
  Paint(this, kFormColor);

  ImageView1 = new platform::TImageView(this);
  ImageView1->setObjectName(QStringLiteral("ImageView1"));
  ImageView1->setFocusPolicy(Qt::StrongFocus);
  ImageView1->SetBackgroundStyle(platform::iebsGradient);
  ImageView1->SetBackground(platform::ToQColor(kFormColor));
  ImageView1->SetZoomFilter(platform::rfBSpline);
  ImageView1->SetInteraction(platform::MouseInteraction::Scroll);
  ImageView1->IO().SetBackground(platform::ToQColor(kFormColor));
  ImageView1->Proc().SetBackground(platform::ToQColor(kFormColor));
  setCentralWidget(ImageView1);

  // The toolbar is built before the caption bar, whose toolbar break puts it on its own row
  // beneath.
  BuildToolbar();
  BuildCaptionBar();
  BuildStatusBar();
  BuildPopupMenu();

  Timer1 = new platform::VclTimer(this, 1000, false);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  connect(Timer1, &platform::VclTimer::OnTimer, this, &TFormMain::Timer1Timer);
  // TimerKey is the key guard: FormMainKeyDown enables it and ignores further keys until
  // TimerKeyTimer switches it off on its first tick.
  TimerKey = new platform::VclTimer(this, 100, false);
  TimerKey->setObjectName(QStringLiteral("TimerKey"));
  connect(TimerKey, &platform::VclTimer::OnTimer, this, &TFormMain::TimerKeyTimer);
  // In full screen, a tick of this timer hides the cursor again after a sideways mouse move has
  // shown it.
  TimerHideCursor = new platform::VclTimer(this, 3000, false);
  TimerHideCursor->setObjectName(QStringLiteral("TimerHideCursor"));
  connect(TimerHideCursor, &platform::VclTimer::OnTimer, this, &TFormMain::TimerHideCursorTimer);
  FolderMonitor1 = new platform::FolderMonitor(this);
  FolderMonitor1->setObjectName(QStringLiteral("FolderMonitor1"));
  connect(FolderMonitor1, &platform::FolderMonitor::Change, this,
          &TFormMain::FolderMonitor1Notifications0Change);
  WireViewInput();
  // Resizes come in bursts while an edge is dragged: the grid waits for the last.
  gridResizeTimer_ = new QTimer(this);
  gridResizeTimer_->setSingleShot(true);
  gridResizeTimer_->setInterval(kGridResizeDelayMs);
  connect(gridResizeTimer_, &QTimer::timeout, this, &TFormMain::RedrawGridForViewSize);
  // Only a grid needs redrawing for a new size; a single picture refits by itself, so resizes in
  // that mode start nothing.
  connect(ImageView1, &platform::TImageView::Resized, this, [this] {
    if (settings_.ImagesPerSlide) gridResizeTimer_->start();
  });
  LangChanger1 = new lang::TLangChanger(this);
  LangChanger1->setObjectName(QStringLiteral("LangChanger1"));
  // The writer saves the string properties of whichever form it is given. If that fails, it names
  // the template path in a plain message.
  SetTemplateWriter([this](QWidget* form) {
    if (!LangChanger1->SaveProperties(form, lang::skStringProperties))
      ShowPlainMessage(QStringLiteral("Cannot create file \"%1\".").arg(lang::TLangChanger::TemplatePath()));
  });

  // Construction steps: version and title, run state, settings.
  state_.VersionText = show::ReadFileVersion();
  title_ = QStringLiteral("Lumivane ") + state_.VersionText;
  QApplication::setApplicationDisplayName(QString());
  // Every run flag is set here explicitly before the settings are read.
  state_.ClosePending = state_.ExitAtEnd = state_.FullScreenAtStart = false;
  state_.FullScreenAtStartDone = state_.RotateInPlace = state_.FolderMonitorSwitch = false;
  state_.AvoidDuplicates = state_.SpecialKeyToggle = false;
  // While SkipTransitionOnce holds, a grid display neither prepares nor runs a transition.
  state_.FirstActivation = state_.SkipTransitionOnce = state_.MusicAutoAdvance = true;
  state_.TotalMusicLength = 0;

  // The program folder's background picture is handed to ReadSettings as the default.
  state_.DefaultBackgroundFile = platform::ProgramFolder() + QStringLiteral("back4.jpg");
  {
    const show::SettingsStore store(context_.settingsPath);
    show::ReadSettings(store, settings_, state_.DefaultBackgroundFile);
  }
  setWindowTitle(title_);
  // Only the low byte of the stored effect is kept as the current slide effect.
  state_.SlideEffect = static_cast<uint8_t>(settings_.Effect & 0xFF);
  // -1 means no music track has been picked yet.
  state_.MusicTrackIndex = -1;
  state_.SlideList.clear();
}

TFormMain::~TFormMain() = default;

void TFormMain::BuildToolbar() {
  TBToolbar1 = new QToolBar(QStringLiteral("Toolbar"), this);
  TBToolbar1->setObjectName(QStringLiteral("TBToolbar1"));
  TBToolbar1->setIconSize(QSize(32, 32));
  TBToolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  Paint(TBToolbar1, kFormColor);
  TBToolbar1->setFont(font());

  // These rows of '=' underline the title line of the two multi-line hints.
  const QString line10(10, '=');
  const QString line14(14, '=');
  ButtonOpen = MakeItem(this, "ButtonOpen", "Open Folder", 0,
                        "Open Folder\r\n" + line10 + "\r\nAllows to view all images from the folder.");
  ButtonManager = MakeItem(this, "ButtonManager", "Open Files", 12,
                           "Open Files\r\n" + line14 +
                               "\r\nAllows to view the chosen images from one or several folders.\r\n"
                               "Allows to open and save a files list.");
  ButtonSound = MakeItem(this, "ButtonSound", "Music", 20, "Sound Play List");
  ButtonOptions = MakeItem(this, "ButtonOptions", "Options", 1, "Options");
  ButtonLeft = MakeItem(this, "ButtonLeft", "Previous", 2, "Previous");
  ButtonStart = MakeItem(this, "ButtonStart", "Start", 10, "Start");
  ButtonRight = MakeItem(this, "ButtonRight", "Next", 3, "Next");
  Rotate90ccw = MakeItem(this, "Rotate90ccw", "90 CCW", 15, "Rotate 90 CCW");
  Rotate180 = MakeItem(this, "Rotate180", "180 CCW", 17, "Rotate 180 CCW");
  Rotate90cw = MakeItem(this, "Rotate90cw", "90 CW", 16, "Rotate 90 CW");
  ButtonFullscr = MakeItem(this, "ButtonFullscr", "FullScreen", 11);
  ButtonHelp = MakeItem(this, "ButtonHelp", "Help", 5);
  Content1 = MakeItem(this, "Content1", "Content", 6);
  Content1->setShortcut(QKeySequence(Qt::Key_F1));
  About1 = MakeItem(this, "About1", "About ...", 7);
  TBEmailus = MakeItem(this, "TBEmailus", "Email Us", 21);
  TBWebpage = MakeItem(this, "TBWebpage", "Web Page", 22);
  ButtonExit = MakeItem(this, "ButtonExit", "Exit", 4);
  ButtonGetLanguage = MakeItem(this, "ButtonGetLanguage", "Get Language", 14);
  // The item stays in the toolbar and stays connected, but is not shown.
  ButtonGetLanguage->setVisible(false);

  auto* helpMenu = new QMenu(this);
  helpMenu->setObjectName(QStringLiteral("ButtonHelpMenu"));
  helpMenu->addAction(Content1);
  helpMenu->addAction(About1);
  helpMenu->addSeparator();
  helpMenu->addAction(TBEmailus);
  helpMenu->addAction(TBWebpage);
  ButtonHelp->setMenu(helpMenu);

  // Navigation, rotation and full screen start disabled; nothing in this file enables them.
  for (QAction* item :
       {ButtonLeft, ButtonStart, ButtonRight, Rotate90ccw, Rotate180, Rotate90cw, ButtonFullscr})
    item->setEnabled(false);

  TBToolbar1->addAction(ButtonOpen);
  TBToolbar1->addAction(ButtonManager);
  TBToolbar1->addAction(ButtonSound);
  TBToolbar1->addSeparator();
  TBToolbar1->addAction(ButtonOptions);
  TBToolbar1->addSeparator();
  TBToolbar1->addAction(ButtonLeft);
  TBToolbar1->addAction(ButtonStart);
  TBToolbar1->addAction(ButtonRight);
  TBToolbar1->addSeparator();
  TBToolbar1->addAction(Rotate90ccw);
  TBToolbar1->addAction(Rotate180);
  TBToolbar1->addAction(Rotate90cw);
  TBToolbar1->addSeparator();
  TBToolbar1->addAction(ButtonFullscr);
  TBToolbar1->addSeparator();
  TBToolbar1->addAction(ButtonHelp);
  // The button exists only after addAction. InstantPopup makes a click open the Help menu straight
  // away instead of triggering the action.
  if (auto* b = qobject_cast<QToolButton*>(TBToolbar1->widgetForAction(ButtonHelp)))
    b->setPopupMode(QToolButton::InstantPopup);
  TBToolbar1->addSeparator();
  TBToolbar1->addAction(ButtonExit);
  TBToolbar1->addAction(ButtonGetLanguage);
  // Every toolbar starts in the top dock; PlaceToolbar may move it to another side later.
  addToolBar(Qt::TopToolBarArea, TBToolbar1);

  connect(ButtonOpen, &QAction::triggered, this, &TFormMain::ButtonOpenClick);
  connect(ButtonManager, &QAction::triggered, this, &TFormMain::ButtonManagerClick);
  connect(ButtonSound, &QAction::triggered, this, &TFormMain::ButtonSoundClick);
  connect(ButtonOptions, &QAction::triggered, this, &TFormMain::ButtonOptionsClick);
  connect(ButtonLeft, &QAction::triggered, this, &TFormMain::ButtonLeftClick);
  connect(ButtonStart, &QAction::triggered, this, &TFormMain::ButtonStartClick);
  connect(ButtonRight, &QAction::triggered, this, &TFormMain::ButtonRightClick);
  connect(Rotate90ccw, &QAction::triggered, this, &TFormMain::Rotate90ccwClick);
  connect(Rotate180, &QAction::triggered, this, &TFormMain::Rotate180Click);
  connect(Rotate90cw, &QAction::triggered, this, &TFormMain::Rotate90cwClick);
  connect(ButtonFullscr, &QAction::triggered, this, &TFormMain::ButtonFullscrClick);
  connect(Content1, &QAction::triggered, this, &TFormMain::Content1Click);
  connect(About1, &QAction::triggered, this, &TFormMain::About1Click);
  connect(TBEmailus, &QAction::triggered, this, &TFormMain::TBEmailusClick);
  connect(TBWebpage, &QAction::triggered, this, &TFormMain::TBWebpageClick);
  connect(ButtonExit, &QAction::triggered, this, &TFormMain::ButtonExitClick);
  connect(ButtonGetLanguage, &QAction::triggered, this, &TFormMain::ButtonGetLanguageClick);
}

void TFormMain::BuildCaptionBar() {
  TBToolWindow1 = new QToolBar(QStringLiteral("CaptionBar"), this);
  TBToolWindow1->setObjectName(QStringLiteral("TBToolWindow1"));
  TBToolWindow1->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
  Paint(TBToolWindow1, kCaptionBarColor);
  LabelCaption = new QLabel(TBToolWindow1);
  LabelCaption->setObjectName(QStringLiteral("LabelCaption"));
  // A file name or a picture's own caption, shown as it stands.
  LabelCaption->setTextFormat(Qt::PlainText);
  LabelCaption->setAlignment(Qt::AlignCenter);
  LabelCaption->setWordWrap(true);
  LabelCaption->setToolTip(QStringLiteral("Caption"));
  LabelCaption->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  TBToolWindow1->addWidget(LabelCaption);
  TBToolWindow1->setMinimumHeight(26);
  // The caption bar takes its own row below the toolbar.
  addToolBarBreak(Qt::TopToolBarArea);
  addToolBar(Qt::TopToolBarArea, TBToolWindow1);
}

void TFormMain::BuildStatusBar() {
  PromptBar1 = new QStatusBar(this);
  PromptBar1->setObjectName(QStringLiteral("PromptBar1"));
  PromptBar1->setSizeGripEnabled(false);
  // The panels carry no component name: their texts stay as they are set,
  // untranslated.
  PromptPanel0 = new QLabel(PromptBar1);
  // The first panel keeps a fixed width; the second, added with stretch 1, takes whatever width is
  // left.
  PromptPanel0->setFixedWidth(700);
  PromptPanel1 = new QLabel(PromptBar1);
  for (QLabel* panel : {PromptPanel0, PromptPanel1}) panel->setTextFormat(Qt::PlainText);
  PromptPanel1->setMinimumWidth(50);
  PromptBar1->addWidget(PromptPanel0);
  PromptBar1->addWidget(PromptPanel1, 1);
  setStatusBar(PromptBar1);
}

void TFormMain::BuildPopupMenu() {
  PopupMenu2 = new QMenu(this);
  PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
  NextImage = MakeItem(PopupMenu2, "NextImage", "Next Image", -1);
  PreviousImage = MakeItem(PopupMenu2, "PreviousImage", "Previous Image", -1);
  StartStopSlideShow = MakeItem(PopupMenu2, "StartStopSlideShow", "Start / Stop Slide Show", -1);
  FullNormalScreen = MakeItem(PopupMenu2, "FullNormalScreen", "Full / Normal Screen", -1);
  Rotate90cw1 = MakeItem(PopupMenu2, "Rotate90cw1", "Rotate 90 cw", -1);
  Rotate90ccw1 = MakeItem(PopupMenu2, "Rotate90ccw1", "Rotate 90 ccw", -1);
  Rotate1801 = MakeItem(PopupMenu2, "Rotate1801", "Rotate 180", -1);
  Rotate0 = MakeItem(PopupMenu2, "Rotate0", "Rotate 0", -1);
  ZoomIn1 = MakeItem(PopupMenu2, "ZoomIn1", "Zoom In", -1);
  ZoomOut1 = MakeItem(PopupMenu2, "ZoomOut1", "Zoom Out", -1);
  Zoom1001 = MakeItem(PopupMenu2, "Zoom1001", "Zoom 100%", -1);
  FitImage1 = MakeItem(PopupMenu2, "FitImage1", "Fit Image", -1);
  for (QAction* a : {NextImage, PreviousImage, StartStopSlideShow, FullNormalScreen})
    PopupMenu2->addAction(a);
  PopupMenu2->addSeparator();
  for (QAction* a : {Rotate90cw1, Rotate90ccw1, Rotate1801, Rotate0}) PopupMenu2->addAction(a);
  PopupMenu2->addSeparator();
  for (QAction* a : {ZoomIn1, ZoomOut1, Zoom1001, FitImage1}) PopupMenu2->addAction(a);

  connect(NextImage, &QAction::triggered, this, &TFormMain::ButtonRightClick);
  connect(PreviousImage, &QAction::triggered, this, &TFormMain::ButtonLeftClick);
  connect(StartStopSlideShow, &QAction::triggered, this, &TFormMain::StartStopSlideShowClick);
  connect(FullNormalScreen, &QAction::triggered, this, &TFormMain::FullNormalScreenClick);
  connect(Rotate90cw1, &QAction::triggered, this, &TFormMain::Rotate90cwClick);
  connect(Rotate90ccw1, &QAction::triggered, this, &TFormMain::Rotate90ccwClick);
  connect(Rotate1801, &QAction::triggered, this, &TFormMain::Rotate180Click);
  connect(Rotate0, &QAction::triggered, this, &TFormMain::Rotate0Click);
  connect(ZoomIn1, &QAction::triggered, this, &TFormMain::ZoomIn1Click);
  connect(ZoomOut1, &QAction::triggered, this, &TFormMain::ZoomOut1Click);
  connect(Zoom1001, &QAction::triggered, this, &TFormMain::Zoom1001Click);
  connect(FitImage1, &QAction::triggered, this, &TFormMain::FitImage1Click);
  connect(PopupMenu2, &QMenu::aboutToShow, this, &TFormMain::PopupMenu2Popup);

  // The view asks for its menu through a signal, and the position is mapped to screen coordinates
  // for popup. aboutToShow runs PopupMenu2Popup, which holds an arrow cursor if full screen hid
  // it. aboutToHide, wired in WireViewInput, drops that cursor.
  ImageView1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ImageView1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { PopupMenu2->popup(ImageView1->mapToGlobal(pos)); });
}

// The base handler runs first. The shown_ flag makes FormShow run once, although the window is
// shown again later, for instance by Resetposition1Click's show().
void TFormMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shown_) return;
  shown_ = true;
  FormShow();
  // The first activation follows the first show, once the window is up.
  QMetaObject::invokeMethod(this, &TFormMain::FormActivate, Qt::QueuedConnection);
}

// The form is translated first, with the language from the settings. The switches can only set
// flags and values, never clear them, so a switch absent from the command line leaves the stored
// setting as it was.
void TFormMain::FormShow() {
  TranslateForm(this);
  // Command-line switches; Timed and ShowDelay are settings and are saved at close.
  const show::CommandLineSwitches sw = show::ParseSwitches(context_.arguments);
  if (sw.exitAtEnd) state_.ExitAtEnd = true;
  if (sw.fullScreen) state_.FullScreenAtStart = true;
  if (sw.start) settings_.Timed = true;
  if (sw.showDelay) settings_.ShowDelay = *sw.showDelay;
  if (sw.folderMonitor) state_.FolderMonitorSwitch = true;

  ApplyGeometry();
  // Without a screen the rectangle is empty and the off-desktop check is skipped. A window found
  // outside the desktop is moved to the top-left corner.
  const QRect desktop = screen() ? screen()->virtualGeometry() : QRect();
  if (!desktop.isEmpty() && show::IsOffDesktop(frameGeometry(), desktop)) Resetposition1Click();

  ApplyCaptionFont();
  PlaceToolbar(settings_.ToolbarPos);
  ImageView1->setFocus();
  ApplyBackground();
  TBToolWindow1->setVisible(settings_.ShowCaption);
  PromptPanel0->setText(
      QStringLiteral("Stop/Resume slide show: Down Arrow key. Previous image: Left Arrow key. Next image: "
                     "Right Arrow key."));
  PromptPanel1->setText(QStringLiteral("Press ESC to exit from Full screen mode"));
  // The view is blanked until a slide is shown.
  ImageView1->Blank();
  // Seeded with the current second, so each run draws a different sequence of random effects.
  random_->Seed(static_cast<uint32_t>(QDateTime::currentSecsSinceEpoch()));
}

// When the plan says not to apply, the window keeps the constructor's 1008x525 size. setState
// first clears minimized and maximized, then adds one of them: 1 minimizes, 2 maximizes, any other
// value leaves the window normal.
void TFormMain::ApplyGeometry() {
  const show::GeometryPlan plan = show::PlanGeometry(
      settings_.WindowLeft, settings_.WindowTop, settings_.WindowWidth, settings_.WindowHeight,
      settings_.WindowState, screen() ? screen()->virtualGeometry() : QRect());
  if (!plan.apply) return;
  auto setState = [this](int state) {
    Qt::WindowStates s = windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (state == 1) s |= Qt::WindowMinimized;
    if (state == 2) s |= Qt::WindowMaximized;
    setWindowState(s);
  };
  // With stateFirst, the window is made normal before its bounds are set. Otherwise the bounds are
  // set first, so a window about to be maximized keeps them as its normal size.
  if (plan.stateFirst) {
    setState(0);
    setGeometry(plan.bounds);
  } else {
    setGeometry(plan.bounds);
    setState(plan.windowState);
  }
}

// size() is the client size, taken before the move. The frame is moved to the desktop's origin and
// the size is set again, and show() brings back a window that might not be visible.
void TFormMain::Resetposition1Click() {
  const QSize client = size();
  move(0, 0);
  resize(client);
  show();
}

// A size of zero or less leaves the font's own point size. Each style bit switches one attribute.
void TFormMain::ApplyCaptionFont() {
  QFont f(settings_.CaptionFontName);
  if (settings_.CaptionFontSize > 0) f.setPointSize(settings_.CaptionFontSize);
  f.setBold(settings_.CaptionFontStyles & show::kBold);
  f.setItalic(settings_.CaptionFontStyles & show::kItalic);
  f.setUnderline(settings_.CaptionFontStyles & show::kUnderline);
  f.setStrikeOut(settings_.CaptionFontStyles & show::kStrikeOut);
  LabelCaption->setFont(f);
  QPalette p = LabelCaption->palette();
  p.setColor(QPalette::WindowText, platform::ToQColor(settings_.CaptionColor));
  LabelCaption->setPalette(p);
  // The heights follow the setting: size 12 gives a 32-pixel label in a 34-pixel bar. A negative
  // size such as -5 would give -2 and is clamped to 0.
  LabelCaption->setFixedHeight(std::max(0, 2 * settings_.CaptionFontSize + 8));
  TBToolWindow1->setFixedHeight(std::max(0, 2 * settings_.CaptionFontSize + 10));
}

// 0 and any value other than 1 to 3 keep the top dock: 1 is bottom, 2 left, 3 right.
void TFormMain::PlaceToolbar(int pos) {
  Qt::ToolBarArea area = Qt::TopToolBarArea;
  if (pos == 1) area = Qt::BottomToolBarArea;
  if (pos == 2) area = Qt::LeftToolBarArea;
  if (pos == 3) area = Qt::RightToolBarArea;
  // It starts in the top dock, on the row above the caption bar.
  if (area != Qt::TopToolBarArea) addToolBar(area, TBToolbar1);
}

// Messages go through the language changer with the language file last set by TranslateForm.
QString TFormMain::TranslateMessage(const QString& message) const {
  return LangChanger1->TranslateMessage(message);
}

// The language file is set again from the settings on every call, so a form translated after a
// language change uses the new file.
void TFormMain::TranslateForm(QWidget* form) {
  LangChanger1->SetLangFile(lang::LanguageFilePath(settings_.Language));
  LangChanger1->TranslateForm(form);
}

}  // namespace lumivane::player
