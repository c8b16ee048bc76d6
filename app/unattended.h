// What the program does when its command line asks for more than the
// wizard: a refused command line, the usage, the removal, and the silent
// installation that deployment tools run (without a person, often as
// LocalSystem) and judge by its exit code alone.
#pragma once

#include <optional>

#include "app/session.h"

// Runs what the command line asks for when that is not the wizard, and
// gives the exit code (also kept in session.exitCode); nothing when the
// wizard is to run. A silent run shows no window of any kind: whatever it
// has to say goes to the log.
std::optional<int> RunWithoutWizard(Session& session);

