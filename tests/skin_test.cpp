// The skin's decisions without Windows: which control is under a point, how
// presses, moves and releases become faces and clicks, and the geometry
// rules of the progress bar and the picture buttons.
#include "ui/skin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace ui::skin;
using ui::ControlId;

int Index(ControlId id) { return IndexOf(id); }

// A point inside a control's rectangle, away from its edges.
struct Point {
    int x, y;
};
Point Inside(const Controls& controls, int index) {
    const Rect& r = controls[index].rect;
    return {r.left + r.width / 2, r.top + r.height / 2};
}

TEST(SkinTable, EveryPageControlLiesInTheContainer) {
    Controls controls = InitialControls();
    for (const Control& c : controls) {
        SCOPED_TRACE(c.name);
        if (c.page == 0) continue;
        EXPECT_GE(c.rect.left, kContainerRect.left);
        EXPECT_GE(c.rect.top, kContainerRect.top);
        EXPECT_LE(c.rect.right(), kContainerRect.right());
        EXPECT_LE(c.rect.bottom(), kContainerRect.bottom());
    }
}

TEST(SkinHitTest, FindsTheShownControlOnTopOrNothing) {
    Controls controls = InitialControls();
    struct Case {
        int page, x, y;
        int expected;
    };
    const Case cases[] = {
        {1, 300, 370, Index(ControlId::超级按钮EX_快速安装)},
        {1, 600, 380, Index(ControlId::超级按钮EX_自定义安装)},
        {1, 100, 340, -1},                              // page 3's label is hidden
        {2, 100, 340, Index(ControlId::进度条EX1)},      // the bar spans the container
        {3, 100, 340, Index(ControlId::安装到标签)},
        {3, 616, 330, Index(ControlId::选择按钮)},       // the button lies over the box's last columns
        {3, 614, 330, Index(ControlId::编辑框EX_安装目录)},
        {2, 375, 360, Index(ControlId::标签EX_进度)},    // the two labels overlap: the later is on top
        {4, 306, 300, Index(ControlId::选择框EX_快捷方式)},  // top-left corner is inside
        {4, 434, 300, -1},                              // right edge is outside
        {4, 300, 440, -1},
        {1, 700, 10, kCloseButton},
        {3, 680, 10, kMinimiseButton},
        {1, 20, 20, -1},
        {1, -1, 5, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("page " + std::to_string(c.page) + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(HitTest(controls, c.page, c.x, c.y), c.expected);
    }
}

TEST(SkinRules, PageAndPositionLimits) {
    for (int page : {0, -1, 5, 100}) EXPECT_FALSE(IsValidPage(page)) << page;
    for (int page : {1, 2, 3, 4}) EXPECT_TRUE(IsValidPage(page)) << page;
    struct Case {
        int in, clamped, filledOf624;
    };
    const Case cases[] = {{-5, 0, 0}, {0, 0, 0}, {1, 1, 6}, {50, 50, 312}, {99, 99, 617}, {100, 100, 624},
                          {150, 100, 624}, {-2147483647 - 1, 0, 0}, {2147483647, 100, 624}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(ClampPosition(c.in), c.clamped);
        EXPECT_EQ(FilledWidth(624, c.in), c.filledOf624);
    }
}

class InputMachineTest : public ::testing::Test {
protected:
    Controls controls = InitialControls();
    InputMachine input;
    int page = 1;

    InputChange MoveTo(int index) {
        Point p = Inside(controls, index);
        return input.Move(controls, page, p.x, p.y);
    }
    InputChange PressOn(int index) {
        Point p = Inside(controls, index);
        return input.Press(controls, page, p.x, p.y);
    }
    InputChange ReleaseOn(int index) {
        Point p = Inside(controls, index);
        return input.Release(controls, page, p.x, p.y);
    }
    static bool Redraws(const InputChange& change, int index) {
        for (int i = 0; i < change.redrawCount; ++i)
            if (change.redraw[i] == index) return true;
        return false;
    }
};

TEST_F(InputMachineTest, PressAndReleaseOnTheSameButtonClicks) {
    int quick = Index(ControlId::超级按钮EX_快速安装);
    InputChange change = MoveTo(quick);
    EXPECT_EQ(input.FaceOf(quick), Face::Hover);
    EXPECT_TRUE(Redraws(change, quick));

    change = PressOn(quick);
    EXPECT_TRUE(change.takeCapture);
    EXPECT_EQ(input.FaceOf(quick), Face::Pressed);
    EXPECT_TRUE(Redraws(change, quick));
    EXPECT_EQ(change.activated, -1);  // nothing happens on the press

    change = ReleaseOn(quick);
    EXPECT_EQ(change.activated, quick);
    EXPECT_TRUE(change.releaseCapture);
    EXPECT_EQ(input.FaceOf(quick), Face::Hover);
    EXPECT_EQ(input.pressed(), -1);
}

TEST_F(InputMachineTest, MovingOffWhileHeldShowsNormalAndReleasingElsewhereDoesNotClick) {
    page = 3;
    int back = Index(ControlId::选择按钮2);
    int install = Index(ControlId::选择按钮1);
    PressOn(back);
    InputChange change = input.Move(controls, page, 20, 20);  // the background
    EXPECT_EQ(input.FaceOf(back), Face::Normal);
    EXPECT_TRUE(Redraws(change, back));
    change = MoveTo(install);
    EXPECT_EQ(input.FaceOf(install), Face::Normal);  // no hover face while another is held
    change = MoveTo(back);
    EXPECT_EQ(input.FaceOf(back), Face::Pressed);  // back on it: pressed again
    MoveTo(install);
    change = ReleaseOn(install);
    EXPECT_EQ(change.activated, -1);
    EXPECT_TRUE(change.releaseCapture);
    EXPECT_EQ(input.FaceOf(install), Face::Hover);  // released over it: it hovers now
}

TEST_F(InputMachineTest, OnlyButtonsAndCheckBoxesCanBePressed) {
    page = 2;
    for (ControlId id : {ControlId::标签EX1, ControlId::标签EX_进度, ControlId::进度条EX1}) {
        SCOPED_TRACE(controls[Index(id)].name);
        InputChange change = PressOn(Index(id));
        EXPECT_FALSE(change.takeCapture);
        EXPECT_EQ(input.pressed(), -1);
        EXPECT_EQ(ReleaseOn(Index(id)).activated, -1);
    }
    InputChange change = input.Press(controls, page, 20, 20);
    EXPECT_FALSE(change.takeCapture);

    page = 3;
    int edit = Index(ControlId::编辑框EX_安装目录);
    MoveTo(edit);
    EXPECT_EQ(input.FaceOf(edit), Face::Hover);  // the box's edges follow the mouse
    change = PressOn(edit);
    EXPECT_FALSE(change.takeCapture);
    EXPECT_EQ(ReleaseOn(edit).activated, -1);
}

TEST_F(InputMachineTest, ControlsOfHiddenPagesCannotBeHoveredOrPressed) {
    page = 1;
    for (ControlId id : {ControlId::选择按钮, ControlId::选择按钮2, ControlId::选择按钮1, ControlId::按钮EX1,
                         ControlId::选择框EX_快捷方式}) {
        SCOPED_TRACE(controls[Index(id)].name);
        MoveTo(Index(id));
        EXPECT_EQ(input.hover(), -1);
        EXPECT_FALSE(PressOn(Index(id)).takeCapture);
        EXPECT_EQ(ReleaseOn(Index(id)).activated, -1);
    }
}

TEST_F(InputMachineTest, TheWindowButtonsWorkOnEveryPage) {
    for (int p = 1; p <= 4; ++p) {
        page = p;
        SCOPED_TRACE(p);
        PressOn(kCloseButton);
        EXPECT_EQ(ReleaseOn(kCloseButton).activated, kCloseButton);
        PressOn(kMinimiseButton);
        EXPECT_EQ(ReleaseOn(kMinimiseButton).activated, kMinimiseButton);
    }
}

TEST_F(InputMachineTest, OneHoverSlot) {
    page = 3;
    int back = Index(ControlId::选择按钮2);
    int install = Index(ControlId::选择按钮1);
    MoveTo(back);
    InputChange change = MoveTo(install);
    EXPECT_EQ(input.FaceOf(back), Face::Normal);
    EXPECT_EQ(input.FaceOf(install), Face::Hover);
    EXPECT_TRUE(Redraws(change, back));
    EXPECT_TRUE(Redraws(change, install));
    EXPECT_EQ(change.redrawCount, 2);

    change = MoveTo(install);  // no change, nothing to redraw
    EXPECT_EQ(change.redrawCount, 0);

    change = input.Leave();
    EXPECT_EQ(input.FaceOf(install), Face::Normal);
    EXPECT_TRUE(Redraws(change, install));
}

TEST_F(InputMachineTest, LosingTheCaptureOrThePageEndsThePressWithoutAClick) {
    page = 3;
    int back = Index(ControlId::选择按钮2);
    PressOn(back);
    InputChange change = input.CancelPress();
    EXPECT_EQ(input.FaceOf(back), Face::Hover);
    EXPECT_EQ(ReleaseOn(back).activated, -1);

    PressOn(back);
    change = input.Reset();
    EXPECT_TRUE(change.releaseCapture);
    EXPECT_TRUE(Redraws(change, back));
    EXPECT_EQ(input.hover(), -1);
    page = 1;  // the page changed under the held button
    EXPECT_EQ(ReleaseOn(back).activated, -1);
}

// A double click is press, release, second press, release, at one place.
// When the first click changes the page, the second lands on the page it
// brought up, where it must click nothing.
TEST_F(InputMachineTest, TheSecondPressOfADoubleClickCountsOnlyOnThePageOfTheFirst) {
    struct Case {
        const char* name;
        int firstPage, secondPage;  // the page shown at the first and at the second press
        int x, y;
        ControlId first, second;  // the controls there on each
        bool clicks;
    };
    Point box = Inside(controls, Index(ControlId::选择框EX_快捷方式));
    Point browse = Inside(controls, Index(ControlId::选择按钮));
    const Case cases[] = {
        {"check box", 4, 4, box.x, box.y, ControlId::选择框EX_快捷方式, ControlId::选择框EX_快捷方式, true},
        {"选择", 3, 3, browse.x, browse.y, ControlId::选择按钮, ControlId::选择按钮, true},
        // 返回 lies partly over where 快速安装 is on the start page.
        {"返回, then the start page", 3, 1, 300, 400, ControlId::选择按钮2, ControlId::超级按钮EX_快速安装, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(HitTest(controls, c.firstPage, c.x, c.y), Index(c.first));
        ASSERT_EQ(HitTest(controls, c.secondPage, c.x, c.y), Index(c.second));
        input = InputMachine();
        page = c.firstPage;
        input.Press(controls, page, c.x, c.y);
        EXPECT_EQ(input.Release(controls, page, c.x, c.y).activated, Index(c.first));
        if (c.secondPage != page) input.Reset();  // what the click did
        page = c.secondPage;
        InputChange change = input.DoublePress(controls, page, c.x, c.y);
        EXPECT_EQ(change.takeCapture, c.clicks);
        EXPECT_EQ(input.FaceOf(Index(c.second)), c.clicks ? Face::Pressed : Face::Hover);
        EXPECT_EQ(input.Release(controls, page, c.x, c.y).activated, c.clicks ? Index(c.second) : -1);
        // A new click on the page clicks as always.
        input.Press(controls, page, c.x, c.y);
        EXPECT_EQ(input.Release(controls, page, c.x, c.y).activated, Index(c.second));
    }
}

TEST_F(InputMachineTest, CheckBoxClickIsPressAndReleaseOnTheSameBox) {
    page = 4;
    int first = Index(ControlId::选择框EX_快捷方式);
    int second = Index(ControlId::选择框EX_立即运行);
    PressOn(first);
    EXPECT_EQ(ReleaseOn(first).activated, first);
    PressOn(first);
    EXPECT_EQ(ReleaseOn(second).activated, -1);  // released over the next box
    PressOn(second);
    EXPECT_EQ(ReleaseOn(second).activated, second);
}

}  // namespace
