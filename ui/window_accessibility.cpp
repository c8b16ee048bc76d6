#include "ui/window_accessibility.h"

#include "ui/accessible.h"
#include "text/text.h"

#include <memory>

namespace ui {
namespace {

using skin::Kind;

// The window as screen readers see it.
class WindowAccessibility : public AccessibleHost {
public:
    explicit WindowAccessibility(WindowState& s) : s_(s) {}
    HWND Window() const override { return s_.hwnd; }
    std::vector<int> VisibleRows() const override {
        // Reading order: the focus order's controls with the labels and
        // notices in their places, i.e. the table's order of the page.
        std::vector<int> rows;
        for (int i = 0; i < skin::kControlCount; ++i) {
            const skin::Control& c = s_.controls[i];
            if (c.page != s_.currentPage) continue;
            if (c.kind == Kind::Notice && c.caption.empty()) continue;
            rows.push_back(i);
        }
        if (!s_.announcement.empty() && s_.announcementPage == s_.currentPage) rows.push_back(kAnnouncementRow);
        return rows;
    }
    int FocusedRow() const override { return s_.keys.focus(); }
    std::wstring NameOf(int row) const override {
        if (row == kAnnouncementRow) return s_.announcement;
        switch (static_cast<ControlId>(row)) {
            // Their words are part of their pictures.
            case ControlId::超级按钮EX_快速安装: return L"点击快速安装";
            case ControlId::超级按钮EX_自定义安装: return L"自定义安装";
            case ControlId::编辑框EX_安装目录: return L"安装到";
            case ControlId::进度条EX1: return L"安装进度";
            default: return s_.controls[row].caption;
        }
    }
    std::wstring ValueOf(int row) const override {
        if (row == kAnnouncementRow) return {};
        const skin::Control& c = s_.controls[row];
        if (c.kind == Kind::ProgressBar) return text::FromInt(c.position) + L"%";
        if (c.kind == Kind::EditBox) return s_.box.Text();
        return {};
    }
    long RoleOf(int row) const override {
        if (row == kAnnouncementRow) return ROLE_SYSTEM_ALERT;
        switch (s_.controls[row].kind) {
            case Kind::PictureButton:
            case Kind::PushButton: return ROLE_SYSTEM_PUSHBUTTON;
            case Kind::CheckBox: return ROLE_SYSTEM_CHECKBUTTON;
            case Kind::EditBox: return ROLE_SYSTEM_TEXT;
            case Kind::ProgressBar: return ROLE_SYSTEM_PROGRESSBAR;
            default: return ROLE_SYSTEM_STATICTEXT;
        }
    }
    bool IsFocusable(int row) const override {
        return row != kAnnouncementRow && skin::IsFocusable(s_.currentPage, row);
    }
    bool IsChecked(int row) const override {
        return row != kAnnouncementRow && s_.controls[row].kind == Kind::CheckBox && s_.controls[row].checked;
    }
    RECT ScreenRectOf(int row) const override {
        // The announcement speaks for the page.
        RECT r = s_.painter.DeviceRect(row == kAnnouncementRow ? skin::kContainerRect : s_.controls[row].rect);
        MapWindowPoints(s_.hwnd, HWND_DESKTOP, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    void RequestDefaultAction(int row) override { PostMessageW(s_.hwnd, kDefaultActionMessage, row, 0); }

private:
    WindowState& s_;
};

}  // namespace

LRESULT AnswerGetObject(WindowState& s, WPARAM wp, LPARAM lp) {
    // OBJID_CLIENT is a negative 32-bit value, so only the low 32 bits of lp are compared; in a
    // 64-bit process the upper half may not be sign-extended.
    if (static_cast<LONG>(lp) != OBJID_CLIENT) return 0;
    if (!s.accessible) {
        s.accessibleHost = std::make_unique<WindowAccessibility>(s);
        s.accessible = CreateAccessible(s.accessibleHost.get());
    }
    return AccessibleResult(s.accessible, wp);
}

// Checked on arrival, because the page may have changed since the message was posted.
int DefaultActionTarget(const WindowState& s, WPARAM wp) {
    int index = static_cast<int>(wp);
    if (index < 0 || index >= skin::kControlCount || s.controls[index].page != s.currentPage) return -1;
    // Disabling a window stops mouse and keyboard input but not posted messages, hence the
    // explicit test.
    if (!IsWindowEnabled(s.hwnd) || !skin::IsFocusable(s.currentPage, index)) return -1;
    return s.controls[index].kind == Kind::EditBox ? -1 : index;
}

// Disconnects before dropping the window's own reference; the null pointer makes a second call
// harmless.
void DisconnectAccessibility(WindowState& s) {
    if (!s.accessible) return;
    DisconnectAccessible(s.accessible);
    s.accessible->Release();
    s.accessible = nullptr;
}

}  // namespace ui
