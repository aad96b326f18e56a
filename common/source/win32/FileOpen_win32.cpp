/*
 * Opens files through the C run-time with explicit sharing modes, and creates a new file
 * exclusively through Windows before handing it to a stdio stream.
 */
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <share.h>

#include <cstdio>

// Wine enforces these explicit modes (it does not emulate _SH_SECURE).
FILE* openBinaryShared(const char* path, const char* binaryMode, bool denyAll) {
    return _fsopen(path, binaryMode, denyAll ? _SH_DENYRW : _SH_DENYWR);
}

FILE* createNewShared(const char* path) {
    if (!path || !*path)
        return nullptr;
    HANDLE handle =
        CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return nullptr;
    // Until this succeeds the handle must be closed here; after it, the handle belongs to fd, and
    // _close releases both.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (fd == -1) {
        CloseHandle(handle);
        return nullptr;
    }
    FILE* file = _fdopen(fd, "wb");
    if (!file)
        _close(fd);
    return file;
}
