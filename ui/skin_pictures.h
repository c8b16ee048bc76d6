// The skin's pictures, one row each: the name of the picture (enum
// skin::Picture), and for each of its two scales its resource number
// (RCDATA, PNG) and its file: drawn for 96 DPI (1x), and for 192 DPI (2x),
// from which the painter shrinks it for the scales between. The one list:
// res/skin.rc embeds the files from it, ui/skin.h makes the enum and the
// painter finds the resources by it. Plain macros, because the resource
// compiler reads this file too.
//
// The order is the painter's: each control names the first of a run of
// faces, normal, hover, pressed (the edit box: normal, hover, focus). A
// check box's checked faces follow its three unchecked ones; the edit box's
// horizontal edges follow its three vertical ones.
#pragma once

#define HELAN_SKIN_PICTURES(ROW)                                                                                         \
    ROW(Background,      1000, "res/pictures/background.png",            1100, "res/pictures/2x/background.png")         \
    ROW(QuickNormal,     1001, "res/pictures/quick_normal.png",          1101, "res/pictures/2x/quick_normal.png")       \
    ROW(QuickHover,      1002, "res/pictures/quick_hover.png",           1102, "res/pictures/2x/quick_hover.png")        \
    ROW(QuickPressed,    1003, "res/pictures/quick_pressed.png",         1103, "res/pictures/2x/quick_pressed.png")      \
    ROW(CustomNormal,    1004, "res/pictures/custom_normal.png",         1104, "res/pictures/2x/custom_normal.png")      \
    ROW(CustomHover,     1005, "res/pictures/custom_hover.png",          1105, "res/pictures/2x/custom_hover.png")       \
    ROW(CustomPressed,   1006, "res/pictures/custom_pressed.png",        1106, "res/pictures/2x/custom_pressed.png")     \
    ROW(ButtonNormal,    1007, "res/pictures/button_normal.png",         1107, "res/pictures/2x/button_normal.png")      \
    ROW(ButtonHover,     1008, "res/pictures/button_hover.png",          1108, "res/pictures/2x/button_hover.png")       \
    ROW(ButtonPressed,   1009, "res/pictures/button_pressed.png",        1109, "res/pictures/2x/button_pressed.png")     \
    ROW(CheckOffNormal,  1010, "res/pictures/check_off_normal.png",      1110, "res/pictures/2x/check_off_normal.png")   \
    ROW(CheckOffHover,   1011, "res/pictures/check_off_hover.png",       1111, "res/pictures/2x/check_off_hover.png")    \
    ROW(CheckOffPressed, 1012, "res/pictures/check_off_pressed.png",     1112, "res/pictures/2x/check_off_pressed.png")  \
    ROW(CheckOnNormal,   1013, "res/pictures/check_on_normal.png",       1113, "res/pictures/2x/check_on_normal.png")    \
    ROW(CheckOnHover,    1014, "res/pictures/check_on_hover.png",        1114, "res/pictures/2x/check_on_hover.png")     \
    ROW(CheckOnPressed,  1015, "res/pictures/check_on_pressed.png",      1115, "res/pictures/2x/check_on_pressed.png")   \
    ROW(ProgressFill,    1016, "res/pictures/progress_fill.png",         1116, "res/pictures/2x/progress_fill.png")      \
    ROW(EditVNormal,     1017, "res/pictures/edit_v_normal.png",         1117, "res/pictures/2x/edit_v_normal.png")      \
    ROW(EditVHover,      1018, "res/pictures/edit_v_hover.png",          1118, "res/pictures/2x/edit_v_hover.png")       \
    ROW(EditVFocus,      1019, "res/pictures/edit_v_focus.png",          1119, "res/pictures/2x/edit_v_focus.png")       \
    ROW(EditHNormal,     1020, "res/pictures/edit_h_normal.png",         1120, "res/pictures/2x/edit_h_normal.png")      \
    ROW(EditHHover,      1021, "res/pictures/edit_h_hover.png",          1121, "res/pictures/2x/edit_h_hover.png")       \
    ROW(EditHFocus,      1022, "res/pictures/edit_h_focus.png",          1122, "res/pictures/2x/edit_h_focus.png")       \
    ROW(MinNormal,       1023, "res/pictures/min_normal.png",            1123, "res/pictures/2x/min_normal.png")         \
    ROW(MinHover,        1024, "res/pictures/min_hover.png",             1124, "res/pictures/2x/min_hover.png")          \
    ROW(MinPressed,      1025, "res/pictures/min_pressed.png",           1125, "res/pictures/2x/min_pressed.png")        \
    ROW(CloseNormal,     1026, "res/pictures/close_normal.png",          1126, "res/pictures/2x/close_normal.png")       \
    ROW(CloseHover,      1027, "res/pictures/close_hover.png",           1127, "res/pictures/2x/close_hover.png")        \
    ROW(ClosePressed,    1028, "res/pictures/close_pressed.png",         1128, "res/pictures/2x/close_pressed.png")
