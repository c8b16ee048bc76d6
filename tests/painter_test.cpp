// The painter frees what it owns when a new scale replaces it. Windows
// refuses to delete a bitmap that is still selected into a DC: DeleteObject
// fails and the bitmap, with its pixels, stays for the life of the process
// (about 3 MB for the back buffer at 150 %). Wine deletes such a bitmap
// later, once the DC lets go, and so hides the leak. This test makes its own
// process follow Windows' rule: DeleteObject, CreateCompatibleDC and DeleteDC
// go through its import table to stand-ins that know which DCs exist and
// refuse, as Windows does, to delete a bitmap selected into one of them.
#include "ui/painter.h"
#include "ui/contrast.h"
#include "ui/main_window.h"
#include "ui/main_window_render.h"
#include "ui/skin.h"
#include "ui/window_state.h"

#include <windows.h>
#include <psapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <vector>

namespace {

// --- Windows' rule, in this process -----------------------------------------

std::set<HDC> g_memoryDcs;
int g_refusedDeletions = 0;
// The GDI objects this program's code has made and not deleted, counted
// here too: Wine's GetGuiResources counts nothing.
std::set<HGDIOBJ> g_liveObjects;

using CreateCompatibleDcFunction = HDC(WINAPI*)(HDC);
using DeleteDcFunction = BOOL(WINAPI*)(HDC);
using DeleteObjectFunction = BOOL(WINAPI*)(HGDIOBJ);
CreateCompatibleDcFunction g_createCompatibleDc = nullptr;
DeleteDcFunction g_deleteDc = nullptr;
DeleteObjectFunction g_deleteObject = nullptr;

HDC WINAPI CreateCompatibleDcAsWindows(HDC dc) {
    HDC made = g_createCompatibleDc(dc);
    if (made) g_memoryDcs.insert(made);
    return made;
}

template <typename T>
T Noted(T made) {
    if (made) g_liveObjects.insert(made);
    return made;
}
using CreateSolidBrushFunction = HBRUSH(WINAPI*)(COLORREF);
using CreatePenFunction = HPEN(WINAPI*)(int, int, COLORREF);
using CreateFontFunction = HFONT(WINAPI*)(int, int, int, int, int, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD,
                                          DWORD, LPCWSTR);
using CreateDibSectionFunction = HBITMAP(WINAPI*)(HDC, const BITMAPINFO*, UINT, void**, HANDLE, DWORD);
using CreateRegionFunction = HRGN(WINAPI*)(const RECT*);
CreateSolidBrushFunction g_createSolidBrush = nullptr;
CreatePenFunction g_createPen = nullptr;
CreateFontFunction g_createFont = nullptr;
CreateDibSectionFunction g_createDibSection = nullptr;
CreateRegionFunction g_createRegion = nullptr;
HBRUSH WINAPI CreateSolidBrushNoted(COLORREF c) { return Noted(g_createSolidBrush(c)); }
HPEN WINAPI CreatePenNoted(int style, int width, COLORREF c) { return Noted(g_createPen(style, width, c)); }
HFONT WINAPI CreateFontNoted(int h, int w, int e, int o, int weight, DWORD i, DWORD u, DWORD s, DWORD cs, DWORD op,
                             DWORD cp, DWORD q, DWORD pf, LPCWSTR face) {
    return Noted(g_createFont(h, w, e, o, weight, i, u, s, cs, op, cp, q, pf, face));
}
HBITMAP WINAPI CreateDibSectionNoted(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                                     DWORD offset) {
    return Noted(g_createDibSection(dc, info, usage, bits, section, offset));
}
HRGN WINAPI CreateRegionNoted(const RECT* r) { return Noted(g_createRegion(r)); }

BOOL WINAPI DeleteDcAsWindows(HDC dc) {
    g_memoryDcs.erase(dc);
    return g_deleteDc(dc);
}

BOOL WINAPI DeleteObjectAsWindows(HGDIOBJ object) {
    if (GetObjectType(object) == OBJ_BITMAP) {
        for (HDC dc : g_memoryDcs) {
            if (GetCurrentObject(dc, OBJ_BITMAP) == object) {
                ++g_refusedDeletions;
                return FALSE;
            }
        }
    }
    const BOOL deleted = g_deleteObject(object);
    if (deleted) g_liveObjects.erase(object);
    return deleted;
}

// Points this program's import of `dll`!`function` at `replacement`.
template <typename F>
bool Redirect(const char* dll, const char* function, F replacement, F* original) {
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* import = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress); import->Name;
         ++import) {
        if (_stricmp(reinterpret_cast<char*>(base + import->Name), dll) != 0) continue;
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + import->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + import->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            auto* byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<char*>(byName->Name), function) != 0) continue;
            DWORD protection = 0;
            if (!VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &protection))
                return false;
            *original = reinterpret_cast<F>(slots->u1.Function);
            slots->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, protection, &protection);
            return true;
        }
    }
    return false;
}

class WindowsGdiRule : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_TRUE(Redirect("gdi32.dll", "CreateCompatibleDC", &CreateCompatibleDcAsWindows, &g_createCompatibleDc));
        ASSERT_TRUE(Redirect("gdi32.dll", "DeleteDC", &DeleteDcAsWindows, &g_deleteDc));
        ASSERT_TRUE(Redirect("gdi32.dll", "DeleteObject", &DeleteObjectAsWindows, &g_deleteObject));
        ASSERT_TRUE(Redirect("gdi32.dll", "CreateSolidBrush", &CreateSolidBrushNoted, &g_createSolidBrush));
        ASSERT_TRUE(Redirect("gdi32.dll", "CreatePen", &CreatePenNoted, &g_createPen));
        ASSERT_TRUE(Redirect("gdi32.dll", "CreateFontW", &CreateFontNoted, &g_createFont));
        ASSERT_TRUE(Redirect("gdi32.dll", "CreateDIBSection", &CreateDibSectionNoted, &g_createDibSection));
        ASSERT_TRUE(Redirect("gdi32.dll", "CreateRectRgnIndirect", &CreateRegionNoted, &g_createRegion));
        ASSERT_EQ(OleInitialize(nullptr), S_OK);
    }
    void TearDown() override { OleUninitialize(); }
};
[[maybe_unused]] ::testing::Environment* const g_rule = ::testing::AddGlobalTestEnvironment(new WindowsGdiRule);

// --- Figures -----------------------------------------------------------------

struct Figures {
    DWORD gdiObjects;  // 0 where GetGuiResources is not implemented (Wine)
    SIZE_T privateBytes;
};

Figures Measure() {
    PROCESS_MEMORY_COUNTERS memory = {};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
    return {GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), memory.PagefileUsage};
}


void Dispatch(const MSG& msg) {
    if (msg.message == WM_QUIT) return;
    DispatchMessageW(&msg);
}

void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) Dispatch(msg);
}

TEST(Painter, TheRuleStandInRefusesWhatWindowsRefuses) {
    // The stand-in itself: a selected bitmap is refused, a free one deleted.
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(4, 4, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    int refusedBefore = g_refusedDeletions;
    EXPECT_FALSE(DeleteObject(bitmap));
    EXPECT_EQ(g_refusedDeletions, refusedBefore + 1);
    SelectObject(dc, old);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_EQ(GetObjectType(bitmap), 0u);
    DeleteDC(dc);
}

TEST(Painter, AReplacedOrEndedPainterDeletesItsBackBuffer) {
    const ui::skin::Controls controls = ui::skin::InitialControls();
    HINSTANCE instance = GetModuleHandleW(nullptr);
    const int before = g_refusedDeletions;
    HGDIOBJ replacedBitmap = nullptr;
    {
        ui::Painter painter;
        ASSERT_TRUE(painter.Create(instance, controls, 96));
        replacedBitmap = GetCurrentObject(painter.BackBuffer(), OBJ_BITMAP);
        ASSERT_EQ(GetObjectType(replacedBitmap), static_cast<DWORD>(OBJ_BITMAP));
        // As a change of scale does it: a whole new painter moved in.
        ui::Painter fresh;
        ASSERT_TRUE(fresh.Create(instance, controls, 144));
        painter = std::move(fresh);
        EXPECT_EQ(g_refusedDeletions, before) << "the replaced back buffer could not be deleted";
        EXPECT_EQ(GetObjectType(replacedBitmap), 0u) << "the replaced back buffer is still there";
        EXPECT_EQ(painter.DeviceWidth(), 1107);
    }
    EXPECT_EQ(g_refusedDeletions, before) << "the last back buffer could not be deleted";
}

TEST(Painter, AHundredScaleChangesLeaveGdiObjectsAndMemoryFlat) {
    ui::MainWindowEvents events;
    ui::MainWindow window;
    HWND hwnd = window.Create(GetModuleHandleW(nullptr), events, SW_SHOWNOACTIVATE);
    ASSERT_NE(hwnd, nullptr);
    Pump();
    // Both scales once, so that what is made once (caches, the decoder's
    // tables) is made before the first figure.
    for (int dpi : {144, 96}) {
        RECT suggested = {0, 0, 0, 0};
        SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
        Pump();
    }
    const int refusedBefore = g_refusedDeletions;
    const Figures before = Measure();
    for (int i = 0; i < 100; ++i) {
        int dpi = i % 2 == 0 ? 144 : 96;
        RECT suggested = {0, 0, 0, 0};
        SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
        Pump();
    }
    const Figures after = Measure();
    DestroyWindow(hwnd);
    Pump();

    std::printf("100 scale changes (96 <-> 144 DPI): GDI objects %lu -> %lu%s, private bytes %.1f MB -> %.1f MB, "
                "deletions refused %d\n",
                before.gdiObjects, after.gdiObjects, before.gdiObjects ? "" : " (not counted here)",
                before.privateBytes / 1048576.0, after.privateBytes / 1048576.0, g_refusedDeletions - refusedBefore);
    EXPECT_EQ(g_refusedDeletions, refusedBefore);
    if (before.gdiObjects != 0) {
        EXPECT_LE(after.gdiObjects, before.gdiObjects + 5);
    }
    // A back buffer leaked per change is 1.3 MB at 96 DPI and 3 MB at 144:
    // over 200 MB in all.
    EXPECT_LT(after.privateBytes, before.privateBytes + 16 * 1048576) << "memory grew";
}

// --- Contrast themes -------------------------------------------------------

using ui::contrast::Colour;
using ui::contrast::Look;
using ui::contrast::LookFor;
using ui::contrast::SystemColours;
using ui::ControlId;
using ui::skin::Kind;

// Two themes whose every colour differs from the other's, channel by
// channel: a pixel that is the same in both comes from a picture or from a
// fixed colour. And one whose colours are all alike.
const SystemColours kDark{0x000000, 0xFFFFFF, 0x000040, 0xFFFF00, 0x1AEBFF, 0x000000, 0x3FF23F};
const SystemColours kLight{0xFFFFF0, 0x2000A0, 0xE0FFE0, 0x600000, 0x70106E, 0xFFFFFF, 0x905030};
const SystemColours kAlike{0x808080, 0x808080, 0x808080, 0x808080, 0x808080, 0x808080, 0x808080};

// The controls as each page shows them with everything that can be drawn:
// the bar part-way, a notice on each page that has one, a box ticked.
ui::skin::Controls FilledControls() {
    ui::skin::Controls controls = ui::skin::InitialControls();
    controls[ui::skin::IndexOf(ControlId::进度条EX1)].position = 42;
    controls[ui::skin::IndexOf(ControlId::标签EX_进度)].caption = L"42%";
    controls[ui::skin::IndexOf(ControlId::安装目录提示)].caption = L"安装目录不能含有下列字符";
    controls[ui::skin::IndexOf(ControlId::完成提示)].caption = L"未能创建开始菜单";
    controls[ui::skin::IndexOf(ControlId::选择框EX_快捷方式)].checked = true;
    return controls;
}

struct Frame {
    std::vector<uint32_t> pixels;  // 0xRRGGBB, top row first
    int width = 0, height = 0;
    Colour At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x] & 0xFFFFFF; }
    // How many pixels of a device rectangle are exactly `colour`.
    int Count(const RECT& r, Colour colour) const {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += At(x, y) == colour;
        return n;
    }
};

// Page `page` composed whole by a painter in `look` (none: never told one);
// `took` tells whether it took the prepared background.
Frame Compose(const ui::skin::Controls& controls, int page, const Look* look, int dpi = 96, bool* took = nullptr) {
    ui::Painter painter;
    if (look) painter.SetLook(*look);
    EXPECT_TRUE(painter.Create(GetModuleHandleW(nullptr), controls, dpi));
    ui::skin::InputMachine input;
    ui::SkinView view{controls, page, input, false};
    Frame f;
    f.width = painter.DeviceWidth();
    f.height = painter.DeviceHeight();
    painter.Compose({0, 0, f.width, f.height}, view);
    if (took) *took = painter.TookPreparedBackground();
    DIBSECTION dib = {};
    HGDIOBJ bitmap = GetCurrentObject(painter.BackBuffer(), OBJ_BITMAP);
    if (GetObjectW(bitmap, sizeof dib, &dib) != sizeof dib || !dib.dsBm.bmBits) {
        ADD_FAILURE() << "the back buffer has no pixels";
        return f;
    }
    const auto* bits = static_cast<const uint32_t*>(dib.dsBm.bmBits);
    f.pixels.assign(bits, bits + static_cast<size_t>(f.width) * f.height);
    return f;
}

// The colour a control's words are drawn in, on a face of which colour.
struct Words {
    Colour words, face;
};
Words WordsOf(const ui::skin::Control& c, const Look& look) {
    switch (c.kind) {
        case Kind::PictureButton:
        case Kind::PushButton:
        case Kind::MinimiseButton:
        case Kind::CloseButton: return {look.button.text, look.button.face};
        default: return {look.page.text, look.page.face};
    }
}
bool HasWords(const ui::skin::Control& c) {
    if (c.kind == Kind::EditBox) return false;  // a real EDIT draws its words
    return !c.caption.empty() || *c.words || c.kind == Kind::MinimiseButton || c.kind == Kind::CloseButton;
}

TEST(PainterContrast, NoPictureAndNoFixedColourShowsOnAnyPage) {
    const ui::skin::Controls controls = FilledControls();
    const Look dark = LookFor(true, kDark), light = LookFor(true, kLight);
    ASSERT_FALSE(dark.skin);
    for (int page = 1; page <= 4; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        const Frame a = Compose(controls, page, &dark), b = Compose(controls, page, &light);
        ASSERT_EQ(a.pixels.size(), b.pixels.size());
        int same = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                if (a.At(x, y) == b.At(x, y) && same++ == 0) firstX = x, firstY = y;
        EXPECT_EQ(same, 0) << "pixels that do not follow the theme, the first at (" << firstX << ", " << firstY
                           << "): 0x" << std::hex << a.At(std::max(firstX, 0), std::max(firstY, 0));
        // The page is the theme's window colour, around and between the controls.
        EXPECT_EQ(a.At(2, a.height - 2), kDark.window);
        EXPECT_EQ(b.At(a.width / 2, 230), kLight.window);
    }
}

TEST(PainterContrast, EveryWordIsDrawnInItsThemeColourApartFromItsFace) {
    const ui::skin::Controls controls = FilledControls();
    for (const SystemColours& theme : {kDark, kLight, kAlike}) {
        const Look look = LookFor(true, theme);
        SCOPED_TRACE("theme with window 0x" + std::to_string(theme.window));
        for (int page = 1; page <= 4; ++page) {
            SCOPED_TRACE("page " + std::to_string(page));
            const Frame f = Compose(controls, page, &look);
            for (const ui::skin::Control& c : controls) {
                if (!ui::skin::IsShown(c, page) || !HasWords(c)) continue;
                SCOPED_TRACE(c.name);
                const Words w = WordsOf(c, look);
                ASSERT_NE(w.words, w.face);
                const RECT r = {c.rect.left, c.rect.top, c.rect.right(), c.rect.bottom()};
                EXPECT_GE(f.Count(r, w.words), 8) << "no words in their colour";
                EXPECT_GE(f.Count(r, w.face), 8) << "no face around the words";
            }
            // The product's name, where the skin's picture shows it.
            EXPECT_GE(f.Count({140, 46, 520, 106}, look.page.text), 300) << "no product name";
        }
    }
}

// A background decoded ahead on the worker is taken by the first painter of
// its scale, which then paints the very frame one that decodes its own
// does; a painter of another scale drops it and decodes its own.
TEST(PrepareBackground, ThePainterOfItsScaleTakesItAndPaintsTheSameFrame) {
    const ui::skin::Controls controls = FilledControls();
    struct Case {
        int prepared, painted;
    };
    for (const Case c : {Case{96, 96}, Case{144, 144}, Case{192, 192}, Case{144, 96}, Case{96, 120}}) {
        SCOPED_TRACE("prepared at " + std::to_string(c.prepared) + " DPI, painted at " + std::to_string(c.painted));
        const Frame own = Compose(controls, 1, nullptr, c.painted);
        ui::PrepareBackground(GetModuleHandleW(nullptr), c.prepared);
        bool took = false;
        const Frame early = Compose(controls, 1, nullptr, c.painted, &took);
        EXPECT_EQ(took, c.prepared == c.painted);
        ASSERT_EQ(early.width, own.width);
        EXPECT_TRUE(early.pixels == own.pixels) << "the prepared background paints another frame";
    }
}

TEST(PainterContrast, OffThePainterDrawsTheSkinAsBefore) {
    const ui::skin::Controls controls = FilledControls();
    const Look off = LookFor(false, kDark);
    for (int page = 1; page <= 4; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        const Frame told = Compose(controls, page, &off), untold = Compose(controls, page, nullptr);
        EXPECT_TRUE(told.pixels == untold.pixels);
        // The skin's own ground, not a theme's.
        EXPECT_NE(told.At(2, told.height - 2), kDark.window);
    }
}

// The window in a contrast theme: Wine cannot turn one on, so the flag is
// forced; the colours are the system's.
Frame RenderWindow(const ui::MainWindow& window) {
    RECT client;
    GetClientRect(window.Handle(), &client);
    Frame f;
    f.width = client.right;
    f.height = client.bottom;
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof info.bmiHeader, f.width, -f.height, 1, 32, BI_RGB};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    EXPECT_TRUE(ui::RenderMainWindow(window, dc));
    GdiFlush();
    const auto* first = static_cast<const uint32_t*>(bits);
    f.pixels.assign(first, first + static_cast<size_t>(f.width) * f.height);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
    return f;
}

Colour SystemColour(int index) {
    COLORREF c = GetSysColor(index);
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

size_t LiveObjects() { return g_liveObjects.size() + g_memoryDcs.size(); }

bool Answers(HWND hwnd) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(hwnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &result) != 0;
}

TEST(PainterContrast, TenSwitchesDuringTheProgressLeakNothingAndEachDrawsItsLook) {
    ui::MainWindow window;
    HWND hwnd = window.Create(GetModuleHandleW(nullptr), {}, SW_SHOWNOACTIVATE);
    ASSERT_NE(hwnd, nullptr);
    window.SetCurrentPage(ui::Page::Progress);
    Pump();
    const Frame skin = RenderWindow(window);
    // Once both ways first, so that what is made once is made before counting.
    window.ForceContrastFlag(true);
    window.ForceContrastFlag(false);
    Pump();
    const size_t before = LiveObjects();
    const Figures figuresBefore = Measure();
    const int refusedBefore = g_refusedDeletions;
    const Colour page = SystemColour(COLOR_WINDOW);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        window.ForceContrastFlag(true);
        window.SetProgressPosition(i * 10 + 5);
        window.SetProgressCaption(std::to_wstring(i * 10 + 5) + L"%");
        SendMessageW(hwnd, WM_SYSCOLORCHANGE, 0, 0);  // as Windows sends it: the look is read again
        Pump();
        ASSERT_TRUE(Answers(hwnd));
        const Frame on = RenderWindow(window);
        EXPECT_EQ(on.At(2, on.height - 2), page) << "the page is not the system's window colour";
        window.ForceContrastFlag(false);
        SendMessageW(hwnd, WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
        Pump();
        ASSERT_TRUE(Answers(hwnd));
        const Frame off = RenderWindow(window);
        EXPECT_EQ(off.At(2, off.height - 2), skin.At(2, skin.height - 2)) << "the skin did not come back";
    }
    const size_t after = LiveObjects();
    const Figures figuresAfter = Measure();
    std::printf("10 contrast switches on the progress page: GDI objects made and not deleted %zu -> %zu, "
                "GetGuiResources %lu -> %lu\n",
                before, after, figuresBefore.gdiObjects, figuresAfter.gdiObjects);
    EXPECT_EQ(after, before);
    if (figuresBefore.gdiObjects != 0) {
        EXPECT_LE(figuresAfter.gdiObjects, figuresBefore.gdiObjects + 2);
    }
    EXPECT_EQ(g_refusedDeletions, refusedBefore);
    DestroyWindow(hwnd);
    Pump();
}

TEST(PainterContrast, AScaleChangeKeepsTheLookAndLeaksNothing) {
    ui::MainWindow window;
    HWND hwnd = window.Create(GetModuleHandleW(nullptr), {}, SW_SHOWNOACTIVATE);
    ASSERT_NE(hwnd, nullptr);
    window.ForceContrastFlag(true);
    Pump();
    const Colour page = SystemColour(COLOR_WINDOW), words = LookFor(true, [] {
        SystemColours s;
        s.window = SystemColour(COLOR_WINDOW);
        s.windowText = SystemColour(COLOR_WINDOWTEXT);
        return s;
    }()).page.text;
    size_t before = 0;
    for (int round = 0; round < 3; ++round) {
        for (int dpi : {144, 96}) {
            SCOPED_TRACE(dpi);
            RECT suggested = {0, 0, 0, 0};
            SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
            Pump();
            ASSERT_TRUE(Answers(hwnd));
            const Frame f = RenderWindow(window);
            EXPECT_EQ(f.width, MulDiv(ui::skin::kWindowWidth, dpi, 96));
            EXPECT_EQ(f.At(2, f.height - 2), page);
            // The product's name, in the page's words, at the new scale.
            const RECT name = {MulDiv(140, dpi, 96), MulDiv(46, dpi, 96), MulDiv(520, dpi, 96), MulDiv(106, dpi, 96)};
            EXPECT_GE(f.Count(name, words), 300);
        }
        if (round == 0) before = LiveObjects();
    }
    EXPECT_EQ(LiveObjects(), before);
    DestroyWindow(hwnd);
    Pump();
}

}  // namespace
