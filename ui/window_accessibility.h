// The glue between the main window and its accessible object
// (ui/accessible.h): what readers see of the skin's controls, made at a
// reader's first question, cut off when the window goes.
#pragma once

#include "ui/window_state.h"

#include <windows.h>

namespace ui {

// Posted to perform a control's click for a screen reader, outside its call.
constexpr UINT kDefaultActionMessage = WM_APP + 1;
// The row readers find the last announcement at (an alert of its own, after
// the controls' rows), on the page it was made on.
constexpr int kAnnouncementRow = skin::kControlCount;

// The answer to WM_GETOBJECT; 0 when it is not for the client area.
LRESULT AnswerGetObject(WindowState& s, WPARAM wp, LPARAM lp);
// The control a posted default action clicks: only a focusable one the page
// shows now, as a click on it would; -1 for none.
int DefaultActionTarget(const WindowState& s, WPARAM wp);
// The window goes: readers may still hold the object, which then answers
// that the window is gone.
void DisconnectAccessibility(WindowState& s);

}  // namespace ui
