// The few file operations the module's streams need of the system, as one
// table: opening (sharing as the system's writers and readers do), the size
// of an open file, and the move of a finished file over its target. Tests
// replace entries to inject faults.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

struct LxFileOps {
    // Opens for binary reading; *missing tells a file that is not there.
    FILE* (*openRead)(const char* path, bool* missing);
    // Creates a new file for binary writing, letting nobody in; null when
    // the name is taken (an existing file or link is never opened).
    FILE* (*openWrite)(const char* path);
    size_t (*write)(const void* bytes, size_t size, FILE* file);
    // Bytes of an open file; -1 when unknown.
    int64_t (*size)(FILE* file);
    // Moves from over to, replacing it; false leaves to as it was.
    bool (*replace)(const char* from, const char* to);
    void (*remove)(const char* path);
};

LxFileOps& lxFileOps();
// The system's own operations (lxfile_win32.cpp or lxfile_posix.cpp).
const LxFileOps& lxSystemFileOps();
