/*
 * Supplies the system file table on POSIX systems through the C library's streams: fopen to open,
 * fstat for the size, rename for the move over the target and remove for cleanup.
 */
#include "lxfile.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

namespace {

FILE* openRead(const char* path, bool* missing) {
    FILE* file = fopen(path, "rb");
    if (missing)
        *missing = !file && errno == ENOENT;
    return file;
}

// "x": made new, never an existing file or a link.
FILE* openWrite(const char* path) {
    return fopen(path, "wbx");
}

size_t write(const void* bytes, size_t size, FILE* file) {
    return fwrite(bytes, 1, size, file);
}

int64_t size(FILE* file) {
    struct stat info;
    if (fstat(fileno(file), &info) != 0)
        return -1;
    return static_cast<int64_t>(info.st_size);
}

bool replace(const char* from, const char* to) {
    return rename(from, to) == 0;
}

void removeFile(const char* path) {
    ::remove(path);
}

} // namespace

const LxFileOps& lxSystemFileOps() {
    static const LxFileOps ops{openRead, openWrite, write, size, replace, removeFile};
    return ops;
}
