// The controls' properties as the program writes them: each write redraws
// what changed at once, and readers hear of what they follow.
#pragma once

#include "ui/window_state.h"

#include <string>

namespace ui {

// The bar's position, limited to 0..100.
void SetBarPosition(WindowState& s, int position);
void SetCaption(WindowState& s, ControlId id, const std::wstring& caption);
bool IsBoxChecked(const WindowState& s, ControlId checkBox);
// A click on check box `index` ticks it or takes its tick away.
void ToggleCheckBox(WindowState& s, int index);

}  // namespace ui
