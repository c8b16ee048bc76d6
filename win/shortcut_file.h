// Shortcut files written through the checked writer. The shell's own save
// (IPersistFile::Save) opens the file by name, following whatever link
// stands there; instead the shortcut is saved into memory and its bytes go
// through win/safe_file.h.
#pragma once

#include <windows.h>
#include <objbase.h>
#include <shobjidl.h>

#include <string>
#include <string_view>

#include "win/handles.h"
#include "win/safe_file.h"

namespace win {

// A shortcut bigger than this is no shortcut of ours (ours are under 4 KiB).
constexpr size_t kMaxShortcutBytes = 1 << 20;

// The bytes `object` (a shell link, or anything with IPersistStream) saves
// into a stream in memory.
HRESULT SaveToBytes(IUnknown* object, std::string* bytes);

// Writes the shortcut `link` (an IShellLinkW) to `path`, whole or not at
// all, never through a link: SaveToBytes, then WriteWholeFile, whose
// temporary file "~HelanSetup-<pid>-<n>.lnk" is made and held in the same
// way. When the shortcut cannot be saved, the refusal is NotSaved and
// `error` its HRESULT.
FileResult WriteShortcutFile(IUnknown* link, const std::wstring& path);

// A shell link loaded from a shortcut's bytes (IPersistStream::Load), to
// read back what a file holds without opening it again by name.
HRESULT LoadShortcutFromBytes(std::string_view bytes, handles::ComPtr<IShellLinkW>* link);

}  // namespace win
