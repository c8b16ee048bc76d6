// Prints what a shortcut file holds, read through the shell's own interface
// (IShellLinkW + IPersistFile), one "field=value" line each, in UTF-8. The
// target is the one the shell resolves, through the item list: the link's
// own path field may hold only an ANSI copy. The show command comes from the
// file's header itself: Wine's shortcut loader does not read it back
// (GetShowCmd always gives 1).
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
bool ReadShowCommand(const wchar_t* path, long* showCommand) {
    handles::UniqueFile file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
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

// One field, as UTF-8 (a surrogate without its partner as U+FFFD).
void Print(const char* field, const wchar_t* value) {
    int size = WideCharToMultiByte(CP_UTF8, 0, value, -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(size > 0 ? static_cast<size_t>(size) : 1, '\0');
    if (size > 0) WideCharToMultiByte(CP_UTF8, 0, value, -1, utf8.data(), size, nullptr, nullptr);
    std::printf("%s=%s\n", field, utf8.c_str());
}

std::wstring TargetOf(IShellLinkW* link) {
    PIDLIST_ABSOLUTE item = nullptr;
    if (FAILED(link->GetIDList(&item)) || !item) return {};
    wchar_t path[MAX_PATH] = {};
    bool got = SHGetPathFromIDListW(item, path);
    CoTaskMemFree(item);
    return got ? path : L"";
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: lnk_info <file.lnk>\n");
        return 2;
    }
    if (FAILED(CoInitialize(nullptr))) return 1;
    int status = 1;
    {
        handles::ComPtr<IShellLinkW> link;
        handles::ComPtr<IPersistFile> file;
        HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                      link.put_void());
        if (SUCCEEDED(hr)) hr = link.As(&file);
        if (SUCCEEDED(hr)) hr = file->Load(argv[1], STGM_READ);
        if (FAILED(hr)) {
            std::fprintf(stderr, "cannot read the shortcut: 0x%08lx\n", static_cast<unsigned long>(hr));
        } else {
            wchar_t buf[4096];
            int index = -1;
            long show = -1;
            Print("target", TargetOf(link.get()).c_str());
            buf[0] = 0;
            link->GetArguments(buf, 4096);
            Print("arguments", buf);
            buf[0] = 0;
            link->GetWorkingDirectory(buf, 4096);
            Print("workdir", buf);
            buf[0] = 0;
            link->GetIconLocation(buf, 4096, &index);
            Print("icon", buf);
            std::printf("icon_index=%d\n", index);
            bool header = ReadShowCommand(argv[1], &show);
            if (header) {
                std::printf("show=%ld\n", show);
            } else {
                std::fprintf(stderr, "cannot read the header of the shortcut\n");
            }
            buf[0] = 0;
            link->GetDescription(buf, 4096);
            Print("description", buf);
            status = header ? 0 : 1;
        }
    }
    CoUninitialize();
    return status;
}
