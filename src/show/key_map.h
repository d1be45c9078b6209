#pragma once

#include <Qt>

namespace lumivane::show {

// What a key does in the main window.
enum class KeyCommand {
  None,
  Escape,      // close the window, or leave full screen
  DelayDown,   // Ctrl+Left: ShowDelay - 500 ms
  Previous,    // Left, Backspace
  DelayUp,     // Ctrl+Right: ShowDelay + 500 ms
  Next,        // Right, Space
  StartStop,   // Down
  DeleteFile,  // Delete
  ZoomIn,      // keypad plus
  ZoomOut,     // keypad minus
  Help,        // F1
};

// The command of `key` pressed with `modifiers` while `buttons` are held.
// The delay keys need Ctrl alone: no other modifier and no mouse button
// (the keypad flag is not a modifier here). Plus and minus count only on
// the keypad.
KeyCommand KeyCommandFor(int key, Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);

// Shift, Ctrl, Alt and their kin pressed on their own.
bool IsModifierKey(int key);

}  // namespace lumivane::show
