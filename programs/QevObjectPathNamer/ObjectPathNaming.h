// How the object path namer names an object that comes to Ardune: the first
// "<project><name>[number]" whose ".adt" file is not there yet. Free of the
// operating system: the test whether a path names an existing regular file
// is passed in.
#pragma once

#include "TextString.h"

#include <functional>

using RegularFileTest = std::function<bool(const TextString& path)>;

// The object's name: after its last '/' or '\', cut at its last '.'.
TextString objectNameOf(const TextString& object);

// Leaves path as it is while it names no existing regular file; otherwise
// puts the next free number before its extension: the number at the end of
// its base plus one, written without leading zeros ("Head007.adt" is
// followed by "Head8.adt"), or 1 when there is none.
void makeUniqueNumberedPath(TextString& path, const RegularFileTest& isRegularFile);

// The object path for Ardune: project + the object's name, numbered so that
// no ".adt" file of that name exists, without the ".adt". A result with a
// drive or a UNC start keeps it; any other gets "C:" in front.
TextString nameObjectPath(const TextString& project, const TextString& object,
                          const RegularFileTest& isRegularFile);
