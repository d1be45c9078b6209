// The grid-size dialog, the about box with its links, and the information form.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "dialogs/about.h"
#include "dialogs/info.h"
#include "dialogs/links.h"
#include "dialogs/modal_helper.h"
#include "dialogs/multiple_images.h"
#include "platform/core/paths.h"
#include "platform/widgets/link_label.h"
#include "platform/widgets/shell_open.h"

namespace lumivane::dialogs {
namespace {

// The action is handed to test::WhenModal before exec starts the dialog's modal loop. exec returns
// only once the dialog is closed, so each action passed here has to end by clicking OK or Cancel.
int RunGrid(TFormMultipleImages& d, std::function<void(TFormMultipleImages&)> act) {
  test::WhenModal([&](QWidget*) { act(d); });
  return d.exec();
}

// The first dialog lives in its own block, so the checks on s run after it is destroyed. A second
// dialog built from the same settings then has to show 4 and 7 again.
TEST(GridSize, OkStoresTheSpinsAndTheDialogShowsThemAgain) {
  show::Settings s;
  s.ThumbWidth = 5;
  s.ThumbHeight = 3;
  {
    TFormMultipleImages d(nullptr, s);
    EXPECT_EQ(d.windowTitle(), "Multiple images per Slide. ");
    const int result = RunGrid(d, [](TFormMultipleImages& d) {
      d.EditThumbWidth->setValue(4);
      // A value typed but not confirmed still counts.
      d.EditThumbHeight->selectAll();
      QTest::keyClicks(d.EditThumbHeight, "7");
      d.BtnOk->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
  }
  EXPECT_EQ(s.ThumbWidth, 4);
  EXPECT_EQ(s.ThumbHeight, 7);

  TFormMultipleImages again(nullptr, s);
  RunGrid(again, [](TFormMultipleImages& d) {
    EXPECT_EQ(d.EditThumbWidth->value(), 4);
    EXPECT_EQ(d.EditThumbHeight->value(), 7);
    d.BtnCancel->click();
  });
}

// Both spins are moved to 9 before Cancel, yet the settings must keep 6 and 2 and exec must report
// Rejected.
TEST(GridSize, CancelStoresNothing) {
  show::Settings s;
  s.ThumbWidth = 6;
  s.ThumbHeight = 2;
  TFormMultipleImages d(nullptr, s);
  const int result = RunGrid(d, [](TFormMultipleImages& d) {
    d.EditThumbWidth->setValue(9);
    d.EditThumbHeight->setValue(9);
    d.BtnCancel->click();
  });
  EXPECT_EQ(result, QDialog::Rejected);
  EXPECT_EQ(s.ThumbWidth, 6);
  EXPECT_EQ(s.ThumbHeight, 2);
}

// Any count from 1 is shown and kept: a grid of more cells than the view
// has pixels shows those that fit.
TEST(GridSize, SpinsTakeAnyCountFromOne) {
  // Each pair is the value put in the settings and the value the spins must show. Counts below 1
  // are raised to 1, and larger counts up to the int maximum pass unchanged.
  const struct {
    int stored, shown;
  } cases[] = {{0, 1}, {-3, 1}, {1, 1}, {20, 20}, {150, 150}, {2147483647, 2147483647}};
  for (const auto& c : cases) {
    show::Settings s;
    s.ThumbWidth = c.stored;
    s.ThumbHeight = c.stored;
    TFormMultipleImages d(nullptr, s);
    // FormShow and BtnOkClick are called directly, with no modal loop. Loading and storing
    // round-trip the shown value, so a stored -3 comes back as 1.
    d.FormShow();
    EXPECT_EQ(d.EditThumbWidth->value(), c.shown) << c.stored;
    EXPECT_EQ(d.EditThumbHeight->value(), c.shown) << c.stored;
    d.BtnOkClick();
    EXPECT_EQ(s.ThumbWidth, c.shown);
    EXPECT_EQ(s.ThumbHeight, c.shown);
  }
  // Before it is shown the spins hold the design values.
  show::Settings s;
  TFormMultipleImages fresh(nullptr, s);
  EXPECT_EQ(fresh.EditThumbWidth->value(), 5);
  EXPECT_EQ(fresh.EditThumbHeight->value(), 3);
}

TEST(Links, CarryTheVersionOfTheRunningProgram) {
  // The version argument ends up in both links: "2.3.4" becomes the query clickfrom=lumivane_2.3.4
  // and the mail subject "Feedback (Lumivane 2.3.4)".
  EXPECT_EQ(WebPageLink("2.3.4"), QLatin1String(kMakerWebSite) + "/lumivane.htm?clickfrom=lumivane_2.3.4");
  EXPECT_EQ(SupportMailLink("2.3.4"),
            "mailto:" + QLatin1String(kSupportAddress) + "?subject=Feedback (Lumivane 2.3.4)");
  // Because the site constant has no trailing slash, joining it with "/lumivane.htm" gives exactly
  // one slash.
  EXPECT_FALSE(QString::fromLatin1(kMakerWebSite).endsWith('/'));
}

TEST(Links, TheHelpFileIsNamedAfterTheProgramInItsFolder) {
  // The folder is set for this test only and cleared with an empty string at the end, so later
  // tests do not see it.
  platform::SetProgramFolder("/opt/lv");
  // The test program's own name with ".chm"; the screen-saver form drops ".scr" alone.
  const QString self = QCoreApplication::applicationFilePath().section('/', -1);
  EXPECT_EQ(HelpFilePath(), "/opt/lv/" + self + ".chm");
  platform::SetProgramFolder(QString());
}

class About : public ::testing::Test {
 protected:
  // Shell opens are routed into opened_, so the two link clicks can be counted and their URLs
  // compared. TearDown passes nullptr to remove the handler again.
  void SetUp() override {
    platform::SetShellOpenHandler([this](const QUrl& url) { opened_ << url; });
  }
  void TearDown() override { platform::SetShellOpenHandler(nullptr); }
  QList<QUrl> opened_;
};

TEST_F(About, ShowsTheVersionItIsGivenAndOpensBothLinks) {
  TFormAbout about(nullptr, "9.8.7");
  EXPECT_EQ(about.objectName(), "FormAbout");
  EXPECT_EQ(about.windowTitle(), "About");
  EXPECT_EQ(about.Label4->text(), "9.8.7");
  EXPECT_TRUE(about.Label4->font().bold());
  EXPECT_EQ(about.Label2->text(), "Lumivane");
  EXPECT_EQ(about.Label1->text(), "Product Name :");
  EXPECT_EQ(about.Label3->text(), "Version :");
  EXPECT_EQ(about.HomePage->text(), "HomePage :");
  EXPECT_EQ(about.Label8->text(), "Support :");
  EXPECT_EQ(about.Label7->text(), QLatin1String(kMakerWebSite));
  EXPECT_EQ(about.Label9->text(), QLatin1String(kSupportAddress));
  EXPECT_FALSE(about.Image1->pixmap().isNull());
  EXPECT_FALSE(about.windowFlags() & Qt::WindowCloseButtonHint);

  // The box gets a size before the clicks, since the point (3,3) must fall inside each label.
  about.resize(about.sizeHint());
  QTest::mouseClick(about.Label7, Qt::LeftButton, {}, QPoint(3, 3));
  QTest::mouseClick(about.Label9, Qt::LeftButton, {}, QPoint(3, 3));
  ASSERT_EQ(opened_.size(), 2);
  EXPECT_EQ(opened_[0], QUrl(WebPageLink("9.8.7")));
  EXPECT_EQ(opened_[0].query(), "clickfrom=lumivane_9.8.7");
  EXPECT_EQ(opened_[1].scheme(), "mailto");
  // FullyDecoded compares the subject's spaces and parentheses as plain text rather than in
  // percent-encoded form.
  EXPECT_EQ(opened_[1].query(QUrl::FullyDecoded), "subject=Feedback (Lumivane 9.8.7)");
}

TEST_F(About, OkEndsTheBox) {
  TFormAbout about(nullptr, "1.0");
  test::WhenModal([&](QWidget* w) {
    // The modal callback must be given the about box itself. Return on the OK button then accepts
    // it, and opened_ staying empty shows that closing opens no link.
    EXPECT_EQ(w, &about);
    QTest::keyClick(about.BitBtnOk, Qt::Key_Return);
  });
  EXPECT_EQ(about.exec(), QDialog::Accepted);
  EXPECT_TRUE(opened_.isEmpty());
}

TEST(Info, HasItsNamesAndTexts) {
  TFormInfo info(nullptr);
  EXPECT_EQ(info.objectName(), "FormInfo");
  EXPECT_EQ(info.windowTitle(), "Information");
  // The texts follow StaticText1 to StaticText16 in order: eight captions with a leading space and
  // a colon, then eight value texts.
  const char* texts[16] = {
      " Image Name :", " Location :",   " Type :",    " Dimensions (WxH):", " DPI :", " No. of Colors :",
      " File Size :",  " File Date :",  "Image Name", "Location",           "Type",   "Image Size",
      "DPI",           "No. of Colors", "File Size",  "File Date"};
  for (int i = 0; i < 16; ++i) {
    const auto* label = info.findChild<QLabel*>(QStringLiteral("StaticText%1").arg(i + 1));
    // ASSERT ends the test on a missing label, before the null pointer would be used.
    ASSERT_NE(label, nullptr) << i;
    EXPECT_EQ(label->text(), QString::fromLatin1(texts[i]));
    EXPECT_EQ(label->frameShadow(), QFrame::Sunken);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->parentWidget(), info.GroupBox1);
  }
  EXPECT_EQ(info.BtnOk->text(), "OK");
  EXPECT_TRUE(info.BtnOk->isDefault());
  EXPECT_EQ(info.BtnCancel->text(), "Cancel");
  EXPECT_EQ(info.BtnHelp->text(), "Help");
  // This checks that the BtnHelp member is the child registered under that object name.
  EXPECT_EQ(info.findChild<QPushButton*>("BtnHelp"), info.BtnHelp);
}

}  // namespace
}  // namespace lumivane::dialogs
