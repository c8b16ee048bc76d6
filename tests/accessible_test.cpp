// The main window as screen readers and keyboard users meet it, under Wine:
// its accessible tree on each page (through oleacc, as a reader asks), the
// default actions, the keys and the focus events.
#include "ui/main_window.h"

#include <windows.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ui::ControlId;

std::vector<ControlId> g_clicks;
void OnClicked(ControlId id) { g_clicks.push_back(id); }

std::wstring Text(BSTR s) { return s ? std::wstring(s, SysStringLen(s)) : std::wstring(); }

VARIANT Child(long id) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

// One child as a reader reads it.
struct Node {
    long id = 0;
    std::wstring name, value, action;
    long role = 0, state = 0;
};

std::vector<DWORD> g_focusEvents;  // child ids of EVENT_OBJECT_FOCUS on the client
void CALLBACK OnWinEvent(HWINEVENTHOOK, DWORD event, HWND, LONG object, LONG child, DWORD, DWORD) {
    if (event == EVENT_OBJECT_FOCUS && object == OBJID_CLIENT) g_focusEvents.push_back(static_cast<DWORD>(child));
}

class AccessibleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
        g_clicks.clear();
        ui::MainWindowEvents events;
        events.clicked = OnClicked;
        hwnd = mainWindow.Create(GetModuleHandleW(nullptr), events, SW_SHOWNORMAL);
        ASSERT_NE(hwnd, nullptr);
        SetForegroundWindow(hwnd);
        SetFocus(hwnd);
        Pump();
        HRESULT hr = AccessibleObjectFromWindow(hwnd, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&acc));
        ASSERT_TRUE(SUCCEEDED(hr)) << std::hex << hr;
        ASSERT_NE(acc, nullptr);
    }
    void TearDown() override {
        if (acc) acc->Release();
        if (mainWindow.Handle()) DestroyWindow(mainWindow.Handle());
        Pump();
        CoUninitialize();
    }
    static void Pump() {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    void Key(WPARAM key) {
        SendMessageW(GetFocus() ? GetFocus() : hwnd, WM_KEYDOWN, key, 0);
        SendMessageW(GetFocus() ? GetFocus() : hwnd, WM_KEYUP, key, 0xC0000000);
        Pump();
    }
    std::vector<Node> Children() {
        std::vector<Node> nodes;
        long count = -1;
        EXPECT_EQ(acc->get_accChildCount(&count), S_OK);
        VARIANT first;
        VariantInit(&first);
        HRESULT hr = acc->accNavigate(NAVDIR_FIRSTCHILD, Child(CHILDID_SELF), &first);
        for (VARIANT at = first; hr == S_OK && at.vt == VT_I4;) {
            Node n;
            n.id = at.lVal;
            BSTR s = nullptr;
            if (acc->get_accName(at, &s) == S_OK) n.name = Text(s);
            SysFreeString(s);
            s = nullptr;
            if (acc->get_accValue(at, &s) == S_OK) n.value = Text(s);
            SysFreeString(s);
            s = nullptr;
            if (acc->get_accDefaultAction(at, &s) == S_OK) n.action = Text(s);
            SysFreeString(s);
            VARIANT v;
            VariantInit(&v);
            if (acc->get_accRole(at, &v) == S_OK) n.role = v.lVal;
            VariantInit(&v);
            if (acc->get_accState(at, &v) == S_OK) n.state = v.lVal;
            nodes.push_back(n);
            VARIANT next;
            VariantInit(&next);
            hr = acc->accNavigate(NAVDIR_NEXT, at, &next);
            at = next;
        }
        EXPECT_EQ(static_cast<long>(nodes.size()), count);
        return nodes;
    }
    ui::MainWindow mainWindow;
    HWND hwnd = nullptr;
    IAccessible* acc = nullptr;
};

long IdOf(ControlId id) { return static_cast<long>(id) + 1; }

TEST_F(AccessibleTest, EachPageShowsItsControlsWithNameRoleAndState) {
    struct Expected { long id; const wchar_t* name; long role; bool focusable; };
    struct Page { int page; std::vector<Expected> children; };
    const Page pages[] = {
        {1, {{IdOf(ControlId::超级按钮EX_快速安装), L"点击快速安装", ROLE_SYSTEM_PUSHBUTTON, true},
             {IdOf(ControlId::超级按钮EX_自定义安装), L"自定义安装", ROLE_SYSTEM_PUSHBUTTON, true}}},
        {2, {{IdOf(ControlId::标签EX1), L"安装进度：", ROLE_SYSTEM_STATICTEXT, false},
             {IdOf(ControlId::标签EX_进度), L"0%", ROLE_SYSTEM_STATICTEXT, false},
             {IdOf(ControlId::进度条EX1), L"安装进度", ROLE_SYSTEM_PROGRESSBAR, false}}},
        {3, {{IdOf(ControlId::安装到标签), L"安装到:", ROLE_SYSTEM_STATICTEXT, false},
             {IdOf(ControlId::编辑框EX_安装目录), L"安装到", ROLE_SYSTEM_TEXT, true},
             {IdOf(ControlId::选择按钮), L"选择", ROLE_SYSTEM_PUSHBUTTON, true},
             {IdOf(ControlId::选择按钮2), L"返 回", ROLE_SYSTEM_PUSHBUTTON, true},
             {IdOf(ControlId::选择按钮1), L"安 装", ROLE_SYSTEM_PUSHBUTTON, true}}},
        {4, {{IdOf(ControlId::选择框EX_快捷方式), L"创建快捷方式", ROLE_SYSTEM_CHECKBUTTON, true},
             {IdOf(ControlId::选择框EX_立即运行), L"立即运行", ROLE_SYSTEM_CHECKBUTTON, true},
             {IdOf(ControlId::选择框EX_开始菜单), L"创建开始菜单", ROLE_SYSTEM_CHECKBUTTON, true},
             {IdOf(ControlId::按钮EX1), L"完成安装", ROLE_SYSTEM_PUSHBUTTON, true}}},
    };
    for (const Page& p : pages) {
        SCOPED_TRACE(p.page);
        mainWindow.SetCurrentPage(p.page);
        Pump();
        std::vector<Node> nodes = Children();
        ASSERT_EQ(nodes.size(), p.children.size());
        for (size_t i = 0; i < nodes.size(); ++i) {
            SCOPED_TRACE(p.children[i].name);
            EXPECT_EQ(nodes[i].id, p.children[i].id);
            EXPECT_EQ(nodes[i].name, p.children[i].name);
            EXPECT_EQ(nodes[i].role, p.children[i].role);
            EXPECT_EQ((nodes[i].state & STATE_SYSTEM_FOCUSABLE) != 0, p.children[i].focusable);
            EXPECT_EQ(nodes[i].action, nodes[i].role == ROLE_SYSTEM_PUSHBUTTON    ? L"按下"
                                       : nodes[i].role == ROLE_SYSTEM_CHECKBUTTON ? L"勾选"
                                                                                  : L"");
        }
    }
    // A control of another page is no child now.
    BSTR name = nullptr;
    EXPECT_EQ(acc->get_accName(Child(IdOf(ControlId::超级按钮EX_快速安装)), &name), E_INVALIDARG);
}

TEST_F(AccessibleTest, ValuesLocationsAndNotices) {
    mainWindow.SetCurrentPage(2);
    mainWindow.SetProgressPosition(37);
    std::vector<Node> nodes = Children();
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[2].value, L"37%");
    long left = 0, top = 0, width = 0, height = 0;
    ASSERT_EQ(acc->accLocation(&left, &top, &width, &height, Child(IdOf(ControlId::进度条EX1))), S_OK);
    RECT window;
    GetWindowRect(hwnd, &window);
    EXPECT_EQ(left, window.left + 58);
    EXPECT_EQ(top, window.top + 329);
    EXPECT_EQ(width, 624);
    EXPECT_EQ(height, 24);
    // A notice counts only while it says something.
    mainWindow.SetCurrentPage(4);
    EXPECT_EQ(Children().size(), 4u);
    mainWindow.SetNotice(ControlId::完成提示, L"未能创建图标文件");
    nodes = Children();
    ASSERT_EQ(nodes.size(), 5u);
    bool found = false;
    for (const Node& n : nodes) found |= n.name == L"未能创建图标文件" && n.role == ROLE_SYSTEM_STATICTEXT;
    EXPECT_TRUE(found);
}

TEST_F(AccessibleTest, DefaultActionDoesWhatAClickDoes) {
    ASSERT_EQ(acc->accDoDefaultAction(Child(IdOf(ControlId::超级按钮EX_自定义安装))), S_OK);
    Pump();
    ASSERT_EQ(g_clicks.size(), 1u);
    EXPECT_EQ(g_clicks[0], ControlId::超级按钮EX_自定义安装);

    mainWindow.SetCurrentPage(4);
    VARIANT box = Child(IdOf(ControlId::选择框EX_立即运行));
    ASSERT_EQ(acc->accDoDefaultAction(box), S_OK);
    Pump();
    EXPECT_TRUE(mainWindow.IsChecked(ControlId::选择框EX_立即运行));
    VARIANT state;
    VariantInit(&state);
    ASSERT_EQ(acc->get_accState(box, &state), S_OK);
    EXPECT_TRUE(state.lVal & STATE_SYSTEM_CHECKED);
    BSTR action = nullptr;
    ASSERT_EQ(acc->get_accDefaultAction(box, &action), S_OK);
    EXPECT_EQ(Text(action), L"取消勾选");
    SysFreeString(action);
    // Labels have nothing to do; hidden controls cannot be reached.
    mainWindow.SetCurrentPage(2);
    EXPECT_EQ(acc->accDoDefaultAction(Child(IdOf(ControlId::标签EX1))), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(acc->accDoDefaultAction(Child(IdOf(ControlId::按钮EX1))), E_INVALIDARG);
    Pump();
    EXPECT_EQ(g_clicks.size(), 1u);
}

// Tab walks the page, Enter and Space press, and every move is announced.
TEST_F(AccessibleTest, KeysMoveTheFocusPressAndAnnounce) {
    if (GetFocus() != hwnd) GTEST_SKIP() << "no keyboard focus for the window here";
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, OnWinEvent,
                                         GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);
    g_focusEvents.clear();
    Key(VK_TAB);  // 快速安装 -> 自定义安装
    Key(VK_TAB);  // wraps to 快速安装
    SendMessageW(hwnd, WM_KEYDOWN, VK_SHIFT, 0);
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_SHIFT] = 0x80;
    SetKeyboardState(keys);
    Key(VK_TAB);  // backwards: 自定义安装
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
    Pump();
    const std::vector<DWORD> expected = {static_cast<DWORD>(IdOf(ControlId::超级按钮EX_自定义安装)),
                                         static_cast<DWORD>(IdOf(ControlId::超级按钮EX_快速安装)),
                                         static_cast<DWORD>(IdOf(ControlId::超级按钮EX_自定义安装))};
    EXPECT_EQ(g_focusEvents, expected);
    VARIANT focus;
    VariantInit(&focus);
    ASSERT_EQ(acc->get_accFocus(&focus), S_OK);
    EXPECT_EQ(focus.lVal, IdOf(ControlId::超级按钮EX_自定义安装));

    Key(VK_ESCAPE);  // nothing
    EXPECT_TRUE(IsWindow(hwnd));
    Key(VK_SPACE);  // presses 自定义安装
    ASSERT_EQ(g_clicks.size(), 1u);
    EXPECT_EQ(g_clicks[0], ControlId::超级按钮EX_自定义安装);

    // Page 4 starts on 完成安装; Tab reaches the boxes and Space ticks one.
    mainWindow.SetCurrentPage(4);
    Pump();
    Key(VK_TAB);
    Key(VK_SPACE);
    EXPECT_TRUE(mainWindow.IsChecked(ControlId::选择框EX_快捷方式));
    Key(VK_SPACE);
    EXPECT_FALSE(mainWindow.IsChecked(ControlId::选择框EX_快捷方式));
    Key(VK_TAB);
    Key(VK_TAB);
    Key(VK_TAB);  // 完成安装
    Key(VK_RETURN);
    ASSERT_EQ(g_clicks.size(), 2u);
    EXPECT_EQ(g_clicks[1], ControlId::按钮EX1);
    UnhookWinEvent(hook);
}

// On the custom page the box has the focus, its text selected; Enter in it
// presses 安 装, and Tab leaves it for 选择.
TEST_F(AccessibleTest, TheFolderBoxTakesTheFocusAndEnterInstalls) {
    if (GetFocus() != hwnd) GTEST_SKIP() << "no keyboard focus for the window here";
    mainWindow.SetCurrentPage(3);
    Pump();
    HWND edit = FindWindowExW(hwnd, nullptr, L"Edit", nullptr);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(GetFocus(), edit);
    DWORD start = 0, end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, static_cast<DWORD>(GetWindowTextLengthW(edit)));
    // The EDIT's own proxy is named by the static text just before it.
    HWND label = GetWindow(edit, GW_HWNDPREV);
    wchar_t text[32] = {};
    GetWindowTextW(label, text, 32);
    EXPECT_STREQ(text, L"安装到");
    Key(VK_RETURN);
    ASSERT_EQ(g_clicks.size(), 1u);
    EXPECT_EQ(g_clicks[0], ControlId::选择按钮1);
    Key(VK_TAB);
    EXPECT_EQ(GetFocus(), hwnd);
    Key(VK_RETURN);
    ASSERT_EQ(g_clicks.size(), 2u);
    EXPECT_EQ(g_clicks[1], ControlId::选择按钮);
}

// Keys typed while the program works without taking input (the
// installation) wait in the queue. When the finish page shows, an Enter
// among them must not press its 完成安装 unseen; nor may the repeats of an
// Enter held since the page before. A fresh Enter on the page does.
TEST_F(AccessibleTest, KeysQueuedBeforeAPageShowsOrHeldDownDoNotPressIt) {
    if (GetFocus() != hwnd) GTEST_SKIP() << "no keyboard focus for the window here";
    for (bool hardware : {false, true}) {
        SCOPED_TRACE(hardware ? L"from the keyboard" : L"posted");
        mainWindow.SetCurrentPage(2);
        Pump();
        g_clicks.clear();
        if (hardware) {
            INPUT inputs[2] = {};
            for (INPUT& input : inputs) {
                input.type = INPUT_KEYBOARD;
                input.ki.wVk = VK_RETURN;
            }
            inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
            ASSERT_EQ(SendInput(2, inputs, sizeof inputs[0]), 2u) << GetLastError();
            if (!(HIWORD(GetQueueStatus(QS_KEY)) & QS_KEY)) GTEST_SKIP() << "no keyboard input queued here";
        } else {
            PostMessageW(hwnd, WM_KEYDOWN, VK_RETURN, 1);
            PostMessageW(hwnd, WM_KEYUP, VK_RETURN, 0xC0000001);
        }
        mainWindow.SetCurrentPage(4);
        Pump();
        EXPECT_TRUE(g_clicks.empty());
        EXPECT_EQ(mainWindow.CurrentPage(), 4);
    }
    // Enter held in the folder box: its press installs, and its repeats,
    // which go on while the installation brings up the finish page, press
    // nothing there.
    mainWindow.SetCurrentPage(3);
    Pump();
    g_clicks.clear();
    SendMessageW(GetFocus(), WM_KEYDOWN, VK_RETURN, 1);
    mainWindow.SetCurrentPage(4);
    Pump();
    for (int i = 0; i < 3; ++i) SendMessageW(GetFocus(), WM_KEYDOWN, VK_RETURN, 0x40000001);
    Pump();
    EXPECT_EQ(g_clicks, std::vector<ControlId>{ControlId::选择按钮1});
    SendMessageW(GetFocus(), WM_KEYUP, VK_RETURN, 0xC0000001);
    Key(VK_RETURN);
    EXPECT_EQ(g_clicks, (std::vector<ControlId>{ControlId::选择按钮1, ControlId::按钮EX1}));
}

// The system may keep a key down whose release went elsewhere (a window
// that closed on the press, a secure desktop): every later press of it
// comes marked as a repeat. Such a press counts when this window did not
// see the key go down, or lost the keyboard since.
TEST_F(AccessibleTest, AnEnterLeftDownElsewhereStillPresses) {
    if (GetFocus() != hwnd) GTEST_SKIP() << "no keyboard focus for the window here";
    mainWindow.SetCurrentPage(4);
    Pump();
    g_clicks.clear();
    constexpr LPARAM kMarked = 0x40000001;
    SendMessageW(hwnd, WM_KEYDOWN, VK_RETURN, kMarked);  // the first press this window sees
    EXPECT_EQ(g_clicks, std::vector<ControlId>{ControlId::按钮EX1});
    SendMessageW(hwnd, WM_KEYDOWN, VK_RETURN, kMarked);  // now held here: a repeat
    EXPECT_EQ(g_clicks.size(), 1u);

    // Held here, then the keyboard went to another window, which took the
    // release; back here, the key is still marked.
    HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(other, nullptr);
    SetForegroundWindow(other);
    SetFocus(other);
    Pump();
    ASSERT_EQ(GetFocus(), other);
    SetForegroundWindow(hwnd);
    SetFocus(hwnd);
    Pump();
    ASSERT_EQ(GetFocus(), hwnd);
    SendMessageW(hwnd, WM_KEYDOWN, VK_RETURN, kMarked);
    EXPECT_EQ(g_clicks, (std::vector<ControlId>{ControlId::按钮EX1, ControlId::按钮EX1}));
    DestroyWindow(other);
}

}  // namespace
