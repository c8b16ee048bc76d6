// The main window: a fixed-size 738 x 448 skinned window whose lower part is
// the wizard's page container (pages 1 start, 2 progress, 3 custom install,
// 4 finish). The controls keep the names of the window layout.
#pragma once

#include "ui/controls.h"
#include "ui/skin.h"
#include "ui/wizard_view.h"

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

namespace ui {

// The controls (enum ControlId) are listed in ui/controls.h, what the
// window tells the program (MainWindowEvents) in ui/wizard_view.h.

// The main window's class, by which a second copy finds the first.
inline constexpr wchar_t kMainWindowClass[] = L"HelanSetupMainWindow";

struct MainWindowState;

// One main window. The object outlives its window: it is made first, the
// window is made by Create and reaches the object through its creation
// data; once the window has gone (closed, or destroyed by the program),
// writes do nothing and reads give the initial values, as WizardView says.
class MainWindow final : public WizardView {
public:
    MainWindow();
    // Destroys the window if it is still there.
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // Creates and shows the window, centred on the screen, on page 1.
    // Returns null when the window cannot be created, and while this object
    // or another has a main window in this process (the program has one).
    HWND Create(HINSTANCE instance, const MainWindowEvents& events, int showCommand);

    // The window, or null before it is created and once it has gone. Code
    // that runs while events are being dispatched checks this before it
    // touches the window itself.
    HWND Handle() const;

    // Control properties. Each write takes effect at once and redraws what
    // changed.
    int CurrentPage() const;                     // 选择夹EX1: 1..4
    void SetCurrentPage(int page);               // outside 1..4: ignored
    void SetCurrentPage(Page page) override { SetCurrentPage(PageNumber(page)); }
    int ProgressPosition() const override;       // 进度条EX1: 0..100
    void SetProgressPosition(int position) override;
    std::wstring ProgressCaption() const;        // 标签EX_进度
    void SetProgressCaption(const std::wstring& caption) override;
    std::wstring InstallFolderText() const override;  // 编辑框EX_安装目录
    void SetInstallFolderText(const std::wstring& text) override;
    bool IsChecked(ControlId checkBox) const override;
    std::wstring Notice(ControlId notice) const;  // 安装目录提示, 完成提示
    void SetNotice(ControlId notice, const std::wstring& text) override;
    void Announce(const std::wstring& text) override;
    // For tests and pictures of the pages: the window draws as if the
    // system's contrast flag were `flag` (in the system's colours), or, with
    // none, as the system says. Wine cannot turn a contrast theme on.
    void ForceContrastFlag(std::optional<bool> flag);
    // For tests: whether the window's painter has decoded picture `id`.
    bool PictureDecoded(skin::Picture id) const;
    // The icons the window shows; it does not own them.
    void SetWindowIcons(HICON large, HICON small);

    void Tell(const std::wstring& text, MessageKind kind) override;
    void RequestClose() override;
    void Close() override;
    void ShowSessionEndReason(const std::wstring& reason) override;
    void ClearSessionEndReason() override;
    void DiscardQueuedMouseInput() override;

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

    // While the window exists: made by Create, freed in WM_NCDESTROY.
    std::unique_ptr<MainWindowState> state_;
};

}  // namespace ui
