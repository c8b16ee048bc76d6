// The rule that turns the command Windows runs to open http links (the
// default value of HKEY_CLASSES_ROOT\http\shell\open\command, or of the
// user's chosen ProgId's open command) into the path of the browser's
// executable, and the key that holds a ProgId's command. Pure text work, no
// Windows headers.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// What the lookup gives when the command names no executable: a target with
// no folder part, for which the shortcut writer writes no shortcut.
inline constexpr std::wstring_view kNoBrowserPath = L"exe";

// The executable's path in `command`:
// - quoted ("C:\x\b.exe" %1): what stands between the opening quotation mark
//   and the next one;
// - unquoted (C:\x y\b.exe %1): the command up to and including the first
//   ".exe" (A-Z compared without case) that ends the command or is followed
//   by a space, a tab or a quotation mark. A quoted command whose quotation
//   mark is never closed is read this way from behind the opening mark.
// Gives kNoBrowserPath when nothing qualifies, and for a command longer than
// the 32,767 characters of the longest command line Windows runs.
std::wstring BrowserPathFromCommand(std::wstring_view command);

// The default browser as a shortcut starts it.
struct Browser {
    // The executable; kNoBrowserPath when there is none.
    std::wstring program = std::wstring(kNoBrowserPath);
    // For a program that opens an address only with arguments of its own
    // (rundll32.exe url.dll,FileProtocolHandler %1; cmd.exe /c start "" "%1"):
    // those arguments, as the command gives them. Empty for a browser, which
    // takes the address alone.
    std::wstring arguments;

    // False when there is none: its program names no folder.
    bool Found() const { return program.find(L'\\') != std::wstring::npos; }
    bool operator==(const Browser& o) const { return program == o.program && arguments == o.arguments; }
};

// Whether `program` (a path or a bare name) opens an address only with
// arguments of its own: rundll32.exe and cmd.exe, A-Z compared without case.
bool NeedsOwnArguments(std::wstring_view program);

// The browser `command` starts: the program BrowserPathFromCommand reads
// and, for one that NeedsOwnArguments, the arguments that follow it. Such a
// program whose arguments hold nothing but the address ("rundll32.exe %1")
// opens nothing, and one whose arguments hold a control character (a tab
// inside them, a line end) cannot be recorded: no browser either.
Browser BrowserFromCommand(std::wstring_view command);

// The arguments a shortcut to `browser` opens `address` with: the address
// alone for a browser; otherwise its arguments with the address in the
// place of "%1" (or "%L", "%l"), "%*" dropped, and the address added at the
// end when they hold no such place.
std::wstring ShortcutArgumentsFor(const Browser& browser, std::wstring_view address);

// The key under HKEY_CLASSES_ROOT that holds the open command of `progId`:
// "<progId>\shell\open\command". The ProgId comes from outside (the user's
// association settings), so nothing is given for one that could make the
// read reach any other key: an empty one, one longer than the 255 characters
// of a key name, or one holding a "\" or a zero.
std::optional<std::wstring> ProgIdOpenCommandKey(std::wstring_view progId);
