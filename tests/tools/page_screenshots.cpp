// Renders the main window's four pages, with their real pictures, into
// page1.png .. page4.png for people to look at: page 2 at 42% (and as it
// opens, at 0%, in page2-start.png), page 4 with its first check box
// ticked. Nothing is installed; the window shows without activation while
// it is drawn.
//
//   build/win64/wine-run build/win64/page_screenshots.exe [--contrast=THEME] <folder>
//
// <folder> is a Windows path or a Unix one (reached through drive Z:); it is
// created if missing. Prints each file written; exit code 1 on any failure.
// --contrast=THEME draws the pages in a contrast theme: the system's colours
// are set to THEME's (black, white, desert: Windows' own; alike: all one
// grey) for as long as the tool runs, and the window draws as if the
// contrast flag were on (Wine cannot turn it on).
#include <windows.h>
#include <ole2.h>
#include <initguid.h>
#include <wincodec.h>

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "win/handles.h"
#include "ui/main_window.h"
#include "ui/main_window_render.h"
#include "ui/scale.h"
#include "ui/skin.h"

namespace {

using ui::skin::kWindowWidth;

std::wstring WindowsPath(std::wstring path) {
    if (!path.empty() && path[0] == L'/') path = L"Z:" + path;
    for (wchar_t& c : path)
        if (c == L'/') c = L'\\';
    return path;
}

// The window as it shows at its display scale, 32-bit BGR top row first.
bool RenderWindow(const ui::MainWindow& window, std::vector<uint32_t>* pixels, int* width, int* height) {
    HWND hwnd = window.Handle();
    RECT client;
    if (!GetClientRect(hwnd, &client) || client.right <= 0 || client.bottom <= 0) return false;
    *width = client.right;
    *height = client.bottom;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = *width;
    info.bmiHeader.biHeight = -*height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    handles::UniqueGdi<HBITMAP> bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    handles::UniqueDc dc(CreateCompatibleDC(nullptr));
    if (!bitmap || !dc) return false;
    handles::SelectObjectScope select(dc.get(), bitmap.get());
    if (!ui::RenderMainWindow(window, dc.get())) return false;
    GdiFlush();
    const auto* first = static_cast<const uint32_t*>(bits);
    pixels->assign(first, first + static_cast<size_t>(*width) * *height);
    return true;
}

HRESULT SavePng(std::vector<uint32_t>& pixels, int width, int height, const std::wstring& path) {
    using handles::ComPtr;
    ComPtr<IWICImagingFactory> factory;
    HRESULT hr = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                  __uuidof(IWICImagingFactory), factory.put_void());
    if (FAILED(hr)) return hr;
    ComPtr<IWICStream> stream;
    if (FAILED(hr = factory->CreateStream(stream.put()))) return hr;
    if (FAILED(hr = stream->InitializeFromFilename(path.c_str(), GENERIC_WRITE))) return hr;
    ComPtr<IWICBitmapEncoder> encoder;
    if (FAILED(hr = factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.put()))) return hr;
    if (FAILED(hr = encoder->Initialize(stream.get(), WICBitmapEncoderNoCache))) return hr;
    ComPtr<IWICBitmapFrameEncode> frame;
    if (FAILED(hr = encoder->CreateNewFrame(frame.put(), nullptr))) return hr;
    if (FAILED(hr = frame->Initialize(nullptr))) return hr;
    if (FAILED(hr = frame->SetSize(width, height))) return hr;
    WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGR;
    if (FAILED(hr = frame->SetPixelFormat(&format))) return hr;
    if (FAILED(hr = frame->WritePixels(height, width * 4, width * height * 4,
                                       reinterpret_cast<BYTE*>(pixels.data()))))
        return hr;
    if (FAILED(hr = frame->Commit())) return hr;
    return encoder->Commit();
}

// A click of the mouse at layout coordinates (96 DPI), at the window's
// scale, as the window receives it.
void Click(HWND hwnd, int layoutX, int layoutY) {
    RECT client;
    GetClientRect(hwnd, &client);
    const ui::Scale scale(MulDiv(client.right, ui::kLayoutDpi, kWindowWidth));
    int x = scale.ToDevice(layoutX), y = scale.ToDevice(layoutY);
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(0, client.bottom / 2));  // off every control again
}

// The colours of a contrast theme, in the order of kThemeElements.
constexpr int kThemeElements[] = {COLOR_WINDOW,    COLOR_WINDOWTEXT,    COLOR_BTNFACE, COLOR_BTNTEXT,
                                  COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT, COLOR_GRAYTEXT};
constexpr int kThemeSize = 7;
struct Theme {
    const wchar_t* name;
    COLORREF colours[kThemeSize];
};
constexpr Theme kThemes[] = {
    {L"black", {RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0), RGB(255, 255, 255), RGB(0x1A, 0xEB, 0xFF),
                RGB(0, 0, 0), RGB(0x3F, 0xF2, 0x3F)}},
    {L"white", {RGB(255, 255, 255), RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0), RGB(0x37, 0x00, 0x6E),
                RGB(255, 255, 255), RGB(0x60, 0x00, 0x00)}},
    {L"desert", {RGB(0xFF, 0xFA, 0xEF), RGB(0x3D, 0x3D, 0x3D), RGB(0xFF, 0xFA, 0xEF), RGB(0x20, 0x20, 0x20),
                 RGB(0x90, 0x39, 0x09), RGB(0xFF, 0xF5, 0xE3), RGB(0x67, 0x67, 0x67)}},
    {L"alike", {RGB(0x80, 0x80, 0x80), RGB(0x80, 0x80, 0x80), RGB(0x80, 0x80, 0x80), RGB(0x80, 0x80, 0x80),
                RGB(0x80, 0x80, 0x80), RGB(0x80, 0x80, 0x80), RGB(0x80, 0x80, 0x80)}},
};

const Theme* ThemeNamed(const wchar_t* name) {
    for (const Theme& theme : kThemes)
        if (std::wcscmp(theme.name, name) == 0) return &theme;
    return nullptr;
}

// The system's colours set to a theme's while it lives, and put back after.
class ThemeColours {
public:
    explicit ThemeColours(const Theme* theme) : theme_(theme) {
        if (!theme_) return;
        for (int i = 0; i < kThemeSize; ++i) saved_[i] = GetSysColor(kThemeElements[i]);
        set_ = SetSysColors(kThemeSize, kThemeElements, theme_->colours) != FALSE;
    }
    ~ThemeColours() {
        if (set_) SetSysColors(kThemeSize, kThemeElements, saved_);
    }
    ThemeColours(const ThemeColours&) = delete;
    ThemeColours& operator=(const ThemeColours&) = delete;
    // Set, and read back as set.
    bool Holds() const {
        if (!set_) return false;
        for (int i = 0; i < kThemeSize; ++i)
            if (GetSysColor(kThemeElements[i]) != theme_->colours[i]) return false;
        return true;
    }

private:
    const Theme* theme_;
    COLORREF saved_[kThemeSize] = {};
    bool set_ = false;
};

int SavePages(const std::wstring& folder, const Theme* theme) {
    ThemeColours colours(theme);
    if (theme && !colours.Holds()) {
        std::fprintf(stderr, "cannot set the system's colours to the theme %ls\n", theme->name);
        return 1;
    }
    // Shown: the edit control of page 3 draws only when it is visible.
    ui::MainWindow window;
    HWND hwnd = window.Create(GetModuleHandleW(nullptr), {}, SW_SHOWNOACTIVATE);
    if (!hwnd) {
        std::fprintf(stderr, "cannot create the main window: %lu\n", GetLastError());
        return 1;
    }
    if (theme) window.ForceContrastFlag(true);
    CreateDirectoryW(folder.c_str(), nullptr);
    int status = 0;
    auto save = [&](const std::wstring& name) {
        std::wstring path = folder + L"\\" + name + L".png";
        std::vector<uint32_t> pixels;
        int width = 0, height = 0;
        HRESULT hr = RenderWindow(window, &pixels, &width, &height) ? SavePng(pixels, width, height, path) : E_FAIL;
        if (FAILED(hr)) {
            std::fprintf(stderr, "%ls.png: 0x%08lx\n", name.c_str(), static_cast<unsigned long>(hr));
            status = 1;
        } else {
            std::printf("%ls.png\n", name.c_str());
        }
    };
    for (ui::Page page : {ui::Page::Start, ui::Page::Progress, ui::Page::Custom, ui::Page::Finish}) {
        window.SetCurrentPage(page);
        if (page == ui::Page::Progress) {
            save(L"page2-start");  // as it opens, the bar empty
            window.SetProgressPosition(42);
            window.SetProgressCaption(L"42%");
        }
        if (page == ui::Page::Finish) {
            const ui::skin::Rect box =
                ui::skin::InitialControls()[ui::skin::IndexOf(ui::ControlId::选择框EX_快捷方式)].rect;
            Click(hwnd, box.left + 7, box.top + box.height / 2);
        }
        if (theme && page == ui::Page::Custom) window.SetNotice(ui::ControlId::安装目录提示, L"安装目录中有不允许的字符");
        if (theme && page == ui::Page::Finish) window.SetNotice(ui::ControlId::完成提示, L"未能创建开始菜单");
        save(L"page" + std::to_wstring(ui::PageNumber(page)));
    }
    DestroyWindow(hwnd);
    return status;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const Theme* theme = nullptr;
    constexpr wchar_t kContrast[] = L"--contrast=";
    if (argc == 3 && std::wcsncmp(argv[1], kContrast, std::size(kContrast) - 1) == 0) {
        theme = ThemeNamed(argv[1] + std::size(kContrast) - 1);
        if (!theme) {
            std::fprintf(stderr, "no theme %ls: black, white, desert or alike\n", argv[1] + std::size(kContrast) - 1);
            return 2;
        }
        --argc;
        ++argv;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: page_screenshots [--contrast=THEME] <folder>\n");
        return 2;
    }
    if (FAILED(OleInitialize(nullptr))) return 1;
    int status = SavePages(WindowsPath(argv[1]), theme);
    OleUninitialize();
    return status;
}
