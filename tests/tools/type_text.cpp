// Types its argument into whatever has the keyboard focus, as keystrokes
// (SendInput with Unicode characters), for the end-to-end tests: xdotool can
// type Chinese characters only by remapping a key for each, which the
// program sometimes reads after the key was mapped back.
//   type_text.exe TEXT
#include <windows.h>

#include <string>
#include <vector>

int wmain() {
    // Everything after the program's own name, as it was given.
    const wchar_t* line = GetCommandLineW();
    bool quoted = *line == L'"';
    for (++line; *line && (quoted ? *line != L'"' : *line != L' '); ++line) {
    }
    if (*line == L'"') ++line;
    while (*line == L' ') ++line;
    std::wstring text(line);
    if (text.empty()) return 1;
    std::vector<INPUT> inputs;
    for (wchar_t c : text) {
        INPUT down = {};
        down.type = INPUT_KEYBOARD;
        down.ki.wScan = c;
        down.ki.dwFlags = KEYEVENTF_UNICODE;
        INPUT up = down;
        up.ki.dwFlags |= KEYEVENTF_KEYUP;
        inputs.push_back(down);
        inputs.push_back(up);
    }
    UINT sent = SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    return sent == inputs.size() ? 0 : 2;
}
