// The exchange files of "Qevmark" that name the objects of a transfer:
// "Qev_ObjectList.txt" (one entry per line: an object's full path without
// extension), "Qev_ObjectPath.txt" (one entry, no line end) and
// "Qev_ProjectPath.txt" (Ardune's project folder). The core library and the
// programs of either side read them through these routines.
#pragma once

#include "TextString.h"

#include <cstddef>
#include <string>
#include <vector>

using ObjectEntries = std::vector<TextString>;

// The object list's entries in file order. CR, LF and any run of them end a
// line; a line is cut at a NUL, loses its trailing tabs and blanks and its
// leading tabs and blanks; a line with nothing left is skipped. The core
// library writes LF line ends, the return side CR LF: both read the same.
ObjectEntries parseObjectList(const char* bytes, size_t size);

// Reads and parses a list file. False (entries empty) when it cannot be read.
bool readObjectList(const TextString& path, ObjectEntries& entries);

// Takes the first entry from a list's bytes, one entry per call, as
// parseObjectList gives it: the lines at the front that hold no entry are
// passed over, the entry's line runs to the next CR or LF (or to the end) and
// is cut at a NUL and trimmed; rest is everything after that one line end, so
// a CR LF pair leaves its LF for the next call to pass over. False (entry and
// rest untouched) when the bytes hold no entry.
bool takeFirstObject(const std::string& list, TextString& entry, std::string& rest);

// The project folder from the text of "Qev_ProjectPath.txt" as readTextFile
// gives it: the text before its last CR or LF, or all of it when it holds
// none. Ardune writes the folder and at most one LF.
TextString projectFolderFromText(const TextString& text);
