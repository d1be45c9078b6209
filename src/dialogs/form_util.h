#pragma once

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QString>
#include <QWidget>
#include <initializer_list>

namespace lumivane::dialogs {

// Gives a control its component name, by which translation finds it.
template <typename T>
T* Named(T* object, const char* name) {
  object->setObjectName(QString::fromLatin1(name));
  return object;
}

// The row of buttons at the foot of a dialog, kept to the right.
inline QHBoxLayout* ButtonRow(std::initializer_list<QWidget*> buttons) {
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  for (QWidget* b : buttons) row->addWidget(b);
  return row;
}

// Puts a window in the middle of its screen (the owner's screen when it has one).
inline void CenterOnScreen(QWidget* window) {
  const QWidget* owner = window->parentWidget();
  QScreen* screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  const QSize size = window->frameGeometry().size();
  window->move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

}  // namespace lumivane::dialogs
