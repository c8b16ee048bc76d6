#include "ui/window_controls.h"

#include "ui/accessible.h"

namespace ui {
namespace {

// Writes paint at once: the installation writes in a tight loop without
// dispatching messages.
void RedrawControlNow(WindowState& s, ControlId id) {
    if (!skin::IsShown(ControlOf(s, id), s.currentPage)) return;
    InvalidateControl(s, skin::IndexOf(id));
    UpdateWindow(s.hwnd);
}

}  // namespace

void SetBarPosition(WindowState& s, int position) {
    skin::Control& bar = ControlOf(s, ControlId::进度条EX1);
    int clamped = skin::ClampPosition(position);
    if (bar.position == clamped) return;
    // Readers hear of every tenth, not of each step: one event per 10 %.
    bool newTenth = bar.position / 10 != clamped / 10;
    bar.position = clamped;
    RedrawControlNow(s, ControlId::进度条EX1);
    if (newTenth) NotifyAccessible(s.hwnd, EVENT_OBJECT_VALUECHANGE, skin::IndexOf(ControlId::进度条EX1));
}

void SetCaption(WindowState& s, ControlId id, const std::wstring& caption) {
    ControlOf(s, id).caption = caption;
    RedrawControlNow(s, id);
}

bool IsBoxChecked(const WindowState& s, ControlId checkBox) {
    const skin::Control& c = ControlOf(s, checkBox);
    return c.kind == skin::Kind::CheckBox && c.checked;
}

void ToggleCheckBox(WindowState& s, int index) {
    skin::Control& box = s.controls[index];
    box.checked = !box.checked;
    InvalidateControl(s, index);
    NotifyAccessible(s.hwnd, EVENT_OBJECT_STATECHANGE, index);
}

}  // namespace ui
