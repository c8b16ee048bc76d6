/*
 * Routes a click on a control to its action: two buttons run an installation, each of its own
 * kind, two switch the page, one chooses the folder and one ends the program.
 */
#include "ui/page_flow.h"

#include "app/globals.h"
#include "install/folder_chooser.h"
#include "install/installation.h"

namespace ui {

void OnQuickInstallClicked() { install::RunInstallation(install::InstallKind::Quick); }

void OnCustomInstallClicked() { SetCurrentPage(Page::Custom); }

void OnBackClicked() { SetCurrentPage(Page::Start); }

void OnInstallClicked() { install::RunInstallation(install::InstallKind::Custom); }

void OnFinishClicked() { EndProgram(0); }

void HandleClick(ControlId id) {
    switch (id) {
        case ControlId::超级按钮EX_快速安装: OnQuickInstallClicked(); break;
        case ControlId::超级按钮EX_自定义安装: OnCustomInstallClicked(); break;
        case ControlId::选择按钮: install::ChooseInstallFolder(); break;
        case ControlId::选择按钮2: OnBackClicked(); break;
        case ControlId::选择按钮1: OnInstallClicked(); break;
        case ControlId::按钮EX1: OnFinishClicked(); break;
        // Check boxes need no case: the window toggles them itself and reports only push and
        // picture buttons.
        default: break;
    }
}

}  // namespace ui
