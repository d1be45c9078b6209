#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

#include "show/player_random.h"
#include "show/run_state.h"
#include "show/settings.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTextEdit;

namespace lumivane::platform {
class LinkLabel;
class VclTimer;
}  // namespace lumivane::platform

namespace lumivane::dialogs {

class ColorPanel;
class FilenameEdit;
class PreviewSurface;
class SecondsSpinEdit;
class TRadioGroup;

// What the options dialog needs of the rest of the program, filled in by
// the main window. Each may be left empty; the notes say what happens then.
struct OptionsHooks {
  // Makes the preview's view with its transition driver, as a child of
  // `parent`. Without it: a PreviewImageView.
  std::function<PreviewSurface*(QWidget* parent)> makePreview;
  // OK: the main view takes the background colour and the gradient's end
  // colour at once (0x00BBGGRR).
  std::function<void(int color, int color2)> setViewColors;
  // Whether a list with slides has been opened (the Next item is enabled);
  // when not, OK clears the main view to its new background.
  std::function<bool()> slidesOpened;
  std::function<void()> clearView;
  // The music window's player: playing, and closing it.
  std::function<bool()> musicPlaying;
  std::function<void()> closeMusic;
  // The music window: translated and shown modally; and its play list.
  std::function<void()> showMusicWindow;
  std::function<QStringList()> musicTracks;
  // Translates a window before it shows, with the stored Language setting.
  std::function<void(QWidget* form)> translateForm;
  // OK: the caption bar takes the caption font settings.
  std::function<void()> applyCaptionFont;
};

// The options dialog "Options": the settings of the sequence, slide change,
// timing, transitions (with a live preview), scaling, background, sound,
// language, single instance, window state, status bar and caption bar.
//
// It edits the main window's settings record directly. OK stores the
// controls; Cancel stores nothing, except what a few controls store the
// moment they are used: the transitions' Enable box, the sounds' Enable
// box, the background picture (browsing for it and its file name) and a
// play list made non-empty in the music window.
class TFormOptions : public QDialog {
  Q_OBJECT
  // The preview's caption before the effect number ("Preview: ") and with
  // the transitions off ("Preview: None"). Every step writes the caption,
  // so translation reaches it only through these texts.
  Q_PROPERTY(QString PreviewText MEMBER previewText_)
  Q_PROPERTY(QString PreviewOffText MEMBER previewOffText_)

 public:
  TFormOptions(QWidget* owner, show::Settings& settings, show::RunState& state, show::PlayerRandom& random,
               OptionsHooks hooks = {});
  ~TFormOptions() override;

  QPushButton* BtnOk = nullptr;
  QPushButton* BtnCancel = nullptr;
  QPushButton* BtnHelp = nullptr;
  QTabWidget* PageControl1 = nullptr;
  QWidget* TabSlideShow = nullptr;
  QWidget* TabAppear = nullptr;
  QWidget* TabAppear2 = nullptr;
  QWidget* TabCaption = nullptr;

  // Page "Slide Show".
  QGroupBox* Sequence = nullptr;
  QRadioButton* Forward = nullptr;
  QRadioButton* Reverse = nullptr;
  QRadioButton* Random = nullptr;
  QCheckBox* Repeat = nullptr;
  TRadioGroup* GroupChange = nullptr;
  SecondsSpinEdit* Edit1 = nullptr;
  QLabel* Label1 = nullptr;
  TRadioGroup* RadioImagerPerSlide = nullptr;
  QPushButton* MultipleSettings = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QCheckBox* CheckTrans = nullptr;
  QLabel* Label2 = nullptr;
  SecondsSpinEdit* EditDuration = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  QComboBox* Effect = nullptr;
  QGroupBox* Preview1 = nullptr;
  QWidget* ImageView1 = nullptr;
  platform::VclTimer* Timer1 = nullptr;

  // Page "Appearance".
  QGroupBox* GroupBox2 = nullptr;
  QCheckBox* Reduce = nullptr;
  QCheckBox* Enlarge = nullptr;
  QLabel* Label5 = nullptr;
  QComboBox* ZoomFilterBox = nullptr;
  QGroupBox* GroupBox3 = nullptr;
  QCheckBox* SoundEnable = nullptr;
  QPushButton* ButtonSound = nullptr;
  QGroupBox* GroupBox4 = nullptr;
  QRadioButton* RadioButtonColor = nullptr;
  QRadioButton* RadioButtonImage = nullptr;
  ColorPanel* PanelColor = nullptr;
  QPushButton* ButtonColor = nullptr;
  ColorPanel* PanelColor2 = nullptr;
  QPushButton* ButtonColor2 = nullptr;
  FilenameEdit* FilenameEdit1 = nullptr;
  TRadioGroup* RadioGroupMode = nullptr;
  platform::LinkLabel* Label6 = nullptr;
  QComboBox* BoxLang = nullptr;
  QCheckBox* CheckBoxPrompt = nullptr;
  QCheckBox* CheckBoxOneCopy = nullptr;

  // Page "Appearance 2".
  QLabel* Label7 = nullptr;
  QComboBox* ComboWindowState = nullptr;

  // Page "Caption".
  QCheckBox* CheckBoxCaptions = nullptr;
  TRadioGroup* Selection = nullptr;
  QLabel* Label8 = nullptr;
  QLineEdit* EditGlobal = nullptr;
  QGroupBox* GroupBox5 = nullptr;
  QTextEdit* Sample = nullptr;
  QLabel* LabelFontName = nullptr;
  QLabel* LabelFontSize = nullptr;
  QPushButton* BitBtnFont = nullptr;

  // Fills the effect list, prepares the preview and the browse filter.
  void FormCreate();
  // Loads every control from the settings, then makes the first preview step.
  void FormShow();
  // Stores every control, applies the background colours and the caption
  // font to the main window, and closes the dialog.
  void BtnOkClick();
  void BtnHelpClick();
  void ButtonColorClick();
  void ButtonColor2Click();
  void ButtonSoundClick();
  void BitBtnFontClick();
  void SoundEnableClick();
  void FilenameEdit1ButtonClick();
  void FilenameEdit1Change();
  void CheckTransClick();
  void Label6Click();
  void MultipleSettingsClick();

  // The preview: one step changes the picture with the chosen effect.
  void EffectChange();
  void Timer1Timer();
  void NextSlide();
  // The effect the last step ran (0: none), and the picture of the next
  // step (1: "PHOTO_2" comes next, 2: "PHOTO_1").
  int PreviewEffect() const { return previewEffect_; }
  int PreviewPicture() const { return previewPicture_; }
  PreviewSurface& Preview() const { return *preview_; }

  // Sample's font colour (0x00BBGGRR).
  int SampleColor() const;

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildSlideShowPage();
  void BuildAppearancePage();
  void BuildAppearance2Page();
  void BuildCaptionPage();
  void SetSampleFont(const QFont& font, int color);
  // A colour chosen for a swatch switches the background to the colour.
  void PickBackgroundColor(ColorPanel* swatch);

  show::Settings& settings_;
  show::RunState& state_;
  show::PlayerRandom& random_;
  OptionsHooks hooks_;
  PreviewSurface* preview_ = nullptr;
  int previewEffect_ = 0;
  int previewPicture_ = 1;
  QString previewText_ = QStringLiteral("Preview: ");
  QString previewOffText_ = QStringLiteral("Preview: None");
};

}  // namespace lumivane::dialogs
