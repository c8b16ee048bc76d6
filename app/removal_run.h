// The removal, as Apps & features, a deployment tool or a person runs it
// (/UNINSTALL): confirmed unless silent, in a temporary copy when run from
// the installed one (its two phases), and told as one summary.
#pragma once

#include "app/command_line.h"

// Runs the removal the command line asks for; its exit code.
int RunRemoval(const CommandLine& commandLine);

// Whether the command line is a removal's second phase started by the
// installed copy's first phase, which waits for it (install::FirstPhase::
// IsGenuine). Only such a run goes on with the first phase's log and
// under its mark; any other /REMOVALCOPY= ends with 87 and touches nothing.
bool IsGenuineSecondPhase(const CommandLine& commandLine);
