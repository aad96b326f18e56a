#include "FileOpen.h"

#include <cstring>
#include <string>

// Per operating system (win32/, posix/): open in a binary mode, denying
// writers (readers) or everyone (writers).
FILE* openBinaryShared(const char* path, const char* binaryMode, bool denyAll);

FILE* openShared(const char* path, const char* mode) {
    if (!path || !*path || !mode)
        return nullptr;
    std::string binaryMode;
    for (const char* m = mode; *m; ++m)
        if (*m != 'b' && *m != 't')
            binaryMode += *m;
    binaryMode += 'b';
    const bool readOnly = mode[0] == 'r' && !strchr(mode, '+');
    return openBinaryShared(path, binaryMode.c_str(), !readOnly);
}
