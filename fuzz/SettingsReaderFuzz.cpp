// Settings files: any bytes are read and rewritten without a fault, and a
// rewrite always leaves the new value readable on its own top line.
#include "ConfigFile.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    // The first line of the input names the key looked up, the rest is the file.
    const char* split = static_cast<const char*>(memchr(bytes, '\n', size));
    const std::string key = split ? std::string(bytes, split) : "PATH";
    const size_t skip = split ? static_cast<size_t>(split - bytes) + 1 : 0;
    const char* file = bytes + skip;
    const size_t fileSize = size - skip;

    bool found = false;
    const TextString value = findConfigValue(file, fileSize, key.c_str(), &found);
    scanInt(value);
    scanFloat(value);
    isTrueWord(value);

    std::string text(file, fileSize);
    for (const char* line = text.c_str(); line; line = nextLine(line)) {
        TextString k, v;
        splitKeyValue(line, line + strcspn(line, "\r\n"), k, v);
    }

    const std::string rewritten = rewriteConfigContent(file, fileSize, "QEV_FUZZ", "x y", &found);
    bool foundAgain = false;
    const TextString readBack =
        findConfigValue(rewritten.data(), rewritten.size(), "qev_fuzz", &foundAgain);
    if (!foundAgain || !readBack.text() || strcmp(readBack.text(), "x y") != 0)
        abort();
    if (rewritten.compare(0, 15, "QEV_FUZZ = x y\n") != 0)
        abort();
    return 0;
}
