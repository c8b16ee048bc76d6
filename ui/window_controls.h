// The controls' properties as the program writes them: each write redraws
// what changed at once, and readers hear of what they follow.
#pragma once

#include "ui/window_state.h"

#include <string>

namespace ui {

// The bar's position, limited to 0..100.
void SetBarPosition(WindowState& s, int position);
// A notice with text is announced as an alert, now or when its page shows;
// the percentage label as its tenth changes, as the bar's value is.
void SetCaption(WindowState& s, ControlId id, const std::wstring& caption);
// Tells readers `text` once, as an alert on the page shown.
void Announce(WindowState& s, const std::wstring& text);
// The page shows: the notices written while it was hidden are announced.
void AnnouncePendingNotices(WindowState& s);
bool IsBoxChecked(const WindowState& s, ControlId checkBox);
// A click on check box `index` ticks it or takes its tick away.
void ToggleCheckBox(WindowState& s, int index);

}  // namespace ui
