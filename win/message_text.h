// The text of a message box, cut to what a person can read on one screen.
// A message box grows with its text: an unknown 32,000-character switch
// made one 6,218 pixels wide with its OK button off the screen. Standard
// C++ only, tested natively.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace win {

// At most this many UTF-16 units of text are shown,
constexpr size_t kMessageMaxUnits = 1000;
// in at most this many lines,
constexpr size_t kMessageMaxLines = 25;
// and no run of characters that a line cannot break inside is longer than
// this (the box is as wide as its widest such run). Line breaks come at
// spaces and between CJK characters, as the message box wraps them.
constexpr size_t kMessageMaxRun = 80;

// The ellipsis that marks each place where text was left out.
constexpr wchar_t kEllipsis = L'\x2026';

// `text` as a message box shows it: unchanged when it is within the limits
// above; otherwise each run that is too long ends in an ellipsis after
// kMessageMaxRun - 1 units, and what lies beyond the line or unit limit
// is replaced by one ellipsis. A surrogate pair is never split, nor a
// "\r\n". Text after a NUL, which a message box never shows, is left out.
std::wstring MessageBoxText(std::wstring_view text);

}  // namespace win
