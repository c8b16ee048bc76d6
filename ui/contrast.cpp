#include "ui/contrast.h"

namespace ui::contrast {
namespace {

// x to the power 2.4, for x in (0, 1]: the fifth root of x^12, by Newton's
// steps from x^2, which lies above it. Without std::pow, whose
// implementation (the C runtime's, with its error handling) would be the
// program file's largest piece of maths.
double PowerTwoPointFour(double x) {
    const double x2 = x * x, x4 = x2 * x2, x12 = x4 * x4 * x4;
    double y = x2;
    for (int i = 0; i < 64; ++i) {
        const double y2 = y * y;
        const double next = (4 * y + x12 / (y2 * y2)) / 5;
        if (next >= y) break;  // from above, each step lower until it lands
        y = next;
    }
    return y;
}

constexpr double kReadable = 4.5;  // text against its face
constexpr double kVisible = 3.0;   // disabled words against the page

double Channel(unsigned value) {
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : PowerTwoPointFour((c + 0.055) / 1.055);
}

double Luminance(Colour c) {
    return 0.2126 * Channel((c >> 16) & 0xFF) + 0.7152 * Channel((c >> 8) & 0xFF) + 0.0722 * Channel(c & 0xFF);
}

// The theme's pair, or its face with black or white words when the pair
// cannot be read.
Ink Readable(Colour face, Colour text) {
    if (ContrastRatio(face, text) >= kReadable) return {face, text};
    const Colour black = 0x000000, white = 0xFFFFFF;
    return {face, ContrastRatio(face, black) >= ContrastRatio(face, white) ? black : white};
}

}  // namespace

double ContrastRatio(Colour a, Colour b) {
    const double la = Luminance(a), lb = Luminance(b);
    const double lighter = la > lb ? la : lb, darker = la > lb ? lb : la;
    return (lighter + 0.05) / (darker + 0.05);
}

Look LookFor(bool highContrast, const SystemColours& system) {
    Look look;
    if (!highContrast) return look;
    look.skin = false;
    look.page = Readable(system.window, system.windowText);
    look.button = Readable(system.buttonFace, system.buttonText);
    look.active = Readable(system.highlight, system.highlightText);
    look.disabled = ContrastRatio(system.window, system.grayText) >= kVisible ? system.grayText : look.page.text;
    look.barFill = ContrastRatio(system.window, system.highlight) >= kVisible ? system.highlight : look.page.text;
    look.barTrack = system.window;
    look.ring = look.barFill;
    look.selectionReads = ContrastRatio(system.highlight, system.highlightText) >= kReadable;
    return look;
}

bool operator==(const Look& a, const Look& b) {
    return a.skin == b.skin && a.page == b.page && a.button == b.button && a.active == b.active &&
           a.disabled == b.disabled && a.barFill == b.barFill && a.barTrack == b.barTrack && a.ring == b.ring &&
           a.selectionReads == b.selectionReads;
}

}  // namespace ui::contrast
