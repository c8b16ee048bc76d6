// The wizard's navigation: what each button of the main window does, and the
// one adapter between the installation and the window.
#pragma once

#include <string>

#include "ui/main_window.h"

// Quick installation (custom == 0) into the Windows folder, or custom
// installation (any other value) into the folder typed on the custom page.
// Shows the progress page, the bar counting to 100 % and the finish page with
// what could not be made; a refused custom folder keeps the custom page,
// with a notice.
void RunInstallation(int custom);

// The custom page with `folder` in its box, where the wizard opens when the
// command line names a folder (/D=).
void OpenCustomPageWith(const std::wstring& folder);

// The click handler of the browse button (选择按钮): the system's folder
// browser, then the steps that leave a normalised folder in the box.
void ChooseInstallFolder();

void OnQuickInstallClicked();   // 超级按钮EX_快速安装: quick installation
void OnCustomInstallClicked();  // 超级按钮EX_自定义安装: to the custom page
void OnBackClicked();           // 选择按钮2: back to the start page
void OnInstallClicked();        // 选择按钮1: custom installation
void OnFinishClicked();         // 按钮EX1: what the ticked boxes ask for, then end the program

// The main window's close event: a close request made while the
// installation runs takes effect when it ends (unless it failed: the finish
// page then shows why); one made while the folder browser is open closes
// the browser, then the window.
bool OnCloseRequested();

// The main window's session events: while the installation runs, Windows is
// asked to wait, and when the session ends the installation's files are
// written (or rolled back) before this returns.
bool OnSessionEnding(bool ending);

// The main window's click event: calls the button's handler.
void HandleClick(ui::ControlId id);
