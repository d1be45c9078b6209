#pragma once

#include <QMessageBox>
#include <QString>

class QObject;
class QWidget;

namespace lumivane::platform {

// Texts from outside (file names, a picture's caption, language files) are
// shown as they stand: Qt takes a text that looks like HTML, such as a file
// named "<h1>holiday<!-- more -->.jpg", for rich text and renders it.

// A message box with plain text; the button it ended with.
QMessageBox::StandardButton PlainMessageBox(
    QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

// From now on, and while `owner` lives, every tool tip of the application
// shows its text as plain text.
void ShowToolTipsAsPlainText(QObject* owner);

}  // namespace lumivane::platform
