#include "ui/page_flow.h"

#include "app/globals.h"
#include "install/folder_chooser.h"
#include "install/installation.h"

namespace ui {
namespace {

constexpr int kStartPage = 1;
constexpr int kCustomPage = 3;

}  // namespace

void OnQuickInstallClicked() { install::RunInstallation(0); }

void OnCustomInstallClicked() { SetCurrentPage(kCustomPage); }

void OnBackClicked() { SetCurrentPage(kStartPage); }

void OnInstallClicked() { install::RunInstallation(1); }

void OnFinishClicked() { EndProgram(0); }

void HandleClick(ControlId id) {
    switch (id) {
        case ControlId::超级按钮EX_快速安装: OnQuickInstallClicked(); break;
        case ControlId::超级按钮EX_自定义安装: OnCustomInstallClicked(); break;
        case ControlId::选择按钮: install::ChooseInstallFolder(); break;
        case ControlId::选择按钮2: OnBackClicked(); break;
        case ControlId::选择按钮1: OnInstallClicked(); break;
        case ControlId::按钮EX1: OnFinishClicked(); break;
        default: break;
    }
}

}  // namespace ui
