// The Maya rewrites work on files: each fuzz input becomes a scratch scene,
// and whatever the rewrite answers, a failure must leave the bytes as they
// were and no temporary file may stay behind.
#pragma once

#include "FuzzScratch.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// In memory: the rewrite makes and renames a file per input. The scene has a
// folder of its own, so whatever else is in it the rewrite left there.
inline std::string mayaFuzzPath() {
    return fuzzScratchFolder("qev-fuzz-maya", true) + "scene.ma";
}

inline void writeMayaFuzzFile(const std::string& path, const uint8_t* data, size_t size) {
    writeFuzzInput(path, data, size);
}

inline std::string readMayaFuzzFile(const std::string& path) {
    std::string bytes;
    FILE* file = fopen(path.c_str(), "rb");
    if (!file)
        abort();
    char block[65536];
    size_t got;
    while ((got = fread(block, 1, sizeof block, file)) > 0)
        bytes.append(block, got);
    fclose(file);
    return bytes;
}

// Checks what every rewrite promises, then removes the scratch scene.
inline void checkMayaRewrite(const std::string& path, bool result, const uint8_t* data,
                             size_t size) {
    const std::string after = readMayaFuzzFile(path);
    if (!result && after != std::string(reinterpret_cast<const char*>(data), size))
        abort(); // a refused scene was changed
    remove(path.c_str());
    if (!std::filesystem::is_empty(fuzzScratchFolder("qev-fuzz-maya", true)))
        abort(); // a temporary file stayed behind
}

// Runs the rewrite on the input twice, with the usual window and with a tiny
// one that lines cross everywhere; both must give the same answer and bytes.
template <typename Rewrite>
void fuzzMayaRewrite(const uint8_t* data, size_t size, size_t tinyWindow, const Rewrite& rewrite) {
    const std::string path = mayaFuzzPath();
    writeMayaFuzzFile(path, data, size);
    const bool result = rewrite(path, size_t(1) << 20);
    const std::string bytes = readMayaFuzzFile(path);
    checkMayaRewrite(path, result, data, size);
    writeMayaFuzzFile(path, data, size);
    if (rewrite(path, tinyWindow) != result || readMayaFuzzFile(path) != bytes)
        abort(); // the window changed the outcome
    checkMayaRewrite(path, result, data, size);
}
