// Positioned reads of files beyond 2 GB in every build: the 32-bit
// run-time's long cannot hold such offsets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Size of an open file in bytes, -1 when it cannot be taken.
int64_t fileSize64(FILE* file);

// Reads exactly size bytes from offset; false on a failed seek or a short read.
bool readAt(FILE* file, int64_t offset, void* bytes, size_t size);
