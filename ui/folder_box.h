// The folder box 编辑框EX_安装目录: a real Unicode EDIT on the custom page,
// inside the edges the skin draws. It reports the pointer to the skin,
// which draws the edges' hover, and hands Tab, Enter and Esc to the window.
#pragma once

#include "ui/window_state.h"

#include <windows.h>

#include <string>

namespace ui {

// Shows the box on its page and hides it on the others; it is made the
// first time its page shows.
void ShowFolderBox(WindowState& s, int page);

// The folder's text: the EDIT's, or the one kept until it is made.
std::wstring FolderBoxText(const WindowState& s);
void SetFolderBoxText(WindowState& s, const std::wstring& text);

// A new scale: the box takes the new painter's font (before the old
// painter deletes its own), then its new place.
void SetFolderBoxFont(WindowState& s, HFONT font);
void PlaceFolderBox(WindowState& s);

// Draws the shown box into a caller's DC, over the window's client area.
void PrintFolderBox(WindowState& s, HDC dc);

// The box's notices to the window: WM_COMMAND and WM_CTLCOLOREDIT.
LRESULT FolderBoxCommand(WindowState& s, WPARAM wp);
LRESULT FolderBoxColours(const WindowState& s, HDC dc);

}  // namespace ui
