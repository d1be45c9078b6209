/*
 * Maps a key press, with its modifiers and held mouse buttons, to a KeyCommand of the main window;
 * IsModifierKey picks out modifier keys pressed alone.
 */
#include "show/key_map.h"

namespace lumivane::show {

KeyCommand KeyCommandFor(int key, Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
  // Only the keypad flag is masked off, so Ctrl with a keypad arrow still changes the delay, while
  // Ctrl+Left with a mouse button held falls back to Previous.
  const bool ctrlOnly = (modifiers & ~Qt::KeypadModifier) == Qt::ControlModifier && buttons == Qt::NoButton;
  const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
  switch (key) {
    case Qt::Key_Escape:
      return KeyCommand::Escape;
    case Qt::Key_Left:
      return ctrlOnly ? KeyCommand::DelayDown : KeyCommand::Previous;
    case Qt::Key_Backspace:
      return KeyCommand::Previous;
    case Qt::Key_Right:
      return ctrlOnly ? KeyCommand::DelayUp : KeyCommand::Next;
    case Qt::Key_Space:
      return KeyCommand::Next;
    case Qt::Key_Down:
      return KeyCommand::StartStop;
    case Qt::Key_Delete:
      return KeyCommand::DeleteFile;
    case Qt::Key_Plus:
      return keypad ? KeyCommand::ZoomIn : KeyCommand::None;
    case Qt::Key_Minus:
      return keypad ? KeyCommand::ZoomOut : KeyCommand::None;
    case Qt::Key_F1:
      return KeyCommand::Help;
    default:
      return KeyCommand::None;
  }
}

bool IsModifierKey(int key) {
  switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
      return true;
    default:
      return false;
  }
}

}  // namespace lumivane::show
