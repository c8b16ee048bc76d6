// Start-up and the message loop: what runs from WinMain until the program
// ends by closing its window.
#pragma once

#include <windows.h>

// Makes the folder that holds the program file the current directory.
// Failure is not reported: the current directory stays as it was.
void MakeProgramFolderCurrent();

// Takes, translates and dispatches messages until WM_QUIT and returns its
// code. The thread sleeps while the queue is empty.
int RunMessageLoop();

// The whole program: start-up, then what the command line asks for (see
// app/command_line.h), by default the main window and the message loop
// until the window closes. Owns the run's Session and OLE. Its end is the
// program's one way out: returns the exit code, for the wizard the quit code
// (0), or -1 after an error message when the main window cannot be created;
// otherwise as RunWithoutWizard gives it (0, 87, 1602, 1603, 1618).
int RunProgram(HINSTANCE instance, int showCommand);
