// Start-up and the message loop: what runs from WinMain until the program
// ends by closing its window.
#pragma once

#include <windows.h>

// The one shutdown hook. Registering replaces the hook; running it runs the
// registered hook once and forgets it, so that whichever way the program
// ends, the hook has run exactly once.
using ShutdownHook = void (*)();
void RegisterShutdownHook(ShutdownHook hook);
void RunShutdownHook();

// Releases what start-up acquired (OLE for this thread), once.
void ReleaseStartup();

// Makes the folder that holds the program file the current directory.
// Failure is not reported: the current directory stays as it was.
void MakeProgramFolderCurrent();

// Takes, translates and dispatches messages until WM_QUIT and returns its
// code. The thread sleeps while the queue is empty.
int RunMessageLoop();

// The whole program: start-up, then what the command line asks for (see
// app/command_line.h), by default the main window, the message loop and the
// way out by closing the window. Returns the exit code: for the wizard the
// quit code (0), or -1 after an error message when the main window cannot be
// created; otherwise as RunWithoutWizard gives it (0, 87, 1602, 1603).
int RunProgram(HINSTANCE instance, int showCommand);
