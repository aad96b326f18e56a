/*
 * Supplies the system file table on Windows through the CRT's sharing opens, its 64-bit file
 * length and MoveFileExA. A reader shuts out writers while it is open, and a writer's new file is
 * shut to everyone.
 */
#include "lxfile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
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
    const int fd =
        _sopen(path, _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _SH_DENYRW, _S_IREAD | _S_IWRITE);
    if (fd == -1)
        return nullptr;
    // No FILE owns the descriptor yet, so if wrapping it in a stream fails it is closed here.
    FILE* file = _fdopen(fd, "wb");
    if (!file)
        _close(fd);
    return file;
}

size_t write(const void* bytes, size_t size, FILE* file) {
    return fwrite(bytes, 1, size, file);
}

int64_t size(FILE* file) {
    return _filelengthi64(_fileno(file));
}

bool replace(const char* from, const char* to) {
    // MOVEFILE_WRITE_THROUGH makes the call return only once the move has been flushed to disk.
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
