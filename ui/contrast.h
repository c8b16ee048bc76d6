// How the window draws while a contrast theme is on (High Contrast before
// Windows 11, Contrast themes since): no skin picture behind any text, and
// every colour one of the theme's system colours, each used where Windows
// uses it. Off, the skin draws as it always does. Standard C++ only: the
// decision is tested natively over any palette, the painter applies it.
#pragma once

#include <cstdint>

namespace ui::contrast {

// 0xRRGGBB, as the skin's colours are written.
using Colour = std::uint32_t;

// The theme's colours, as GetSysColor gives them (converted to 0xRRGGBB).
struct SystemColours {
    Colour window = 0xFFFFFF;         // COLOR_WINDOW: the page
    Colour windowText = 0x000000;     // COLOR_WINDOWTEXT: labels, notices, the folder box's text
    Colour buttonFace = 0xF0F0F0;     // COLOR_BTNFACE
    Colour buttonText = 0x000000;     // COLOR_BTNTEXT
    Colour highlight = 0x0078D7;      // COLOR_HIGHLIGHT: hover, focus, pressed, the bar's fill
    Colour highlightText = 0xFFFFFF;  // COLOR_HIGHLIGHTTEXT
    Colour grayText = 0x6D6D6D;       // COLOR_GRAYTEXT: what is disabled
};

// A face and the words on it; the frame around a control is drawn in the
// words' colour, so that it shows on the page whatever the face.
struct Ink {
    Colour face = 0;
    Colour text = 0;
    bool operator==(const Ink& o) const { return face == o.face && text == o.text; }
};

struct Look {
    bool skin = true;  // the skin's pictures and colours; false: the colours below
    Ink page;          // the page and its labels, notices and the folder box
    Ink button;        // buttons and check boxes at rest
    Ink active;        // hovered, pressed or focused; the progress bar's fill
    Colour disabled = 0;  // the words of what cannot be used now
    Colour barFill = 0;   // the progress bar's filled part
    Colour barTrack = 0;  // its unfilled part: the page
    Colour ring = 0;      // the focus ring, on the page around a control
    // Whether the folder box's selection, which Windows draws in the
    // theme's highlight pair, can be read; if not, its text is not selected
    // for the user when it takes the focus.
    bool selectionReads = true;
};

bool operator==(const Look& a, const Look& b);
inline bool operator!=(const Look& a, const Look& b) { return !(a == b); }

// The WCAG contrast ratio of two colours, 1 (alike) to 21 (black on white).
double ContrastRatio(Colour a, Colour b);

// The look for the contrast flag and the theme's colours. On, each ink is
// the theme's pair; a pair too alike to read (under 4.5 : 1, as in a theme
// whose colours are all alike) gets black or white words instead, whichever
// reads better on its face, and disabled words that do not stand out from
// the page (under 3 : 1) are the page's own words, as is the bar's fill
// when the highlight does not stand out from the page. The focus ring is
// the highlight where it stands out from the page, else the page's words.
Look LookFor(bool highContrast, const SystemColours& system);

}  // namespace ui::contrast
