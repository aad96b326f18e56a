// File helpers for tests in every build: a fresh folder per test, and whole
// files as exact bytes.
#pragma once

#include <string>
#include <vector>

// A new empty folder for one test, below the system's temporary folder.
// Ends with a path separator.
std::string makeScratchFolder(const std::string& name);

std::string readBytes(const std::string& path);
void writeBytes(const std::string& path, const std::string& bytes);
bool pathExists(const std::string& path);
// The names in a folder, sorted.
std::vector<std::string> folderEntries(const std::string& folder);

// Puts a file of the user's at every name that a temporary file beside a
// target of one character could take in folder, so that no such target can
// be written there: an honest way to make a whole-file write fail. The
// names made, sorted.
std::vector<std::string> occupyTemporaryNames(const std::string& folder);

// The messages of a timed log ("<seconds>s: " and the message, lines ended
// by CR LF), without their prefixes; a line without one comes back as "!"
// and the line.
std::vector<std::string> timedLogMessages(const std::string& path);
