// File and folder routines that need no instance.
#pragma once

#include "TextString.h"

class MVDiskServer {
public:
    // True when path names an existing regular file (not a folder).
    static bool fileExists(const TextString& path);
};
