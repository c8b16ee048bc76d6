// Keyboard and focus as pure rules, beside the mouse's input machine: which
// control of a page has the focus, what Tab, Enter, Space and Esc do, when
// the focus ring shows, and which presses are repeats. Standard C++ only,
// tested natively; the window feeds it its key and focus messages and
// carries out what it answers.
#pragma once

#include "ui/skin.h"

#include <array>
#include <bitset>
#include <vector>

namespace ui::skin {

// Virtual-key codes, as Windows numbers them.
constexpr int kKeyTab = 0x09;
constexpr int kKeyEnter = 0x0D;
constexpr int kKeyEscape = 0x1B;
constexpr int kKeySpace = 0x20;

// The controls of a page that take the focus, in the layout's reading order
// (empty for a page with nothing to focus); the window's own buttons are
// not among them (Alt+F4 and Alt+Space reach them).
std::vector<int> FocusOrder(int page);
bool IsFocusable(int page, int index);
// The control focused when a page shows; -1 for none.
int InitialFocus(int page);
// The control after (or, `backwards`, before) `current` in the page's order,
// wrapping at both ends; the first (last) one when `current` is not in it.
int NextFocus(int page, int current, bool backwards);
// The button Enter presses while the focus is in the folder box.
constexpr int kDefaultButtonOfCustomPage = static_cast<int>(ControlId::选择按钮1);

// What a key or a focus change did. The window redraws the listed controls,
// shows the ring when asked, moves the real keyboard focus after the
// control's, and clicks `activated` last of all.
struct KeyChange {
    bool taken = false;       // the window used the key: it goes no further
    bool showCues = false;    // the first key: the focus ring shows from now on
    bool focusMoved = false;  // the focus went to another control
    std::array<int, 3> redraw{-1, -1, -1};
    int redrawCount = 0;
    int activated = -1;
};

class KeyboardMachine {
public:
    int focus() const { return focus_; }  // -1: none
    bool cuesShown() const { return cues_; }
    int spacePressed() const { return spaceDown_; }  // shows pressed until Space comes up

    // A page shows: its first control takes the focus, and a Space held
    // belongs to the page before. Keys held stay held: a held Enter must not
    // press the page its press brought up.
    KeyChange ShowPage(int page);
    // A key goes down or comes up in the window. Tab moves the focus
    // (`shift`: backwards), Enter clicks the focused control (in the folder
    // box: the install button), Space clicks it when it comes up, Esc does
    // nothing; other keys are not taken.
    KeyChange KeyDown(const Controls& controls, int page, int key, bool markedAsRepeat, bool shift);
    KeyChange KeyUp(int page, int key);
    // Any other keyboard use (typing in the folder box, Alt) shows the ring.
    KeyChange ShowCues();
    // The system shows or hides the ring (for the whole window).
    KeyChange SetCues(bool shown);
    // The window takes the keyboard: the focus it keeps, or the page's first.
    int TakeFocus(int page);
    // The folder box took the keyboard (clicked, or tabbed into).
    KeyChange BoxFocused();
    // The window (or the box) lost the keyboard; `toOwnWindow`: to the box or
    // back, so that keys held stay held.
    KeyChange LoseFocus(bool toOwnWindow);

    // Windows marks a press as a repeat when its key state says the key was
    // already down (lParam bit 30). That state keeps a key down whose release
    // went elsewhere (a window that closed on the press, UAC's secure
    // desktop, a remote session), and then marks every later press of it. So
    // a press is a repeat only when this window saw the key go down, and not
    // come up, while it had the keyboard: the first press it sees always
    // counts. NoteKeyDown says whether it counts.
    bool NoteKeyDown(int key, bool markedAsRepeat);
    void NoteKeyUp(int key);
    // Releases of the keys held now go elsewhere.
    void ForgetKeys();

private:
    KeyChange MoveFocus(int index);
    KeyChange PressSpace(const Controls& controls);

    int focus_ = -1;
    bool cues_ = false;           // the ring shows only after the first key, as in dialogs
    int spaceDown_ = -1;          // the control Space went down on
    std::bitset<256> keysDown_;   // seen going down, not yet seen coming up
};

}  // namespace ui::skin
