/*
 * Sizes a file and reads bytes at an absolute offset through 64-bit seeks and tells.
 */
#include "LargeFile.h"

int64_t fileSize64(FILE* file) {
    if (!file || fseeko64(file, 0, SEEK_END) != 0)
        return -1;
    // Leaves the file position at the end.
    return ftello64(file);
}

bool readAt(FILE* file, int64_t offset, void* bytes, size_t size) {
    if (!file || offset < 0 || fseeko64(file, offset, SEEK_SET) != 0)
        return false;
    return fread(bytes, 1, size, file) == size;
}
