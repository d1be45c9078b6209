// The options dialog's controls and pages.
#include "dialogs/options.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include "dialogs/form_util.h"
#include "dialogs/option_widgets.h"
#include "dialogs/options_preview.h"
#include "dialogs/options_rules.h"
#include "dialogs/radio_group.h"
#include "dialogs/seconds_spin_edit.h"
#include "platform/core/paths.h"
#include "platform/core/vcl_timer.h"
#include "platform/widgets/link_label.h"

namespace lumivane::dialogs {
namespace {

QLabel* NamedLabel(const QString& text, QWidget* parent, const char* name) {
  // Texts of the language file, shown as they stand.
  auto* label = Named(new QLabel(text, parent), name);
  label->setTextFormat(Qt::PlainText);
  return label;
}

// The language files are looked for where the program finds them: its
// folder, then the folder of the files it writes.
QStringList LanguageFolders() {
  // The program folder always comes first; the writable data folder is added only when it differs,
  // so no folder is searched twice and no file is listed twice.
  QStringList folders{platform::ProgramFolder()};
  if (platform::WritableDataFolder() != folders.first()) folders << platform::WritableDataFolder();
  return folders;
}

}  // namespace

// Builds the four pages and the button row, creates the preview timer and connects each control to
// its handler, then fills the language list and runs FormCreate. The builders run before the
// connects because the connects use the controls the builders create.
TFormOptions::TFormOptions(QWidget* owner, show::Settings& settings, show::RunState& state,
                           show::PlayerRandom& random, OptionsHooks hooks)
    : QDialog(owner), settings_(settings), state_(state), random_(random), hooks_(std::move(hooks)) {
  setObjectName(QStringLiteral("FormOptions"));
  setWindowTitle(QStringLiteral("Options"));
  // CustomizeWindowHint with only these hints leaves the title bar without minimise and maximise
  // buttons.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);

  // The tab pages are added before the builders fill them, so each builder only has to lay out its
  // own page.
  PageControl1 = Named(new QTabWidget(this), "PageControl1");
  TabSlideShow = Named(new QWidget, "TabSlideShow");
  TabAppear = Named(new QWidget, "TabAppear");
  TabAppear2 = Named(new QWidget, "TabAppear2");
  TabCaption = Named(new QWidget, "TabCaption");
  PageControl1->addTab(TabSlideShow, QStringLiteral("Slide Show"));
  PageControl1->addTab(TabAppear, QStringLiteral("Appearance"));
  PageControl1->addTab(TabAppear2, QStringLiteral("Appearance 2"));
  PageControl1->addTab(TabCaption, QStringLiteral("Caption"));
  // BuildSlideShowPage also makes the preview surface from hooks_ and previewText_, both already
  // set by the member initialisers.
  BuildSlideShowPage();
  BuildAppearancePage();
  BuildAppearance2Page();
  BuildCaptionPage();

  BtnOk = Named(new QPushButton(QStringLiteral("OK"), this), "BtnOk");
  BtnOk->setDefault(true);
  BtnCancel = Named(new QPushButton(QStringLiteral("Cancel"), this), "BtnCancel");
  BtnHelp = Named(new QPushButton(QStringLiteral("Help"), this), "BtnHelp");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageControl1);
  layout->addLayout(ButtonRow({BtnOk, BtnCancel, BtnHelp}));
  // With a fixed size constraint the dialog takes its layout's size hint, so it fits the largest
  // page and cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // The preview's timer runs from the dialog's creation; its first tick
  // takes the delay typed into the dialog as its interval.
  Timer1 = Named(new platform::VclTimer(this, 1000, true), "Timer1");

  connect(BtnOk, &QPushButton::clicked, this, &TFormOptions::BtnOkClick);
  connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(BtnHelp, &QPushButton::clicked, this, &TFormOptions::BtnHelpClick);
  connect(MultipleSettings, &QPushButton::clicked, this, &TFormOptions::MultipleSettingsClick);
  connect(CheckTrans, &QCheckBox::clicked, this, &TFormOptions::CheckTransClick);
  // activated fires only on a user's choice, so setting the effect from code does not run
  // EffectChange.
  connect(Effect, &QComboBox::activated, this, &TFormOptions::EffectChange);
  connect(Timer1, &platform::VclTimer::OnTimer, this, &TFormOptions::Timer1Timer);
  connect(SoundEnable, &QCheckBox::clicked, this, &TFormOptions::SoundEnableClick);
  connect(ButtonSound, &QPushButton::clicked, this, &TFormOptions::ButtonSoundClick);
  connect(ButtonColor, &QPushButton::clicked, this, &TFormOptions::ButtonColorClick);
  // The swatch and its button share one handler, so a click on either runs the same colour choice;
  // the same holds for the second pair below.
  connect(PanelColor, &ColorPanel::Clicked, this, &TFormOptions::ButtonColorClick);
  connect(ButtonColor2, &QPushButton::clicked, this, &TFormOptions::ButtonColor2Click);
  connect(PanelColor2, &ColorPanel::Clicked, this, &TFormOptions::ButtonColor2Click);
  connect(FilenameEdit1, &FilenameEdit::ButtonClick, this, &TFormOptions::FilenameEdit1ButtonClick);
  connect(FilenameEdit1, &FilenameEdit::Change, this, &TFormOptions::FilenameEdit1Change);
  connect(Label6, &platform::LinkLabel::Clicked, this, &TFormOptions::Label6Click);
  connect(BitBtnFont, &QPushButton::clicked, this, &TFormOptions::BitBtnFontClick);

  // Creation: the first page, the language files found.
  PageControl1->setCurrentIndex(0);
  // Lists the language files found in LanguageFolders; index -1 leaves no entry selected until a
  // language is loaded from the settings.
  BoxLang->addItems(LanguageList(LanguageFolders()));
  BoxLang->setCurrentIndex(-1);
  // Runs last, once every control and the timer exist, because it fills the effect list and
  // prepares the preview.
  FormCreate();
}

TFormOptions::~TFormOptions() = default;

void TFormOptions::BuildSlideShowPage() {
  QWidget* page = TabSlideShow;
  Sequence = Named(new QGroupBox(QStringLiteral("Sequence"), page), "Sequence");
  Forward = Named(new QRadioButton(QStringLiteral("Forward"), Sequence), "Forward");
  // The three buttons share the Sequence box as parent, so they exclude each other; Forward is the
  // initial choice.
  Forward->setChecked(true);
  Reverse = Named(new QRadioButton(QStringLiteral("Reverse"), Sequence), "Reverse");
  Random = Named(new QRadioButton(QStringLiteral("Random"), Sequence), "Random");
  auto* sequence = new QVBoxLayout(Sequence);
  for (QWidget* w : {Forward, Reverse, Random}) sequence->addWidget(w);
  Repeat = Named(new QCheckBox(QStringLiteral("Repeat"), page), "Repeat");

  GroupChange = Named(new TRadioGroup(QStringLiteral(" Slide change "), page), "GroupChange");
  // Item 0 is manual change; item 1 is automatic change after the delay in Edit1, placed on the
  // row below.
  GroupChange->SetItems(
      {QStringLiteral("Manually (control with keyboard or mouse)"), QStringLiteral("Automatically after")});
  Edit1 = Named(new SecondsSpinEdit(page), "Edit1");
  Label1 = NamedLabel(QStringLiteral("second(s)"), page, "Label1");
  RadioImagerPerSlide =
      Named(new TRadioGroup(QStringLiteral("Images per Slide"), page), "RadioImagerPerSlide");
  // Item 0 shows one picture per slide; item 1 shows several, with the Settings button beside it.
  RadioImagerPerSlide->SetItems({QStringLiteral("One"), QStringLiteral("Multiple")});
  MultipleSettings = Named(new QPushButton(QStringLiteral("Settings ... "), page), "MultipleSettings");

  GroupBox1 = Named(new QGroupBox(QStringLiteral("Transition Effects"), page), "GroupBox1");
  CheckTrans = Named(new QCheckBox(QStringLiteral("Enable"), GroupBox1), "CheckTrans");
  CheckTrans->setChecked(true);
  Label2 = NamedLabel(QStringLiteral("Duration"), GroupBox1, "Label2");
  EditDuration = Named(new SecondsSpinEdit(GroupBox1), "EditDuration");
  Label3 = NamedLabel(QStringLiteral("seconds"), GroupBox1, "Label3");
  Label4 = NamedLabel(QStringLiteral("Effects"), GroupBox1, "Label4");
  Effect = Named(new QComboBox(GroupBox1), "Effect");
  // Up to 20 effects show in the open list before it scrolls.
  Effect->setMaxVisibleItems(20);
  // Every effect's name shows whole, the longest too: the page grows to it.
  Effect->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  auto* transitions = new QGridLayout(GroupBox1);
  transitions->addWidget(CheckTrans, 0, 0, 1, 3);
  transitions->addWidget(Label2, 1, 0);
  transitions->addWidget(EditDuration, 1, 1);
  transitions->addWidget(Label3, 1, 2);
  transitions->addWidget(Label4, 2, 0);
  transitions->addWidget(Effect, 2, 1, 1, 2);
  // The room the effect box takes goes beside the duration, not into it.
  transitions->setColumnStretch(2, 1);

  Preview1 = Named(new QGroupBox(previewText_, page), "Preview1");
  // Without a makePreview hook a plain PreviewImageView is made; preview_ keeps the surface, and
  // its widget is what sits in the group box.
  preview_ = hooks_.makePreview ? hooks_.makePreview(Preview1) : new PreviewImageView(Preview1);
  ImageView1 = Named(preview_->Widget(), "ImageView1");
  // The preview keeps exactly 240 by 180 pixels, a 4:3 area that the layout can neither stretch
  // nor shrink.
  ImageView1->setFixedSize(240, 180);
  auto* previewLayout = new QVBoxLayout(Preview1);
  previewLayout->addWidget(ImageView1);

  auto* delay = new QHBoxLayout;
  delay->addWidget(Edit1);
  delay->addWidget(Label1);
  delay->addStretch(1);
  auto* grid = new QHBoxLayout;
  grid->addWidget(RadioImagerPerSlide, 1);
  // The Settings button lines up with the bottom of the radio group beside it, while the group
  // takes any extra width.
  grid->addWidget(MultipleSettings, 0, Qt::AlignBottom);
  auto* left = new QVBoxLayout;
  left->addWidget(Sequence);
  left->addWidget(Repeat);
  left->addWidget(GroupChange);
  left->addLayout(delay);
  left->addLayout(grid);
  left->addStretch(1);
  auto* right = new QVBoxLayout;
  right->addWidget(GroupBox1);
  right->addWidget(Preview1);
  right->addStretch(1);
  auto* columns = new QHBoxLayout(page);
  columns->addLayout(left);
  columns->addLayout(right);
}

void TFormOptions::BuildAppearancePage() {
  QWidget* page = TabAppear;
  GroupBox2 = Named(new QGroupBox(QStringLiteral("Scaling Options"), page), "GroupBox2");
  Reduce = Named(new QCheckBox(QStringLiteral("Reduce large images to fit"), GroupBox2), "Reduce");
  Enlarge = Named(new QCheckBox(QStringLiteral("Enlarge small images to fit"), GroupBox2), "Enlarge");
  Label5 = NamedLabel(QStringLiteral("ZoomFilter"), GroupBox2, "Label5");
  ZoomFilterBox = Named(new QComboBox(GroupBox2), "ZoomFilterBox");
  ZoomFilterBox->addItems(
      {QStringLiteral("None"), QStringLiteral("Best Speed"), QStringLiteral("Best Quality")});
  // Indexes 0 to 2 follow the order None, Best Speed, Best Quality; Best Quality is selected until
  // the settings are loaded.
  ZoomFilterBox->setCurrentIndex(2);
  auto* scaling = new QGridLayout(GroupBox2);
  scaling->addWidget(Reduce, 0, 0, 1, 2);
  scaling->addWidget(Enlarge, 1, 0, 1, 2);
  scaling->addWidget(Label5, 2, 0);
  scaling->addWidget(ZoomFilterBox, 2, 1);

  GroupBox3 = Named(new QGroupBox(QStringLiteral("Sounds"), page), "GroupBox3");
  SoundEnable = Named(new QCheckBox(QStringLiteral("Enable"), GroupBox3), "SoundEnable");
  ButtonSound = Named(new QPushButton(QStringLiteral("Sound Playback ..."), GroupBox3), "ButtonSound");
  auto* sounds = new QVBoxLayout(GroupBox3);
  sounds->addWidget(SoundEnable);
  sounds->addWidget(ButtonSound);

  // The two radio buttons share their parent, so they exclude each other.
  GroupBox4 = Named(new QGroupBox(QStringLiteral("Background"), page), "GroupBox4");
  RadioButtonColor =
      Named(new QRadioButton(QStringLiteral("Background Color:"), GroupBox4), "RadioButtonColor");
  RadioButtonImage =
      Named(new QRadioButton(QStringLiteral("Background Image:"), GroupBox4), "RadioButtonImage");
  // The image choice is checked at first, so one of the two background buttons is always checked.
  RadioButtonImage->setChecked(true);
  PanelColor = Named(new ColorPanel(GroupBox4), "PanelColor");
  ButtonColor = Named(new QPushButton(QStringLiteral("Color ..."), GroupBox4), "ButtonColor");
  PanelColor2 = Named(new ColorPanel(GroupBox4), "PanelColor2");
  ButtonColor2 = Named(new QPushButton(QStringLiteral("Color ..."), GroupBox4), "ButtonColor2");
  FilenameEdit1 = Named(new FilenameEdit(GroupBox4), "FilenameEdit1");
  // "None" is only the text shown before a file name is loaded.
  FilenameEdit1->SetFileName(QStringLiteral("None"));
  FilenameEdit1->setMinimumWidth(260);
  RadioGroupMode = Named(new TRadioGroup(QStringLiteral("Mode"), GroupBox4), "RadioGroupMode");
  // Three columns put the three modes side by side on one row.
  RadioGroupMode->SetColumns(3);
  RadioGroupMode->SetItems({QStringLiteral("Tiled"), QStringLiteral("Stretched"), QStringLiteral("Normal")});
  auto* background = new QGridLayout(GroupBox4);
  background->addWidget(RadioButtonColor, 0, 0);
  background->addWidget(PanelColor, 0, 1);
  background->addWidget(ButtonColor, 0, 2);
  // The second swatch has no radio button of its own; it sits under the first one, in the columns
  // of the colour controls.
  background->addWidget(PanelColor2, 1, 1);
  background->addWidget(ButtonColor2, 1, 2);
  background->addWidget(RadioButtonImage, 2, 0);
  background->addWidget(FilenameEdit1, 2, 1, 1, 2);
  background->addWidget(RadioGroupMode, 3, 0, 1, 3);

  // A link label, whose click runs Label6Click.
  Label6 = Named(new platform::LinkLabel(QStringLiteral("Language"), page), "Label6");
  BoxLang = Named(new QComboBox(page), "BoxLang");
  CheckBoxPrompt = Named(new QCheckBox(QStringLiteral("Show the Status Bar"), page), "CheckBoxPrompt");
  CheckBoxOneCopy =
      Named(new QCheckBox(QStringLiteral("Allow only one instance of the program to run. "), page),
            "CheckBoxOneCopy");

  auto* language = new QHBoxLayout;
  language->addWidget(Label6);
  language->addWidget(BoxLang, 1);
  auto* left = new QVBoxLayout;
  left->addWidget(GroupBox2);
  left->addWidget(GroupBox3);
  left->addLayout(language);
  left->addStretch(1);
  auto* right = new QVBoxLayout;
  right->addWidget(GroupBox4);
  right->addWidget(CheckBoxPrompt);
  right->addWidget(CheckBoxOneCopy);
  right->addStretch(1);
  auto* columns = new QHBoxLayout(page);
  columns->addLayout(left);
  columns->addLayout(right);
}

void TFormOptions::BuildAppearance2Page() {
  QWidget* page = TabAppear2;
  Label7 = NamedLabel(QStringLiteral("Window State"), page, "Label7");
  ComboWindowState = Named(new QComboBox(page), "ComboWindowState");
  // Indexes 0 to 2 follow the order Normal, Minimized, Maximized.
  ComboWindowState->addItems(
      {QStringLiteral("Normal"), QStringLiteral("Minimized"), QStringLiteral("Maximized")});
  auto* row = new QHBoxLayout;
  row->addWidget(Label7);
  row->addWidget(ComboWindowState);
  row->addStretch(1);
  auto* layout = new QVBoxLayout(page);
  layout->addLayout(row);
  layout->addStretch(1);
}

void TFormOptions::BuildCaptionPage() {
  QWidget* page = TabCaption;
  CheckBoxCaptions = Named(new QCheckBox(QStringLiteral("Show the Caption bar"), page), "CheckBoxCaptions");
  CheckBoxCaptions->setChecked(true);
  Selection = Named(new TRadioGroup(QStringLiteral("Selection"), page), "Selection");
  // Indexes 0 to 3 follow the order shown: file name, description, global text, title property.
  Selection->SetItems({QStringLiteral("File name"), QStringLiteral("Description"), QStringLiteral("Global"),
                       QStringLiteral(" 'Title' file property (WindowsXP)")});
  Label8 = NamedLabel(QStringLiteral("Global"), page, "Label8");
  // The global text for the caption, beside its caption label.
  EditGlobal = Named(new QLineEdit(page), "EditGlobal");

  GroupBox5 = Named(new QGroupBox(QStringLiteral("Font"), page), "GroupBox5");
  Sample = Named(new QTextEdit(GroupBox5), "Sample");
  // Read-only, so the sample only displays the caption font and colour that SetSampleFont gives
  // it.
  Sample->setReadOnly(true);
  Sample->setPlainText(QStringLiteral("Sample"));
  Sample->setAlignment(Qt::AlignCenter);
  Sample->setFixedHeight(70);
  // The font name and size labels stay empty until a font is set.
  LabelFontName = Named(new QLabel(GroupBox5), "LabelFontName");
  LabelFontSize = Named(new QLabel(GroupBox5), "LabelFontSize");
  for (QLabel* label : {LabelFontName, LabelFontSize}) label->setTextFormat(Qt::PlainText);
  // Its click runs BitBtnFontClick, connected in the constructor.
  BitBtnFont = Named(new QPushButton(QStringLiteral("Font ..."), GroupBox5), "BitBtnFont");
  auto* font = new QGridLayout(GroupBox5);
  font->addWidget(Sample, 0, 0, 1, 3);
  font->addWidget(LabelFontName, 1, 0);
  font->addWidget(LabelFontSize, 1, 1);
  font->addWidget(BitBtnFont, 1, 2);

  auto* global = new QHBoxLayout;
  global->addWidget(Label8);
  global->addWidget(EditGlobal, 1);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(CheckBoxCaptions);
  layout->addWidget(Selection);
  layout->addLayout(global);
  layout->addWidget(GroupBox5);
  // The stretch takes the spare height, so the controls stay at the top of the page.
  layout->addStretch(1);
}

}  // namespace lumivane::dialogs
