/*
 * Decides what key presses, key releases and focus changes do, without touching a window itself.
 * The free functions give each page its Tab order and first control; the machine keeps the focused
 * control, the ring flag, the control Space went down on and the keys held. Each step returns a
 * KeyChange, and KeyDown merges those of ShowCues and of MoveFocus or PressSpace into one answer.
 * A Space click takes two calls: PressSpace records the control, and KeyUp activates it.
 */
#include "ui/keyboard.h"

#include <algorithm>
#include <utility>

namespace ui::skin {
namespace {

// Lists a control once. Negative indexes are skipped, so callers can pass a focus of -1 unchecked;
// a fourth distinct index would be dropped, as the array holds three.
void Redraw(KeyChange& change, int index) {
    if (index < 0) return;
    auto end = change.redraw.begin() + change.redrawCount;
    if (std::find(change.redraw.begin(), end, index) == end && change.redrawCount < 3)
        change.redraw[change.redrawCount++] = index;
}

bool IsKeyCode(int key) { return key >= 0 && key < 256; }

}  // namespace

std::vector<int> FocusOrder(int page) {
    auto ids = [](std::initializer_list<ControlId> list) {
        std::vector<int> order;
        for (ControlId id : list) order.push_back(IndexOf(id));
        return order;
    };
    switch (page) {
        case 1: return ids({ControlId::超级按钮EX_快速安装, ControlId::超级按钮EX_自定义安装});
        case 3:
            return ids({ControlId::编辑框EX_安装目录, ControlId::选择按钮, ControlId::选择按钮2, ControlId::选择按钮1});
        case 4:
            return ids({ControlId::选择框EX_快捷方式, ControlId::选择框EX_立即运行, ControlId::选择框EX_开始菜单,
                        ControlId::按钮EX1});
        default: return {};
    }
}

bool IsFocusable(int page, int index) {
    std::vector<int> order = FocusOrder(page);
    return std::find(order.begin(), order.end(), index) != order.end();
}

int InitialFocus(int page) {
    switch (page) {
        case 1: return IndexOf(ControlId::超级按钮EX_快速安装);
        case 3: return IndexOf(ControlId::编辑框EX_安装目录);
        case 4: return IndexOf(ControlId::按钮EX1);
        default: return -1;
    }
}

int NextFocus(int page, int current, bool backwards) {
    std::vector<int> order = FocusOrder(page);
    if (order.empty()) return -1;
    int n = static_cast<int>(order.size());
    auto it = std::find(order.begin(), order.end(), current);
    if (it == order.end()) return backwards ? order.back() : order.front();
    int at = static_cast<int>(it - order.begin());
    // Stepping back adds n - 1 instead of subtracting 1, which keeps the sum non-negative: from
    // position 0 of 4, (0 + 3) % 4 = 3, the last control.
    return order[static_cast<size_t>((at + (backwards ? n - 1 : 1)) % n)];
}

KeyChange KeyboardMachine::MoveFocus(int index) {
    KeyChange change;
    Redraw(change, std::exchange(focus_, index));
    Redraw(change, index);
    // A Space still held is forgotten, so its release finds -1 in KeyUp and clicks nothing.
    spaceDown_ = -1;
    change.focusMoved = true;
    return change;
}

KeyChange KeyboardMachine::ShowPage(int page) { return MoveFocus(InitialFocus(page)); }

KeyChange KeyboardMachine::KeyDown(const Controls& controls, int page, int key, bool markedAsRepeat, bool shift) {
    // Noted before the filter below, so that keys the machine does not act on are tracked as well.
    bool counts = NoteKeyDown(key, markedAsRepeat);
    if (key != kKeyTab && key != kKeyEnter && key != kKeySpace && key != kKeyEscape) return {};
    KeyChange change = ShowCues();
    if (key == kKeyTab) {
        KeyChange moved = MoveFocus(NextFocus(page, focus_, shift));
        // ShowCues may have listed the old focus already; Redraw drops the duplicate, so at most
        // two places fill here.
        for (int i = 0; i < moved.redrawCount; ++i) Redraw(change, moved.redraw[i]);
        change.focusMoved = true;
    } else if (key == kKeySpace) {
        KeyChange pressed = PressSpace(controls);
        for (int i = 0; i < pressed.redrawCount; ++i) Redraw(change, pressed.redraw[i]);
        if (!pressed.taken) return change;  // a space in the folder's name
    } else if (key == kKeyEnter && counts) {
        // A held Enter presses once: its repeats must not walk on through
        // the pages that its first press brings up.
        if (focus_ >= 0 && controls[focus_].kind == Kind::EditBox)
            change.activated = kDefaultButtonOfCustomPage;
        else if (focus_ >= 0 && IsFocusable(page, focus_))
            change.activated = focus_;
    }
    change.taken = true;  // Esc too: nothing closes the window by accident
    return change;
}

KeyChange KeyboardMachine::PressSpace(const Controls& controls) {
    KeyChange change;
    if (focus_ >= 0 && controls[focus_].kind == Kind::EditBox) return change;
    change.taken = true;
    // Repeats of a held Space find the control already recorded: they are taken but redraw
    // nothing.
    if (focus_ >= 0 && spaceDown_ != focus_) {
        spaceDown_ = focus_;
        Redraw(change, focus_);
    }
    return change;
}

KeyChange KeyboardMachine::KeyUp(int page, int key) {
    NoteKeyUp(key);
    KeyChange change;
    if (key != kKeySpace || spaceDown_ < 0) return change;
    int pressed = std::exchange(spaceDown_, -1);
    change.taken = true;
    Redraw(change, pressed);
    // BoxFocused can move the focus while Space is held without clearing spaceDown_, so the
    // release clicks only if the focus is still where the press was.
    if (pressed == focus_ && IsFocusable(page, pressed)) change.activated = pressed;
    return change;
}

KeyChange KeyboardMachine::ShowCues() {
    KeyChange change;
    if (cues_) return change;
    cues_ = true;
    change.showCues = true;
    Redraw(change, focus_);
    return change;
}

KeyChange KeyboardMachine::SetCues(bool shown) {
    KeyChange change;
    cues_ = shown;
    Redraw(change, focus_);
    return change;
}

int KeyboardMachine::TakeFocus(int page) {
    if (focus_ < 0) focus_ = InitialFocus(page);
    return focus_;
}

KeyChange KeyboardMachine::BoxFocused() {
    KeyChange change;
    const int box = IndexOf(ControlId::编辑框EX_安装目录);
    if (focus_ != box) Redraw(change, std::exchange(focus_, box));
    return change;
}

// A held Space is dropped in both cases, so its later release does not click. The focus itself is
// kept for TakeFocus to return.
KeyChange KeyboardMachine::LoseFocus(bool toOwnWindow) {
    if (!toOwnWindow) ForgetKeys();
    KeyChange change;
    Redraw(change, std::exchange(spaceDown_, -1));
    Redraw(change, focus_);
    return change;
}

bool KeyboardMachine::NoteKeyDown(int key, bool markedAsRepeat) {
    // Codes outside 0..255 have no bit, and test() would throw on them; they are not tracked and
    // count as first presses.
    if (!IsKeyCode(key)) return true;
    bool repeat = markedAsRepeat && keysDown_.test(static_cast<size_t>(key));
    keysDown_.set(static_cast<size_t>(key));
    return !repeat;
}

void KeyboardMachine::NoteKeyUp(int key) {
    if (IsKeyCode(key)) keysDown_.reset(static_cast<size_t>(key));
}

void KeyboardMachine::ForgetKeys() { keysDown_.reset(); }

}  // namespace ui::skin
