// The user's choice of program for a kind of link, as Windows applies it.
// Since Windows 8, the open command under HKEY_CLASSES_ROOT\<scheme> is only
// the machine's default (Internet Explorer, on Windows 10); the user's
// choice is kept per user and verified by Windows, and only the shell's
// association object says which choice is in effect.
#pragma once

#include <string>

namespace win {

// The ProgId Windows uses for links of `scheme` (such as "http") for the
// current user (IApplicationAssociationRegistration::QueryCurrentDefault,
// AT_URLPROTOCOL, AL_EFFECTIVE). "" when the object cannot be made or it
// has no answer; the HRESULT is logged. Needs OLE (or COM) initialised on
// the calling thread.
std::wstring UrlSchemeProgId(const wchar_t* scheme);

}  // namespace win
