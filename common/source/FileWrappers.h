// Null-safe wrappers of the buffered file calls through which the mesh
// library reads and writes its files: a null handle stands for no file and
// every wrapper accepts it.
#pragma once

#include "TextString.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Opens through openShared (always binary; readers deny writers, writers
// deny everyone). Null for an empty path or when the open fails.
FILE* openFile(const TextString& path, const TextString& mode);
// The close result; -1 for a null handle.
int closeFile(FILE* file);
// Bytes read or written; 0 for a null handle.
size_t readBytes(FILE* file, void* destination, size_t count);
size_t writeBytes(FILE* file, const void* source, size_t count);
// The size in bytes, the position kept; 0 for a null handle, -1 for a file
// whose size does not fit int32 (use fileLength64).
int32_t fileLength(FILE* file);

// 64-bit positions, for files beyond 2 GiB.
int64_t fileLength64(FILE* file);
int64_t tellFile(FILE* file);
// origin: SEEK_SET, SEEK_CUR or SEEK_END; 0 on success, -1 on failure.
int seekFile(FILE* file, int64_t offset, int origin);
// Reads exactly count bytes from offset; false for a null handle, a failed
// seek or a short read.
bool readBytesAt(FILE* file, int64_t offset, void* destination, size_t count);
