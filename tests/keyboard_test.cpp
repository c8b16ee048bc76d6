// The keyboard's decisions without Windows: the focus order of each page,
// what Tab, Enter, Space and Esc do to the focused control, when the focus
// ring shows, and which presses are repeats.
#include "ui/keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace ui::skin;
using ui::ControlId;

int Index(ControlId id) { return IndexOf(id); }

const int kQuick = Index(ControlId::超级按钮EX_快速安装), kCustom = Index(ControlId::超级按钮EX_自定义安装);
const int kBox = Index(ControlId::编辑框EX_安装目录), kBrowse = Index(ControlId::选择按钮),
          kBack = Index(ControlId::选择按钮2), kInstall = Index(ControlId::选择按钮1);
const int kShortcut = Index(ControlId::选择框EX_快捷方式), kRunNow = Index(ControlId::选择框EX_立即运行),
          kStartMenu = Index(ControlId::选择框EX_开始菜单), kFinish = Index(ControlId::按钮EX1);

// Tab walks a page's controls in reading order and wraps at both ends;
// every control in an order is shown on its page and can be focused.
TEST(Focus, TabOrderOfEachPage) {
    struct Case { int page; std::vector<int> order; int initial; };
    const Case cases[] = {
        {1, {kQuick, kCustom}, kQuick},
        {2, {}, -1},
        {3, {kBox, kBrowse, kBack, kInstall}, kBox},
        {4, {kShortcut, kRunNow, kStartMenu, kFinish}, kFinish},
    };
    const Controls controls = InitialControls();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        EXPECT_EQ(FocusOrder(c.page), c.order);
        EXPECT_EQ(InitialFocus(c.page), c.initial);
        int n = static_cast<int>(c.order.size());
        for (int i = 0; i < n; ++i) {
            EXPECT_TRUE(IsShown(controls[c.order[i]], c.page));
            EXPECT_TRUE(IsFocusable(c.page, c.order[i]));
            EXPECT_FALSE(IsFocusable(c.page % 4 + 1, c.order[i]));
            EXPECT_EQ(NextFocus(c.page, c.order[i], false), c.order[(i + 1) % n]);
            EXPECT_EQ(NextFocus(c.page, c.order[i], true), c.order[(i + n - 1) % n]);
        }
    }
    // From nothing (or from a control of another page): the first, or the last.
    EXPECT_EQ(NextFocus(3, -1, false), kBox);
    EXPECT_EQ(NextFocus(3, kQuick, true), kInstall);
    EXPECT_EQ(NextFocus(2, -1, false), -1);
    EXPECT_EQ(NextFocus(1, kCloseButton, false), kQuick);
    EXPECT_FALSE(IsFocusable(1, kCloseButton));
    EXPECT_FALSE(IsFocusable(3, Index(ControlId::安装到标签)));
}

// Drives a machine with the window's key and focus messages. Steps:
// "tab", "shift+tab", "<key>" and "<key> held" (a press marked as a repeat)
// for enter, space, esc, left, right, up, down, a; "<key> up" a release;
// "page N" a new page; "lose" the keyboard gone to another program; "box"
// a click into the folder box.
struct Driver {
    Controls controls = InitialControls();
    KeyboardMachine keys;
    int page = 1;
    std::vector<int> clicks;
    std::string taken;  // per key: 'T' taken by the window, '-' passed on

    static int Code(const std::string& name) {
        if (name == "tab") return kKeyTab;
        if (name == "enter") return kKeyEnter;
        if (name == "space") return kKeySpace;
        if (name == "esc") return kKeyEscape;
        if (name == "left") return 0x25;
        if (name == "up") return 0x26;
        if (name == "right") return 0x27;
        if (name == "down") return 0x28;
        if (name == "a") return 'A';
        ADD_FAILURE() << "no key " << name;
        return -1;
    }
    void Note(const KeyChange& change) {
        taken += change.taken ? 'T' : '-';
        if (change.activated >= 0) clicks.push_back(change.activated);
    }
    void Step(const std::string& step) {
        if (step.rfind("page ", 0) == 0) {
            page = std::stoi(step.substr(5));
            keys.ShowPage(page);
        } else if (step == "lose") {
            keys.LoseFocus(false);
        } else if (step == "box") {
            keys.BoxFocused();
        } else if (step == "shift+tab") {
            Note(keys.KeyDown(controls, page, kKeyTab, false, true));
        } else if (step.size() > 3 && step.compare(step.size() - 3, 3, " up") == 0) {
            Note(keys.KeyUp(page, Code(step.substr(0, step.size() - 3))));
        } else if (step.size() > 5 && step.compare(step.size() - 5, 5, " held") == 0) {
            Note(keys.KeyDown(controls, page, Code(step.substr(0, step.size() - 5)), true, false));
        } else {
            Note(keys.KeyDown(controls, page, Code(step), false, false));
        }
    }
};

TEST(Keyboard, KeysOnEachPage) {
    struct Case {
        const char* name;
        std::vector<std::string> steps;  // after "page N" of the first
        std::vector<int> clicks;
        int focus;
        const char* taken;
    };
    const Case cases[] = {
        {"Tab walks the start page and wraps", {"page 1", "tab", "tab"}, {}, kQuick, "TT"},
        {"Shift+Tab walks back", {"page 1", "shift+tab"}, {}, kCustom, "T"},
        {"Enter clicks the focused button", {"page 1", "enter", "enter up"}, {kQuick}, kQuick, "T-"},
        {"Space clicks when it comes up", {"page 1", "tab", "space", "space up"}, {kCustom}, kCustom, "TTT"},
        {"a Space held repeats nothing", {"page 1", "space", "space held", "space held", "space up"}, {kQuick},
         kQuick, "TTTT"},
        {"Space released after Tab clicks nothing", {"page 1", "space", "tab", "space up"}, {}, kCustom, "TT-"},
        {"Space released on the next page clicks nothing", {"page 1", "space", "page 4", "space up"}, {}, kFinish,
         "T-"},
        {"Space released elsewhere clicks nothing", {"page 1", "space", "lose", "space up"}, {}, kQuick, "T-"},
        {"Esc is taken and does nothing", {"page 1", "esc", "esc up"}, {}, kQuick, "T-"},
        {"arrows and letters go on to the system", {"page 1", "left", "right", "up", "down", "a", "a up"}, {},
         kQuick, "------"},
        {"the progress page has nothing to focus", {"page 2", "tab", "enter", "space", "space up"}, {}, -1, "TTT-"},
        {"Enter in the folder box installs", {"page 3", "enter"}, {kInstall}, kBox, "T"},
        {"a Space in the folder box is typed", {"page 3", "space", "space up"}, {}, kBox, "--"},
        {"Tab leaves the box for 选择", {"page 3", "tab", "enter"}, {kBrowse}, kBrowse, "TT"},
        {"Shift+Tab from the box wraps to 安 装", {"page 3", "shift+tab", "space", "space up"}, {kInstall}, kInstall,
         "TTT"},
        {"a click into the box takes the focus there", {"page 3", "tab", "tab", "box", "enter"}, {kInstall}, kBox,
         "TTT"},
        {"the finish page starts on 完成安装", {"page 4", "enter"}, {kFinish}, kFinish, "T"},
        {"Tab reaches the boxes, Space ticks", {"page 4", "tab", "space", "space up", "tab", "space", "space up"},
         {kShortcut, kRunNow}, kRunNow, "TTTTTT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Driver d;
        for (const std::string& step : c.steps) d.Step(step);
        EXPECT_EQ(d.clicks, c.clicks);
        EXPECT_EQ(d.keys.focus(), c.focus);
        EXPECT_EQ(d.taken, c.taken);
        EXPECT_EQ(d.keys.spacePressed(), -1);
    }
}

// A held Enter presses once, on the page where it went down: its repeats
// must not walk on through the pages its press brings up.
TEST(Keyboard, EnterHeldPressesOnce) {
    struct Case {
        const char* name;
        std::vector<std::string> steps;
        std::vector<int> clicks;
    };
    const Case cases[] = {
        {"held", {"page 4", "enter", "enter held", "enter held"}, {kFinish}},
        {"released and pressed again", {"page 4", "enter", "enter up", "enter"}, {kFinish, kFinish}},
        {"held while its press brings up the next page", {"page 3", "enter", "page 4", "enter held", "enter held"},
         {kInstall}},
        {"left down by another window: the first press seen counts", {"page 4", "enter held", "enter held"},
         {kFinish}},
        {"held while the keyboard was elsewhere", {"page 4", "enter", "lose", "enter held", "enter held"},
         {kFinish, kFinish}},
        {"from the box, held into the next page", {"page 3", "enter", "page 4", "enter held", "enter up", "enter"},
         {kInstall, kFinish}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Driver d;
        for (const std::string& step : c.steps) d.Step(step);
        EXPECT_EQ(d.clicks, c.clicks);
    }
}

// Which presses count, as the window feeds them in: "D" a press without
// and "R" one with the system's repeat mark, "U" a release, "P" a new page,
// "F" the keyboard gone to another window. Enter is 13, Tab 9. The system's
// mark is trusted only for a key this window saw go down and not come up.
TEST(Keyboard, APressIsARepeatOnlyWhenThisWindowSawItsKeyGoDown) {
    constexpr int kEnter = 13, kTab = 9;
    struct Step {
        char what;
        int key;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<bool> counts;  // one per press, in order
    };
    const Case cases[] = {
        {"a press", {{'D', kEnter}}, {true}},
        {"held: the first press counts, its repeats do not", {{'D', kEnter}, {'R', kEnter}, {'R', kEnter}},
         {true, false, false}},
        {"released, then pressed again", {{'D', kEnter}, {'U', kEnter}, {'D', kEnter}}, {true, true}},
        // The release went to a window that closed on the press: the system
        // still holds the key down and marks the next press.
        {"a key left down elsewhere: the first press seen counts",
         {{'R', kEnter}, {'R', kEnter}, {'U', kEnter}, {'R', kEnter}}, {true, false, true}},
        {"held while the page changes", {{'D', kEnter}, {'P', 0}, {'R', kEnter}, {'R', kEnter}},
         {true, false, false}},
        {"held while the keyboard went elsewhere", {{'D', kEnter}, {'F', 0}, {'R', kEnter}, {'R', kEnter}},
         {true, true, false}},
        {"another key held", {{'D', kTab}, {'R', kEnter}, {'R', kTab}}, {true, true, false}},
        {"a release of another key", {{'D', kEnter}, {'U', kTab}, {'R', kEnter}}, {true, false}},
        {"codes outside the key range always count", {{'D', -1}, {'R', -1}, {'R', 256}, {'R', 256}},
         {true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyboardMachine keys;
        std::vector<bool> counts;
        for (const Step& step : c.steps) {
            switch (step.what) {
                case 'D': counts.push_back(keys.NoteKeyDown(step.key, false)); break;
                case 'R': counts.push_back(keys.NoteKeyDown(step.key, true)); break;
                case 'U': keys.NoteKeyUp(step.key); break;
                case 'P': keys.ShowPage(4); break;
                case 'F': keys.ForgetKeys(); break;
            }
        }
        EXPECT_EQ(counts, c.counts);
    }
}

std::vector<int> Redrawn(const KeyChange& change) {
    return std::vector<int>(change.redraw.begin(), change.redraw.begin() + change.redrawCount);
}

// The ring shows from the first key the window takes (or any typing in the
// box, or Alt), once, and again after the system hid it; each change names
// the controls whose ring or face must be redrawn.
TEST(Keyboard, TheRingShowsFromTheFirstKeyAndChangesRedrawWhatTheyTouch) {
    const Controls controls = InitialControls();
    KeyboardMachine keys;
    KeyChange shown = keys.ShowPage(1);
    EXPECT_TRUE(shown.focusMoved);
    EXPECT_EQ(Redrawn(shown), std::vector<int>{kQuick});
    EXPECT_FALSE(keys.cuesShown());
    KeyChange arrow = keys.KeyDown(controls, 1, 0x27, false, false);
    EXPECT_FALSE(arrow.showCues || arrow.taken || arrow.focusMoved);
    EXPECT_FALSE(keys.cuesShown());

    KeyChange tab = keys.KeyDown(controls, 1, kKeyTab, false, false);
    EXPECT_TRUE(tab.showCues);
    EXPECT_TRUE(tab.focusMoved);
    EXPECT_EQ(Redrawn(tab), (std::vector<int>{kQuick, kCustom}));
    EXPECT_TRUE(keys.cuesShown());
    EXPECT_FALSE(keys.KeyDown(controls, 1, kKeyTab, false, false).showCues);
    EXPECT_FALSE(keys.ShowCues().showCues);

    KeyChange space = keys.KeyDown(controls, 1, kKeySpace, false, false);
    EXPECT_FALSE(space.focusMoved);
    EXPECT_EQ(Redrawn(space), std::vector<int>{kQuick});
    EXPECT_EQ(keys.spacePressed(), kQuick);
    EXPECT_EQ(Redrawn(keys.LoseFocus(true)), std::vector<int>{kQuick});
    EXPECT_EQ(keys.spacePressed(), -1);

    EXPECT_EQ(Redrawn(keys.SetCues(false)), std::vector<int>{kQuick});
    EXPECT_FALSE(keys.cuesShown());
    EXPECT_TRUE(keys.KeyDown(controls, 1, kKeyEscape, false, false).showCues);

    // The box takes the keyboard without a focus move to carry out.
    keys.ShowPage(3);
    keys.KeyDown(controls, 3, kKeyTab, false, false);
    KeyChange box = keys.BoxFocused();
    EXPECT_FALSE(box.focusMoved);
    EXPECT_EQ(Redrawn(box), std::vector<int>{kBrowse});
    EXPECT_EQ(Redrawn(keys.BoxFocused()), std::vector<int>{});
    // The window takes the keyboard: the focus it had, else the page's first.
    EXPECT_EQ(keys.TakeFocus(3), kBox);
    KeyboardMachine fresh;
    EXPECT_EQ(fresh.TakeFocus(4), kFinish);
}

}  // namespace
