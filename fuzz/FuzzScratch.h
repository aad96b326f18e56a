// A scratch folder for fuzz targets that work on files: one per process,
// removed when the process ends, in memory (/dev/shm) where the machine has
// it and the target asks for it. The path ends with a separator.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

inline const std::string& fuzzScratchFolder(const char* name, bool inMemory = false) {
    static const std::string folder = [name, inMemory] {
        const std::filesystem::path base = inMemory && access("/dev/shm", W_OK) == 0
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        const auto path =
            base / (std::string(name) + "-" + std::to_string(static_cast<long>(getpid())));
        std::filesystem::create_directories(path);
        static const std::filesystem::path remove = path;
        atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(remove, ignored);
        });
        return path.string() + "/";
    }();
    return folder;
}

// Writes a fuzz input as a whole file; ends the run when it cannot.
inline void writeFuzzInput(const std::string& path, const uint8_t* data, size_t size) {
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        abort();
    if (size > 0 && fwrite(data, 1, size, file) != size)
        abort();
    fclose(file);
}
