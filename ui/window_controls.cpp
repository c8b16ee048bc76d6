#include "ui/window_controls.h"

#include "ui/accessible.h"
#include "ui/window_accessibility.h"

namespace ui {
namespace {

// Writes paint at once: the installation writes in a tight loop without
// dispatching messages.
void RedrawControlNow(WindowState& s, ControlId id) {
    if (!skin::IsShown(ControlOf(s, id), s.currentPage)) return;
    InvalidateControl(s, skin::IndexOf(id));
    UpdateWindow(s.hwnd);
}

// The notice's own object is the alert: readers read its text as its name.
void AnnounceNotice(WindowState& s, int index) {
    s.alertsPending.reset(index);
    NotifyAccessible(s.hwnd, EVENT_SYSTEM_ALERT, index);
    AnnounceByUiAutomation(s.hwnd, s.controls[index].caption, Announcement::Notice);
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
    skin::Control& c = ControlOf(s, id);
    c.caption = caption;
    RedrawControlNow(s, id);
    const int index = skin::IndexOf(id);
    if (c.kind == skin::Kind::Notice) {
        s.alertsPending.set(index, !caption.empty());
        if (!caption.empty() && skin::IsShown(c, s.currentPage)) AnnounceNotice(s, index);
    } else if (id == ControlId::标签EX_进度) {
        // As the bar: once a tenth, not at each step.
        const int tenth = ControlOf(s, ControlId::进度条EX1).position / 10;
        if (tenth != s.labelTenth) {
            s.labelTenth = tenth;
            NotifyAccessible(s.hwnd, EVENT_OBJECT_NAMECHANGE, index);
        }
    }
}

void Announce(WindowState& s, const std::wstring& text) {
    if (text.empty()) return;
    s.announcement = text;
    s.announcementPage = s.currentPage;
    NotifyAccessible(s.hwnd, EVENT_SYSTEM_ALERT, kAnnouncementRow);
    AnnounceByUiAutomation(s.hwnd, text, Announcement::Completed);
}

void AnnouncePendingNotices(WindowState& s) {
    for (int i = 0; i < skin::kControlCount; ++i)
        if (s.alertsPending.test(i) && skin::IsShown(s.controls[i], s.currentPage)) AnnounceNotice(s, i);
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
