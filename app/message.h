// A message box of the program's, titled as its window, its text cut to
// what a box can show; for the runs that have no window of their own.
#pragma once

#include <windows.h>

#include <string>

void Tell(const std::wstring& message, UINT icon);
