// What the options dialog does: loading and storing the settings, the
// controls that act at once, and the transition preview.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <QUrl>
#include <algorithm>

#include "dialogs/form_util.h"
#include "dialogs/links.h"
#include "dialogs/multiple_images.h"
#include "dialogs/option_widgets.h"
#include "dialogs/options.h"
#include "dialogs/options_preview.h"
#include "dialogs/options_rules.h"
#include "dialogs/picture_filter.h"
#include "dialogs/radio_group.h"
#include "dialogs/seconds_spin_edit.h"
#include "platform/core/vcl_color.h"
#include "platform/core/vcl_timer.h"
#include "platform/widgets/shell_open.h"
#include "show/slide_rules.h"
#include "transitions/effect_catalogue.h"

namespace lumivane::dialogs {
namespace {

// A random preview effect is drawn from 0 to 248.
constexpr int kPreviewRandomEffects = 249;

// A radio button of a group that may have none checked: checking one
// unchecks its siblings, unchecking leaves them as they are.
void SetRadio(QRadioButton* button, bool checked) {
  if (checked || !button->isChecked()) {
    button->setChecked(checked);
    return;
  }
  button->setAutoExclusive(false);
  button->setChecked(false);
  button->setAutoExclusive(true);
}

show::FontStyles StylesOf(const QFont& f) {
  show::FontStyles s = 0;
  if (f.bold()) s |= show::kBold;
  if (f.italic()) s |= show::kItalic;
  if (f.underline()) s |= show::kUnderline;
  if (f.strikeOut()) s |= show::kStrikeOut;
  return s;
}

QFont CaptionFont(const show::Settings& s) {
  QFont f(s.CaptionFontName);
  // A size the store should never hold keeps the default.
  f.setPointSize(s.CaptionFontSize > 0 ? s.CaptionFontSize : show::Settings().CaptionFontSize);
  f.setBold(s.CaptionFontStyles & show::kBold);
  f.setItalic(s.CaptionFontStyles & show::kItalic);
  f.setUnderline(s.CaptionFontStyles & show::kUnderline);
  f.setStrikeOut(s.CaptionFontStyles & show::kStrikeOut);
  return f;
}

QStringList ItemsOf(const QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  return items;
}

}  // namespace

void TFormOptions::FormCreate() {
  if (Effect->count() == 0) Effect->addItems(transitions::EffectMenuItems());
  previewPicture_ = 1;
  FilenameEdit1->SetFilter(QString::fromLatin1(kPictureFilter));
}

void TFormOptions::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
  CenterOnScreen(this);
}

void TFormOptions::FormShow() {
  const show::Settings& s = settings_;
  SetRadio(Forward, s.Forward);
  SetRadio(Reverse, s.Revers);
  SetRadio(Random, s.Random);
  Repeat->setChecked(s.Repeat);
  // A number no item has shows "0 - RANDOM", which OK then stores.
  Effect->setCurrentIndex(EffectItemOf(ItemsOf(Effect), s.Effect));
  CheckTrans->setChecked(s.EnableTransition);
  previewEffect_ = s.Effect;
  GroupChange->SetItemIndex(s.Timed ? 1 : 0);
  RadioImagerPerSlide->SetItemIndex(s.ImagesPerSlide ? 1 : 0);
  Edit1->setSingleStep(0.1);
  Edit1->SetMilliseconds(s.ShowDelay);
  EditDuration->setSingleStep(0.1);
  EditDuration->SetMilliseconds(s.Duration);
  Effect->setEnabled(s.EnableTransition);
  Reduce->setChecked(s.Reduce);
  Enlarge->setChecked(s.Enlarge);
  SoundEnable->setChecked(s.SoundEnable);
  FilenameEdit1->SetFileName(s.BackgroundImageFile);
  PanelColor->SetColor(s.BackgroundColor);
  PanelColor2->SetColor(s.BackgroundColor2);
  RadioButtonColor->setChecked(!s.BackgroundImage);
  RadioButtonImage->setChecked(s.BackgroundImage);
  RadioGroupMode->SetItemIndex(s.BackgroundImageMode);
  BoxLang->setCurrentIndex(LanguageItem(ItemsOf(BoxLang), s.Language));
  CheckBoxPrompt->setChecked(s.ShowThePromptBar);
  CheckBoxOneCopy->setChecked(s.OneCopy);
  ZoomFilterBox->setCurrentIndex(ZoomFilterItem(s.ZoomFilter));
  ComboWindowState->setCurrentIndex(
      s.WindowState >= 0 && s.WindowState < ComboWindowState->count() ? s.WindowState : -1);
  Selection->SetItemIndex(s.CaptionSelection);
  EditGlobal->setText(s.GlobalCaption);
  // The box shows the stored setting, so that OK keeps the caption bar as it was.
  CheckBoxCaptions->setChecked(s.ShowCaption);
  LabelFontName->setText(s.CaptionFontName);
  LabelFontSize->setText(QString::number(s.CaptionFontSize));
  SetSampleFont(CaptionFont(s), s.CaptionColor);
  NextSlide();
}

void TFormOptions::BtnOkClick() {
  show::Settings& s = settings_;
  s.Repeat = Repeat->isChecked();
  s.Forward = Forward->isChecked();
  s.Revers = Reverse->isChecked();
  s.Random = Random->isChecked();
  s.Effect = EffectNumberOfItem(Effect->currentText());
  s.ImagesPerSlide = RadioImagerPerSlide->ItemIndex() != 0;
  s.Timed = GroupChange->ItemIndex() != 0;
  s.ShowDelay = Edit1->Milliseconds();
  const int duration = EditDuration->Milliseconds();
  s.Duration = duration == 0 ? 1 : duration;
  s.EnableTransition = CheckTrans->isChecked();
  s.Reduce = Reduce->isChecked();
  s.Enlarge = Enlarge->isChecked();

  s.BackgroundColor = PanelColor->Color();
  s.BackgroundColor2 = PanelColor2->Color();
  if (hooks_.setViewColors) hooks_.setViewColors(s.BackgroundColor, s.BackgroundColor2);
  // Before any list with slides is open, the view shows its background alone.
  const bool slidesOpened = hooks_.slidesOpened && hooks_.slidesOpened();
  if (!slidesOpened && hooks_.clearView) hooks_.clearView();

  s.SoundEnable = SoundEnable->isChecked();
  if (!s.SoundEnable && hooks_.musicPlaying && hooks_.musicPlaying() && hooks_.closeMusic)
    hooks_.closeMusic();
  s.BackgroundImage = RadioButtonImage->isChecked();
  // A list with nothing chosen keeps its setting.
  if (RadioGroupMode->ItemIndex() >= 0) s.BackgroundImageMode = RadioGroupMode->ItemIndex();
  s.BackgroundImageFile = FilenameEdit1->FileName();
  if (BoxLang->currentIndex() >= 0) s.Language = BoxLang->currentText();
  s.ShowThePromptBar = CheckBoxPrompt->isChecked();
  s.OneCopy = CheckBoxOneCopy->isChecked();
  s.ZoomFilter = ZoomFilterOfItem(ZoomFilterBox->currentIndex());
  if (ComboWindowState->currentIndex() >= 0) s.WindowState = ComboWindowState->currentIndex();
  s.ShowCaption = CheckBoxCaptions->isChecked();
  if (Selection->ItemIndex() >= 0) s.CaptionSelection = Selection->ItemIndex();
  s.GlobalCaption = EditGlobal->text();

  const QFont font = Sample->font();
  s.CaptionFontName = font.family();
  // A font given in pixels has no point size; a huge one would push the
  // tool bar off the screen.
  if (font.pointSize() > 0) s.CaptionFontSize = std::min(font.pointSize(), show::kMaxCaptionFontSize);
  s.CaptionColor = SampleColor();
  s.CaptionFontStyles = StylesOf(font);
  s.CaptionFontStyle = show::StyleToText(s.CaptionFontStyles);
  if (hooks_.applyCaptionFont) hooks_.applyCaptionFont();
  accept();
}

void TFormOptions::done(int result) {
  // The preview ends with the dialog.
  Timer1->SetEnabled(false);
  if (preview_->TransitionRunning()) preview_->AbortTransition();
  QDialog::done(result);
}

void TFormOptions::BtnHelpClick() {
  // The help file opens at its start: desktop viewers take no topic.
  platform::ShellOpen(QUrl::fromLocalFile(HelpFilePath()));
}

void TFormOptions::ButtonColorClick() { PickBackgroundColor(PanelColor); }

void TFormOptions::ButtonColor2Click() { PickBackgroundColor(PanelColor2); }

void TFormOptions::PickBackgroundColor(ColorPanel* swatch) {
  const std::optional<int> color = ChooseColor(this, swatch->Color());
  if (!color) return;
  swatch->SetColor(*color);
  RadioButtonColor->setChecked(true);
}

void TFormOptions::ButtonSoundClick() {
  if (hooks_.showMusicWindow) hooks_.showMusicWindow();
  if (hooks_.musicTracks && !hooks_.musicTracks().isEmpty()) {
    settings_.SoundEnable = true;
    SoundEnable->setChecked(true);
  }
}

void TFormOptions::BitBtnFontClick() {
  FontColorDialog dialog(this);
  dialog.SetCurrentFont(Sample->font());
  dialog.SetColor(SampleColor());
  if (dialog.exec() != QDialog::Accepted) return;
  const QFont font = dialog.CurrentFont();
  LabelFontName->setText(font.family());
  LabelFontSize->setText(QString::number(font.pointSize()));
  SetSampleFont(font, dialog.Color());
}

void TFormOptions::SoundEnableClick() {
  settings_.SoundEnable = SoundEnable->isChecked();
  // The play list starts again from its first file.
  state_.MusicTrackIndex = -1;
}

void TFormOptions::FilenameEdit1ButtonClick() { settings_.BackgroundImage = true; }

void TFormOptions::FilenameEdit1Change() {
  settings_.BackgroundImageFile = FilenameEdit1->FileName();
  RadioButtonImage->setChecked(true);
}

void TFormOptions::CheckTransClick() {
  settings_.EnableTransition = CheckTrans->isChecked();
  Effect->setEnabled(settings_.EnableTransition);
}

void TFormOptions::Label6Click() { platform::ShellOpen(QUrl(LanguagePageLink(state_.VersionText))); }

void TFormOptions::MultipleSettingsClick() {
  // Translated with the Language setting as it was before this dialog.
  TFormMultipleImages dialog(this, settings_);
  if (hooks_.translateForm) hooks_.translateForm(&dialog);
  dialog.exec();
}

int TFormOptions::SampleColor() const {
  return platform::FromQColor(Sample->palette().color(QPalette::Text));
}

void TFormOptions::SetSampleFont(const QFont& font, int color) {
  Sample->setFont(font);
  QPalette p = Sample->palette();
  p.setColor(QPalette::Text, platform::ToQColor(color));
  Sample->setPalette(p);
}

void TFormOptions::EffectChange() {
  previewEffect_ = EffectNumberOfItem(Effect->currentText());
  NextSlide();
}

void TFormOptions::Timer1Timer() {
  Timer1->SetInterval(Edit1->Milliseconds());
  NextSlide();
}

void TFormOptions::NextSlide() {
  // The chosen effect as it is; "0 - RANDOM" draws one from the player's
  // source, 0 included (the picture then changes at once).
  previewEffect_ = 0;
  if (settings_.EnableTransition) {
    const int chosen = EffectNumberOfItem(Effect->currentText());
    previewEffect_ = chosen != 0 ? chosen : random_.Next() % kPreviewRandomEffects;
  }

  preview_->PrepareTransition();
  const int next = previewPicture_ == 1 ? 2 : 1;
  preview_->LoadPicture(PreviewPhoto(next));
  previewPicture_ = next;

  Preview1->setTitle(settings_.EnableTransition ? previewText_ + QString::number(previewEffect_)
                                                : previewOffText_);
  preview_->RunTransition(previewEffect_, show::TransitionDuration(EditDuration->Milliseconds()));
}

}  // namespace lumivane::dialogs
