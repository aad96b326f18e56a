// File helpers for tests in every build: a fresh folder per test, and whole
// files as exact bytes.
#pragma once

#include <string>

// A new empty folder for one test, below the system's temporary folder.
// Ends with a path separator.
std::string makeScratchFolder(const std::string& name);

std::string readBytes(const std::string& path);
void writeBytes(const std::string& path, const std::string& bytes);
bool pathExists(const std::string& path);
