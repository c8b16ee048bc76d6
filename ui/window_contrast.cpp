#include "ui/window_contrast.h"

namespace ui {
namespace {

contrast::Colour SystemColour(int index) {
    const COLORREF c = GetSysColor(index);
    return (static_cast<contrast::Colour>(GetRValue(c)) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

bool SystemContrastFlag() {
    HIGHCONTRASTW contrast = {sizeof contrast, 0, nullptr};
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
           (contrast.dwFlags & HCF_HIGHCONTRASTON);
}

}  // namespace

contrast::Look SystemLook(std::optional<bool> forcedFlag) {
    const bool on = forcedFlag ? *forcedFlag : SystemContrastFlag();
    contrast::SystemColours colours;
    if (on) {
        colours.window = SystemColour(COLOR_WINDOW);
        colours.windowText = SystemColour(COLOR_WINDOWTEXT);
        colours.buttonFace = SystemColour(COLOR_BTNFACE);
        colours.buttonText = SystemColour(COLOR_BTNTEXT);
        colours.highlight = SystemColour(COLOR_HIGHLIGHT);
        colours.highlightText = SystemColour(COLOR_HIGHLIGHTTEXT);
        colours.grayText = SystemColour(COLOR_GRAYTEXT);
    }
    return contrast::LookFor(on, colours);
}

bool RefreshLook(WindowState& s) {
    const contrast::Look look = SystemLook(s.forcedContrastFlag);
    if (look == s.look) return false;
    s.look = look;
    s.painter.SetLook(look);
    InvalidateRect(s.hwnd, nullptr, FALSE);
    s.box.Repaint();
    return true;
}

}  // namespace ui
