#include "app/install_listing.h"

#include <string>

#include "setup/registration.h"

bool ListInstallation(const install::Outcome& outcome, bool allUsers) {
    if (!outcome.started) return true;
    std::wstring why;
    return SUCCEEDED(install::RegisterInstallation(outcome, allUsers, &why));
}
