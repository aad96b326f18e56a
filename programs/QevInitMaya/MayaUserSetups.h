// Every user's own Maya start-up files: each existing
// "<user>\<documents>\maya\<version>\scripts\userSetup.mel" on this machine.
#pragma once

#include "TextString.h"

// Makes sure that every existing per-user, per-version "userSetup.mel"
// holds the line; none is created. Users are found beside the current one,
// whose documents folder and "USERNAME" give where profiles lie and where
// documents lie in a profile. Without that (no "USERNAME", or it is not in
// the documents path) nothing is touched and the result is true.
// False when a file could not be extended: the rest of that user's versions
// are still visited, no later user is.
bool addLineToUserSetups(const TextString& line);
