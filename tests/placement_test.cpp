// Where the window opens: centred where it fits, and on a smaller screen
// with its title area and close button on the work area.
#include "ui/placement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

namespace {

using ui::Area;
using ui::Origin;
using ui::PlaceOnWorkArea;

// The window at 96 DPI, and what must stay in view: the top band down to the
// close button's bottom edge, across the whole width.
constexpr int kWidth = 738, kHeight = 448;
constexpr Area kTitle = {0, 0, kWidth, 20};
constexpr Area kCloseButton = {699, 0, 738, 20};

bool Inside(const Area& part, Origin at, const Area& work) {
    return at.x + part.left >= work.left && at.x + part.right <= work.right && at.y + part.top >= work.top &&
           at.y + part.bottom <= work.bottom;
}

TEST(Placement, CentredWhereTheWindowFits) {
    struct Case {
        const char* name;
        Area work;
        Origin want;
    };
    const Case cases[] = {
        {"1366 x 728", {0, 0, 1366, 728}, {314, 140}},
        {"exactly the window", {0, 0, kWidth, kHeight}, {0, 0}},
        {"a second monitor to the left", {-1920, 0, 0, 1040}, {-1329, 296}},
        {"a task bar on the left", {60, 0, 1024, 768}, {60 + (964 - kWidth) / 2, 160}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Origin at = PlaceOnWorkArea(c.work, kWidth, kHeight, kTitle);
        EXPECT_EQ(at.x, c.want.x);
        EXPECT_EQ(at.y, c.want.y);
    }
}

TEST(Placement, OnASmallerScreenTheTitleAreaAndTheCloseButtonStayOnTheWorkArea) {
    struct Case {
        const char* name;
        Area work;
        Origin want;
    };
    const Case cases[] = {
        // 640 x 480 with a 40-pixel task bar: centred, the window stood at
        // x = -49 with its close button off the screen.
        {"640 x 480", {0, 0, 640, 440}, {640 - kWidth, 0}},
        {"narrower only", {0, 0, 700, 768}, {700 - kWidth, 160}},
        {"lower only", {0, 0, 1024, 400}, {143, 0}},
        {"a task bar at the top", {0, 30, 640, 480}, {640 - kWidth, 31}},
        {"a monitor left of the primary", {-640, -100, 0, 380}, {-kWidth, -84}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Origin at = PlaceOnWorkArea(c.work, kWidth, kHeight, kTitle);
        EXPECT_EQ(at.x, c.want.x);
        EXPECT_EQ(at.y, c.want.y);
        EXPECT_TRUE(Inside(kCloseButton, at, c.work));
        // The window still covers the work area where it overflows it.
        if (kWidth > c.work.right - c.work.left) {
            EXPECT_LE(at.x, c.work.left);
            EXPECT_GE(at.x + kWidth, c.work.right);
        }
    }
}

TEST(Placement, AKeptPartThatFitsIsShownWholeAndTheWindowStaysCentredAroundIt) {
    // A kept part in the middle of the window: the window moves only as far
    // as the part needs.
    const Area work = {0, 0, 500, 300};
    const Area middle = {300, 0, 500, 30};
    Origin at = PlaceOnWorkArea(work, 800, 400, middle);
    EXPECT_EQ(at.x, -150);  // centred: the part, at 150..350, is on the area
    EXPECT_EQ(at.y, 0);
    EXPECT_TRUE(Inside(middle, at, work));
    const Area right = {700, 0, 800, 30};
    at = PlaceOnWorkArea(work, 800, 400, right);
    EXPECT_EQ(at.x, -300);  // moved left until the part's right edge is on the area
    EXPECT_TRUE(Inside(right, at, work));
}

TEST(Placement, AbsurdSizesAndAreasGiveACornerWithoutOverflow) {
    struct Case {
        const char* name;
        Area work;
        int width, height;
        Area keep;
    };
    const Case cases[] = {
        {"no work area", {0, 0, 0, 0}, kWidth, kHeight, kTitle},
        {"an upside-down area", {500, 500, 100, 100}, kWidth, kHeight, kTitle},
        {"the whole plane", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, kWidth, kHeight, kTitle},
        {"a huge window", {0, 0, 640, 480}, INT_MAX, INT_MAX, {0, 0, INT_MAX, 20}},
        {"a negative size", {0, 0, 640, 480}, -5, -5, kTitle},
        {"a kept part outside the window", {0, 0, 640, 480}, kWidth, kHeight, {-100, -100, 5000, 5000}},
        {"a far monitor", {INT_MAX - 100, INT_MAX - 100, INT_MAX, INT_MAX}, kWidth, kHeight, kTitle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Origin at = PlaceOnWorkArea(c.work, c.width, c.height, c.keep);
        // Within the range a window position can take, and on the area's
        // side of it.
        if (c.work.right > c.work.left) {
            EXPECT_LE(at.x, c.work.right);
            EXPECT_GE(static_cast<long long>(at.x) + std::max(0, c.width), c.work.left);
        }
    }
    // A window larger than the plane: its top-right part on the area.
    Origin huge = PlaceOnWorkArea({0, 0, 640, 480}, INT_MAX, INT_MAX, {0, 0, INT_MAX, 20});
    EXPECT_EQ(huge.x, 640 - INT_MAX);
    EXPECT_EQ(huge.y, 0);
}

}  // namespace
