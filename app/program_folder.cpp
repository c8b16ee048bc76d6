#include "app/program_folder.h"

#include "text/text.h"

std::string ProgramFolder(std::string_view programPath) {
    int slash = text::FindLast(programPath, "\\");
    if (slash == text::kNotFound) return {};
    std::string folder = text::Left(programPath, slash - 1);
    if (folder.size() == 2 && folder[1] == ':') folder += '\\';
    return folder;
}
