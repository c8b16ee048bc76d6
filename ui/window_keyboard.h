// The main window's key and focus messages, fed to the keyboard machine
// (ui/keyboard.h), and what it answers carried out: redraws, the focus
// ring, the real keyboard focus following the focused control, and what
// screen readers hear of it.
#pragma once

#include "ui/keyboard.h"
#include "ui/window_state.h"

#include <windows.h>

namespace ui {

// The system's mark on a key press: the key was already down.
constexpr LPARAM kMarkedAsRepeat = 1 << 30;

// A key, focus or UI-state message of the window. Everything is carried
// out but the click (`activated`), which the window does last of all.
// `taken`: the message goes no further.
skin::KeyChange OnKeyMessage(WindowState& s, UINT msg, WPARAM wp, LPARAM lp);
// A new page: the focus moves onto it.
void ShowPageKeys(WindowState& s, int page);
// The folder box's keys and focus (it is a window of its own): any key
// typed there shows the focus cues, as any key does; moving between the
// box and the window keeps the keys held.
void KeyDownInBox(WindowState& s);
void KeyUpInBox(WindowState& s, int key);
void BoxFocused(WindowState& s);
void BoxLostFocus(WindowState& s, HWND to);
// Key presses, releases and the characters made of them, still queued, are
// thrown away. The window still learns which keys went down and came up:
// the repeats of a key pressed meanwhile and held press nothing either.
void DiscardQueuedKeys(WindowState& s);

}  // namespace ui
