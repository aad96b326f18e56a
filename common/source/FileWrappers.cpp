/*
 * Each wrapper checks the handle before calling the C library. Positions go through the platform's
 * 64-bit tell and seek so that files beyond 2 GiB work. fileLength64 finds the size by seeking to
 * the end and back.
 */
#include "FileWrappers.h"

#include "FileOpen.h"

FILE* openFile(const TextString& path, const TextString& mode) {
    if (path.isEmpty() || mode.isEmpty())
        return nullptr;
    return openShared(path.text(), mode.text());
}

int closeFile(FILE* file) {
    return file ? fclose(file) : -1;
}

size_t readBytes(FILE* file, void* destination, size_t count) {
    return file && count > 0 ? fread(destination, 1, count, file) : 0;
}

size_t writeBytes(FILE* file, const void* source, size_t count) {
    return file && count > 0 ? fwrite(source, 1, count, file) : 0;
}

int64_t tellFile(FILE* file) {
    if (!file)
        return -1;
#ifdef _WIN32
    return _ftelli64(file);
#else
    return ftello(file);
#endif
}

int seekFile(FILE* file, int64_t offset, int origin) {
    if (!file)
        return -1;
#ifdef _WIN32
    return _fseeki64(file, offset, origin) == 0 ? 0 : -1;
#else
    return fseeko(file, static_cast<off_t>(offset), origin) == 0 ? 0 : -1;
#endif
}

// A negative offset is refused before any seek. A count of 0 succeeds once the seek does, with
// nothing read.
bool readBytesAt(FILE* file, int64_t offset, void* destination, size_t count) {
    return offset >= 0 && seekFile(file, offset, SEEK_SET) == 0 &&
           (count == 0 || readBytes(file, destination, count) == count);
}

int64_t fileLength64(FILE* file) {
    if (!file)
        return 0;
    // The position is saved first so it can be put back after measuring.
    const int64_t here = tellFile(file);
    if (here < 0 || seekFile(file, 0, SEEK_END) != 0)
        return -1;
    const int64_t length = tellFile(file);
    seekFile(file, here, SEEK_SET);
    return length;
}

int32_t fileLength(FILE* file) {
    const int64_t length = fileLength64(file);
    // A failed measurement passes through unchanged: -1 stays -1.
    return length <= INT32_MAX ? static_cast<int32_t>(length) : -1;
}
