// Prints what a shortcut file holds, read through the shell's own interface
// (IShellLinkA + IPersistFile), one "field=value" line each, in the ANSI
// code page. The show command comes from the file's header itself: Wine's
// shortcut loader does not read it back (GetShowCmd always gives 1).
// Usage: lnk_info <file.lnk>. Exit code 1 when it cannot be read.
#include <windows.h>
#include <shlobj.h>

#include <cstdio>
#include <string>

#include "win/handles.h"

namespace {

// ShellLinkHeader.ShowCommand: a little-endian DWORD at offset 0x3C of the
// header, which is 0x4C bytes long ([MS-SHLLINK] 2.1). False when the file
// has no such header.
bool ReadShowCommand(const char* path, long* showCommand) {
    handles::UniqueFile file(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
    unsigned char header[0x4C] = {};
    DWORD read = 0;
    if (!file || !ReadFile(file.get(), header, sizeof header, &read, nullptr) || read != sizeof header) return false;
    auto dword = [&](size_t at) {
        return static_cast<unsigned long>(header[at]) | static_cast<unsigned long>(header[at + 1]) << 8 |
               static_cast<unsigned long>(header[at + 2]) << 16 | static_cast<unsigned long>(header[at + 3]) << 24;
    };
    if (dword(0) != sizeof header) return false;
    *showCommand = static_cast<long>(dword(0x3C));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: lnk_info <file.lnk>\n");
        return 2;
    }
    if (FAILED(CoInitialize(nullptr))) return 1;
    int status = 1;
    {
        handles::ComPtr<IShellLinkA> link;
        handles::ComPtr<IPersistFile> file;
        wchar_t path[MAX_PATH];
        HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                      link.put_void());
        if (SUCCEEDED(hr)) hr = link.As(&file);
        if (SUCCEEDED(hr) && !MultiByteToWideChar(CP_ACP, 0, argv[1], -1, path, MAX_PATH)) hr = E_INVALIDARG;
        if (SUCCEEDED(hr)) hr = file->Load(path, STGM_READ);
        if (FAILED(hr)) {
            std::fprintf(stderr, "cannot read %s: 0x%08lx\n", argv[1], static_cast<unsigned long>(hr));
        } else {
            char buf[4096];
            int index = -1;
            long show = -1;
            buf[0] = 0;
            link->GetPath(buf, sizeof buf, nullptr, SLGP_RAWPATH);
            std::printf("target=%s\n", buf);
            buf[0] = 0;
            link->GetArguments(buf, sizeof buf);
            std::printf("arguments=%s\n", buf);
            buf[0] = 0;
            link->GetWorkingDirectory(buf, sizeof buf);
            std::printf("workdir=%s\n", buf);
            buf[0] = 0;
            link->GetIconLocation(buf, sizeof buf, &index);
            std::printf("icon=%s\nicon_index=%d\n", buf, index);
            bool header = ReadShowCommand(argv[1], &show);
            if (header) {
                std::printf("show=%ld\n", show);
            } else {
                std::fprintf(stderr, "cannot read the header of %s\n", argv[1]);
            }
            buf[0] = 0;
            link->GetDescription(buf, sizeof buf);
            std::printf("description=%s\n", buf);
            status = header ? 0 : 1;
        }
    }
    CoUninitialize();
    return status;
}
