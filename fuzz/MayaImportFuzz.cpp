// Face reversal of a Maya ASCII scene before the hub imports it.
#include "MayaFuzzFile.h"
#include "MayaImport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const size_t tinyWindow = 1 + (size > 0 ? data[0] % 16 : 0);
    fuzzMayaRewrite(data, size, tinyWindow, [](const std::string& path, size_t window) {
        return reverseMayaFaces(path.c_str(), true, window);
    });
    return 0;
}
