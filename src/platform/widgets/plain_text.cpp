/*
 * Keeps outside texts from being rendered as rich text. PlainMessageBox sets a modal box to plain
 * text. ShowToolTipsAsPlainText installs an application-wide event filter that catches tool-tip
 * events and shows an escaped copy of the tip itself.
 */
#include "platform/widgets/plain_text.h"

#include <QApplication>
#include <QHelpEvent>
#include <QTextDocument>
#include <QToolTip>

namespace lumivane::platform {
namespace {

class PlainToolTips : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Only tool-tip events on widgets are handled; every other event passes on unchanged.
    if (event->type() != QEvent::ToolTip || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    const QString tip = widget->toolTip();
    // A tip that Qt would show as plain text anyway is left to the normal handling.
    if (tip.isEmpty() || !Qt::mightBeRichText(tip)) return false;
    // Escaped into rich text of its own, the text shows as it stands.
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(),
                       Qt::convertFromPlainText(tip, Qt::WhiteSpaceNormal), widget, QRect(),
                       widget->toolTipDuration());
    // Returning true stops Qt from showing the same tip a second time as rich text.
    return true;
  }
};

}  // namespace

QMessageBox::StandardButton PlainMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                            const QString& text, QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton defaultButton) {
  QMessageBox box(icon, title, text, buttons, parent);
  box.setTextFormat(Qt::PlainText);
  if (defaultButton != QMessageBox::NoButton) box.setDefaultButton(defaultButton);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

void ShowToolTipsAsPlainText(QObject* owner) {
  // The filter is a child of owner, so it is deleted with owner. With no application object,
  // nothing is installed.
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(new PlainToolTips(owner));
}

}  // namespace lumivane::platform
