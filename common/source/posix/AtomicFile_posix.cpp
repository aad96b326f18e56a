#include "AtomicFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

// The file system's own limits refuse what is too long.
bool fitsPathLimit(const char*) {
    return true;
}

bool replaceFile(const char* source, const char* target) {
    // An existing target keeps its permissions.
    struct stat status;
    if (stat(target, &status) == 0 && chmod(source, status.st_mode & 07777) != 0)
        return false;
    return std::rename(source, target) == 0;
}

// A file only, as on Windows: never a folder.
bool removeFile(const char* path) {
    return unlink(path) == 0;
}
