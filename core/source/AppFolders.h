// The application folders of "QevApps" that count: directories (not "."
// or "..") holding a regular "Qev_Info.txt", in the order the system lists
// them, at most kMaxApps.
#pragma once

#include "TextString.h"

#include <vector>

std::vector<TextString> listAppFolders(const TextString& appsFolder);
