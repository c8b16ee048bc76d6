// The installation itself: install folder, icon file, desktop shortcuts,
// progress, finish page.
#pragma once

#include <string>

namespace install {

// Quick installation (custom == 0) into the Windows folder, or custom
// installation (any other value) into the folder typed on the custom page.
void RunInstallation(int custom);
enum class InstallKind { Quick, Custom };
void RunInstallation(InstallKind kind);

// What an installation made.
struct Products {
    bool folder = false;
    bool icon = false;
    bool siteShortcut = false;
    bool portalShortcut = false;
};

// Creates every missing folder along `folder` (the last one too). True when
// all of them exist afterwards. A path of MAX_PATH bytes or more is refused.
bool EnsureFolderExists(const std::string& folder);

// EnsureFolderExists for an absolute folder, all or nothing: when the folder
// cannot be made, every folder this call created is removed again.
bool CreateInstallFolder(const std::string& folder);

// Lets the window handle its events for a little more than `milliseconds`,
// leaving a quit request in the queue for the main loop. The thread sleeps
// while nothing is waiting.
void WaitProcessingEvents(int milliseconds);

// Creates or replaces `path` with `size` bytes, opened without sharing. An
// empty path writes nothing.
bool WriteWholeFile(const std::string& path, const void* data, size_t size);

// The addresses the two shortcuts open, from the hosts set in the build.
std::string PublicSiteAddress();
std::string PortalLoginAddress();

}  // namespace install
