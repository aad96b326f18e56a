// The paths the Maya installer works on, worked out from texts alone.
#pragma once

#include "TextString.h"

// What every user's Maya sources: our start-up script in the shared tree.
extern const char* const kPerUserSetupLine;
// What the installation's own "userSetup.mel" sources: the copy in its
// "scripts/startup" folder.
extern const char* const kInstallationSetupLine;

// The Maya installation folder: the executable's path cut at its last '/'
// or '\' twice (the parent of "bin"). A cut without a separator keeps the
// whole text.
TextString mayaInstallationFolder(const TextString& executablePath);

// Splits the current user's documents folder around the user's own folder:
// for "C:\Users\Ann\Documents" and "ann", root "C:\Users\" and rest
// "\Documents\", so that root + any user + rest is that user's documents
// folder. Separators become '\' and a trailing one is added first. False
// (nothing set) when the user is empty or "\user\" is not in the path.
bool splitDocumentsFolder(const TextString& documents, const TextString& user, TextString& root,
                          TextString& rest);
