// The look in a contrast theme: the theme's own colours where they read,
// black or white words only where a theme's pair cannot be read, and the
// skin untouched while contrast is off.
#include "ui/contrast.h"

#include <gtest/gtest.h>

namespace {

using ui::contrast::Colour;
using ui::contrast::ContrastRatio;
using ui::contrast::Ink;
using ui::contrast::Look;
using ui::contrast::LookFor;
using ui::contrast::SystemColours;

// Windows' own themes (Windows 10 High Contrast Black and White, Windows 11
// Desert), and two a user could make.
const SystemColours kBlack{0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF, 0x1AEBFF, 0x000000, 0x3FF23F};
const SystemColours kWhite{0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000, 0x37006E, 0xFFFFFF, 0x600000};
const SystemColours kDesert{0xFFFAEF, 0x3D3D3D, 0xFFFAEF, 0x202020, 0x903909, 0xFFF5E3, 0x676767};
const SystemColours kAllAlike{0x808080, 0x808080, 0x808080, 0x808080, 0x808080, 0x808080, 0x808080};
const SystemColours kGreyOnWhite{0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000, 0xF0F0F0};

TEST(Contrast, RatioFollowsWcag) {
    EXPECT_NEAR(ContrastRatio(0x000000, 0xFFFFFF), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(0xFFFFFF, 0x000000), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(0x808080, 0x808080), 1.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(0x767676, 0xFFFFFF), 4.54, 0.01);  // the lightest grey that reads on white
}

TEST(Contrast, OffTheSkinDraws) {
    EXPECT_TRUE(LookFor(false, kBlack).skin);
    EXPECT_TRUE(LookFor(false, kAllAlike).skin);
}

TEST(Contrast, OnEachThemeColourIsUsedWhereWindowsUsesIt) {
    for (const SystemColours& theme : {kBlack, kWhite, kDesert}) {
        const Look look = LookFor(true, theme);
        EXPECT_FALSE(look.skin);
        EXPECT_EQ(look.page, (Ink{theme.window, theme.windowText}));
        EXPECT_EQ(look.button, (Ink{theme.buttonFace, theme.buttonText}));
        EXPECT_EQ(look.active, (Ink{theme.highlight, theme.highlightText}));
        EXPECT_EQ(look.disabled, theme.grayText);
        EXPECT_EQ(look.barFill, theme.highlight);
        EXPECT_EQ(look.barTrack, theme.window);
        EXPECT_EQ(look.ring, theme.highlight);
    }
}

TEST(Contrast, EveryWordReadsWhateverTheTheme) {
    for (const SystemColours& theme : {kBlack, kWhite, kDesert, kAllAlike, kGreyOnWhite}) {
        const Look look = LookFor(true, theme);
        for (const Ink& ink : {look.page, look.button, look.active}) EXPECT_GE(ContrastRatio(ink.face, ink.text), 4.5);
        EXPECT_GE(ContrastRatio(look.page.face, look.disabled), 3.0);
    }
    // All alike: the faces stay the theme's, the words turn black (they read
    // better than white on mid grey), the bar's fill is the page's words.
    const Look alike = LookFor(true, kAllAlike);
    EXPECT_EQ(alike.page, (Ink{0x808080, 0x000000}));
    EXPECT_EQ(alike.active, (Ink{0x808080, 0x000000}));
    EXPECT_EQ(alike.disabled, 0x000000u);
    EXPECT_EQ(alike.barFill, 0x000000u);
    // A grey text too faint on white: disabled words are the page's words;
    // a highlight like the page: the bar fills with the page's words.
    const Look faint = LookFor(true, kGreyOnWhite);
    EXPECT_EQ(faint.disabled, kGreyOnWhite.windowText);
    EXPECT_EQ(faint.barFill, kGreyOnWhite.windowText);
    // The folder box's selection is drawn by Windows in the theme's pair.
    EXPECT_TRUE(LookFor(true, kBlack).selectionReads);
    EXPECT_TRUE(LookFor(false, kAllAlike).selectionReads);
    EXPECT_FALSE(alike.selectionReads);
    // The ring, like the bar, shows on the page whatever the theme.
    for (const SystemColours& theme : {kBlack, kWhite, kDesert, kAllAlike, kGreyOnWhite}) {
        const Look look = LookFor(true, theme);
        EXPECT_GE(ContrastRatio(look.page.face, look.ring), 3.0);
    }
}

// The window repaints when the look changes, and only then: two looks are
// equal exactly when every colour is.
TEST(Contrast, LooksAreEqualOnlyWhenEveryColourIs) {
    EXPECT_EQ(LookFor(true, kBlack), LookFor(true, kBlack));
    EXPECT_EQ(LookFor(false, kBlack), LookFor(false, kWhite));
    EXPECT_NE(LookFor(true, kBlack), LookFor(false, kBlack));
    EXPECT_NE(LookFor(true, kBlack), LookFor(true, kWhite));
    // One colour apart, in each place a theme has.
    for (int i = 0; i < 7; ++i) {
        SystemColours changed = kDesert;
        Colour* colours[] = {&changed.window, &changed.buttonFace, &changed.buttonText, &changed.highlight,
                             &changed.highlightText, &changed.grayText, &changed.windowText};
        *colours[i] ^= 0x000001;
        SCOPED_TRACE(i);
        EXPECT_NE(LookFor(true, changed), LookFor(true, kDesert));
    }
}

}  // namespace
