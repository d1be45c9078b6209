// The options dialog's transition preview: the effect of each step, the
// caption, the alternating pictures and the timer, on a fake view driver
// and a scripted random source.
#include "dialogs/options_preview.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <cmath>

#include "dialogs/options.h"
#include "dialogs/options_fixture.h"
#include "dialogs/seconds_spin_edit.h"
#include "platform/core/vcl_timer.h"

namespace lumivane::dialogs {
namespace {

using test::FakePreview;

class Preview : public ::testing::Test {
 protected:
  void SetUp() override { QLocale::setDefault(QLocale(QLocale::English)); }
  void TearDown() override { QLocale::setDefault(QLocale::system()); }

  std::unique_ptr<TFormOptions> Make() {
    OptionsHooks hooks;
    hooks.makePreview = [this](QWidget* parent) { return fake_ = new FakePreview(parent); };
    auto d = std::make_unique<TFormOptions>(nullptr, settings_, state_, random_, hooks);
    return d;
  }
  QString Caption(const TFormOptions& d) const { return d.Preview1->title(); }

  test::ProgramFolderWithLanguages program_;
  show::Settings settings_;
  show::RunState state_;
  test::ScriptedRandom random_;
  FakePreview* fake_ = nullptr;
};

TEST_F(Preview, TheChosenEffectRunsBetweenTheTwoPicturesInTurn) {
  settings_.Effect = 5;
  settings_.Duration = 1500;
  auto d = Make();
  EXPECT_EQ(d->PreviewPicture(), 1);
  EXPECT_EQ(d->ImageView1, fake_);
  d->FormShow();
  // The first step starts from the empty view and shows PHOTO_2.
  EXPECT_EQ(Caption(*d), "Preview: 5");
  EXPECT_EQ(fake_->Take(), (QStringList{"prepare", "PHOTO_2", "run 5 1500"}));
  EXPECT_EQ(d->PreviewPicture(), 2);
  d->Timer1Timer();
  EXPECT_EQ(fake_->Take(), (QStringList{"prepare", "PHOTO_1", "run 5 1500"}));
  EXPECT_EQ(d->PreviewPicture(), 1);
  d->Timer1Timer();
  EXPECT_EQ(fake_->Take(), (QStringList{"prepare", "PHOTO_2", "run 5 1500"}));
  EXPECT_EQ(random_.drawn, 0);
}

TEST_F(Preview, ChoosingAnEffectRunsItAtOnce) {
  settings_.Effect = 5;
  auto d = Make();
  d->FormShow();
  fake_->Take();
  d->Effect->setCurrentIndex(17);
  emit d->Effect->activated(17);
  EXPECT_EQ(d->PreviewEffect(), 17);
  EXPECT_EQ(Caption(*d), "Preview: 17");
  EXPECT_EQ(fake_->Take(), (QStringList{"prepare", "PHOTO_1", "run 17 1000"}));
}

TEST_F(Preview, RandomDrawsAnEffectFrom0To248) {
  // Each step draws once from the player's source and runs the draw modulo
  // 249 as it is: 0 changes the picture at once, and the in-and-out wipes,
  // which the show runs as a cross fade, run as themselves here.
  const struct {
    int draw, effect;
  } cases[] = {{0, 0},     {4, 4},     {248, 248}, {249, 0},
               {214, 214}, {246, 246}, {498, 0},   {2147483647, 2147483647 % 249}};
  settings_.Effect = 0;
  auto d = Make();
  for (const auto& c : cases) random_.draws << c.draw;
  d->FormShow();
  for (const auto& c : cases) {
    if (&c != &cases[0]) d->Timer1Timer();
    EXPECT_EQ(d->PreviewEffect(), c.effect) << c.draw;
    EXPECT_EQ(Caption(*d), "Preview: " + QString::number(c.effect)) << c.draw;
    EXPECT_EQ(fake_->Take().last(), QStringLiteral("run %1 1000").arg(c.effect)) << c.draw;
  }
  EXPECT_EQ(random_.drawn, std::size(cases));
}

TEST_F(Preview, AChosenEffectRunsAsItIsNumbered) {
  for (int effect : {1, 214, 246, 249}) {
    settings_.Effect = effect;
    auto d = Make();
    d->FormShow();
    EXPECT_EQ(d->Effect->currentIndex(), effect);
    EXPECT_EQ(Caption(*d), "Preview: " + QString::number(effect));
    EXPECT_EQ(fake_->Take().last(), QStringLiteral("run %1 1000").arg(effect));
  }
  EXPECT_EQ(random_.drawn, 0);
}

TEST_F(Preview, SwitchedOffTransitionsChangeThePictureAtOnce) {
  settings_.Effect = 0;
  auto d = Make();
  random_.draws << 9;
  d->FormShow();
  EXPECT_EQ(Caption(*d), "Preview: 9");
  fake_->Take();
  // The box stores the setting at once; the next step follows it.
  d->CheckTrans->click();
  EXPECT_FALSE(settings_.EnableTransition);
  d->Timer1Timer();
  EXPECT_EQ(Caption(*d), "Preview: None");
  EXPECT_EQ(d->PreviewEffect(), 0);
  EXPECT_EQ(fake_->Take(), (QStringList{"prepare", "PHOTO_1", "run 0 1000"}));
  EXPECT_EQ(random_.drawn, 1);  // nothing drawn while off
  d->CheckTrans->click();
  random_.draws << 20;
  d->Timer1Timer();
  EXPECT_EQ(Caption(*d), "Preview: 20");
}

// Translation changes the texts the caption is made of; the next step shows them.
TEST_F(Preview, TheCaptionTakesItsTranslatedTexts) {
  settings_.Effect = 7;
  auto d = Make();
  d->FormShow();
  ASSERT_TRUE(d->setProperty("PreviewText", "Vorschau: "));
  ASSERT_TRUE(d->setProperty("PreviewOffText", "Vorschau: aus"));
  d->Timer1Timer();
  EXPECT_EQ(Caption(*d), "Vorschau: 7");
  d->CheckTrans->click();
  d->Timer1Timer();
  EXPECT_EQ(Caption(*d), "Vorschau: aus");
}

TEST_F(Preview, TheTypedDurationIsPassedOnAndZeroStaysZero) {
  settings_.Effect = 3;
  auto d = Make();
  d->FormShow();
  fake_->Take();
  const struct {
    const char* typed;
    int ms;
  } cases[] = {{"0", 0}, {"32.3", 32300}, {"0.5", 500}};
  for (const auto& c : cases) {
    d->EditDuration->lineEdit()->setText(c.typed);
    d->Timer1Timer();
    EXPECT_EQ(fake_->Take().last(), QStringLiteral("run 3 %1").arg(c.ms)) << c.typed;
  }
}

TEST_F(Preview, TheTimerFollowsTheTypedDelay) {
  settings_.ShowDelay = 2000;
  auto d = Make();
  // It runs from the dialog's creation, with a second until its first tick.
  EXPECT_TRUE(d->Timer1->Enabled());
  EXPECT_EQ(d->Timer1->Interval(), 1000);
  d->FormShow();
  d->Timer1Timer();
  EXPECT_EQ(d->Timer1->Interval(), 2000);
  EXPECT_TRUE(d->Timer1->Active());
  // A delay of 0 seconds stops it after that tick.
  d->Edit1->lineEdit()->setText("0");
  d->Timer1Timer();
  EXPECT_EQ(d->Timer1->Interval(), 0);
  EXPECT_FALSE(d->Timer1->Active());
}

TEST_F(Preview, ClosingTheDialogEndsThePreview) {
  auto d = Make();
  d->FormShow();
  ASSERT_TRUE(fake_->running);
  fake_->Take();
  d->reject();
  EXPECT_EQ(fake_->Take(), QStringList{"abort"});
  EXPECT_FALSE(d->Timer1->Active());
}

TEST(PreviewPhotos, TwoPicturesOfOneSizeThatDiffer) {
  const QImage one = PreviewPhoto(1), two = PreviewPhoto(2);
  ASSERT_FALSE(one.isNull());
  ASSERT_FALSE(two.isNull());
  EXPECT_EQ(one.size(), two.size());
  EXPECT_NE(one, two);

  // The dialog's own view shows each picture at its width.
  PreviewImageView view;
  view.resize(200, 100);
  view.LoadPicture(two);
  EXPECT_EQ(view.Bitmap().size(), QSize(200, 200 * two.height() / two.width()));
  EXPECT_EQ(view.ZoomFilter(), platform::rfFastLinear);
  EXPECT_FALSE(view.ScrollBarsAllowed());
}

}  // namespace
}  // namespace lumivane::dialogs
