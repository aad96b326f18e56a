// Helpers for the tests of the locator and the installers: an application
// folder of the real tree laid out as shipped (its "Qev_Info.txt" and the
// built programs that its commands name), payload files standing in for the
// target applications' own scripts, and stand-in installations.
#pragma once

#include "WinTestSupport.h"

#include <string>
#include <vector>

const std::string kAppsFolder = "C:\\Users\\Public\\Marovek\\QevApps";

// QevApps\<id>, emptied, with the shipped "Qev_Info.txt" and these built
// programs; false when something could not be copied.
bool shipApp(const std::string& id, const std::vector<std::string>& programs);
std::string appPath(const std::string& id, const std::string& name);

// Bytes that any translation or cut would change: a stand-in payload.
std::string payloadBytes(const std::string& name);

// A file with these bytes, its folders made.
void placeFile(const std::string& path, const std::string& bytes);
