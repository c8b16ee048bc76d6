// Prints what a shortcut file holds, read through the shell's own interface
// (IShellLinkA + IPersistFile), one "field=value" line each, in the ANSI
// code page. Usage: lnk_info <file.lnk>. Exit code 1 when it cannot be read.
#include <windows.h>
#include <shlobj.h>

#include <cstdio>
#include <string>

#include "win/handles.h"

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
            int index = -1, show = -1;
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
            link->GetShowCmd(&show);
            std::printf("show=%d\n", show);
            buf[0] = 0;
            link->GetDescription(buf, sizeof buf);
            std::printf("description=%s\n", buf);
            status = 0;
        }
    }
    CoUninitialize();
    return status;
}
