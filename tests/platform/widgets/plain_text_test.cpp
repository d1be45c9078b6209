// Outside texts shown as they stand: message boxes and tool tips.
#include "platform/widgets/plain_text.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QHelpEvent>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>

namespace lumivane::platform {
namespace {

// A file name carrying tags and an HTML comment, so that Qt::mightBeRichText takes it for rich
// text, as the first assertion checks.
const QString kTagged = QStringLiteral("<h1>holiday<!-- more -->.jpg");

TEST(PlainMessageBox, ShowsTheTextAsItStandsAndGivesTheAnswer) {
  ASSERT_TRUE(Qt::mightBeRichText(kTagged));
  QString shown;
  Qt::TextFormat format = Qt::AutoText;
  // With no delay the timer fires only once the box's own event loop runs, so the box is found as
  // the active modal widget and clicking No ends it.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    shown = box->text();
    format = box->textFormat();
    box->button(QMessageBox::No)->click();
  });
  // No is expected although Yes is the default, so the result is the button that was clicked.
  EXPECT_EQ(PlainMessageBox(nullptr, QMessageBox::Question, "t", kTagged, QMessageBox::Yes | QMessageBox::No,
                            QMessageBox::Yes),
            QMessageBox::No);
  EXPECT_EQ(shown, kTagged);
  EXPECT_EQ(format, Qt::PlainText);
}

TEST(PlainToolTips, ATipThatLooksLikeHtmlShowsAsItStands) {
  QObject owner;
  ShowToolTipsAsPlainText(&owner);
  QWidget widget;
  widget.resize(50, 50);
  widget.show();
  const struct {
    QString tip;
    QString shown;
  } cases[] = {
      {kTagged, Qt::convertFromPlainText(kTagged, Qt::WhiteSpaceNormal)},
      {"Next picture", "Next picture"},  // plain text goes to Qt unchanged
  };
  for (const auto& c : cases) {
    widget.setToolTip(c.tip);
    // Sending the help event straight to the widget makes it show its tip at once, with no hover
    // and no delay.
    QHelpEvent event(QEvent::ToolTip, QPoint(5, 5), widget.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&widget, &event);
    EXPECT_EQ(QToolTip::text(), c.shown) << c.tip.toStdString();
    // Hidden again so the next case reads its own tip.
    QToolTip::hideText();
  }
}

}  // namespace
}  // namespace lumivane::platform
