#include <cstdio>

// POSIX has no mandatory share modes; the bytes are what must match Windows.
FILE* openBinaryShared(const char* path, const char* binaryMode, bool /*denyAll*/) {
    return fopen(path, binaryMode);
}
