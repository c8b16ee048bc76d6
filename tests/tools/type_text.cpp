// Types its argument into whatever has the keyboard focus, as keystrokes
// (SendInput with Unicode characters), for the end-to-end tests: xdotool can
// type Chinese characters only by remapping a key for each, which the
// program sometimes reads after the key was mapped back.
//   type_text.exe [--replace] TEXT (quoted when it holds a space)
// --replace first selects the line and deletes it (End, Shift+Home,
// Backspace), through the same queue as the text: keys sent by xdotool
// instead may be read after the text and delete it.
#include <windows.h>

#include <string>
#include <vector>

namespace {

INPUT Key(WORD key, bool up) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

}  // namespace

int wmain() {
    // Everything after the program's own name, as it was given.
    const wchar_t* line = GetCommandLineW();
    bool quoted = *line == L'"';
    for (++line; *line && (quoted ? *line != L'"' : *line != L' '); ++line) {
    }
    if (*line == L'"') ++line;
    while (*line == L' ') ++line;
    std::wstring text(line);
    std::vector<INPUT> inputs;
    const std::wstring replace = L"--replace ";
    if (text.compare(0, replace.size(), replace) == 0) {
        text.erase(0, replace.size());
        for (INPUT input : {Key(VK_END, false), Key(VK_END, true), Key(VK_SHIFT, false), Key(VK_HOME, false),
                            Key(VK_HOME, true), Key(VK_SHIFT, true), Key(VK_BACK, false), Key(VK_BACK, true)})
            inputs.push_back(input);
    }
    // An argument with spaces comes quoted: the marks are no part of it.
    if (text.size() >= 2 && text.front() == L'"' && text.back() == L'"') text = text.substr(1, text.size() - 2);
    if (text.empty()) return 1;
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
