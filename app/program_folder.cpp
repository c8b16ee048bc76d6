/*
 * Cuts by position: "C:\a.exe" has its last backslash at 2, leaving "C:", which regains it.
 */
#include "app/program_folder.h"

std::wstring ProgramFolder(std::wstring_view programPath) {
    size_t slash = programPath.rfind(L'\\');
    if (slash == std::wstring_view::npos) return {};
    std::wstring folder(programPath.substr(0, slash));
    if (folder.size() == 2 && folder[1] == L':') folder += L'\\';
    return folder;
}
