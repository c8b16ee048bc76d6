#include "app/globals.h"

#include "install/app_icon.h"
#include "win/handles.h"
#include "app/startup.h"
#include "install/default_browser.h"
#include "text/text.h"
#include "win/log.h"
#include "ui/main_window.h"

#include <utility>

std::wstring g_installFolder;
std::wstring g_browserPath;
install::ShortcutPlaces g_shortcutPlaces;

namespace {

// The icons the main window shows; the window does not own them.
handles::UniqueIcon g_largeIcon;
handles::UniqueIcon g_smallIcon;

}  // namespace

void ReleaseGlobals() {
    // Swapped with empty strings, so that the memory really goes back.
    std::wstring().swap(g_installFolder);
    std::wstring().swap(g_browserPath);
}

void EndProgram(int exitCode) {
    win::Log(L"程序结束，退出代码 " + text::FromInt(exitCode));
    win::CloseLog();
    RunShutdownHook();
    ReleaseStartup();
    ExitProcess(static_cast<UINT>(exitCode));
}

void ResolveDefaultBrowser() { g_browserPath = DefaultBrowserPath(); }

void OnMainWindowCreated() {
    handles::UniqueIcon largeIcon = CreateAppIcon(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
    handles::UniqueIcon smallIcon = CreateAppIcon(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON));
    ui::SetWindowIcons(largeIcon.get(), smallIcon.get());
    // The window now shows the new icons; the previous ones may go.
    g_largeIcon = std::move(largeIcon);
    g_smallIcon = std::move(smallIcon);
    ResolveDefaultBrowser();
}
