#include "lxfile.h"

#include <cerrno>
#include <cstdio>
#include <io.h>
#include <share.h>
#include <windows.h>

namespace {

// A reader lets others read, a writer lets nobody in.
FILE* openRead(const char* path, bool* missing) {
    FILE* file = _fsopen(path, "rb", _SH_DENYWR);
    if (missing)
        *missing = !file && errno == ENOENT;
    return file;
}

FILE* openWrite(const char* path) {
    return _fsopen(path, "wb", _SH_DENYRW);
}

size_t write(const void* bytes, size_t size, FILE* file) {
    return fwrite(bytes, 1, size, file);
}

int64_t size(FILE* file) {
    return _filelengthi64(_fileno(file));
}

bool replace(const char* from, const char* to) {
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

void removeFile(const char* path) {
    DeleteFileA(path);
}

} // namespace

const LxFileOps& lxSystemFileOps() {
    static const LxFileOps ops{openRead, openWrite, write, size, replace, removeFile};
    return ops;
}
