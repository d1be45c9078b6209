// The options dialog: what it shows of the settings, what OK stores and
// applies, what some controls store at once, its colour, font and file
// choosers, the windows it opens, and its translation.
#include "dialogs/options.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QUrl>

#include "dialogs/links.h"
#include "dialogs/modal_helper.h"
#include "dialogs/multiple_images.h"
#include "dialogs/option_widgets.h"
#include "dialogs/options_fixture.h"
#include "dialogs/picture_filter.h"
#include "dialogs/radio_group.h"
#include "dialogs/seconds_spin_edit.h"
#include "lang/lang_changer.h"
#include "lang/property_layer.h"
#include "platform/core/vcl_color.h"
#include "platform/core/vcl_timer.h"
#include "platform/widgets/link_label.h"
#include "platform/widgets/shell_open.h"
#include "support/temp_env.h"
#include "transitions/effect_catalogue.h"

namespace lumivane::dialogs {
namespace {

using test::Changes;
using test::FakePreview;

using ::lumivane::test::WhenModalIs;

// Holds the settings, run state and scripted random source a dialog edits, plus a program folder
// with three language files.
class Options : public ::testing::Test {
 protected:
  // An English locale makes the seconds boxes show a point decimal, such as "0.5", which the
  // expected texts below rely on.
  void SetUp() override { QLocale::setDefault(QLocale(QLocale::English)); }
  void TearDown() override { QLocale::setDefault(QLocale::system()); }

  // A dialog on the fixture's settings with a fake preview; shown or not,
  // its controls are loaded.
  std::unique_ptr<TFormOptions> Make(OptionsHooks hooks = {}) {
    // makePreview is replaced even in hooks passed in by a test, so no real preview view is ever
    // built.
    hooks.makePreview = [](QWidget* parent) { return new FakePreview(parent); };
    auto d = std::make_unique<TFormOptions>(nullptr, settings_, state_, random_, std::move(hooks));
    // The timer is switched off so the preview never steps on its own while a test drives the
    // dialog.
    d->Timer1->SetEnabled(false);
    return d;
  }

  // Declared first, so the language files exist and the program folder is set before any dialog
  // reads them, and it is destroyed last.
  test::ProgramFolderWithLanguages program_;
  show::Settings settings_;
  show::RunState state_;
  test::ScriptedRandom random_;
};

// Each row resets the record, changes one value and checks the controls that show it, including
// controls that must keep their defaults.
TEST_F(Options, ShowsEverySetting) {
  using S = show::Settings;
  using D = TFormOptions;
  // name labels a failing row; set changes the fresh record; shows checks the loaded dialog.
  const struct {
    const char* name;
    std::function<void(S&)> set;
    std::function<bool(D&)> shows;
  } cases[] = {
      {"Revers", [](S& s) { s.Forward = false, s.Revers = true; },
       [](D& d) { return !d.Forward->isChecked() && d.Reverse->isChecked() && !d.Random->isChecked(); }},
      {"Random", [](S& s) { s.Forward = false, s.Random = true; },
       [](D& d) { return !d.Forward->isChecked() && !d.Reverse->isChecked() && d.Random->isChecked(); }},
      {"no sequence", [](S& s) { s.Forward = false; },
       [](D& d) { return !d.Forward->isChecked() && !d.Reverse->isChecked() && !d.Random->isChecked(); }},
      {"Repeat", [](S& s) { s.Repeat = false; }, [](D& d) { return !d.Repeat->isChecked(); }},
      {"Effect 17", [](S& s) { s.Effect = 17; }, [](D& d) { return d.Effect->currentIndex() == 17; }},
      {"Effect 300", [](S& s) { s.Effect = 300; }, [](D& d) { return d.Effect->currentIndex() == 0; }},
      {"Enable Transition", [](S& s) { s.EnableTransition = false; },
       [](D& d) { return !d.CheckTrans->isChecked() && !d.Effect->isEnabled(); }},
      {"Timed", [](S& s) { s.Timed = true; }, [](D& d) { return d.GroupChange->ItemIndex() == 1; }},
      {"ShowDelay", [](S& s) { s.ShowDelay = 500; }, [](D& d) { return d.Edit1->text() == "0.5"; }},
      {"Duration", [](S& s) { s.Duration = 2500; }, [](D& d) { return d.EditDuration->text() == "2.5"; }},
      {"ImagesPerSlide", [](S& s) { s.ImagesPerSlide = true; },
       [](D& d) { return d.RadioImagerPerSlide->ItemIndex() == 1; }},
      {"Reduce", [](S& s) { s.Reduce = false; }, [](D& d) { return !d.Reduce->isChecked(); }},
      {"Enlarge", [](S& s) { s.Enlarge = true; }, [](D& d) { return d.Enlarge->isChecked(); }},
      {"Sound Enable", [](S& s) { s.SoundEnable = true; }, [](D& d) { return d.SoundEnable->isChecked(); }},
      {"Background Image File", [](S& s) { s.BackgroundImageFile = "/p/b.jpg"; },
       [](D& d) { return d.FilenameEdit1->FileName() == "/p/b.jpg"; }},
      {"BackgroundColor", [](S& s) { s.BackgroundColor = 255; },
       [](D& d) { return d.PanelColor->Color() == 255 && d.PanelColor2->Color() == 16744448; }},
      {"BackgroundColor2", [](S& s) { s.BackgroundColor2 = 65280; },
       [](D& d) { return d.PanelColor2->Color() == 65280 && d.PanelColor->Color() == 16768959; }},
      {"Background Image", [](S& s) { s.BackgroundImage = true; },
       [](D& d) { return d.RadioButtonImage->isChecked() && !d.RadioButtonColor->isChecked(); }},
      {"no Background Image", [](S& s) { s.BackgroundImage = false; },
       [](D& d) { return !d.RadioButtonImage->isChecked() && d.RadioButtonColor->isChecked(); }},
      {"Background Image Mode", [](S& s) { s.BackgroundImageMode = 1; },
       [](D& d) { return d.RadioGroupMode->ItemIndex() == 1; }},
      {"Language", [](S& s) { s.Language = "German.lng"; },
       [](D& d) { return d.BoxLang->currentText() == "German.lng"; }},
      {"Language in small letters", [](S& s) { s.Language = "english.lng"; },
       [](D& d) { return d.BoxLang->currentIndex() > 0 && d.BoxLang->currentText() == "english.lng"; }},
      {"unknown Language", [](S& s) { s.Language = "Klingon.lng"; },
       [](D& d) { return d.BoxLang->currentIndex() == -1; }},
      {"Show the Prompt Bar", [](S& s) { s.ShowThePromptBar = false; },
       [](D& d) { return !d.CheckBoxPrompt->isChecked(); }},
      {"OneCopy", [](S& s) { s.OneCopy = true; }, [](D& d) { return d.CheckBoxOneCopy->isChecked(); }},
      {"ZoomFilter 9", [](S& s) { s.ZoomFilter = 9; },
       [](D& d) { return d.ZoomFilterBox->currentIndex() == 1; }},
      {"ZoomFilter 0", [](S& s) { s.ZoomFilter = 0; },
       [](D& d) { return d.ZoomFilterBox->currentIndex() == 0; }},
      {"ZoomFilter 4", [](S& s) { s.ZoomFilter = 4; },
       [](D& d) { return d.ZoomFilterBox->currentIndex() == 2; }},
      {"WindowState", [](S& s) { s.WindowState = 2; },
       [](D& d) { return d.ComboWindowState->currentIndex() == 2; }},
      {"Show Caption", [](S& s) { s.ShowCaption = true; },
       [](D& d) { return d.CheckBoxCaptions->isChecked(); }},
      {"no Show Caption", [](S& s) { s.ShowCaption = false; },
       [](D& d) { return !d.CheckBoxCaptions->isChecked(); }},
      {"Caption Selection", [](S& s) { s.CaptionSelection = 3; },
       [](D& d) { return d.Selection->ItemIndex() == 3; }},
      {"GlobalCaption", [](S& s) { s.GlobalCaption = "Hi"; },
       [](D& d) { return d.EditGlobal->text() == "Hi"; }},
      {"caption font",
       [](S& s) {
         // Font name, size, a style bit set and a colour are set together, because the sample's
         // font is built from all four.
         s.CaptionFontName = "Liberation Serif";
         s.CaptionFontSize = 14;
         s.CaptionFontStyles = show::kBold | show::kUnderline;
         s.CaptionColor = 0x0000FF;
       },
       [](D& d) {
         // The sample label's own font must carry every style bit: bold and underline on, italic
         // and strike-out off.
         const QFont f = d.Sample->font();
         return d.LabelFontName->text() == "Liberation Serif" && d.LabelFontSize->text() == "14" &&
                f.family() == "Liberation Serif" && f.pointSize() == 14 && f.bold() && f.underline() &&
                !f.italic() && !f.strikeOut() && d.SampleColor() == 0x0000FF;
       }},
  };
  // A new dialog per row means no control keeps a value from the row before.
  for (const auto& c : cases) {
    settings_ = show::Settings();
    c.set(settings_);
    auto d = Make();
    // FormShow loads the settings into the controls; shows is checked only after that.
    d->FormShow();
    EXPECT_TRUE(c.shows(*d)) << c.name;
  }
}

// Each row changes one control on a default record and expects OK to write only the listed keys.
// Changes compares written store files, so the keys are the store's names, such as "Revers" and
// "Enable Transition".
TEST_F(Options, OkStoresEachControlIntoItsOwnSetting) {
  using D = TFormOptions;
  using M = QMap<QString, QString>;
  // stored lists each key OK writes differently, with its new text; an empty map means nothing
  // changes.
  const struct {
    const char* name;
    std::function<void(D&)> change;
    M stored;
  } cases[] = {
      {"nothing", [](D&) {}, {}},
      {"Repeat", [](D& d) { d.Repeat->setChecked(false); }, {{"Repeat", "0"}}},
      {"Reverse", [](D& d) { d.Reverse->setChecked(true); }, {{"Forward", "0"}, {"Revers", "1"}}},
      {"Random", [](D& d) { d.Random->setChecked(true); }, {{"Forward", "0"}, {"Random", "1"}}},
      {"GroupChange", [](D& d) { d.GroupChange->SetItemIndex(1); }, {{"Timed", "1"}}},
      {"Edit1 typed", [](D& d) { d.Edit1->lineEdit()->setText("32.3"); }, {{"ShowDelay", "32300"}}},
      {"Edit1 zero", [](D& d) { d.Edit1->setValue(0); }, {{"ShowDelay", "0"}}},
      {"RadioImagerPerSlide",
       [](D& d) { d.RadioImagerPerSlide->SetItemIndex(1); },
       {{"ImagesPerSlide", "1"}}},
      {"EditDuration", [](D& d) { d.EditDuration->setValue(2.5); }, {{"Duration", "2500"}}},
      {"EditDuration zero", [](D& d) { d.EditDuration->setValue(0); }, {{"Duration", "1"}}},
      {"Effect", [](D& d) { d.Effect->setCurrentIndex(17); }, {{"Effect", "17"}}},
      {"CheckTrans", [](D& d) { d.CheckTrans->click(); }, {{"Enable Transition", "0"}}},
      {"Reduce", [](D& d) { d.Reduce->setChecked(false); }, {{"Reduce", "0"}}},
      {"Enlarge", [](D& d) { d.Enlarge->setChecked(true); }, {{"Enlarge", "1"}}},
      {"ZoomFilterBox none", [](D& d) { d.ZoomFilterBox->setCurrentIndex(0); }, {{"ZoomFilter", "0"}}},
      {"ZoomFilterBox speed", [](D& d) { d.ZoomFilterBox->setCurrentIndex(1); }, {{"ZoomFilter", "9"}}},
      {"SoundEnable", [](D& d) { d.SoundEnable->setChecked(true); }, {{"Sound Enable", "1"}}},
      {"PanelColor", [](D& d) { d.PanelColor->SetColor(255); }, {{"BackgroundColor", "255"}}},
      {"PanelColor2", [](D& d) { d.PanelColor2->SetColor(65280); }, {{"BackgroundColor2", "65280"}}},
      {"RadioButtonImage", [](D& d) { d.RadioButtonImage->setChecked(true); }, {{"Background Image", "1"}}},
      {"FilenameEdit1",
       [](D& d) { d.FilenameEdit1->SetFileName("/p/b.jpg"); },
       {{"Background Image File", "/p/b.jpg"}}},
      {"RadioGroupMode", [](D& d) { d.RadioGroupMode->SetItemIndex(2); }, {{"Background Image Mode", "2"}}},
      {"BoxLang",
       [](D& d) { d.BoxLang->setCurrentIndex(d.BoxLang->findText("German.lng")); },
       {{"Language", "German.lng"}}},
      {"BoxLang none", [](D& d) { d.BoxLang->setCurrentIndex(-1); }, {}},
      {"CheckBoxPrompt", [](D& d) { d.CheckBoxPrompt->setChecked(false); }, {{"Show the Prompt Bar", "0"}}},
      {"CheckBoxOneCopy", [](D& d) { d.CheckBoxOneCopy->setChecked(true); }, {{"OneCopy", "1"}}},
      {"ComboWindowState", [](D& d) { d.ComboWindowState->setCurrentIndex(2); }, {{"WindowState", "2"}}},
      {"CheckBoxCaptions", [](D& d) { d.CheckBoxCaptions->setChecked(true); }, {{"Show Caption", "1"}}},
      {"Selection", [](D& d) { d.Selection->SetItemIndex(2); }, {{"Caption Selection", "2"}}},
      {"EditGlobal", [](D& d) { d.EditGlobal->setText("Hello"); }, {{"GlobalCaption", "Hello"}}},
  };
  for (const auto& c : cases) {
    settings_ = show::Settings();
    // The snapshot is taken before the dialog exists, so anything written while loading also
    // counts as a change.
    const show::Settings before = settings_;
    auto d = Make();
    d->FormShow();
    c.change(*d);
    // BtnOkClick is called without exec(), yet result() is then Accepted.
    d->BtnOkClick();
    EXPECT_EQ(d->result(), QDialog::Accepted) << c.name;
    // The row name identifies a mismatch, for example Reverse, which must write both Forward 0 and
    // Revers 1.
    EXPECT_EQ(Changes(before, settings_), c.stored) << c.name;
  }
}

// Non-default values in every field must come back unchanged from an OK with no edits.
TEST_F(Options, OkWithoutChangesKeepsEveryStoredValue) {
  settings_.Repeat = false;
  settings_.Forward = false;
  settings_.Random = true;
  settings_.Effect = 123;
  settings_.Duration = 1234;
  settings_.Timed = true;
  settings_.ShowDelay = 4321;
  settings_.Reduce = false;
  settings_.Enlarge = true;
  settings_.BackgroundColor = 0x123456;
  settings_.BackgroundColor2 = 0x654321;
  settings_.ImagesPerSlide = true;
  settings_.ShowCaption = true;
  settings_.CaptionSelection = 2;
  settings_.GlobalCaption = "Our holiday";
  settings_.CaptionColor = 0x00FF00;
  settings_.CaptionFontName = "Liberation Sans";
  settings_.CaptionFontSize = 18;
  settings_.CaptionFontStyles = show::kItalic | show::kStrikeOut;
  settings_.SoundEnable = true;
  settings_.BackgroundImage = true;
  settings_.BackgroundImageMode = 2;
  settings_.BackgroundImageFile = "/p/wall.png";
  settings_.Language = "Klingon.lng";  // no such file: nothing is chosen, and the setting stays
  settings_.EnableTransition = false;
  settings_.ShowThePromptBar = false;
  settings_.OneCopy = true;
  settings_.WindowState = 1;
  // A stored 9 is shown as list item 1, which OK maps back to 9.
  settings_.ZoomFilter = 9;
  const show::Settings before = settings_;
  auto d = Make();
  d->FormShow();
  d->BtnOkClick();
  // An empty map means the written store is identical field for field.
  EXPECT_EQ(Changes(before, settings_), (QMap<QString, QString>{}));
}

// The effect list and the seconds boxes show what they can hold of a stored
// value, and OK stores what they show: an effect no item has shows
// "0 - RANDOM" and stores 0; seconds are truncated to whole milliseconds, a
// delay below the range shows 0.0 and stores 0, a duration of 0 stores 1.
TEST_F(Options, EffectAndSecondsShowWhatTheyHoldAndOkStoresWhatTheyShow) {
  // The enum indexes names, so one row type covers three different settings.
  enum Setting { Effect, ShowDelay, Duration };
  const char* const names[] = {"Effect", "ShowDelay", "Duration"};
  const QStringList items = transitions::EffectMenuItems();
  const struct {
    Setting setting;
    int stored;
    QString shows;
    // Duration rows show the 1-millisecond floor: 0 and -500 both give 1.
    int ok;  // stored by OK
  } cases[] = {
      {Effect, 17, items.at(17), 17},
      {Effect, 0, "0 - RANDOM", 0},
      {Effect, 273, "0 - RANDOM", 0},
      {Effect, -1, "0 - RANDOM", 0},
      {Effect, 249, items.at(249), 249},
      {Effect, 250, "0 - RANDOM", 0},
      {ShowDelay, 500, "0.5", 500},
      {ShowDelay, 1999, "1.999", 1999},
      {ShowDelay, -500, "0.0", 0},
      {ShowDelay, 0, "0.0", 0},
      {ShowDelay, INT32_MIN, "0.0", 0},
      {ShowDelay, 5000000, "1000.0", 1000000},
      {Duration, 0, "0.0", 1},
      {Duration, 1500, "1.5", 1500},
      {Duration, 1, "0.001", 1},
      {Duration, -500, "0.0", 1},
      {Duration, 5000000, "1000.0", 1000000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << names[c.setting] << " " << c.stored);
    settings_ = show::Settings();
    // value aliases the chosen field of the fresh record, so the same variable sets it before the
    // dialog and reads it after OK.
    int& value = c.setting == Effect      ? settings_.Effect
                 : c.setting == ShowDelay ? settings_.ShowDelay
                                          : settings_.Duration;
    value = c.stored;
    const show::Settings before = settings_;
    auto d = Make();
    d->FormShow();
    // The text a control shows is what OK turns back into a number; for example, 1999 shows
    // "1.999" and stores 1999.
    const QString shown = c.setting == Effect      ? d->Effect->currentText()
                          : c.setting == ShowDelay ? d->Edit1->text()
                                                   : d->EditDuration->text();
    EXPECT_EQ(shown, c.shows);
    d->BtnOkClick();
    // Delay 5000000 shows "1000.0" and stores 1000000, the most the box holds.
    EXPECT_EQ(value, c.ok);
    // Nothing else changes.
    QMap<QString, QString> changed;
    // Only the tested field may change, and only when OK stores a value that differs from the
    // stored one, as Duration 0 becoming 1 does.
    if (c.ok != c.stored) changed[names[c.setting]] = QString::number(c.ok);
    EXPECT_EQ(Changes(before, settings_), changed);
  }
}

// Stored values the controls cannot show, and what a change by the user
// stores: a choice no radio button stands for checks none and stays until
// one is chosen.
TEST_F(Options, ValuesBeyondTheControlsAndWhatAChangeStores) {
  using S = show::Settings;
  using D = TFormOptions;
  // change is empty for rows that only press OK; stored checks the record afterwards.
  const struct {
    const char* name;
    std::function<void(S&)> set;
    std::function<bool(D&)> shows;
    std::function<void(D&)> change;  // empty: OK alone
    std::function<bool(const S&)> stored;
  } cases[] = {
      {"ShowDelay below 0, typed", [](S& s) { s.ShowDelay = -1500; }, [](D&) { return true; },
       [](D& d) { d.Edit1->lineEdit()->setText("2"); }, [](const S& s) { return s.ShowDelay == 2000; }},
      {"ShowDelay below 0, stepped", [](S& s) { s.ShowDelay = -1500; }, [](D&) { return true; },
       [](D& d) { d.Edit1->stepUp(); }, [](const S& s) { return s.ShowDelay == 100; }},
      {"Effect 273, another chosen", [](S& s) { s.Effect = 273; }, [](D&) { return true; },
       [](D& d) { d.Effect->setCurrentIndex(5); }, [](const S& s) { return s.Effect == 5; }},
      {"Caption Selection 9",
       [](S& s) { s.CaptionSelection = 9; },
       [](D& d) { return d.Selection->ItemIndex() == -1; },
       {},
       [](const S& s) { return s.CaptionSelection == 9; }},
      {"Background Image Mode 3",
       [](S& s) { s.BackgroundImageMode = 3; },
       [](D& d) { return d.RadioGroupMode->ItemIndex() == -1; },
       {},
       [](const S& s) { return s.BackgroundImageMode == 3; }},
  };
  // From -1500 the delay box shows 0.0, so one step up gives 100 and typing "2" gives 2000.
  for (const auto& c : cases) {
    settings_ = show::Settings();
    c.set(settings_);
    const show::Settings before = settings_;
    auto d = Make();
    d->FormShow();
    EXPECT_TRUE(c.shows(*d)) << c.name;
    // An empty std::function converts to false, so OK-only rows skip this.
    if (c.change) c.change(*d);
    d->BtnOkClick();
    EXPECT_TRUE(c.stored(settings_)) << c.name;
    // With no radio button checked, OK leaves the setting as stored, for example CaptionSelection
    // 9, so nothing at all may change.
    if (!c.change) {
      EXPECT_EQ(Changes(before, settings_), (QMap<QString, QString>{})) << c.name;
    }
  }
}

// On OK the dialog pushes both colours to the view first and applies the caption font last. It
// clears the view only when no slides are open, and closes music only when music plays with sound
// off.
TEST_F(Options, OkAppliesTheBackgroundAndTheCaptionFontToTheMainWindow) {
  const struct {
    bool slidesOpened, playing, soundOn;
    QStringList calls;
  } cases[] = {
      {false, false, false, {"colors 255 65280", "clear", "caption font 14"}},
      {true, false, false, {"colors 255 65280", "caption font 14"}},
      {true, true, false, {"colors 255 65280", "close music", "caption font 14"}},
      {true, true, true, {"colors 255 65280", "caption font 14"}},
  };
  for (const auto& c : cases) {
    settings_ = show::Settings();
    // Sound starts in the row's state and nothing in the dialog changes it, so only playing and
    // sound decide whether music is closed.
    settings_.SoundEnable = c.soundOn;
    QStringList calls;
    OptionsHooks hooks;
    // Each hook appends a line to calls, so the expected lists check both which steps run and
    // their order.
    hooks.setViewColors = [&](int a, int b) { calls << QStringLiteral("colors %1 %2").arg(a).arg(b); };
    hooks.slidesOpened = [&] { return c.slidesOpened; };
    hooks.clearView = [&] { calls << "clear"; };
    hooks.musicPlaying = [&] { return c.playing; };
    hooks.closeMusic = [&] { calls << "close music"; };
    // The caption bar reads the settings: they hold the new font by then.
    hooks.applyCaptionFont = [&] {
      calls << QStringLiteral("caption font %1").arg(settings_.CaptionFontSize);
    };
    auto d = Make(hooks);
    d->FormShow();
    d->PanelColor->SetColor(255);
    d->PanelColor2->SetColor(65280);
    // Setting the sample's font directly stands in for a font dialog choice; OK takes the size
    // from the sample.
    QFont f = d->Sample->font();
    f.setPointSize(14);
    d->Sample->setFont(f);
    d->BtnOkClick();
    // The three flags are streamed to tell the rows apart on failure.
    EXPECT_EQ(calls, c.calls) << c.slidesOpened << c.playing << c.soundOn;
  }
}

// These controls write the record at once, so Cancel afterwards keeps all four changes and the
// cleared track index.
TEST_F(Options, ControlsThatStoreAtOnceKeepTheirChangeAfterCancel) {
  settings_.BackgroundImageFile = "/pics/a.jpg";
  settings_.BackgroundImage = false;
  settings_.EnableTransition = true;
  settings_.SoundEnable = false;
  state_.MusicTrackIndex = 3;
  const show::Settings before = settings_;
  int musicShown = 0;
  OptionsHooks hooks;
  // showMusicWindow counts how often the music window opens; musicTracks gives a one-track play
  // list.
  hooks.showMusicWindow = [&] { ++musicShown; };
  hooks.musicTracks = [] { return QStringList{"/music/a.mp3"}; };
  auto d = Make(hooks);

  QStringList seen;
  ::lumivane::test::WhenModal([&](QWidget*) {
    d->CheckTrans->click();
    seen << (settings_.EnableTransition ? "transitions on" : "transitions off");
    EXPECT_FALSE(d->Effect->isEnabled());
    // Turning sound on writes it at once and sets the track index to -1, as the "sound 1, track
    // -1" entry records.
    d->SoundEnable->click();
    seen << QStringLiteral("sound %1, track %2").arg(settings_.SoundEnable).arg(state_.MusicTrackIndex);
    // The second click turns sound off again; the music window later turns it back on, so the
    // final store has Sound Enable 1.
    d->SoundEnable->click();
    d->FilenameEdit1->Edit()->selectAll();
    // Typing the name writes the file setting before OK and checks the image radio button.
    QTest::keyClicks(d->FilenameEdit1->Edit(), "/pics/b.jpg");
    seen << settings_.BackgroundImageFile;
    EXPECT_TRUE(d->RadioButtonImage->isChecked());
    // Browsing sets the background picture on before the file dialog shows,
    // and a cancelled file dialog keeps it on.
    WhenModalIs<QFileDialog>([&](QFileDialog* files) {
      seen << (settings_.BackgroundImage ? "image on" : "image off");
      files->reject();
    });
    // The nested WhenModalIs waits for the file dialog class only, so the still-open options
    // dialog is passed over.
    d->FilenameEdit1->BrowseButton()->click();
    // The music window leaves a play list: sound goes on at once.
    d->ButtonSound->click();
    EXPECT_TRUE(d->SoundEnable->isChecked());
    // Cancel ends exec() with Rejected, but everything written above stays in the record.
    d->BtnCancel->click();
  });
  // exec() starts the modal loop that runs the queued action, and returns once Cancel is clicked.
  EXPECT_EQ(d->exec(), QDialog::Rejected);
  EXPECT_EQ(seen, (QStringList{"transitions off", "sound 1, track -1", "/pics/b.jpg", "image on"}));
  EXPECT_EQ(musicShown, 1);
  EXPECT_EQ(Changes(before, settings_), (QMap<QString, QString>{{"Enable Transition", "0"},
                                                                {"Sound Enable", "1"},
                                                                {"Background Image", "1"},
                                                                {"Background Image File", "/pics/b.jpg"}}));
  // The -1 track index written when sound was switched on is kept after Cancel.
  EXPECT_EQ(state_.MusicTrackIndex, -1);
}

// With an empty play list from the music window, sound is neither stored nor checked.
TEST_F(Options, AnEmptyPlayListLeavesTheSoundAsItWas) {
  OptionsHooks hooks;
  hooks.musicTracks = [] { return QStringList(); };
  auto d = Make(hooks);
  d->FormShow();
  d->ButtonSoundClick();
  EXPECT_FALSE(settings_.SoundEnable);
  EXPECT_FALSE(d->SoundEnable->isChecked());
}

// A file picked by browsing is written, together with Background Image on, without pressing OK.
TEST_F(Options, APictureChosenByBrowsingIsStoredAtOnce) {
  const QString picture = program_.path() + "/wall.png";
  QImage(4, 4, QImage::Format_RGB32).save(picture);
  auto d = Make();
  d->FormShow();
  ASSERT_TRUE(d->RadioButtonColor->isChecked());
  WhenModalIs<QFileDialog>([&](QFileDialog* files) {
    // The file dialog's first name filter is All graphics, with its patterns separated by spaces.
    EXPECT_TRUE(files->nameFilters().first().startsWith("All graphics (*.tif *.tiff"));
    files->selectFile(picture);
    static_cast<QDialog*>(files)->accept();
  });
  d->FilenameEdit1->Browse();
  EXPECT_EQ(d->FilenameEdit1->FileName(), picture);
  EXPECT_EQ(settings_.BackgroundImageFile, picture);
  EXPECT_TRUE(settings_.BackgroundImage);
  EXPECT_TRUE(d->RadioButtonImage->isChecked());
}

// Each of the four ways to open the colour dialog is tried with both confirm and cancel.
TEST_F(Options, AColourChoiceSwitchesTheBackgroundToTheColour) {
  using D = TFormOptions;
  const struct {
    const char* name;
    std::function<void(D&)> open;
    std::function<ColorPanel*(D&)> swatch;
  } cases[] = {
      {"ButtonColor", [](D& d) { d.ButtonColor->click(); }, [](D& d) { return d.PanelColor; }},
      {"PanelColor", [](D& d) { QTest::mouseClick(d.PanelColor, Qt::LeftButton); },
       [](D& d) { return d.PanelColor; }},
      {"ButtonColor2", [](D& d) { d.ButtonColor2->click(); }, [](D& d) { return d.PanelColor2; }},
      {"PanelColor2", [](D& d) { QTest::mouseClick(d.PanelColor2, Qt::LeftButton); },
       [](D& d) { return d.PanelColor2; }},
  };
  for (const auto& c : cases) {
    for (const bool confirm : {false, true}) {
      settings_ = show::Settings();
      settings_.BackgroundImage = true;
      auto d = Make();
      d->FormShow();
      const int old = c.swatch(*d)->Color();
      WhenModalIs<QColorDialog>([&](QColorDialog* colors) {
        // The colour dialog opens on the swatch's current colour.
        EXPECT_EQ(colors->currentColor(), platform::ToQColor(old)) << c.name;
        colors->setCurrentColor(QColor(10, 20, 30));
        confirm ? colors->accept() : colors->reject();
      });
      c.open(*d);
      // The swatch keeps blue in the high byte and red in the low byte, so rgb(10, 20, 30) reads
      // 0x1E140A.
      EXPECT_EQ(c.swatch(*d)->Color(), confirm ? 0x1E140A : old) << c.name;
      // Only a confirmed colour switches the background radio buttons to the colour.
      EXPECT_EQ(d->RadioButtonColor->isChecked(), confirm) << c.name;
      EXPECT_EQ(d->RadioButtonImage->isChecked(), !confirm) << c.name;
      // Nothing is stored until OK.
      EXPECT_TRUE(settings_.BackgroundImage) << c.name;
    }
  }
}

// The font dialog's choice reaches only the sample and its labels; OK writes the name, size,
// colour and styles.
TEST_F(Options, TheFontDialogSetsTheSampleAndOkStoresIt) {
  settings_.CaptionFontName = "Liberation Sans";
  settings_.CaptionFontSize = 12;
  settings_.CaptionColor = 0x00FF00;
  auto d = Make();
  d->FormShow();
  QFont chosen;
  WhenModalIs<FontColorDialog>([&](FontColorDialog* fonts) {
    EXPECT_EQ(fonts->CurrentFont().pointSize(), 12);
    EXPECT_EQ(fonts->Color(), 0x00FF00);
    QFont f("Liberation Serif", 20);
    f.setBold(true);
    f.setItalic(true);
    fonts->SetCurrentFont(f);
    fonts->SetColor(0x0000FF);
    // The test keeps the font the dialog reports back, and the family expectations below use that
    // font.
    chosen = fonts->CurrentFont();
    fonts->accept();
  });
  d->BitBtnFontClick();
  EXPECT_EQ(d->LabelFontName->text(), chosen.family());
  EXPECT_EQ(d->LabelFontSize->text(), "20");
  EXPECT_EQ(d->Sample->font().pointSize(), 20);
  EXPECT_EQ(d->SampleColor(), 0x0000FF);
  EXPECT_EQ(settings_.CaptionFontSize, 12);  // not before OK

  d->BtnOkClick();
  EXPECT_EQ(settings_.CaptionFontName, chosen.family());
  EXPECT_EQ(settings_.CaptionFontSize, 20);
  EXPECT_EQ(settings_.CaptionColor, 0x0000FF);
  // Bold and italic chosen in the dialog become the matching style bits.
  EXPECT_EQ(settings_.CaptionFontStyles, show::kBold | show::kItalic);
  // The text form marks the two chosen styles with 1 and the other two with 0.
  EXPECT_EQ(settings_.CaptionFontStyle, "1100");
}

TEST_F(Options, TheGridSizeDialogOpensTranslatedOverTheOptions) {
  QStringList translated;
  OptionsHooks hooks;
  hooks.translateForm = [&](QWidget* form) { translated << form->objectName(); };
  auto d = Make(hooks);
  // ThumbWidth is set after Make but before the click, so the grid dialog reads it when it opens.
  settings_.ThumbWidth = 4;
  bool owned = false;
  WhenModalIs<TFormMultipleImages>([&](TFormMultipleImages* grid) {
    // The grid dialog is parented to the options dialog, so it stacks over it.
    owned = grid->parentWidget() == d.get();
    EXPECT_EQ(grid->EditThumbWidth->value(), 4);
    grid->EditThumbWidth->setValue(6);
    grid->BtnOk->click();
  });
  d->MultipleSettings->click();
  EXPECT_TRUE(owned);
  EXPECT_EQ(translated, QStringList{"FormMultipleImages"});
  EXPECT_EQ(settings_.ThumbWidth, 6);
  // Once closed, the grid dialog is deleted, so no child of its class is left.
  EXPECT_TRUE(d->findChildren<TFormMultipleImages*>().isEmpty());  // freed
}

TEST_F(Options, TheLanguageLinkAndHelpOpenTheirPages) {
  QList<QUrl> opened;
  // The handler collects the URLs instead of launching them.
  platform::SetShellOpenHandler([&](const QUrl& url) { opened << url; });
  state_.VersionText = "3.1.4";
  auto d = Make();
  QTest::mouseClick(d->Label6, Qt::LeftButton);
  d->BtnHelp->click();
  // Reset before the ASSERT below, so a failed ASSERT cannot leave the handler holding a reference
  // to opened after it goes out of scope.
  platform::SetShellOpenHandler(nullptr);
  ASSERT_EQ(opened.size(), 2);
  // The version text is added to the query of the language page's address.
  EXPECT_EQ(opened.at(0), QUrl(QLatin1String(kMakerWebSite) + "/language.htm?clickfrom=lumivane_3.1.4"));
  EXPECT_EQ(opened.at(1), QUrl::fromLocalFile(HelpFilePath()));
}

// Captions are read through lang::Published under "Caption", the property name the language files
// use.
TEST_F(Options, ComponentsCarryTheirNamesAndTexts) {
  auto d = Make();
  EXPECT_EQ(d->objectName(), "FormOptions");
  const struct {
    const char* name;
    const char* caption;
  } cases[] = {
      {"FormOptions", "Options"},
      {"BtnOk", "OK"},
      {"BtnCancel", "Cancel"},
      {"BtnHelp", "Help"},
      {"TabSlideShow", "Slide Show"},
      {"TabAppear", "Appearance"},
      {"TabAppear2", "Appearance 2"},
      {"TabCaption", "Caption"},
      {"Sequence", "Sequence"},
      {"Forward", "Forward"},
      {"Reverse", "Reverse"},
      {"Random", "Random"},
      {"Repeat", "Repeat"},
      {"GroupChange", " Slide change "},
      {"RadioImagerPerSlide", "Images per Slide"},
      {"MultipleSettings", "Settings ... "},
      {"GroupBox1", "Transition Effects"},
      {"CheckTrans", "Enable"},
      {"Preview1", "Preview: "},
      {"SoundEnable", "Enable"},
      {"ButtonSound", "Sound Playback ..."},
      {"RadioButtonColor", "Background Color:"},
      {"RadioButtonImage", "Background Image:"},
      {"ButtonColor", "Color ..."},
      {"ButtonColor2", "Color ..."},
      {"RadioGroupMode", "Mode"},
      {"Label6", "Language"},
      {"CheckBoxPrompt", "Show the Status Bar"},
      {"CheckBoxOneCopy", "Allow only one instance of the program to run. "},
      {"CheckBoxCaptions", "Show the Caption bar"},
      {"Selection", "Selection"},
      {"BitBtnFont", "Font ..."},
  };
  for (const auto& c : cases) {
    // The form is not its own child, so findChild cannot return it, and it is taken from d
    // directly.
    QObject* o = c.name == QLatin1String("FormOptions") ? d.get() : d->findChild<QObject*>(c.name);
    ASSERT_NE(o, nullptr) << c.name;
    EXPECT_EQ(lang::Published(o).Read("Caption").toString(), c.caption) << c.name;
  }
  for (const char* name :
       {"PageControl1", "Edit1", "EditDuration", "Effect", "ImageView1", "Timer1", "Reduce", "Enlarge",
        "ZoomFilterBox", "PanelColor", "PanelColor2", "FilenameEdit1", "BoxLang", "ComboWindowState",
        "EditGlobal", "Sample", "LabelFontName", "LabelFontSize"})
    EXPECT_NE(d->findChild<QObject*>(name), nullptr) << name;
  EXPECT_EQ(d->PageControl1->currentIndex(), 0);
  EXPECT_EQ(d->Effect->count(), 250);
  EXPECT_EQ(d->BoxLang->itemText(0), "English.lng");
  EXPECT_EQ(d->FilenameEdit1->Filter(), QString::fromLatin1(kPictureFilter));
  EXPECT_TRUE(d->BtnOk->isDefault());
}

// Loading German.lng replaces the texts of the radio groups and combo boxes, while each loaded
// choice keeps its index.
TEST_F(Options, ALanguageFileGivesTheListsTheirTextsAndKeepsTheChoices) {
  settings_.Timed = true;
  settings_.BackgroundImageMode = 1;
  settings_.WindowState = 2;
  settings_.CaptionSelection = 3;
  settings_.ZoomFilter = 9;
  auto d = Make();
  lang::TLangChanger changer;
  changer.SetLangFile(::lumivane::test::SourceDir() + "/resources/lang/German.lng");
  // Translation happens before FormShow, so the loaded choices land on the translated items.
  changer.TranslateForm(d.get());
  d->FormShow();
  EXPECT_EQ(d->windowTitle(), "Optionen");
  EXPECT_EQ(d->GroupChange->Items(), (QStringList{"Manuell (mit Tastatur oder Maus)", "Automatisch nach"}));
  EXPECT_EQ(d->GroupChange->ItemIndex(), 1);
  EXPECT_EQ(d->RadioImagerPerSlide->Items(), (QStringList{"Eines", "Mehrere"}));
  EXPECT_EQ(d->RadioGroupMode->Items(), (QStringList{"Gekachelt", "Gestreckt", "Normal"}));
  EXPECT_EQ(d->RadioGroupMode->ItemIndex(), 1);
  EXPECT_EQ(d->Selection->Items().last(), QString::fromUtf8("Dateieigenschaft „Titel“"));
  EXPECT_EQ(d->Selection->ItemIndex(), 3);
  EXPECT_EQ(d->ZoomFilterBox->currentText(), "Höchste Geschwindigkeit");
  EXPECT_EQ(d->ComboWindowState->currentText(), "Maximiert");

  // The template of a new dialog holds its design texts under its name.
  auto fresh = Make();
  ASSERT_TRUE(changer.SaveProperties(fresh.get(), lang::skStringProperties));
  QFile file(lang::TLangChanger::TemplatePath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  // The template is UTF-16 text; its first two bytes, a byte-order mark, are skipped before
  // decoding.
  const QString text =
      QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
  // Each entry has the form "form.control.property=text" and ends with CR LF.
  EXPECT_TRUE(text.contains("FormOptions.Caption=Options\r\n"));
  EXPECT_TRUE(text.contains(
      "FormOptions.CheckBoxOneCopy.Caption=Allow only one instance of the program to run.\r\n"));
}

}  // namespace
}  // namespace lumivane::dialogs
