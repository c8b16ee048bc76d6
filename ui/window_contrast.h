// The main window in a contrast theme: the look (ui/contrast.h) read from
// the system at start-up and whenever the theme or its colours change, and
// the whole window redrawn in it.
#pragma once

#include "ui/contrast.h"
#include "ui/window_state.h"

#include <optional>

namespace ui {

// The look for the system's contrast flag (or `forcedFlag`, where a test or
// a picture of the pages sets it) and the system's colours now.
contrast::Look SystemLook(std::optional<bool> forcedFlag);

// Reads the look again (WM_SETTINGCHANGE, WM_SYSCOLORCHANGE); when it has
// changed, the painter takes it and the window and its folder box are drawn
// anew. True when it changed.
bool RefreshLook(WindowState& s);

}  // namespace ui
