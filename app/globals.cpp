#include "app/globals.h"

#include "app/app_icon.h"
#include "app/handles.h"
#include "app/startup.h"
#include "install/default_browser.h"
#include "ui/main_window.h"

#include <utility>

std::string g_installFolder;
std::string g_browserPath;

namespace {

// The icons the main window shows; the window does not own them.
handles::UniqueIcon g_largeIcon;
handles::UniqueIcon g_smallIcon;

}  // namespace

void ReleaseGlobals() {
    // Swapped with empty strings, so that the memory really goes back.
    std::string().swap(g_installFolder);
    std::string().swap(g_browserPath);
}

void EndProgram(int exitCode) {
    RunShutdownHook();
    ReleaseStartup();
    ExitProcess(static_cast<UINT>(exitCode));
}

void OnMainWindowCreated() {
    handles::UniqueIcon largeIcon = CreateAppIcon(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
    handles::UniqueIcon smallIcon = CreateAppIcon(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON));
    ui::SetWindowIcons(largeIcon.get(), smallIcon.get());
    // The window now shows the new icons; the previous ones may go.
    g_largeIcon = std::move(largeIcon);
    g_smallIcon = std::move(smallIcon);
    ResolveDefaultBrowser();
}
