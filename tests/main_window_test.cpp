// The main window under Wine: the real window with its real pictures,
// rendered into a bitmap and checked pixel by pixel, driven with real mouse
// messages, at 96 DPI and, through WM_DPICHANGED, at other scales.
#include "ui/main_window.h"
#include "ui/main_window_render.h"
#include "ui/painter.h"
#include "ui/scale.h"
#include "ui/skin.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

namespace {

using ui::ControlId;

// The window's size in layout units, which are pixels at 96 DPI. Rectangles in this file are
// written in these units, and the scaled tests turn them into device pixels through ui::Scale.
constexpr int kWidth = 738;
constexpr int kHeight = 448;

// One control's rectangle in layout units. right() and bottom() are exclusive: the quick-install
// button at left 250, width 240 covers x 250 to 489, right() is 490 and cx() is 370. Loops over a
// box therefore run with < and not <=.
struct Box {
    const wchar_t* name;
    ControlId id;
    int page;
    int left, top, width, height;
    int right() const { return left + width; }
    int bottom() const { return top + height; }
    int cx() const { return left + width / 2; }
    int cy() const { return top + height / 2; }
};

// The layout, written out independently of the program's own table.
const Box kBoxes[] = {
    {L"超级按钮EX_快速安装", ControlId::超级按钮EX_快速安装, 1, 250, 342, 240, 64},
    {L"超级按钮EX_自定义安装", ControlId::超级按钮EX_自定义安装, 1, 545, 369, 136, 30},
    {L"标签EX1", ControlId::标签EX1, 2, 302, 356, 79, 24},
    {L"标签EX_进度", ControlId::标签EX_进度, 2, 370, 356, 56, 24},
    {L"进度条EX1", ControlId::进度条EX1, 2, 58, 329, 624, 24},
    {L"安装到标签", ControlId::安装到标签, 3, 59, 329, 55, 25},
    {L"编辑框EX_安装目录", ControlId::编辑框EX_安装目录, 3, 115, 326, 502, 27},
    {L"选择按钮", ControlId::选择按钮, 3, 615, 326, 56, 27},
    {L"选择按钮2", ControlId::选择按钮2, 3, 218, 391, 150, 40},
    {L"选择按钮1", ControlId::选择按钮1, 3, 370, 391, 150, 40},
    {L"选择框EX_快捷方式", ControlId::选择框EX_快捷方式, 4, 306, 300, 128, 24},
    {L"选择框EX_立即运行", ControlId::选择框EX_立即运行, 4, 306, 327, 128, 24},
    {L"选择框EX_开始菜单", ControlId::选择框EX_开始菜单, 4, 306, 354, 158, 24},
    {L"按钮EX1", ControlId::按钮EX1, 4, 294, 391, 150, 40},
};
// Looks a control up by its id in a plain scan. An id without a row gets the first row, the
// quick-install button's box, and no failure is raised, so a new control needs its row in kBoxes
// before a test asks for it here.
const Box& BoxOf(ControlId id) {
    for (const Box& b : kBoxes)
        if (b.id == id) return b;
    return kBoxes[0];
}
// The two title-bar buttons stay out of kBoxes because they belong to no page: the loops over a
// page's controls must not meet them. The tests read only the rectangle; the id and page 0 just
// fill the fields. The two boxes touch at x = 699, and the second ends at 738, the window's right
// edge.
constexpr Box kMinimise{L"minimise", ControlId::按钮EX1, 0, 671, 0, 28, 20};
constexpr Box kClose{L"close", ControlId::按钮EX1, 0, 699, 0, 39, 20};
// The area the pages draw in, with exclusive right and bottom edges like Box. Its left and right,
// 58 and 682, are also those of the progress bar (58 + 624).
constexpr int kContainerLeft = 58, kContainerTop = 258, kContainerRight = 682, kContainerBottom = 447;

// A rendering of the window: 0xRRGGBB per pixel.
struct Frame {
    // Rows from the top down, without padding between them. At(3, 2) in a frame 738 wide reads
    // element 2 * 738 + 3 = 1479. There is no range check, so a caller keeps x and y inside the
    // frame.
    std::vector<uint32_t> pixels;
    int width = kWidth;
    int height = kHeight;
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    // Height needs no comparison of its own: with equal widths, pixel lists of equal length have
    // equal heights. Width does need one, as 10 x 20 and 20 x 10 hold the same number of pixels.
    bool operator==(const Frame& o) const { return width == o.width && pixels == o.pixels; }
};

int Red(uint32_t c) { return (c >> 16) & 0xFF; }
int Green(uint32_t c) { return (c >> 8) & 0xFF; }
int Blue(uint32_t c) { return c & 0xFF; }
// For failure messages: six hexadecimal digits with leading zeros, so blue 0xFF alone reads
// #0000FF.
std::string Hex(uint32_t c) {
    char s[16];
    std::snprintf(s, sizeof s, "#%06X", c);
    return s;
}

// A memory bitmap whose pixels can be read directly, selected into a device context of its own for
// as long as the object lives. It owns the raw handles and frees them in its destructor, so it is
// used in place and not copied.
struct Dib {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    uint32_t* bits = nullptr;
    int width, height;
    explicit Dib(int w = kWidth, int h = kHeight) : width(w), height(h) {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        // A negative height makes the bitmap top-down: bits[0] is the top left pixel and y grows
        // downwards, as in client coordinates. With a positive height Frame::At would read the
        // picture upside down.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        // At 32 bits a pixel, rows need no padding, so the bitmap is one run of width * height
        // values. Take() and the fill in Render() rely on that.
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* p = nullptr;
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &p, nullptr, 0);
        bits = static_cast<uint32_t*>(p);
        old = SelectObject(dc, bitmap);
    }
    ~Dib() {
        // The bitmap must leave the device context first, since GDI does not delete a bitmap that
        // is still selected into one.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    Frame Take() const {
        // GDI may batch drawing calls. Flushing makes them reach the bitmap before its memory is
        // read directly; without it a frame could miss the last strokes.
        GdiFlush();
        Frame f;
        f.width = width;
        f.height = height;
        f.pixels.assign(bits, bits + width * height);
        // Only the colour counts. The top byte is not part of it and may differ between drawing
        // calls, so 0xFF2A60F0 and 0x002A60F0 have to compare as equal.
        for (uint32_t& p : f.pixels) p &= 0xFFFFFF;
        return f;
    }
};

// The whole client area, at whatever scale the window has.
Frame Render(const ui::MainWindow& mainWindow) {
    // The design size is the fallback for a window that is gone. A live window's client rectangle
    // starts at 0,0, so its right and bottom are the width and height at the current scale.
    RECT client = {0, 0, kWidth, kHeight};
    if (mainWindow.Handle()) GetClientRect(mainWindow.Handle(), &client);
    Dib dib(client.right, client.bottom);
    // The fill has to come before the rendering: a pixel that still holds 0xFF00FF afterwards is
    // one the window did not draw, and several tests search for exactly that value.
    for (int i = 0; i < dib.width * dib.height; ++i) dib.bits[i] = 0xFF00FF;  // unpainted shows magenta
    EXPECT_TRUE(ui::RenderMainWindow(mainWindow, dib.dc));
    return dib.Take();
}

// The background picture alone, as the window's ground.
Frame Ground() {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(ui::skin::ResourceOf(ui::skin::Picture::Background)), MAKEINTRESOURCEW(10));
    EXPECT_NE(found, nullptr);
    ui::Picture picture;
    // Asks the decoder for the window's size, because the picture itself is 700 x 400 and the
    // window 738 x 448. Stretching it here in any other way would give pixels that differ from the
    // window's own ground.
    HRESULT hr = ui::DecodePicture(LockResource(LoadResource(instance, found)), SizeofResource(instance, found),
                                   kWidth, kHeight, &picture);
    EXPECT_EQ(hr, S_OK) << std::hex << hr;
    Dib dib;
    HDC source = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(source, picture.bitmap.get());
    BitBlt(dib.dc, 0, 0, kWidth, kHeight, source, 0, 0, SRCCOPY);
    // The picture keeps ownership of its bitmap. It is taken out of the device context again so
    // that the picture can delete it when it goes out of scope.
    SelectObject(source, old);
    DeleteDC(source);
    return dib.Take();
}

// Pixels of `box` where two frames differ.
int Differences(const Frame& a, const Frame& b, int left, int top, int right, int bottom) {
    // Counts differing pixels in a half-open rectangle; each comparison adds 0 or 1. Both frames
    // must contain the rectangle, so two frames taken at different scales cannot be compared this
    // way.
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) count += a.At(x, y) != b.At(x, y);
    return count;
}
int Differences(const Frame& a, const Frame& b, const Box& box) {
    return Differences(a, b, box.left, box.top, box.right(), box.bottom());
}

// A point of `box` that no control of `page` covers.
bool FreePointOf(const Box& box, int page, int* px, int* py) {
    // Scans row by row and takes the first point that is free, leaving *px and *py alone if there
    // is none. Page 3's back button seen from page 1 gives its own corner (218, 391), left of the
    // quick-install button at 250. The fixed progress label, 302 to 381 by 356 to 380, lies wholly
    // under that button, so for page 1 the result is false.
    for (int y = box.top; y < box.bottom(); ++y)
        for (int x = box.left; x < box.right(); ++x) {
            bool covered = false;
            for (const Box& b : kBoxes)
                covered |= b.page == page && x >= b.left && x < b.right() && y >= b.top && y < b.bottom();
            if (!covered) {
                *px = x;
                *py = y;
                return true;
            }
        }
    return false;
}

// A range instead of one value, so that shading in the bar's picture does not matter. All bounds
// are exclusive: #1090E0 passes, while the pale ground #FDF3E8 fails on red and the unpainted mark
// #FF00FF fails on both red and green.
bool IsFillBlue(uint32_t c) { return Blue(c) > 0xD0 && Red(c) < 0x30 && Green(c) > 0x80 && Green(c) < 0xB0; }

// What the window's events report, shared by the fixture and the tests. OnClicked is a plain
// function and has no object to write to, hence the globals; SetUp() resets them so that no test
// sees the clicks of the one before.
std::vector<ControlId> g_clicks;
int g_created = 0;
HWND g_windowAtCreation = nullptr;
void OnClicked(ControlId id) { g_clicks.push_back(id); }

class OleEnvironment : public ::testing::Environment {
public:
    // Only S_OK passes. S_FALSE, which OleInitialize returns when COM is already initialised on
    // the thread, ends the set-up as a failure.
    void SetUp() override { ASSERT_EQ(OleInitialize(nullptr), S_OK); }
    void TearDown() override { OleUninitialize(); }
};
// Registered during static initialisation, before the tests run. GoogleTest takes ownership of the
// environment and deletes it, so nothing here does; the pointer exists only to give the call a
// place at namespace scope.
[[maybe_unused]] ::testing::Environment* const g_ole = ::testing::AddGlobalTestEnvironment(new OleEnvironment);

// Gives each test a fresh, visible window on page 1, with clicks recorded in g_clicks. Input goes
// straight to the window procedure through Mouse() and results are read back with Render(), so
// most tests need no message loop.
class MainWindowTest : public ::testing::Test {
protected:
    ui::MainWindow mainWindow;
    HWND hwnd = nullptr;

    void SetUp() override {
        g_clicks.clear();
        g_created = 0;
        g_windowAtCreation = nullptr;
        ui::MainWindowEvents events;
        // Runs while the window is being created. It reads the handle through mainWindow, as hwnd
        // is assigned only after Create() has returned.
        events.created = [this] {
            ++g_created;
            g_windowAtCreation = mainWindow.Handle();
        };
        events.clicked = OnClicked;
        hwnd = mainWindow.Create(GetModuleHandleW(nullptr), events, SW_SHOWNOACTIVATE);
        ASSERT_NE(hwnd, nullptr) << GetLastError();
    }
    void TearDown() override {
        // Some tests close or destroy the window themselves, so there may be nothing left to
        // destroy. Pump() afterwards takes out what the destruction posted, the quit message
        // included; left in the queue, it would be met by the next test on this thread.
        if (mainWindow.Handle()) DestroyWindow(mainWindow.Handle());
        Pump();
        EXPECT_EQ(mainWindow.Handle(), nullptr);
    }

    static void Pump() {
        MSG msg;
        // WM_QUIT is removed but not acted on: the tests share one thread, and one window's end
        // must not stop the others' message handling.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            if (msg.message != WM_QUIT) DispatchMessageW(&msg);
    }
    // Sends in client coordinates directly to the window, so the effect is complete when the call
    // returns. Only a press carries MK_LBUTTON; a move during a drag carries no button, so the
    // window has to remember the press by itself.
    void Mouse(UINT msg, int x, int y) {
        SendMessageW(hwnd, msg, msg == WM_LBUTTONUP ? 0 : (msg == WM_LBUTTONDOWN ? MK_LBUTTON : 0),
                     MAKELPARAM(x, y));
    }
    void Click(int x, int y) {
        // The move comes first, as with a real mouse, so the control is hovered when it is
        // pressed. The pointer also stays there: a test that compares normal faces afterwards has
        // to move it away.
        Mouse(WM_MOUSEMOVE, x, y);
        Mouse(WM_LBUTTONDOWN, x, y);
        Mouse(WM_LBUTTONUP, x, y);
    }
    LRESULT HitTestAt(int x, int y) {
        RECT r;
        // WM_NCHITTEST takes screen coordinates. Adding the window's corner is enough because the
        // window has no frame, so window and client area share the same origin.
        GetWindowRect(hwnd, &r);
        return SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(r.left + x, r.top + y));
    }
    // Looks the child up on each call, since the EDIT does not exist until page 3 is first shown.
    // Before that the result is null, which IsWindowVisible reports as not visible.
    HWND Edit() { return FindWindowExW(hwnd, nullptr, L"Edit", nullptr); }
};

TEST_F(MainWindowTest, OpensCentredFixedAndBorderlessOnPageOneWithTheInitialState) {
    EXPECT_EQ(g_created, 1);
    EXPECT_EQ(g_windowAtCreation, hwnd);  // properties work inside `created`
    EXPECT_EQ(mainWindow.Handle(), hwnd);

    wchar_t title[64] = {};
    GetWindowTextW(hwnd, title, 64);
    EXPECT_STREQ(title, L"禾岚物流网安装程序");

    RECT window, client;
    GetWindowRect(hwnd, &window);
    GetClientRect(hwnd, &client);
    // Centred on the whole primary screen, not on the area the taskbar leaves. On a 1920 x 1080
    // screen that is (1920 - 738) / 2 = 591 and (1080 - 448) / 2 = 316.
    EXPECT_EQ(window.left, (GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2);
    EXPECT_EQ(window.top, (GetSystemMetrics(SM_CYSCREEN) - kHeight) / 2);
    EXPECT_EQ(window.right - window.left, kWidth);
    EXPECT_EQ(window.bottom - window.top, kHeight);
    EXPECT_EQ(client.right, kWidth);  // no non-client area at all
    EXPECT_EQ(client.bottom, kHeight);
    LONG style = GetWindowLongW(hwnd, GWL_STYLE);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_TRUE(style & WS_SYSMENU);
    // Any one of these bits fails the test. WS_CAPTION is itself WS_BORDER together with
    // WS_DLGFRAME, so a thin border without a title is caught as well.
    EXPECT_FALSE(style & (WS_CAPTION | WS_THICKFRAME | WS_MAXIMIZEBOX));

    EXPECT_EQ(mainWindow.CurrentPage(), 1);
    EXPECT_EQ(mainWindow.ProgressPosition(), 0);
    EXPECT_EQ(mainWindow.ProgressCaption(), L"0%");
    EXPECT_EQ(mainWindow.InstallFolderText(), L"C:\\Program Files\\");
    for (ControlId id : {ControlId::选择框EX_快捷方式, ControlId::选择框EX_立即运行, ControlId::选择框EX_开始菜单})
        EXPECT_FALSE(mainWindow.IsChecked(id));

    Frame frame = Render(mainWindow);
    // ASSERT stops at the first bad pixel. With EXPECT a frame that was not drawn at all would
    // report up to 738 * 448 = 330,624 failures.
    for (uint32_t p : frame.pixels) ASSERT_NE(p, 0xFF00FFu) << "a pixel was left unpainted";
}

// Each page shows its own controls and nothing else: inside the container,
// every pixel outside the page's controls is the background picture's, and
// each of the page's controls draws something of its own.
TEST_F(MainWindowTest, EachPageShowsExactlyItsOwnControls) {
    // One ground serves all four pages, because the background picture does not depend on the
    // page. Stray pixels are counted only within the container; the title-bar buttons lie above
    // it, at y 0 to 19.
    Frame ground = Ground();
    for (int page = 1; page <= 4; ++page) {
        SCOPED_TRACE(L"page " + std::to_wstring(page));
        mainWindow.SetCurrentPage(page);
        ASSERT_EQ(mainWindow.CurrentPage(), page);
        Frame frame = Render(mainWindow);
        auto coveredByPage = [&](int x, int y) {
            for (const Box& b : kBoxes)
                if (b.page == page && x >= b.left && x < b.right() && y >= b.top && y < b.bottom()) return true;
            return false;
        };
        int stray = 0;
        for (int y = kContainerTop; y < kContainerBottom; ++y)
            for (int x = kContainerLeft; x < kContainerRight; ++x)
                if (!coveredByPage(x, y) && frame.At(x, y) != ground.At(x, y)) ++stray;
        EXPECT_EQ(stray, 0) << "pixels drawn outside the page's controls";
        for (const Box& b : kBoxes) {
            if (b.page != page) continue;
            SCOPED_TRACE(b.name);
            // More than 40 pixels, so a few stray differences do not pass for a control, while
            // short text in a small box such as the progress label's still does.
            EXPECT_GT(Differences(frame, ground, b), 40) << "the control does not show";
        }
        EXPECT_EQ(IsWindowVisible(Edit()) != FALSE, page == 3) << "the EDIT shows on page 3 only";
    }
}

TEST_F(MainWindowTest, PagesOutsideOneToFourAreIgnoredAndRewritingAPageChangesNothing) {
    for (int page = 1; page <= 4; ++page) {
        SCOPED_TRACE(L"page " + std::to_wstring(page));
        mainWindow.SetCurrentPage(page);
        // Taken anew for each page, as the frame to return to. Comparing whole frames also catches
        // a change outside the page's controls, such as a face left in another state.
        Frame before = Render(mainWindow);
        for (int wrong : {0, 5, -1, 100}) {
            mainWindow.SetCurrentPage(wrong);
            EXPECT_EQ(mainWindow.CurrentPage(), page) << wrong;
        }
        mainWindow.SetCurrentPage(page);
        EXPECT_EQ(mainWindow.CurrentPage(), page);
        EXPECT_TRUE(Render(mainWindow) == before);
    }
}

// Tests both halves of a write: the stored value, limited to 0 to 100, and the pixels drawn for
// it. The first and last filled pixel and the first one after them are read, so a bar that is off
// by one pixel fails.
TEST_F(MainWindowTest, ProgressIsLimitedAndFillsFromTheLeft) {
    mainWindow.SetCurrentPage(2);
    const Box& bar = BoxOf(ControlId::进度条EX1);
    struct Case {
        int written, stored, filled;
    };
    // The filled width is 624 * position / 100 with the fraction dropped: 1 gives 6.24 and so 6,
    // and 99 gives 617.76 and so 617. The written values 150 and -5 are limited to 100 and 0
    // before that.
    const Case cases[] = {{150, 100, 624}, {-5, 0, 0}, {50, 50, 312}, {1, 1, 6}, {100, 100, 624}, {99, 99, 617}};
    for (const Case& c : cases) {
        SCOPED_TRACE(L"position " + std::to_wstring(c.written));
        mainWindow.SetProgressPosition(c.written);
        EXPECT_EQ(mainWindow.ProgressPosition(), c.stored);
        Frame frame = Render(mainWindow);
        for (int y : {bar.top, bar.cy(), bar.bottom() - 1}) {
            // At position 0 there is no filled pixel to read: bar.left + 0 - 1 would lie outside
            // the bar.
            if (c.filled > 0) {
                EXPECT_TRUE(IsFillBlue(frame.At(bar.left, y))) << Hex(frame.At(bar.left, y));
                EXPECT_TRUE(IsFillBlue(frame.At(bar.left + c.filled - 1, y))) << Hex(frame.At(bar.left + c.filled - 1, y));
            }
            // A full bar has no track left. With 624 filled, bar.left + 624 is already the first
            // pixel to the right of the bar.
            if (c.filled < bar.width) {
                uint32_t track = frame.At(bar.left + c.filled, y);
                EXPECT_FALSE(IsFillBlue(track)) << Hex(track);
                EXPECT_FALSE(IsFillBlue(frame.At(bar.right() - 1, y)));
            }
        }
    }
}

TEST_F(MainWindowTest, WritesRedrawAtOnceWithoutDispatchingMessages) {
    mainWindow.SetCurrentPage(2);
    ASSERT_TRUE(IsWindowVisible(hwnd));
    // Clears any repaint still owed from showing the page, so that an update region found in the
    // loop can only come from a write.
    UpdateWindow(hwnd);
    Frame before = Render(mainWindow);
    for (int i = 1; i <= 100; ++i) {
        mainWindow.SetProgressPosition(i);
        mainWindow.SetProgressCaption(std::to_wstring(mainWindow.ProgressPosition()) + L"%");
        RECT pending;
        // No message is dispatched in this loop, so nobody else would paint. An empty update
        // region right after the writes means that they painted by themselves; this matters to a
        // caller that is busy and not reading its queue.
        ASSERT_FALSE(GetUpdateRect(hwnd, &pending, FALSE)) << "write " << i << " left a repaint pending";
    }
    EXPECT_EQ(mainWindow.ProgressCaption(), L"100%");
    Frame after = Render(mainWindow);
    EXPECT_GT(Differences(before, after, BoxOf(ControlId::标签EX_进度)), 20);
    const Box& fixedLabel = BoxOf(ControlId::标签EX1);  // up to where the percentage starts
    // The two labels' boxes overlap: the fixed one covers x 302 to 380 and the percentage starts
    // at 370. Only 302 to 369 has to stay the same.
    EXPECT_EQ(Differences(before, after, fixedLabel.left, fixedLabel.top, BoxOf(ControlId::标签EX_进度).left,
                          fixedLabel.bottom()), 0);
    EXPECT_EQ(Differences(before, after, 0, 0, kWidth, 320), 0) << "nothing above the bar changed";
}

// The progress label shows the caption last written, inside its own box
// only; written while another page shows, it appears with its page.
TEST_F(MainWindowTest, TheProgressLabelShowsTheCaptionInsideItsBox) {
    const Box& label = BoxOf(ControlId::标签EX_进度);
    // The differences in the whole frame less those in the label's box, which leaves what was
    // drawn elsewhere. Zero means the caption was cut off at its box, also for the 300 letters
    // below.
    auto outsideLabel = [&](const Frame& a, const Frame& b) {
        return Differences(a, b, 0, 0, kWidth, kHeight) - Differences(a, b, label);
    };
    mainWindow.SetCurrentPage(2);
    mainWindow.SetProgressCaption(L"");
    const Frame empty = Render(mainWindow);
    // Keeps each caption with its picture, so that a later caption can be compared with all
    // earlier ones and the first can be written again at the end.
    struct Shown {
        std::wstring caption;
        Frame frame;
    };
    std::vector<Shown> shown;
    for (const std::wstring& caption : {std::wstring(L"57%"), std::wstring(L"安装完成 100%"), std::wstring(300, L'x')}) {
        SCOPED_TRACE(caption.substr(0, 20));
        mainWindow.SetProgressCaption(caption);
        Frame frame = Render(mainWindow);
        EXPECT_GT(Differences(empty, frame, label), 20) << "the caption does not show";
        EXPECT_EQ(outsideLabel(empty, frame), 0) << "the caption runs out of its box";
        for (const Shown& earlier : shown)
            EXPECT_GT(Differences(earlier.frame, frame, label), 20) << "looks like '" << earlier.caption << "'";
        shown.push_back({caption, frame});
    }
    // Writing the first caption again shows exactly what it showed before.
    mainWindow.SetProgressCaption(shown[0].caption);
    EXPECT_TRUE(Render(mainWindow) == shown[0].frame);
    mainWindow.SetProgressCaption(L"");
    EXPECT_TRUE(Render(mainWindow) == empty);

    mainWindow.SetCurrentPage(1);
    const Frame start = Render(mainWindow);
    mainWindow.SetProgressCaption(shown[0].caption);
    EXPECT_TRUE(Render(mainWindow) == start) << "a hidden label shows its caption";
    mainWindow.SetCurrentPage(2);
    EXPECT_TRUE(Render(mainWindow) == shown[0].frame);
}

TEST_F(MainWindowTest, CheckBoxTogglesOnEachClickAndShowsIt) {
    mainWindow.SetCurrentPage(4);
    const Box& box = BoxOf(ControlId::选择框EX_立即运行);
    int bx = box.left + 7, by = box.top + box.height / 2;  // the 15 x 15 box's centre
    Frame unchecked = Render(mainWindow);
    Click(bx, by);
    EXPECT_TRUE(mainWindow.IsChecked(ControlId::选择框EX_立即运行));
    EXPECT_FALSE(mainWindow.IsChecked(ControlId::选择框EX_快捷方式));
    EXPECT_FALSE(mainWindow.IsChecked(ControlId::选择框EX_开始菜单));
    Mouse(WM_MOUSEMOVE, 20, 250);  // off the box: compare the normal faces
    Frame checked = Render(mainWindow);
    // A point 3 pixels in from the box's left edge, one below the middle. Green has to lead red by
    // more than 40, which a grey or white face cannot do, as its channels are about equal.
    uint32_t inside = checked.At(bx - 4, by + 1);
    EXPECT_GT(Green(inside), Red(inside) + 40) << "checked box is green: " << Hex(inside);
    EXPECT_GT(Differences(unchecked, checked, box.left, box.top, box.left + 15, box.bottom()), 50);
    Click(bx, by);
    EXPECT_FALSE(mainWindow.IsChecked(ControlId::选择框EX_立即运行));
    Mouse(WM_MOUSEMOVE, 20, 250);
    // The whole frame is compared, so the second click has to undo the first one completely, with
    // no hover or pressed face left behind.
    EXPECT_TRUE(Render(mainWindow) == unchecked);
    // The caption is part of the box.
    Click(box.left + 60, by);
    EXPECT_TRUE(mainWindow.IsChecked(ControlId::选择框EX_立即运行));
    // Pressed on one box, released on another: neither changes.
    const Box& other = BoxOf(ControlId::选择框EX_开始菜单);
    // The box is checked at this point. A press that wrongly counted would clear it, and a release
    // that wrongly counted would check the other one, so the two expectations below catch either
    // mistake.
    Mouse(WM_LBUTTONDOWN, bx, by);
    Mouse(WM_MOUSEMOVE, other.left + 7, other.cy());
    Mouse(WM_LBUTTONUP, other.left + 7, other.cy());
    EXPECT_TRUE(mainWindow.IsChecked(ControlId::选择框EX_立即运行));
    EXPECT_FALSE(mainWindow.IsChecked(ControlId::选择框EX_开始菜单));
    EXPECT_TRUE(g_clicks.empty()) << "check boxes raise no event";
}

// Presses without a move before it, so the press has to find its control from its own coordinates
// and cannot lean on a hover noted earlier. The handler only records, so the page stays where the
// loop puts it.
TEST_F(MainWindowTest, EachButtonRaisesItsClickOnReleaseOverIt) {
    const ControlId buttons[] = {ControlId::超级按钮EX_快速安装, ControlId::超级按钮EX_自定义安装, ControlId::选择按钮,
                                 ControlId::选择按钮2, ControlId::选择按钮1, ControlId::按钮EX1};
    for (ControlId id : buttons) {
        const Box& b = BoxOf(id);
        SCOPED_TRACE(b.name);
        mainWindow.SetCurrentPage(b.page);
        g_clicks.clear();
        Mouse(WM_LBUTTONDOWN, b.cx(), b.cy());
        EXPECT_TRUE(g_clicks.empty()) << "not on the press";
        Mouse(WM_LBUTTONUP, b.cx(), b.cy());
        ASSERT_EQ(g_clicks.size(), 1u);
        EXPECT_EQ(g_clicks[0], id);
        // A capture kept after the release would go on drawing all of the thread's mouse input to
        // this window.
        EXPECT_EQ(GetCapture(), nullptr);
    }
}

TEST_F(MainWindowTest, PressMoveOffReleaseRaisesNoClick) {
    mainWindow.SetCurrentPage(3);
    const Box& back = BoxOf(ControlId::选择按钮2);
    const Box& install = BoxOf(ControlId::选择按钮1);
    Mouse(WM_LBUTTONDOWN, back.cx(), back.cy());
    // The press takes the capture so that the release is delivered here even if it happens outside
    // the window. Each of the three attempts below has to give it back without raising a click.
    EXPECT_EQ(GetCapture(), hwnd);
    Mouse(WM_MOUSEMOVE, 20, 300);
    Mouse(WM_LBUTTONUP, 20, 300);  // on the background
    Mouse(WM_LBUTTONDOWN, back.cx(), back.cy());
    Mouse(WM_MOUSEMOVE, install.cx(), install.cy());
    Mouse(WM_LBUTTONUP, install.cx(), install.cy());  // on another button
    Mouse(WM_LBUTTONDOWN, back.cx(), back.cy());
    // The button's box ends at 391 + 40 = 431, exclusive, so this is y = 434: a near miss that
    // shows the release is tested against the box itself.
    Mouse(WM_MOUSEMOVE, back.cx(), back.bottom() + 3);
    Mouse(WM_LBUTTONUP, back.cx(), back.bottom() + 3);  // just below it
    EXPECT_TRUE(g_clicks.empty());
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(mainWindow.CurrentPage(), 3);
}

// Clicks made while the program works without taking input wait in the
// queue. When the next page shows, those made where one of its buttons now
// lies must not click it: only what is made on a page counts there.
TEST_F(MainWindowTest, ClicksQueuedBeforeAPageShowsDoNotReachIt) {
    // Each point lies on a button of the page shown afterwards. (300, 400), for one, is inside the
    // back button, x 218 to 367, and also inside the quick-install button, x 250 to 489 and y 342
    // to 405.
    struct Case {
        const wchar_t* name;
        int before, after;
        ControlId target;  // the control of the page shown after, under the clicks
        int x, y;
        bool hardware;  // as the mouse makes them (SendInput), or posted
    };
    const Box& finish = BoxOf(ControlId::按钮EX1);
    const Case cases[] = {
        {L"progress to finish, posted", 2, 4, ControlId::按钮EX1, finish.cx(), finish.cy(), false},
        // 返回 and 快速安装 overlap: the press lands on 返回.
        {L"custom to start, posted", 3, 1, ControlId::超级按钮EX_快速安装, 300, 400, false},
        {L"progress to finish, from the mouse", 2, 4, ControlId::按钮EX1, finish.cx(), finish.cy(), true},
        // 快速安装 and 安装 overlap.
        {L"start to custom, from the mouse", 1, 3, ControlId::选择按钮1, 400, 400, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mainWindow.SetCurrentPage(c.before);
        // Empties the queue first. After this the order matters: queue the click, change the page,
        // and only then dispatch, which is what happens when the program works without reading its
        // messages.
        Pump();
        g_clicks.clear();
        if (c.hardware) {
            RECT window;
            GetWindowRect(hwnd, &window);
            int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
            INPUT inputs[2] = {};
            for (INPUT& input : inputs) {
                input.type = INPUT_MOUSE;
                // Absolute mouse input runs over 0 to 65535 across the screen, whatever its width.
                // Half the width is added to round to the nearest step: pixel 960 of 1920 becomes
                // (960 * 65536 + 960) / 1920 = 32768.
                input.mi.dx = ((window.left + c.x) * 65536 + screenWidth / 2) / screenWidth;
                input.mi.dy = ((window.top + c.y) * 65536 + screenHeight / 2) / screenHeight;
            }
            inputs[0].mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN;
            inputs[1].mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP;
            ASSERT_EQ(SendInput(2, inputs, sizeof inputs[0]), 2u) << GetLastError();
            // The high word tells what is in the queue now, the low word only what arrived since
            // the last look. GTEST_SKIP leaves the whole test, not just this case; the posted
            // cases stand first in the table, so they have run by then.
            if (!(HIWORD(GetQueueStatus(QS_MOUSEBUTTON)) & QS_MOUSEBUTTON))
                GTEST_SKIP() << "this display driver queues no mouse input for the window";
        } else {
            PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.x, c.y));
            PostMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(c.x, c.y));
        }
        mainWindow.SetCurrentPage(c.after);
        Pump();
        EXPECT_TRUE(g_clicks.empty());
        EXPECT_EQ(mainWindow.CurrentPage(), c.after);
        Mouse(WM_LBUTTONUP, c.x, c.y);  // the release of a press made before: no click either
        EXPECT_TRUE(g_clicks.empty());
        EXPECT_EQ(GetCapture(), nullptr);
        // A click made on the page does click.
        g_clicks.clear();
        Click(c.x, c.y);
        // The counterpart of the checks above: dropping old clicks must not make the new page deaf
        // to those made on it.
        EXPECT_EQ(g_clicks, std::vector<ControlId>{c.target});
    }
}

// With double clicks told apart, the second press of one arrives as
// WM_LBUTTONDBLCLK: on the page of the first it presses as any press does;
// on a page the first click brought up it presses nothing.
TEST_F(MainWindowTest, TheSecondHalfOfADoubleClickPressesOnlyOnThePageOfTheFirst) {
    // Without this class style Windows sends a second WM_LBUTTONDOWN in place of WM_LBUTTONDBLCLK,
    // and the window could not tell the second half of a double click from a new press.
    EXPECT_TRUE(GetClassLongW(hwnd, GCL_STYLE) & CS_DBLCLKS);
    const Box& box = BoxOf(ControlId::选择框EX_快捷方式);
    mainWindow.SetCurrentPage(4);
    Mouse(WM_LBUTTONDOWN, box.left + 7, box.cy());
    Mouse(WM_LBUTTONUP, box.left + 7, box.cy());
    EXPECT_TRUE(mainWindow.IsChecked(ControlId::选择框EX_快捷方式));
    Mouse(WM_LBUTTONDBLCLK, box.left + 7, box.cy());
    Mouse(WM_LBUTTONUP, box.left + 7, box.cy());
    EXPECT_FALSE(mainWindow.IsChecked(ControlId::选择框EX_快捷方式)) << "the second half toggles it back";

    // 返回 lies partly over where 快速安装 is on the start page.
    mainWindow.SetCurrentPage(3);
    Mouse(WM_LBUTTONDOWN, 300, 400);
    Mouse(WM_LBUTTONUP, 300, 400);
    ASSERT_EQ(g_clicks, std::vector<ControlId>{ControlId::选择按钮2});
    mainWindow.SetCurrentPage(1);  // what the program does on 返回
    Mouse(WM_LBUTTONDBLCLK, 300, 400);
    // A press that was taken would hold the capture. Checking before the release shows that the
    // double click was ignored as it came, and not merely undone later.
    EXPECT_EQ(GetCapture(), nullptr);
    Mouse(WM_LBUTTONUP, 300, 400);
    EXPECT_EQ(g_clicks, std::vector<ControlId>{ControlId::选择按钮2});
}

TEST_F(MainWindowTest, ControlsOfHiddenPagesCannotBeClickedOrHovered) {
    for (int page = 1; page <= 4; ++page) {
        SCOPED_TRACE(L"page " + std::to_wstring(page));
        mainWindow.SetCurrentPage(page);
        Frame before = Render(mainWindow);
        for (const Box& b : kBoxes) {
            if (b.page == page) continue;
            SCOPED_TRACE(b.name);
            int x, y;
            // A hidden control lying wholly under visible ones has no point of its own to test. x
            // and y have not been set in that case, so the round must end here.
            if (!FreePointOf(b, page, &x, &y)) continue;
            Mouse(WM_MOUSEMOVE, x, y);
            Mouse(WM_LBUTTONDOWN, x, y);
            Mouse(WM_LBUTTONUP, x, y);
        }
        // Moves to a point without controls before the frame is compared, so that the last
        // position tried leaves no hover face.
        Mouse(WM_MOUSEMOVE, 20, 250);
        EXPECT_TRUE(g_clicks.empty());
        for (ControlId id : {ControlId::选择框EX_快捷方式, ControlId::选择框EX_立即运行, ControlId::选择框EX_开始菜单})
            EXPECT_FALSE(mainWindow.IsChecked(id));
        EXPECT_EQ(mainWindow.CurrentPage(), page);
        EXPECT_TRUE(Render(mainWindow) == before);
    }
}

// Takes each control through normal, hover, pressed and held-but-moved-off, and compares the
// frames in pairs. That hover and pressed both differ from normal is not enough: they must differ
// from each other too.
TEST_F(MainWindowTest, HoverAndPressedFacesDifferFromNormal) {
    struct Case {
        const wchar_t* name;
        int page;
        Box box;
    };
    const Case cases[] = {
        {L"quick install", 1, BoxOf(ControlId::超级按钮EX_快速安装)},
        {L"custom install", 1, BoxOf(ControlId::超级按钮EX_自定义安装)},
        {L"push button", 3, BoxOf(ControlId::选择按钮1)},
        {L"check box", 4, BoxOf(ControlId::选择框EX_快捷方式)},
        {L"minimise", 1, kMinimise},
        {L"close", 2, kClose},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mainWindow.SetCurrentPage(c.page);
        // For a check box the point is the middle of its 15-pixel picture at the left end, not the
        // middle of the caption; the others are hit in the centre.
        int x = c.box.left + (c.page == 4 ? 7 : c.box.width / 2), y = c.box.cy();
        Mouse(WM_MOUSEMOVE, 20, 250);
        Frame normal = Render(mainWindow);
        Mouse(WM_MOUSEMOVE, x, y);
        Frame hover = Render(mainWindow);
        Mouse(WM_LBUTTONDOWN, x, y);
        Frame pressed = Render(mainWindow);
        Mouse(WM_MOUSEMOVE, 20, 250);  // held, but off the control: normal again
        Frame heldOff = Render(mainWindow);
        // Ends the press without a click: the capture is given up and the release happens off the
        // control. The minimise and close buttons are among the cases, and a real click would
        // iconify or destroy the window under test.
        ReleaseCapture();
        Mouse(WM_LBUTTONUP, 20, 250);

        EXPECT_GT(Differences(normal, hover, c.box), 20);
        EXPECT_GT(Differences(normal, pressed, c.box), 20);
        EXPECT_GT(Differences(hover, pressed, c.box), 20);
        EXPECT_EQ(Differences(normal, heldOff, c.box), 0);
        // Only the control itself changes.
        EXPECT_EQ(Differences(normal, hover, 0, 0, kWidth, kHeight), Differences(normal, hover, c.box));
    }
    EXPECT_TRUE(g_clicks.empty());
}

TEST_F(MainWindowTest, TheEditBoxEdgesFollowHoverAndFocus) {
    mainWindow.SetCurrentPage(3);
    const Box& box = BoxOf(ControlId::编辑框EX_安装目录);
    Mouse(WM_MOUSEMOVE, 20, 250);
    Frame normal = Render(mainWindow);
    // The EDIT begins at least 5 units inside the box, so 2 units in is still the main window's
    // own area and the move reaches its hover logic.
    Mouse(WM_MOUSEMOVE, box.left + 2, box.cy());  // on the rim, outside the EDIT
    Frame hover = Render(mainWindow);
    EXPECT_GT(Differences(normal, hover, box), 50);
    Mouse(WM_MOUSEMOVE, 20, 250);
    EXPECT_TRUE(Render(mainWindow) == normal);

    SetForegroundWindow(hwnd);
    Mouse(WM_LBUTTONDOWN, box.left + 2, box.cy());  // a press on the rim focuses the EDIT
    Mouse(WM_LBUTTONUP, box.left + 2, box.cy());
    Mouse(WM_MOUSEMOVE, 20, 250);
    // Focus needs an active window, which the desktop may refuse to give. Without it the focused
    // face cannot show, so the rest is skipped and not reported as a failure.
    if (GetFocus() != Edit()) GTEST_SKIP() << "no keyboard focus for an unshown window here";
    Frame focused = Render(mainWindow);
    EXPECT_GT(Differences(normal, focused, box), 50);
    EXPECT_GT(Differences(hover, focused, box), 50);
    mainWindow.SetCurrentPage(1);  // a hidden control keeps no focus
    EXPECT_NE(GetFocus(), Edit());
}

TEST_F(MainWindowTest, TheEditBoxIsARealEditCentredInsideTheSkinsEdges) {
    // Made when its page is first shown, with the text written before.
    mainWindow.SetInstallFolderText(L"D:\\Early\\");
    EXPECT_EQ(mainWindow.InstallFolderText(), L"D:\\Early\\");
    mainWindow.SetCurrentPage(3);
    HWND edit = Edit();
    ASSERT_NE(edit, nullptr);
    wchar_t shown[64] = {};
    GetWindowTextW(edit, shown, 64);
    EXPECT_STREQ(shown, L"D:\\Early\\");
    const Box& box = BoxOf(ControlId::编辑框EX_安装目录);
    RECT r;
    GetWindowRect(edit, &r);
    // Turns the window's screen rectangle into the main window's client coordinates, which kBoxes
    // uses. The RECT is passed as its two corner points, hence the count of 2.
    MapWindowPoints(HWND_DESKTOP, hwnd, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_GE(r.left, box.left + 5);
    EXPECT_LE(r.right, box.right() - 5);
    EXPECT_GE(r.top, box.top + 2);
    EXPECT_LE(r.bottom, box.bottom() - 2);
    // One pixel of difference is allowed because an odd remainder cannot be halved: an EDIT 18
    // high in the box of 27 leaves 9, split into 4 and 5.
    EXPECT_LE(std::abs((r.top - box.top) - (box.bottom() - r.bottom)), 1) << "vertically centred";
    EXPECT_TRUE(GetWindowLongW(edit, GWL_STYLE) & ES_AUTOHSCROLL);

    LOGFONTW font = {};
    ASSERT_TRUE(GetObjectW(reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0)), sizeof font, &font));
    // A negative lfHeight asks for the character height, without the internal leading. 14 is the
    // size in layout units, so the scaled tests expect -scale.ToDevice(14).
    EXPECT_EQ(font.lfHeight, -14);
    EXPECT_STREQ(font.lfFaceName, L"Microsoft YaHei");

    // Any length, any character, goes in and comes back unchanged: beyond
    // the BMP, and a surrogate without its partner.
    std::wstring longText = L"D:\\";
    while (longText.size() < 3000) longText += L"禾岚物流网\\淺乗\\";
    // The long text is exactly 3000 characters: 3 for the drive and 333 rounds of 9. That is far
    // beyond MAX_PATH, so a buffer of fixed path size on the way in or out would show. The empty
    // text must come back empty and not turn into the initial folder.
    for (const std::wstring& text : {std::wstring(L"E:\\Apps\\禾岚物流网\\"), std::wstring(), longText,
                                     std::wstring(L"C:\\Jörg 䶮\xD842\xDE0C\\"), std::wstring(L"C:\\x\xD842\\")}) {
        mainWindow.SetInstallFolderText(text);
        EXPECT_EQ(mainWindow.InstallFolderText(), text);
    }
    // The user's typing is what the box holds.
    mainWindow.SetInstallFolderText(L"");
    // One WM_CHAR for each UTF-16 unit, 11 in all. The last character lies beyond the BMP and
    // arrives as two messages, its high surrogate first, and the box has to keep the pair
    // together.
    for (wchar_t c : std::wstring(L"F:\\Jörg 䶮\xD842\xDE0C")) SendMessageW(edit, WM_CHAR, c, 1);
    EXPECT_EQ(mainWindow.InstallFolderText(), L"F:\\Jörg 䶮\xD842\xDE0C");
    // Pages change nothing in it.
    mainWindow.SetCurrentPage(3);
    mainWindow.SetCurrentPage(1);
    EXPECT_EQ(mainWindow.InstallFolderText(), L"F:\\Jörg 䶮\xD842\xDE0C");
}

TEST_F(MainWindowTest, BackgroundDragsTheWindowAndControlsKeepTheMouse) {
    struct Case {
        int page, x, y;
        LRESULT expected;
    };
    // The window moves because Windows drags whatever answers HTCAPTION; a control has to answer
    // HTCLIENT or its clicks would become drags. x = 680 is in the minimise button (671 to 698)
    // and x = 700 in the close button (699 to 737). On page 2, y = 300 is above the bar and y =
    // 340 inside it.
    const Case cases[] = {
        {1, 20, 20, HTCAPTION},  {1, 300, 370, HTCLIENT}, {1, 700, 5, HTCLIENT},  {1, 680, 5, HTCLIENT},
        {1, 100, 340, HTCAPTION},  // page 3's label is hidden
        {3, 100, 340, HTCLIENT},   {2, 400, 300, HTCAPTION}, {2, 400, 340, HTCLIENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_wstring(c.page) + L": " + std::to_wstring(c.x) + L"," + std::to_wstring(c.y));
        mainWindow.SetCurrentPage(c.page);
        EXPECT_EQ(HitTestAt(c.x, c.y), c.expected);
    }
}

TEST_F(MainWindowTest, TheWindowCannotBeMaximisedOrResized) {
    RECT before;
    GetWindowRect(hwnd, &before);
    // Non-client mouse messages carry screen coordinates, hence the window's corner. A double
    // click on a caption normally maximises, and the background answers as caption, so this path
    // needs its own test beside SC_MAXIMIZE.
    SendMessageW(hwnd, WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(before.left + 20, before.top + 20));
    SendMessageW(hwnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    Pump();
    RECT after;
    GetWindowRect(hwnd, &after);
    EXPECT_FALSE(IsZoomed(hwnd));
    EXPECT_TRUE(EqualRect(&before, &after));
    // Another program sizes it (xdotool windowsize, a window manager): it
    // keeps its size, and may still move.
    SetWindowPos(hwnd, nullptr, before.left + 5, before.top + 7, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
    GetWindowRect(hwnd, &after);
    EXPECT_EQ(after.right - after.left, before.right - before.left);
    EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
    EXPECT_EQ(after.left, before.left + 5);
    EXPECT_EQ(after.top, before.top + 7);
}

TEST_F(MainWindowTest, MinimiseButtonMinimises) {
    Click(kMinimise.cx(), kMinimise.cy());
    Pump();
    EXPECT_TRUE(IsIconic(hwnd));
    EXPECT_EQ(mainWindow.Handle(), hwnd);
    EXPECT_TRUE(g_clicks.empty());
}

TEST_F(MainWindowTest, CloseButtonClosesAndLaterWritesDoNothing) {
    mainWindow.SetCurrentPage(2);
    mainWindow.SetProgressPosition(40);
    Click(kClose.cx(), kClose.cy());
    // No Pump() in between: the window is destroyed within the click itself, before SendMessage
    // returns.
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(mainWindow.Handle(), nullptr);
    MSG quit;
    // The quit message is taken out here, as TearDown() does for the tests that leave it queued.
    // Its wParam, 0, is the exit code a message loop would hand on.
    EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "WM_DESTROY posts the quit message";
    EXPECT_EQ(quit.wParam, 0u);
    EXPECT_TRUE(g_clicks.empty());

    // The installation may still be running: every write is a no-op, every
    // read the initial value.
    mainWindow.SetCurrentPage(3);
    mainWindow.SetProgressPosition(70);
    mainWindow.SetProgressCaption(L"70%");
    mainWindow.SetInstallFolderText(L"D:\\");
    mainWindow.SetWindowIcons(nullptr, nullptr);
    EXPECT_EQ(mainWindow.CurrentPage(), 1);
    EXPECT_EQ(mainWindow.ProgressPosition(), 0);
    EXPECT_EQ(mainWindow.ProgressCaption(), L"0%");
    EXPECT_EQ(mainWindow.InstallFolderText(), L"C:\\Program Files\\");
    EXPECT_FALSE(mainWindow.IsChecked(ControlId::选择框EX_快捷方式));
    Dib dib;
    EXPECT_FALSE(ui::RenderMainWindow(mainWindow, dib.dc));
}

// A click handler that closes the window (as a user closing it during the
// installation's waits does) returns into a destroyed window safely.
TEST_F(MainWindowTest, AClickHandlerMayDestroyTheWindow) {
    // Starts at -1 so that a handler that did not run, leaving -1, can be told from one that read
    // the progress of a closed window, which is 0.
    static int s_after = -1;
    ui::MainWindowEvents events;
    // The fixture's window has to go first, since only one main window may exist at a time. Pump()
    // then clears its quit message before the new window is made.
    DestroyWindow(hwnd);
    Pump();
    // Destroys the window while its own procedure is still handling the release. When the handler
    // returns, the window code must not touch what went with the window; the write of 30 has to be
    // ignored, so the read gives 0.
    events.clicked = [this](ControlId) {
        DestroyWindow(mainWindow.Handle());
        mainWindow.SetProgressPosition(30);
        s_after = mainWindow.ProgressPosition();
    };
    hwnd = mainWindow.Create(GetModuleHandleW(nullptr), events, SW_SHOWNOACTIVATE);
    ASSERT_NE(hwnd, nullptr);
    const Box& quick = BoxOf(ControlId::超级按钮EX_快速安装);
    Click(quick.cx(), quick.cy());
    EXPECT_EQ(mainWindow.Handle(), nullptr);
    EXPECT_EQ(s_after, 0);
}

// A face is decoded when it is first drawn: after the first frame (and
// after any timer that frame set has had its turn) the faces page 1 does
// not show are still undecoded; hovering and pressing decode theirs. (A
// hover face may show in the first frame, where the screen's pointer is.)
TEST_F(MainWindowTest, AFaceIsDecodedWhenFirstDrawnAndNotBefore) {
    using P = ui::skin::Picture;
    UpdateWindow(hwnd);
    // A timer of this thread set now, with the shortest period, fires after
    // every timer the first paint set.
    const UINT_PTR after = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, nullptr);
    ASSERT_NE(after, 0u);
    // Ten seconds is only a limit for a timer that does not come. The loop normally ends at the
    // first tick.
    const ULONGLONG deadline = GetTickCount64() + 10000;
    bool fired = false;
    while (!fired && GetTickCount64() < deadline) {
        // Sleeps until a message comes, for at most 100 ms, so the loop neither spins nor sleeps
        // past its deadline.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // A timer set without a window posts WM_TIMER with a null hwnd. The id is checked as
            // well, because any other timer's message still has to be dispatched for the window to
            // do its work.
            if (msg.message == WM_TIMER && !msg.hwnd && msg.wParam == after) fired = true;
            else if (msg.message != WM_QUIT) DispatchMessageW(&msg);
        }
    }
    KillTimer(nullptr, after);
    ASSERT_TRUE(fired);
    const struct {
        P picture;
        bool decoded;
    } firstFrame[] = {
        {P::Background, true},      {P::QuickNormal, true},     {P::CustomNormal, true},
        {P::QuickPressed, false},   {P::CustomPressed, false},  {P::ButtonPressed, false},
        {P::CheckOnPressed, false}, {P::CheckOffPressed, false},
    };
    for (const auto& c : firstFrame)
        EXPECT_EQ(mainWindow.PictureDecoded(c.picture), c.decoded) << static_cast<int>(c.picture);

    const Box& custom = BoxOf(ControlId::超级按钮EX_自定义安装);
    Mouse(WM_MOUSEMOVE, custom.cx(), custom.cy());
    // Makes the invalidated button paint now. The face is decoded by that drawing and not by the
    // mouse message, so the question below would otherwise depend on when WM_PAINT comes.
    UpdateWindow(hwnd);
    EXPECT_TRUE(mainWindow.PictureDecoded(P::CustomHover));
    EXPECT_FALSE(mainWindow.PictureDecoded(P::CustomPressed));
    Mouse(WM_LBUTTONDOWN, custom.cx(), custom.cy());
    UpdateWindow(hwnd);
    EXPECT_TRUE(mainWindow.PictureDecoded(P::CustomPressed));
    EXPECT_FALSE(mainWindow.PictureDecoded(P::QuickPressed));
}

TEST_F(MainWindowTest, OnlyOneMainWindowAtATime) {
    ui::MainWindowEvents events;
    ui::MainWindow another;
    EXPECT_EQ(another.Create(GetModuleHandleW(nullptr), events, SW_HIDE), nullptr);
    EXPECT_EQ(another.Handle(), nullptr);
    // A refused second Create() must leave the object as it was: its handle still names the first
    // window.
    EXPECT_EQ(mainWindow.Create(GetModuleHandleW(nullptr), events, SW_HIDE), nullptr) << "the same object twice";
    EXPECT_EQ(mainWindow.Handle(), hwnd);
}

// The window's object is there before its window and after it: it may make
// a window again, which starts afresh, and going, it takes its window along.
TEST(MainWindowObject, OutlivesItsWindowAndTakesItAlongWhenItGoes) {
    auto pump = [] {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            if (msg.message != WM_QUIT) DispatchMessageW(&msg);
    };
    HWND first = nullptr;
    {
        // The inner scope ends the object while its window is open, with no DestroyWindow call in
        // sight: the destructor has to do it, and also free the place for the next window.
        ui::MainWindow window;
        first = window.Create(GetModuleHandleW(nullptr), {}, SW_SHOWNOACTIVATE);
        ASSERT_NE(first, nullptr);
    }
    EXPECT_FALSE(IsWindow(first));
    pump();

    ui::MainWindow window;
    EXPECT_EQ(window.Handle(), nullptr);
    HWND second = window.Create(GetModuleHandleW(nullptr), {}, SW_SHOWNOACTIVATE);
    ASSERT_NE(second, nullptr) << "the first object's window is still counted";
    window.SetCurrentPage(3);
    window.SetInstallFolderText(L"D:\\Typed\\");
    DestroyWindow(second);
    pump();
    EXPECT_EQ(window.Handle(), nullptr);
    EXPECT_EQ(window.InstallFolderText(), L"C:\\Program Files\\");
    HWND third = window.Create(GetModuleHandleW(nullptr), {}, SW_SHOWNOACTIVATE);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(window.CurrentPage(), 1);
    EXPECT_EQ(window.InstallFolderText(), L"C:\\Program Files\\");
    window.SetCurrentPage(3);
    HWND edit = FindWindowExW(third, nullptr, L"Edit", nullptr);
    ASSERT_NE(edit, nullptr);
    wchar_t shown[64] = {};
    GetWindowTextW(edit, shown, 64);
    EXPECT_STREQ(shown, L"C:\\Program Files\\") << "the box of the window before";
    window.Close();
    EXPECT_FALSE(IsWindow(third));
    pump();
}

// Every picture is embedded, decodes through WIC and has the size the
// layout was drawn for; a picture that is no PNG is refused.
TEST(SkinPictures, EachDecodesAtItsDrawnSize) {
    using P = ui::skin::Picture;
    struct Case {
        P picture;
        int width, height;
    };
    const Case cases[] = {
        {P::Background, 700, 400},     {P::QuickNormal, 264, 67},
        {P::QuickHover, 268, 63},      {P::QuickPressed, 268, 63},
        {P::CustomNormal, 144, 31},    {P::CustomHover, 139, 38},
        {P::CustomPressed, 139, 38},   {P::ButtonNormal, 109, 34},
        {P::ButtonHover, 109, 34},     {P::ButtonPressed, 109, 34},
        {P::CheckOffNormal, 15, 15},   {P::CheckOffHover, 15, 15},
        {P::CheckOffPressed, 15, 15},  {P::CheckOnNormal, 15, 15},
        {P::CheckOnHover, 15, 15},     {P::CheckOnPressed, 15, 15},
        {P::ProgressFill, 50, 4},      {P::EditVNormal, 10, 34},
        {P::EditVHover, 10, 34},       {P::EditVFocus, 10, 34},
        {P::EditHNormal, 34, 10},      {P::EditHHover, 34, 10},
        {P::EditHFocus, 34, 10},       {P::MinNormal, 28, 20},
        {P::MinHover, 28, 20},         {P::MinPressed, 28, 20},
        {P::CloseNormal, 39, 20},      {P::CloseHover, 39, 20},
        {P::ClosePressed, 39, 20},
    };
    // Ties the table to the enumeration: a picture counted in kPictureCount but without a row here
    // fails at once and does not go unchecked.
    EXPECT_EQ(std::size(cases), static_cast<size_t>(ui::skin::kPictureCount)) << "a picture without its size";
    HINSTANCE instance = GetModuleHandleW(nullptr);
    for (const Case& c : cases) {
        const int resource = ui::skin::ResourceOf(c.picture);
        SCOPED_TRACE(resource);
        HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(resource), MAKEINTRESOURCEW(10));
        ASSERT_NE(found, nullptr);
        const void* png = LockResource(LoadResource(instance, found));
        DWORD size = SizeofResource(instance, found);
        ui::Picture picture;
        // 0 x 0 asks for the picture's own size, which is what the table lists. Further down an
        // explicit size is asked for.
        HRESULT hr = ui::DecodePicture(png, size, 0, 0, &picture);
        ASSERT_EQ(hr, S_OK) << std::hex << hr;
        EXPECT_EQ(picture.width, c.width);
        EXPECT_EQ(picture.height, c.height);
        BITMAP info = {};
        ASSERT_TRUE(GetObjectW(picture.bitmap.get(), sizeof info, &info));
        EXPECT_EQ(info.bmBitsPixel, 32);
        EXPECT_EQ(info.bmWidth, c.width);
        // Resized on request, to exactly the size asked for.
        hr = ui::DecodePicture(png, size, c.width * 2 + 1, c.height + 3, &picture);
        // The size asked for keeps no proportion on purpose: a 15 x 15 picture becomes 31 x 18. A
        // decoder that kept the aspect ratio or only allowed whole factors would miss it.
        ASSERT_EQ(hr, S_OK) << std::hex << hr;
        EXPECT_EQ(picture.width, c.width * 2 + 1);
        EXPECT_EQ(picture.height, c.height + 3);
    }

    const char notPng[] = "GIF89a this is not a PNG at all";
    ui::Picture untouched;
    EXPECT_TRUE(FAILED(ui::DecodePicture(notPng, sizeof notPng, 0, 0, &untouched)));
    // A failed decode must leave the output as it was: no bitmap and width 0, so a caller can test
    // the picture itself.
    EXPECT_FALSE(untouched.bitmap);
    EXPECT_EQ(untouched.width, 0);
}

// The window at other display scales. Wine has one DPI for every monitor,
// so a change of scale comes as Windows sends it when the window moves to
// another monitor: WM_DPICHANGED with the new DPI and a suggested rectangle.
class ScaledWindowTest : public MainWindowTest {
protected:
    // The monitor's area without the taskbar. The layout's scale depends on it as well as on the
    // DPI, so the expected sizes have to be worked out from the same rectangle.
    RECT work{};
    void SetUp() override {
        MainWindowTest::SetUp();
        MONITORINFO info = {};
        info.cbSize = sizeof info;
        ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &info));
        work = info.rcWork;
    }
    // The rectangle is a copy, and the window gets its address. That holds because SendMessage
    // returns only when the message has been handled. Both halves of wParam carry the DPI, for x
    // and y.
    void ChangeDpi(int dpi, RECT suggested) {
        SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    }
    // The scale the window takes on this screen for a display of `dpi`.
    ui::Scale ScaleFor(int dpi) const { return ui::Scale(ui::LayoutDpi(dpi, work.right - work.left, work.bottom - work.top)); }
    RECT WindowRect() const {
        RECT r;
        GetWindowRect(hwnd, &r);
        return r;
    }
    // The middle between the two scaled edges, so that rounding of either edge is included. At 144
    // DPI the back button's edges 218 and 368 become 327 and 552, and the centre is 439.
    static int Centre(const ui::Scale& s, int from, int length) { return (s.ToDevice(from) + s.ToDevice(from + length)) / 2; }
};

TEST_F(ScaledWindowTest, AtEachScaleTheWindowItsControlsTheirClicksAndTheEditScale) {
    for (int dpi : {120, 144, 168, 192}) {
        // The layout's DPI can be lower than the display's when the work area is too small for the
        // window, so the expectations use this scale and not dpi directly.
        ui::Scale scale = ScaleFor(dpi);
        SCOPED_TRACE(L"display " + std::to_wstring(dpi) + L" DPI, laid out at " + std::to_wstring(scale.dpi()));
        int width = scale.ToDevice(kWidth), height = scale.ToDevice(kHeight);
        RECT suggested = {work.left + 10, work.top + 20, work.left + 10 + width, work.top + 20 + height};
        ChangeDpi(dpi, suggested);
        RECT r = WindowRect(), client;
        GetClientRect(hwnd, &client);
        EXPECT_EQ(r.left, suggested.left);
        EXPECT_EQ(r.top, suggested.top);
        EXPECT_EQ(r.right - r.left, width);
        EXPECT_EQ(r.bottom - r.top, height);
        EXPECT_EQ(client.right, width);
        EXPECT_EQ(client.bottom, height);
        // The fixed numbers, 738 * 1.5 = 1107 and 448 * 1.5 = 672, hold only where the screen has
        // room for the full scale. They check the scaling itself, which the comparisons above take
        // from the same ui::Scale.
        if (dpi == 144 && scale.dpi() == 144) {
            EXPECT_EQ(width, 1107);
            EXPECT_EQ(height, 672);
        }

        // A click at each button's scaled centre is that button's click; a
        // check box's toggles it; the background still drags.
        g_clicks.clear();
        std::vector<ControlId> expected;
        for (const Box& b : kBoxes) {
            bool button = b.id == ControlId::超级按钮EX_快速安装 || b.id == ControlId::超级按钮EX_自定义安装 ||
                          b.id == ControlId::选择按钮 || b.id == ControlId::选择按钮2 || b.id == ControlId::选择按钮1 ||
                          b.id == ControlId::按钮EX1;
            bool box = b.page == 4 && !button;
            if (!button && !box) continue;
            SCOPED_TRACE(b.name);
            mainWindow.SetCurrentPage(b.page);
            int x = Centre(scale, b.left, b.width), y = Centre(scale, b.top, b.height);
            EXPECT_EQ(HitTestAt(x, y), HTCLIENT);
            // The boxes keep their state from one DPI to the next, so the click is compared with
            // the state just before it and not with unchecked.
            bool wasChecked = mainWindow.IsChecked(b.id);
            Click(x, y);
            if (button) expected.push_back(b.id);
            if (box) {
                EXPECT_NE(mainWindow.IsChecked(b.id), wasChecked);
            }
            // Just outside the button's scaled box: nothing.
            Click(scale.ToDevice(b.left) - 1, y);
        }
        // One entry for each button in table order, and none from the points one pixel to the
        // left. At 144 DPI the install button starts at 555; 554 falls in the gap after the back
        // button, which ends at 552.
        EXPECT_TRUE(g_clicks == expected) << g_clicks.size() << " clicks";
        EXPECT_EQ(HitTestAt(scale.ToDevice(20), scale.ToDevice(20)), HTCAPTION);
        EXPECT_EQ(HitTestAt(Centre(scale, kClose.left, kClose.width), Centre(scale, kClose.top, kClose.height)), HTCLIENT);

        // The EDIT: inside the scaled box, in the font's size at this scale.
        mainWindow.SetCurrentPage(3);
        const Box& box = BoxOf(ControlId::编辑框EX_安装目录);
        RECT e;
        GetWindowRect(Edit(), &e);
        MapWindowPoints(HWND_DESKTOP, hwnd, reinterpret_cast<POINT*>(&e), 2);
        EXPECT_GE(e.left, scale.ToDevice(box.left + 5));
        EXPECT_LE(e.right, scale.ToDevice(box.right() - 5));
        EXPECT_GE(e.top, scale.ToDevice(box.top + 1));
        EXPECT_LE(e.bottom, scale.ToDevice(box.bottom() - 1));
        LOGFONTW font = {};
        ASSERT_TRUE(GetObjectW(reinterpret_cast<HFONT>(SendMessageW(Edit(), WM_GETFONT, 0, 0)), sizeof font, &font));
        EXPECT_EQ(font.lfHeight, -scale.ToDevice(14));

        // Every pixel painted; the progress bar fills its scaled width.
        mainWindow.SetCurrentPage(2);
        mainWindow.SetProgressPosition(42);
        Frame frame = Render(mainWindow);
        ASSERT_EQ(frame.width, width);
        for (uint32_t p : frame.pixels) ASSERT_NE(p, 0xFF00FFu) << "a pixel was left unpainted";
        const Box& bar = BoxOf(ControlId::进度条EX1);
        // The bar's edges are scaled first and the share is taken of the device width. At 144 DPI
        // they are 87 and 1023, so 42 percent of 936 is 393: pixels 87 to 479 are filled and 480
        // is track.
        int left = scale.ToDevice(bar.left), filled = (scale.ToDevice(bar.right()) - left) * 42 / 100;
        int y = Centre(scale, bar.top, bar.height);
        EXPECT_TRUE(IsFillBlue(frame.At(left, y))) << Hex(frame.At(left, y));
        EXPECT_TRUE(IsFillBlue(frame.At(left + filled - 1, y))) << Hex(frame.At(left + filled - 1, y));
        EXPECT_FALSE(IsFillBlue(frame.At(left + filled, y))) << Hex(frame.At(left + filled, y));
        mainWindow.SetProgressPosition(0);
    }
}

TEST_F(ScaledWindowTest, BackAt96DpiItLooksAndSitsExactlyAsBefore) {
    RECT original = WindowRect();
    // The frames of all four pages at the original scale. Comparing them in full later shows that
    // nothing sized for 144 DPI, whether font, picture or position, is left after the way back.
    std::vector<Frame> before;
    for (int page = 1; page <= 4; ++page) {
        mainWindow.SetCurrentPage(page);
        before.push_back(Render(mainWindow));
    }
    ChangeDpi(144, {original.left, original.top, original.left + 1107, original.top + 672});
    mainWindow.SetCurrentPage(3);  // the EDIT is made at the new scale
    ChangeDpi(96, original);
    RECT after = WindowRect();
    EXPECT_TRUE(EqualRect(&original, &after));
    for (int page = 1; page <= 4; ++page) {
        SCOPED_TRACE(L"page " + std::to_wstring(page));
        mainWindow.SetCurrentPage(page);
        EXPECT_TRUE(Render(mainWindow) == before[page - 1]);
    }
}

TEST_F(ScaledWindowTest, AbsurdChangesAreClampedAndKeepTheWindowOnItsMonitor) {
    struct Case {
        const wchar_t* name;
        int dpi;
        RECT suggested;
    };
    // Extremes for both inputs. The upside-down rectangle has a negative width, and the width of
    // the whole plane, 4,000,000,000, does not fit a signed 32-bit number, so a plain right - left
    // on it would overflow.
    const Case cases[] = {
        {L"no DPI, far off every monitor", 0, {-100000, -100000, -99000, -99000}},
        {L"72 DPI, upside down", 72, {500, 500, 100, 100}},
        {L"480 DPI, empty", 480, {10, 10, 10, 10}},
        {L"60000 DPI, the whole plane", 60000, {-2000000000, -2000000000, 2000000000, 2000000000}},
        {L"144 DPI, a thousand screens wide", 144, {work.left, work.top, work.left + 1000000, work.top + 672}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChangeDpi(c.dpi, c.suggested);
        // The expected scale comes from the same raw DPI, limits included: the window has to take
        // its size from the layout rule and not from the suggested rectangle.
        ui::Scale scale = ScaleFor(c.dpi);
        RECT r = WindowRect();
        EXPECT_EQ(r.right - r.left, scale.ToDevice(kWidth));
        EXPECT_EQ(r.bottom - r.top, scale.ToDevice(kHeight));
        EXPECT_LE(r.right - r.left, work.right - work.left) << "larger than the work area";
        RECT visible;
        // True as soon as the two rectangles overlap at all. The window may stick out of the work
        // area but must not be lost outside it.
        EXPECT_TRUE(IntersectRect(&visible, &r, &work)) << "off the monitor: " << r.left << "," << r.top;
        Frame frame = Render(mainWindow);
        EXPECT_EQ(frame.width, r.right - r.left);
        EXPECT_NE(frame.At(frame.width / 2, frame.height / 2), 0xFF00FFu);
    }
}

// What the painter does without its pictures: a module with no resources at
// all, and copies of the program file with pictures taken out.
class MissingPicturesTest : public ::testing::Test {
protected:
    // A callback of EnumResourceLanguagesW (a stdcall function in x86, which
    // no lambda converts to).
    static BOOL CALLBACK AddLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR param) {
        // The parameter carries the resource id and a pointer to the result list. Both live in
        // CopyWithout(), which is still running during the enumeration. Returning TRUE asks for
        // the next language, so one id can add several entries.
        auto* c = reinterpret_cast<std::pair<int, std::vector<std::pair<int, WORD>>*>*>(param);
        c->second->emplace_back(c->first, language);
        return TRUE;
    }

    // Makes a temporary copy of the program in which the given pictures are replaced by bytes that
    // do not decode. Returns its path, which the caller deletes, or an empty string if a step
    // failed.
    static std::wstring CopyWithout(const std::vector<int>& resources) {
        wchar_t temp[MAX_PATH], path[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        GetTempFileNameW(temp, L"hel", 0, path);
        std::wstring exe = _wgetenv(L"HELAN_SETUP_EXE") ? _wgetenv(L"HELAN_SETUP_EXE") : L"";
        // HELAN_SETUP_EXE holds a Unix path, and Wine shows the Unix root as drive Z: by default.
        // /build/setup.exe becomes Z:\build\setup.exe once the slashes are turned.
        std::wstring windowsExe = L"Z:" + exe;
        for (wchar_t& c : windowsExe)
            if (c == L'/') c = L'\\';
        // FALSE allows overwriting, which is needed: GetTempFileNameW with 0 as its number has
        // already created an empty file at that path.
        if (exe.empty() || !CopyFileW(windowsExe.c_str(), path, FALSE)) return {};
        // Each resource in the language the resource compiler gave it.
        std::vector<std::pair<int, WORD>> found;
        {
            handles::UniqueModule original(
                LoadLibraryExW(windowsExe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
            for (int id : resources) {
                std::pair<int, std::vector<std::pair<int, WORD>>*> context{id, &found};
                // The language is needed because a resource is identified by type, name and
                // language together. An update under another language would add a second resource
                // and leave the real picture in place.
                EnumResourceLanguagesW(original.get(), MAKEINTRESOURCEW(10), MAKEINTRESOURCEW(id), AddLanguage,
                                       reinterpret_cast<LONG_PTR>(&context));
            }
        }
        HANDLE update = BeginUpdateResourceW(path, FALSE);
        if (!update) return {};
        // Wine keeps a resource that is deleted; one that is no PNG is as
        // good as missing to the painter.
        static char kNotAPicture[] = "not a picture";
        for (const auto& [id, language] : found)
            UpdateResourceW(update, MAKEINTRESOURCEW(10), MAKEINTRESOURCEW(id), language, kNotAPicture,
                            sizeof kNotAPicture);
        // FALSE writes the collected changes to the file; TRUE would throw them away. Nothing in
        // the copy changes before this call.
        if (!EndUpdateResourceW(update, FALSE)) return {};
        return path;
    }
    // Composes page 1 of `controls` at `dpi` from the pictures of `module`.
    static handles::UniqueModule Load(const std::wstring& path, const std::vector<int>& gone) {
        // Mapped as data only: its resources can be read, but none of its code runs.
        handles::UniqueModule module(
            LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
        for (int id : gone) {
            HRSRC found = FindResourceW(module.get(), MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(10));
            // Confirms that the replacement worked before a test relies on it. The text put in has
            // 13 characters and a terminating zero, 14 bytes, which is under the limit of 20; a
            // real picture is larger.
            EXPECT_TRUE(!found || SizeofResource(module.get(), found) < 20) << id << " is still there";
        }
        return module;
    }
    static Frame Paint(ui::Painter& painter, const ui::skin::Controls& controls) {
        // A fresh input state, so nothing is hovered or pressed and page 1 appears in its normal
        // faces. Frames from different painters can then be compared pixel by pixel.
        ui::skin::InputMachine input;
        ui::SkinView view{controls, 1, input, false};
        RECT all = {0, 0, painter.DeviceWidth(), painter.DeviceHeight()};
        painter.Compose(all, view);
        Dib dib(all.right, all.bottom);
        BitBlt(dib.dc, 0, 0, all.right, all.bottom, painter.BackBuffer(), 0, 0, SRCCOPY);
        return dib.Take();
    }
};

TEST_F(MissingPicturesTest, ThePainterFallsBackToTheOtherScaleOrLeavesThePictureOut) {
    ui::skin::Controls controls = ui::skin::InitialControls();
    using P = ui::skin::Picture;
    // The program's own pictures at 144 DPI: the background from its 2x file.
    ui::Painter complete;
    ASSERT_TRUE(complete.Create(GetModuleHandleW(nullptr), controls, 144));
    // The reference for the cases below: the same controls at the same DPI with all pictures
    // present.
    Frame full = Paint(complete, controls);
    EXPECT_TRUE(complete.DecodeRemaining());

    // Without the 2x background the 1x one is enlarged: the picture is
    // there, a little softer, never a hole.
    const std::vector<int> background2x = {ui::skin::ResourceOf(P::Background, 1)};
    std::wstring without2x = CopyWithout(background2x);
    ASSERT_FALSE(without2x.empty()) << GetLastError();
    {
        handles::UniqueModule module = Load(without2x, background2x);
        ASSERT_TRUE(module);
        ui::Painter painter;
        ASSERT_TRUE(painter.Create(module.get(), controls, 144));
        Frame frame = Paint(painter, controls);
        EXPECT_TRUE(painter.DecodeRemaining());
        EXPECT_FALSE(frame == full) << "still drawn from the 2x file";
        // Enlarging cannot give the same pixels, so closeness is counted: red and blue each within
        // 23 steps, in more than 95 percent of the frame. With 1107 x 672 = 743,904 pixels, more
        // than 706,708 have to agree.
        int close = 0;
        for (size_t i = 0; i < frame.pixels.size(); ++i)
            close += std::abs(Red(frame.pixels[i]) - Red(full.pixels[i])) < 24 &&
                     std::abs(Blue(frame.pixels[i]) - Blue(full.pixels[i])) < 24;
        EXPECT_GT(close, static_cast<int>(frame.pixels.size() * 95 / 100)) << "not the same background";
    }
    // Comes after the inner block because the module must be unloaded first: Windows does not
    // delete a file that is still mapped.
    DeleteFileW(without2x.c_str());

    // Without either file of the quick-install faces' hover: everything
    // else paints, and the painter says a picture is missing.
    const std::vector<int> hover = {ui::skin::ResourceOf(P::QuickHover, 0), ui::skin::ResourceOf(P::QuickHover, 1)};
    std::wstring withoutHover = CopyWithout(hover);
    ASSERT_FALSE(withoutHover.empty());
    {
        handles::UniqueModule module = Load(withoutHover, hover);
        ASSERT_TRUE(module);
        ui::Painter painter;
        ASSERT_TRUE(painter.Create(module.get(), controls, 144));
        // The frame is still identical because the hover face is not drawn while nothing is
        // hovered. The gap shows only when DecodeRemaining() tries the pictures that have not been
        // needed yet.
        EXPECT_TRUE(Paint(painter, controls) == full);
        EXPECT_FALSE(painter.DecodeRemaining());
    }
    DeleteFileW(withoutHover.c_str());

    // A module without any picture: the plain ground, no crash.
    ui::Painter bare;
    // kernel32.dll is loaded in any Windows process and has none of these pictures.
    // GetModuleHandleW adds no reference, so there is nothing to free. Create() must succeed all
    // the same, as missing pictures are no reason to have no window.
    ASSERT_TRUE(bare.Create(GetModuleHandleW(L"kernel32.dll"), controls, 120));
    Frame ground = Paint(bare, controls);
    EXPECT_EQ(ground.At(5, 5), 0xFDF3E8u) << Hex(ground.At(5, 5));
    EXPECT_FALSE(bare.DecodeRemaining());
}

}  // namespace
