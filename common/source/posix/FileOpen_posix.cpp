#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

// POSIX has no mandatory share modes; the bytes are what must match Windows.
FILE* openBinaryShared(const char* path, const char* binaryMode, bool /*denyAll*/) {
    return fopen(path, binaryMode);
}

FILE* createNewShared(const char* path) {
    if (!path || !*path)
        return nullptr;
    const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd == -1)
        return nullptr;
    FILE* file = fdopen(fd, "wb");
    if (!file)
        close(fd);
    return file;
}
