// What a benchmark run measures, as scripts/bench.sh sets it: the mesh size
// (QEV_BENCH_SIZE, "1M" or "10M") and the folder of its files
// (QEV_BENCH_DIR). Run by hand without them, a benchmark measures 1M faces
// in /dev/shm (or /tmp where there is no /dev/shm).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

// Faces of the generated meshes: 1,000,000 or 10,000,000.
inline int64_t benchFaces() {
    const char* size = getenv("QEV_BENCH_SIZE");
    return size && strcmp(size, "10M") == 0 ? 10000000 : 1000000;
}

// The folder for the files a benchmark writes, with a trailing "/".
inline std::string benchFolder() {
    const char* dir = getenv("QEV_BENCH_DIR");
    if (dir && *dir)
        return std::string(dir) + "/";
    return access("/dev/shm", W_OK) == 0 ? "/dev/shm/" : "/tmp/";
}
