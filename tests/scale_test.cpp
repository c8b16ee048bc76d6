// Display scale without Windows: the layout's numbers at each DPI, the
// agreement between what is drawn and what is hit, the DPI a window is laid
// out at, and which of the pictures' scales is drawn from.
#include "ui/scale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ui::Scale;
using ui::skin::Rect;

TEST(Scale, TheLayoutsNumbersAtEachScale) {
    struct Case {
        int dpi;
        int window[2];  // 738 x 448
        Rect quick;     // the quick-install button, {250, 342, 240, 64}
        int font14;
    };
    const Case cases[] = {
        {96, {738, 448}, {250, 342, 240, 64}, 14},
        {120, {923, 560}, {313, 428, 300, 80}, 18},  // 922.5 rounds up
        {144, {1107, 672}, {375, 513, 360, 96}, 21},
        {168, {1292, 784}, {438, 599, 420, 112}, 25},  // edges, not sizes: 437.5 -> 438, 857.5 -> 858
        {192, {1476, 896}, {500, 684, 480, 128}, 28},
        {480, {3690, 2240}, {1250, 1710, 1200, 320}, 70},
    };
    const Rect quick = {250, 342, 240, 64};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        Scale s(c.dpi);
        EXPECT_EQ(s.dpi(), c.dpi);
        EXPECT_EQ(s.ToDevice(738), c.window[0]);
        EXPECT_EQ(s.ToDevice(448), c.window[1]);
        EXPECT_TRUE(s.ToDevice(quick) == c.quick) << s.ToDevice(quick).left << "," << s.ToDevice(quick).top << " "
                                                  << s.ToDevice(quick).width << "x" << s.ToDevice(quick).height;
        EXPECT_EQ(s.ToDevice(14), c.font14);
    }
    // Out of range, a scale holds to 100 % .. 500 %.
    EXPECT_EQ(Scale(72).dpi(), 96);
    EXPECT_EQ(Scale(0).dpi(), 96);
    EXPECT_EQ(Scale(-96).dpi(), 96);
    EXPECT_EQ(Scale(4800).dpi(), 480);
}

// The hit test runs on layout points, the painter draws device rectangles:
// at every scale a device pixel lies in a control's device rectangle exactly
// when its layout point lies in the control's rectangle, so a click lands on
// what shows under it, to the pixel, on every edge.
TEST(Scale, WhatIsHitIsWhatIsDrawnAtEveryDpi) {
    ui::skin::Controls controls = ui::skin::InitialControls();
    std::vector<Rect> rects;
    for (const auto& c : controls) rects.push_back(c.rect);
    rects.push_back(ui::skin::kContainerRect);
    rects.push_back({0, 0, ui::skin::kWindowWidth, ui::skin::kWindowHeight});
    for (int dpi = 96; dpi <= 480; ++dpi) {
        Scale s(dpi);
        for (const Rect& r : rects) {
            Rect d = s.ToDevice(r);
            for (int x = d.left - 3; x <= d.right() + 3; ++x) {
                int lx = s.ToLayout(x);
                ASSERT_EQ(x >= d.left && x < d.right(), lx >= r.left && lx < r.right())
                    << "dpi " << dpi << ", x " << x << " (layout " << lx << ")";
            }
            for (int y = d.top - 3; y <= d.bottom() + 3; ++y) {
                int ly = s.ToLayout(y);
                ASSERT_EQ(y >= d.top && y < d.bottom(), ly >= r.top && ly < r.bottom())
                    << "dpi " << dpi << ", y " << y << " (layout " << ly << ")";
            }
        }
        // Points left of or above the window (a captured drag) stay outside.
        ASSERT_LT(s.ToLayout(-1), 0) << dpi;
        ASSERT_EQ(s.ToLayout(0), 0) << dpi;
    }
}

TEST(Scale, RectanglesThatTouchKeepTouching) {
    const Rect minimise = {671, 0, 28, 20}, close = {699, 0, 39, 20};
    for (int dpi : {96, 110, 120, 125, 144, 150, 168, 192, 233, 480}) {
        SCOPED_TRACE(dpi);
        Scale s(dpi);
        EXPECT_EQ(s.ToDevice(minimise).right(), s.ToDevice(close).left);
        EXPECT_EQ(s.ToDevice(close).right(), s.ToDevice(ui::skin::kWindowWidth)) << "close reaches the window's edge";
        EXPECT_EQ(s.ToDevice(close).top, 0);
    }
}

TEST(LayoutDpi, TheDisplaysClampedAndLoweredUntilTheWindowFits) {
    struct Case {
        int display, workWidth, workHeight;
        int expected;
    };
    const Case cases[] = {
        {96, 1366, 728, 96},   {120, 1366, 728, 120}, {144, 1366, 728, 144},
        {192, 2560, 1400, 192},
        {192, 1366, 728, 156},  // 200 % on a small screen: 1199 x 728 fits, 157 gives 1207 x 733
        {72, 1366, 728, 96},    // below 100 %: the layout is never smaller than drawn
        {0, 1366, 728, 96},     {-1, 0, 0, 96},
        {480, 0, 0, 480},       // unknown work area: no limit but 500 %
        {600, 0, 0, 480},       {480, 3840, 2100, 450},
        {192, 640, 480, 96},    // a window larger than the screen stays at 100 %
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.display) + " DPI on " + std::to_string(c.workWidth) + "x" +
                     std::to_string(c.workHeight));
        int dpi = ui::LayoutDpi(c.display, c.workWidth, c.workHeight);
        EXPECT_EQ(dpi, c.expected);
        if (c.workWidth > 0 && dpi > ui::kMinDpi) {
            Scale s(dpi), larger(dpi + 1);
            EXPECT_LE(s.ToDevice(738), c.workWidth);
            EXPECT_LE(s.ToDevice(448), c.workHeight);
            EXPECT_TRUE(dpi == c.display || larger.ToDevice(738) > c.workWidth || larger.ToDevice(448) > c.workHeight)
                << "lowered further than needed";
        }
    }
}

TEST(ChoosePictureDpi, ExactElseSmallestLargerElseLargest) {
    struct Case {
        std::vector<int> available;
        int dpi;
        int expected;
    };
    const Case cases[] = {
        {{96, 192}, 96, 96},   {{96, 192}, 120, 192}, {{96, 192}, 144, 192}, {{96, 192}, 168, 192},
        {{96, 192}, 192, 192}, {{96, 192}, 240, 192},  // past 200 %: the 2x picture, enlarged
        {{96, 192}, 480, 192}, {{96, 192}, 72, 96},    {{192, 96}, 120, 192},  // any order
        {{96, 144, 192}, 120, 144},                    {{96, 144, 192}, 145, 192},
        {{96}, 144, 96},  // a 2x picture missing: the 1x one rather than nothing
        {{192}, 96, 192}, {{}, 96, -1},
    };
    for (const Case& c : cases) {
        std::string list;
        for (int a : c.available) list += std::to_string(a) + " ";
        SCOPED_TRACE("{" + list + "} at " + std::to_string(c.dpi));
        EXPECT_EQ(ui::ChoosePictureDpi(c.available.data(), static_cast<int>(c.available.size()), c.dpi), c.expected);
    }
}

}  // namespace
