// The wizard's navigation: what each button of the main window does.
#pragma once

#include "ui/main_window.h"

namespace ui {

void OnQuickInstallClicked();   // 超级按钮EX_快速安装: quick installation
void OnCustomInstallClicked();  // 超级按钮EX_自定义安装: to the custom page
void OnBackClicked();           // 选择按钮2: back to the start page
void OnInstallClicked();        // 选择按钮1: custom installation
void OnFinishClicked();         // 按钮EX1: end the program

// The main window's click event: calls the button's handler.
void HandleClick(ControlId id);

}  // namespace ui
