#include "AtomicFile.h"

#include <cstdio>

bool replaceFile(const char* source, const char* target) {
    return std::rename(source, target) == 0;
}

bool removeFile(const char* path) { return std::remove(path) == 0; }
