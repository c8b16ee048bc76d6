// The check of a custom folder for an installation for every user (the
// package, /ALLUSERS, LocalSystem), against the rule of
// setup/every_user_folder.h, with the facts read from this machine.
#pragma once

#include <optional>
#include <string>

// Why `folder` (absolute, ending in "\") may not take an installation for
// every user; nothing when it may. Needs COM on the calling thread.
std::optional<std::wstring> EveryUserFolderRefused(const std::wstring& folder);
