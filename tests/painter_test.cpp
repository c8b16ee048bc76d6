// The painter frees what it owns when a new scale replaces it. Windows
// refuses to delete a bitmap that is still selected into a DC: DeleteObject
// fails and the bitmap, with its pixels, stays for the life of the process
// (about 3 MB for the back buffer at 150 %). Wine deletes such a bitmap
// later, once the DC lets go, and so hides the leak. This test makes its own
// process follow Windows' rule: DeleteObject, CreateCompatibleDC and DeleteDC
// go through its import table to stand-ins that know which DCs exist and
// refuse, as Windows does, to delete a bitmap selected into one of them.
#include "ui/painter.h"
#include "ui/main_window.h"
#include "ui/skin.h"

#include <windows.h>
#include <psapi.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>

namespace {

// --- Windows' rule, in this process -----------------------------------------

std::set<HDC> g_memoryDcs;
int g_refusedDeletions = 0;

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
    return g_deleteObject(object);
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

void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        if (msg.message != WM_QUIT) DispatchMessageW(&msg);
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

}  // namespace
