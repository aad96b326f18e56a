// A scratch folder for fuzz targets that work on files: one per process,
// removed when the process ends. The path ends with a separator.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

inline const std::string& fuzzScratchFolder(const char* name) {
    static const std::string folder = [name] {
        const auto path = std::filesystem::temp_directory_path() /
                          (std::string(name) + "-" + std::to_string(static_cast<long>(getpid())));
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
