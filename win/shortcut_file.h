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

namespace win {

// A shortcut bigger than this is no shortcut of ours (ours are under 4 KiB).
constexpr size_t kMaxShortcutBytes = 1 << 20;

// The bytes `object` (a shell link, or anything with IPersistStream) saves
// into a stream in memory.
HRESULT SaveToBytes(IUnknown* object, std::string* bytes);

// A shell link loaded from a shortcut's bytes (IPersistStream::Load), to
// read back what a file holds without opening it again by name.
HRESULT LoadShortcutFromBytes(std::string_view bytes, handles::ComPtr<IShellLinkW>* link);

}  // namespace win
